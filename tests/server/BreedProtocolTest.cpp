// The breeding market, kittens, waits and the family reads, through the real server over HTTPS.
#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/server/ServerFixture.h"

namespace PawmarkServerTest {
namespace {

using Names_t = std::vector<std::string>;

// Plays several players against one running server and checks what each request answers and what
// it leaves behind in gems, cats, mails and listings. The helpers wrap the reads that more than
// one step needs, while the tests send the changing requests through the fixture. Steps build on
// each other: a cat that is registered, waiting or grown at one line decides which refusal a later
// line expects, so moving a step can change the error code of those after it.
class BreedProtocolTest : public ServerFixture {
protected:
    // Kittens grow for 30 s; one listing day lasts 2 s.
    void SetUp() override { StartServer({"--growth-seconds", "30", "--day-seconds", "2"}); }

    // Any account may ask for any cat: the breeder reads the stud and the owner reads the kitten
    // through this. The whole reply comes back, so callers take its "result" themselves.
    JsonValue Pedigree(const Player& player, int32_t serial) {
        const Reply reply =
            client->Signed(player, NetworkProtocolType::GET_PEDIGREE_CAT_INFO, CatData(serial));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json;
    }

    // Sent without a signature. The serials keep the order of the reply, so a comparison with a
    // sorted list also checks that the server sends them ascending.
    std::vector<int32_t> NearRelations(int32_t serial) {
        auto body = JsonValue::MakeObject();
        body.Set("data", CatData(serial).ToJson());
        const Reply reply = client->Post(NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO, body);
        EXPECT_EQ(reply.status, 200) << reply.body;
        // Comparing the full list of names makes an extra member fail as well as a missing one.
        EXPECT_EQ(Names(reply.json), (Names_t{"near_relation_cat_serial_index_list"}));
        std::vector<int32_t> serials;
        for (const auto& value : reply.json["near_relation_cat_serial_index_list"].Elements()) {
            serials.push_back(value.AsInt());
        }
        return serials;
    }

    // Needs neither a signature nor an account made beforehand, since "anyone" is just a text in
    // the body.
    JsonValue BreedList() {
        auto body = JsonValue::MakeObject();
        body.Set("user_id", "anyone");
        body.Set("version_info", "1.0.0");
        return client->Post(NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST, body)
            .json["result"]["cat_info"]["cat_list"];
    }
};

TEST_F(BreedProtocolTest, RegisterBreedAndRaiseAKitten) {
    const Player owner = MakeAccount("own");
    const Player breeder = MakeAccount("brd");
    const int32_t stud = BuyBoxCat(owner);
    const int32_t other = BuyBoxCat(owner);
    const int32_t mate = BuyBoxCat(breeder);

    ExpectRefused(breeder, NetworkProtocolType::CROSS_BREED_ADD_AUCTION, AuctionData(stud, 50, 30),
                  NetworkErrorCode::NOT_MY_CAT);
    ExpectRefused(owner, NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION, CatData(stud),
                  NetworkErrorCode::NOT_IN_BREED_AUCTION);
    // Price 50 for 30 days, which at 2 s a day is 60 s; the breeding below has to happen before
    // that runs out.
    ExpectDone(owner, NetworkProtocolType::CROSS_BREED_ADD_AUCTION, AuctionData(stud, 50, 30));
    // Two boxes at 100 gems and 20 for the registration leave 780, which also shows that the
    // refused cancellation cost nothing.
    EXPECT_EQ(Gems(owner), 1000u - 200 - 20);
    ExpectRefused(owner, NetworkProtocolType::CROSS_BREED_ADD_AUCTION, AuctionData(stud, 50, 30),
                  NetworkErrorCode::IN_BREED_AUCTION);
    // The two markets exclude each other: a cat registered for breeding cannot be put up in the
    // pet shop too.
    ExpectRefused(owner, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(stud, 50, 30),
                  NetworkErrorCode::IN_BREED_AUCTION);

    // Registered cats stay the owner's and are listed with their price and end.
    const JsonValue login = Login(owner);
    EXPECT_FALSE(OwnCat(owner, stud).IsNone());
    const JsonValue& registered = login["result"]["cat_info"]["breed_auction_cat_list"];
    EXPECT_EQ(Names(registered), (Names_t{std::to_string(stud)}));
    EXPECT_EQ(Names(registered[std::to_string(stud)]), (Names_t{"expired_date", "price"}));
    EXPECT_EQ(registered[std::to_string(stud)]["price"].AsULong(), 50u);
    const JsonValue list = BreedList();
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(Names(list[0]),
              (Names_t{"cat_serial_index", "generation", "genes", "owner_user_id", "last_feed_time",
                       "cooltime_index", "price", "expired_date", "parents", "children"}));

    // The first serial is the caller's own cat and the second the registered one; this one was
    // never registered.
    ExpectRefused(breeder, NetworkProtocolType::CROSS_BREED_BREEDING, BreedData(mate, other),
                  NetworkErrorCode::NOT_IN_BREED_AUCTION);
    // The stud is registered, so what is refused here is the first serial, a cat the breeder does
    // not own.
    ExpectRefused(breeder, NetworkProtocolType::CROSS_BREED_BREEDING, BreedData(stud, stud),
                  NetworkErrorCode::NOT_MY_CAT);
    const Outcome bred =
        ExpectDone(breeder, NetworkProtocolType::CROSS_BREED_BREEDING, BreedData(mate, stud));
    EXPECT_EQ(bred.AddData()["target_user_id"].AsString(), owner.id);
    EXPECT_EQ(bred.AddData()["target_cat_serial_index"].AsInt(), stud);
    const JsonValue& kittenRecord = bred.AddData()["cat_info"];
    const int32_t kitten = kittenRecord["cat_serial_index"].AsInt();
    EXPECT_EQ(kittenRecord["generation"].AsInt(), 1);
    EXPECT_EQ(kittenRecord["owner_user_id"].AsString(), breeder.id);
    // Compared as text, so order counts: the breeder's cat comes first, then the registered one.
    // With mate 3 and stud 1 it must read [3,1], not [1,3].
    EXPECT_EQ(kittenRecord["parents"].ToJson(),
              "[" + std::to_string(mate) + "," + std::to_string(stud) + "]");
    // A filled time marks a cat that is still a kitten; it turns empty only when the growth is
    // confirmed further down.
    EXPECT_NE(kittenRecord["growth_done_time"].AsString(), "");
    EXPECT_EQ(kittenRecord["cooltime_index"].AsInt(), 1);
    // One box at 100 and the price of 50 leave 850; the refused attempts took nothing.
    EXPECT_EQ(Gems(breeder), 1000u - 100 - 50);
    // Breeding uses up the registration, which is why the stud has to be registered again near the
    // end.
    EXPECT_EQ(BreedList().Count(), 0u);

    // Both parents wait and move one cooldown row on; the stud's owner gets the fee less 10 %.
    for (const auto& [player, serial] : {std::pair{owner, stud}, std::pair{breeder, mate}}) {
        const JsonValue cat = OwnCat(player, serial);
        EXPECT_NE(cat["next_available_breed_time"].AsString(), "") << serial;
        EXPECT_EQ(cat["cooltime_index"].AsInt(), 2) << serial;
        EXPECT_EQ(cat["children"].ToJson(), "[" + std::to_string(kitten) + "]");
    }
    auto mailBody = JsonValue::MakeObject();
    mailBody.Set("user_id", owner.id);
    mailBody.Set("version_info", "1.0.0");
    const JsonValue mails = client->Post(NetworkProtocolType::GET_MAIL_LIST, mailBody).json;
    const JsonValue& fee = mails["result"]["message_info"]["receive_message_list"][0];
    EXPECT_EQ(fee["type"].AsInt(), 3);
    EXPECT_EQ(fee["gem"].AsULong(), 45u);
    // Each side is told of the other: the reply to the breeder named the owner, and the owner's
    // mail names the breeder.
    EXPECT_EQ(fee["target_user_id"].AsString(), breeder.id);
    EXPECT_EQ(fee["cat_info"]["cat_serial_index"].AsInt(), stud);

    // The family reads while the kitten grows.
    const JsonValue parentPedigree = Pedigree(breeder, stud)["result"];
    EXPECT_EQ(Names(parentPedigree), (Names_t{"cat_info", "add_cat_genes_info", "kitten_info"}));
    EXPECT_EQ(Names(parentPedigree["cat_info"]),
              (Names_t{"cat_serial_index", "generation", "genes", "parents", "children"}));
    EXPECT_EQ(Names(parentPedigree["kitten_info"]), (Names_t{std::to_string(kitten)}));
    // The added genes are those of the relatives, keyed by serial: the children for a parent, and
    // both parents for the kitten below.
    EXPECT_EQ(parentPedigree["add_cat_genes_info"][std::to_string(kitten)].AsString(),
              kittenRecord["genes"].AsString());
    const JsonValue kittenPedigree = Pedigree(owner, kitten)["result"];
    EXPECT_EQ(Names(kittenPedigree["add_cat_genes_info"]),
              (Names_t{std::to_string(mate), std::to_string(stud)}));
    // The same read that worked for both accounts is refused for a player who never went through
    // MakeAccount.
    EXPECT_EQ(client->Signed(NewPlayer("ghost"), NetworkProtocolType::GET_PEDIGREE_CAT_INFO, CatData(stud))
                  .ErrorCodeValue(),
              3);
    std::vector<int32_t> family{mate, stud, kitten};
    std::sort(family.begin(), family.end());
    // The cat asked about is part of its own family list.
    EXPECT_EQ(NearRelations(kitten), family);

    // A kitten can be fed but neither offered nor bred; its growth ends by payment, then confirmation.
    ExpectRefused(owner, NetworkProtocolType::CROSS_BREED_ADD_AUCTION, AuctionData(stud, 50, 30),
                  NetworkErrorCode::NOT_BREED_COOLTIME);
    // The wait after breeding bars a parent from the pet shop as well as from the breeding market.
    ExpectRefused(owner, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(stud, 50, 30),
                  NetworkErrorCode::NOT_BREED_COOLTIME);
    ExpectRefused(breeder, NetworkProtocolType::CROSS_BREED_ADD_AUCTION, AuctionData(kitten, 50, 30),
                  NetworkErrorCode::NOT_GROWTH_CAT);
    ExpectRefused(breeder, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(kitten, 50, 30),
                  NetworkErrorCode::NOT_GROWTH_CAT);
    ExpectDone(breeder, NetworkProtocolType::CAT_FEED, CatData(kitten));
    // Holds only while the kitten's 30 s are still running, so slow steps added after the breeding
    // could break it.
    ExpectRefused(breeder, NetworkProtocolType::CAT_GROWTH_DONE, CatData(kitten),
                  NetworkErrorCode::NOT_GROWTH_COOLTIME);
    // The mate has a breeding wait but no growth, and the two are shortened by separate requests.
    ExpectRefused(breeder, NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME, CatData(mate),
                  NetworkErrorCode::NOT_GROWTH_CAT);
    ExpectRefused(owner, NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME, CatData(kitten),
                  NetworkErrorCode::NOT_MY_CAT);
    const uint64_t before = Gems(breeder);
    ExpectDone(breeder, NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME, CatData(kitten));
    EXPECT_EQ(before - Gems(breeder), 3u);  // under 60 s left: one step of 3 gems
    EXPECT_NE(OwnCat(breeder, kitten)["growth_done_time"].AsString(), "");  // grown, not yet confirmed
    // Payment already ended the wait, so a second one is refused instead of charged.
    ExpectRefused(breeder, NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME, CatData(kitten),
                  NetworkErrorCode::GROWTH_COOLTIME_DONE);
    ExpectDone(breeder, NetworkProtocolType::CAT_GROWTH_DONE, CatData(kitten));
    EXPECT_EQ(OwnCat(breeder, kitten)["growth_done_time"].AsString(), "");
    // Once confirmed it counts as an ordinary cat, hence a different code from the early attempt
    // above.
    ExpectRefused(breeder, NetworkProtocolType::CAT_GROWTH_DONE, CatData(kitten),
                  NetworkErrorCode::NOT_GROWTH_CAT);
    ExpectRefused(breeder, NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME, CatData(kitten),
                  NetworkErrorCode::BREED_COOLTIME_DONE);
    ExpectRefused(owner, NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME, CatData(mate),
                  NetworkErrorCode::NOT_MY_CAT);

    // Ending the stud's wait (600 s at row 1: ten steps of 2 gems), then a second registration.
    const uint64_t ownerBefore = Gems(owner);
    ExpectDone(owner, NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME, CatData(stud));
    // Started minutes count in full, so with 575 s left it is still ten steps; the sum holds while
    // less than a minute has passed since the breeding.
    EXPECT_EQ(ownerBefore - Gems(owner), 20u);
    // Unlike growth, a breeding wait needs no confirmation: paying clears the time at once.
    EXPECT_EQ(OwnCat(owner, stud)["next_available_breed_time"].AsString(), "");
    ExpectDone(owner, NetworkProtocolType::CROSS_BREED_ADD_AUCTION, AuctionData(stud, 50, 30));
    // The kitten is grown and has no wait, and the stud is registered again, so kinship is the
    // only obstacle left.
    ExpectRefused(breeder, NetworkProtocolType::CROSS_BREED_BREEDING, BreedData(kitten, stud),
                  NetworkErrorCode::NEAR_RELATION_CAT);
    // Paying for the stud's wait did nothing for the mate, whose own is still running.
    ExpectRefused(breeder, NetworkProtocolType::CROSS_BREED_BREEDING, BreedData(mate, stud),
                  NetworkErrorCode::NOT_BREED_COOLTIME);
    ExpectDone(owner, NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION, CatData(stud));
    ExpectRefused(owner, NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION, CatData(stud),
                  NetworkErrorCode::NOT_IN_BREED_AUCTION);
}

TEST_F(BreedProtocolTest, ExpiredRegistrationAndEmptyPurses) {
    const Player owner = MakeAccount("own");
    const Player poor = MakeAccount("poor");
    const int32_t stud = BuyBoxCat(owner);
    int32_t last = 0;
    // Ten boxes at 100 gems use up the 1000 an account starts with; only the last cat's serial is
    // kept.
    for (int i = 0; i < 10; ++i) last = BuyBoxCat(poor);  // every gem spent
    EXPECT_EQ(Gems(poor), 0u);
    ExpectDone(owner, NetworkProtocolType::CROSS_BREED_ADD_AUCTION, AuctionData(stud, 50, 1));
    // Has to run within the registration's single 2 s day, or the answer would be the expiry one
    // expected below.
    ExpectRefused(poor, NetworkProtocolType::CROSS_BREED_BREEDING, BreedData(last, stud),
                  NetworkErrorCode::NOT_ENOUGH_GEM);
    // Offering a cat costs gems in either market, so an empty purse cannot list one.
    ExpectRefused(poor, NetworkProtocolType::CROSS_BREED_ADD_AUCTION, AuctionData(last, 50, 1),
                  NetworkErrorCode::NOT_ENOUGH_GEM);
    ExpectRefused(poor, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(last, 50, 1),
                  NetworkErrorCode::NOT_ENOUGH_GEM);
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));  // one 2 s day has surely ended
    // The purse is still empty, yet the code is now the expiry one: the end date is judged ahead
    // of the gems.
    ExpectRefused(poor, NetworkProtocolType::CROSS_BREED_BREEDING, BreedData(last, stud),
                  NetworkErrorCode::EXPIRED_DATE);
    EXPECT_EQ(BreedList().Count(), 1u);  // listed until cancelled
}

}  // namespace
}  // namespace PawmarkServerTest
