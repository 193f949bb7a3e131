// The pet shop, gift boxes, mail and gem purchases, through the real server over HTTPS.
#include <chrono>
#include <thread>

#include "server/crypto/Signing.h"
#include "tests/server/ServerFixture.h"

namespace PawmarkServerTest {
namespace {

using Names_t = std::vector<std::string>;

// Plays sellers, buyers, gift senders and gem buyers against one live server and checks balances,
// cats and mail after each step. Signed requests are judged in two stages: the reply says whether
// the request was taken, and the outcome found later through its ticket says whether it was
// carried out. Lists and mail are read with plain posts that carry no signature. The expected
// balances build on each other within a test, starting from 1000 gems per account, so adding or
// moving a paid step changes the later figures.
class MarketProtocolTest : public ServerFixture {
protected:
    void SetUp() override {
        // The keys must exist before the server starts, because it gets the public half as a start
        // flag.
        storeKeys = PawmarkServer::Signing::GenerateKeyPair();
        // One listing day lasts 2 s here, so that an offer of one day can run out during the test.
        StartServer(
            {"--growth-seconds", "30", "--day-seconds", "2", "--store-public-key", storeKeys.publicKey});
    }

    // A receipt payload as the sandbox store makes it.
    std::string Receipt(const std::string& productId, const std::string& transactionId,
                        const std::string& key) {
        // The signature covers the JSON text of exactly these three fields in this order. It is
        // added afterwards, since a signature field already present would change the signed text.
        // The key is a parameter so that a test can also sign with one the server was not given.
        auto signedPart = JsonValue::MakeObject();
        signedPart.Set("product_id", productId);
        signedPart.Set("transaction_id", transactionId);
        signedPart.Set("purchase_time", "2026-12-23 03:00:00");
        const std::string signature = PawmarkServer::Signing::Sign(key, signedPart.ToJson());
        signedPart.Set("signature", signature);
        return signedPart.ToJson();
    }

    // Sends the payload as ready-made text and waits for its outcome. A refused purchase also gets
    // status 200 here, so callers must look at done and ErrorResult() in what is returned.
    Outcome Purchase(const Player& player, const std::string& payload) {
        Ticket ticket;
        const Reply reply = client->SignedText(player, NetworkProtocolType::CASH_VERIFY, payload, &ticket);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return client->Wait(ticket);
    }

    JsonValue MailList(const Player& player) {
        auto body = JsonValue::MakeObject();
        body.Set("user_id", player.id);
        body.Set("version_info", "1.0.0");
        const Reply reply = client->Post(NetworkProtocolType::GET_MAIL_LIST, body);
        // EXPECT rather than ASSERT, because a fatal check needs a function that returns void.
        EXPECT_EQ(reply.status, 200);
        return reply.json;
    }

    JsonValue PetShopList() {
        auto body = JsonValue::MakeObject();
        // No account of this name is made in these tests; the list is the same whoever asks.
        body.Set("user_id", "anyone");
        body.Set("version_info", "1.0.0");
        return client->Post(NetworkProtocolType::GET_AUCTION_CAT_LIST, body).json;
    }

    // The public half goes to the server in SetUp, the private half signs the receipts it should
    // accept.
    PawmarkServer::Signing::KeyPair storeKeys;
};

// Follows one cat from its owner through an offer, a cancellation and a second offer to its buyer,
// with the refusals that belong to each state. The order matters: the same purchase request is
// answered with NOT_IN_AUCTION before the offer, MY_CAT for the seller during it and
// OTHER_USER_DONE after the sale.
TEST_F(MarketProtocolTest, OfferCancelAndSell) {
    const Player seller = MakeAccount("sell");
    const Player buyer = MakeAccount("buy");
    const Player late = MakeAccount("late");
    const int32_t cat = BuyBoxCat(seller);
    ExpectRefused(buyer, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(cat, 100, 30),
                  NetworkErrorCode::NOT_MY_CAT);
    // Just below the lowest price: 9 is refused here, while 10 is accepted in the next test.
    ExpectRefused(seller, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(cat, 9, 30),
                  NetworkErrorCode::PARAMETER_ERROR);
    // Just above the longest offer: 31 days are refused, and 30 are accepted below.
    ExpectRefused(seller, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(cat, 100, 31),
                  NetworkErrorCode::PARAMETER_ERROR);
    ExpectRefused(seller, NetworkProtocolType::PETSHOP_CANCEL_AUCTION, CatData(cat),
                  NetworkErrorCode::NOT_IN_AUCTION);
    ExpectRefused(buyer, NetworkProtocolType::PETSHOP_BUY_AUCTION, CatData(cat),
                  NetworkErrorCode::NOT_IN_AUCTION);

    // Offer, cancel (the cat comes back), offer again.
    ExpectDone(seller, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(cat, 200, 30));
    // 100 went for the box the cat came from and 30 for the 30-day offer, which leaves 870.
    EXPECT_EQ(Gems(seller), 1000u - 100 - 30);
    EXPECT_TRUE(OwnCat(seller, cat).IsNone());  // out of the owner's cats while offered
    ExpectRefused(seller, NetworkProtocolType::CAT_FEED, CatData(cat), NetworkErrorCode::NOT_MY_CAT);
    ExpectDone(seller, NetworkProtocolType::PETSHOP_CANCEL_AUCTION, CatData(cat));
    EXPECT_FALSE(OwnCat(seller, cat).IsNone());
    ExpectDone(seller, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(cat, 200, 30));
    // Cancelling gave nothing back, so the second offer costs another 30 and leaves 840.
    EXPECT_EQ(Gems(seller), 1000u - 100 - 60);

    const JsonValue list = PetShopList();
    ASSERT_EQ(list["result"]["cat_info"]["cat_list"].Count(), 1u);
    // A reference into list, which has to stay alive as long as entry is used.
    const JsonValue& entry = list["result"]["cat_info"]["cat_list"][0];
    // Compared as whole vectors, so a missing, added or reordered field fails.
    EXPECT_EQ(Names(entry),
              (Names_t{"cat_serial_index", "generation", "genes", "owner_user_id", "last_feed_time",
                       "satiety", "cooltime_index", "price", "expired_date", "parents", "children"}));
    EXPECT_EQ(entry["price"].AsULong(), 200u);
    EXPECT_EQ(entry["owner_user_id"].AsString(), seller.id);

    ExpectRefused(seller, NetworkProtocolType::PETSHOP_BUY_AUCTION, CatData(cat), NetworkErrorCode::MY_CAT);
    const Outcome sale = ExpectDone(buyer, NetworkProtocolType::PETSHOP_BUY_AUCTION, CatData(cat));
    EXPECT_EQ(sale.AddData()["target_user_id"].AsString(), seller.id);
    EXPECT_EQ(sale.AddData()["target_cat_serial_index"].AsInt(), cat);
    ExpectRefused(late, NetworkProtocolType::PETSHOP_BUY_AUCTION, CatData(cat),
                  NetworkErrorCode::OTHER_USER_DONE);
    // 1000 less the price of 200; the buyer pays no commission on top.
    EXPECT_EQ(Gems(buyer), 800u);
    EXPECT_EQ(OwnCat(buyer, cat)["owner_user_id"].AsString(), buyer.id);
    EXPECT_EQ(PetShopList()["result"]["cat_info"]["cat_list"].Count(), 0u);

    // The seller's proceeds wait in a sale mail: price less 10 % commission, with the cat's record.
    const JsonValue mail = MailList(seller);
    EXPECT_EQ(Names(mail["result"]["message_info"]), (Names_t{"receive_message_list", "send_message_list"}));
    const JsonValue& received = mail["result"]["message_info"]["receive_message_list"];
    ASSERT_EQ(received.Count(), 1u);
    EXPECT_EQ(Names(received[0]),
              (Names_t{"message_index", "time", "type", "target_user_id", "gem", "cat_info"}));
    // Type 2 marks sale proceeds; the gift in GiftBoxesAndSentMail arrives as type 1.
    EXPECT_EQ(received[0]["type"].AsInt(), 2);
    // 10 % of 200 is 20, so 180 remain for the seller.
    EXPECT_EQ(received[0]["gem"].AsULong(), 180u);
    EXPECT_EQ(received[0]["target_user_id"].AsString(), buyer.id);
    EXPECT_EQ(Names(received[0]["cat_info"]),
              (Names_t{"cat_serial_index", "generation", "cooltime_index", "genes", "parents", "children"}));
    const int32_t index = received[0]["message_index"].AsInt();
    // Another user's message index is answered like one that does not exist, and the message stays
    // for its owner to collect.
    ExpectRefused(buyer, NetworkProtocolType::MAIL_RECEIVE_MESSAGE, MessageData(index),
                  NetworkErrorCode::NOT_EXISTS_MESSAGE);
    const Outcome collected =
        ExpectDone(seller, NetworkProtocolType::MAIL_RECEIVE_MESSAGE, MessageData(index));
    EXPECT_TRUE(collected.AddData()["cat_info"].IsNone());  // proceeds carry no new cat
    // The gems arrive only on collection: 840 + 180 = 1020.
    EXPECT_EQ(Gems(seller), 1000u - 100 - 60 + 180);
    // Collecting uses the message up, so the proceeds cannot be paid twice.
    ExpectRefused(seller, NetworkProtocolType::MAIL_RECEIVE_MESSAGE, MessageData(index),
                  NetworkErrorCode::NOT_EXISTS_MESSAGE);
}

// Covers two offers that cannot be bought, one for its price and one for its age. Both are made
// before the wait, so the short one runs out while the long one, 30 days of 2 s or 60 s, is still
// open.
TEST_F(MarketProtocolTest, ExpiredAndUnaffordableOffers) {
    const Player seller = MakeAccount("sell");
    const Player buyer = MakeAccount("buy");
    const int32_t cheap = BuyBoxCat(seller);
    const int32_t dear = BuyBoxCat(seller);
    ExpectDone(seller, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(cheap, 10, 1));
    ExpectDone(seller, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(dear, 5000, 30));
    // The price of 5000 is above the buyer's 1000 gems.
    ExpectRefused(buyer, NetworkProtocolType::PETSHOP_BUY_AUCTION, CatData(dear),
                  NetworkErrorCode::NOT_ENOUGH_GEM);
    // One day is 2 s on this server: wait until the first offer has surely ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    ExpectRefused(buyer, NetworkProtocolType::PETSHOP_BUY_AUCTION, CatData(cheap),
                  NetworkErrorCode::EXPIRED_DATE);
    // Ended offers stay listed until their owner cancels them.
    EXPECT_EQ(PetShopList()["result"]["cat_info"]["cat_list"].Count(), 2u);
    ExpectDone(seller, NetworkProtocolType::PETSHOP_CANCEL_AUCTION, CatData(cheap));
    // Neither refused purchase took any gems.
    EXPECT_EQ(Gems(buyer), 1000u);
}

// Sends a box from one player to another and follows both records it leaves: the receiver's
// present, which opens into a cat, and the sender's own note of having sent it, which can only be
// deleted.
TEST_F(MarketProtocolTest, GiftBoxesAndSentMail) {
    const Player sender = MakeAccount("send");
    const Player receiver = MakeAccount("recv");
    auto to = [](const std::string& id) {
        auto data = JsonValue::MakeObject();
        data.Set("target_user_id", id);
        return data;
    };
    ExpectRefused(sender, NetworkProtocolType::PETSHOP_SEND_BOX, to("nobody99"),
                  NetworkErrorCode::NOT_EXISTS_USER);
    ExpectRefused(sender, NetworkProtocolType::PETSHOP_SEND_BOX, to(sender.id), NetworkErrorCode::ITS_ME);
    const Outcome sent = ExpectDone(sender, NetworkProtocolType::PETSHOP_SEND_BOX, to(receiver.id));
    EXPECT_EQ(sent.AddData()["target_user_id"].AsString(), receiver.id);
    // Only the box that was really sent cost 100; the two refused tries before it were free.
    EXPECT_EQ(Gems(sender), 900u);

    // Held by value, because the reply it is picked from is a temporary that ends with this
    // statement.
    const JsonValue senderMail = MailList(sender)["result"]["message_info"]["send_message_list"];
    ASSERT_EQ(senderMail.Count(), 1u);
    EXPECT_EQ(Names(senderMail[0]), (Names_t{"message_index", "time", "target_user_id"}));
    EXPECT_EQ(senderMail[0]["target_user_id"].AsString(), receiver.id);
    const JsonValue present = MailList(receiver)["result"]["message_info"]["receive_message_list"];
    ASSERT_EQ(present.Count(), 1u);
    EXPECT_EQ(present[0]["type"].AsInt(), 1);
    // A present holds a cat and no gems, the reverse of a sale mail.
    EXPECT_EQ(present[0]["gem"].AsULong(), 0u);
    EXPECT_EQ(present[0]["target_user_id"].AsString(), sender.id);

    // The present opens into a new cat of the receiver.
    const Outcome opened = ExpectDone(receiver, NetworkProtocolType::MAIL_RECEIVE_MESSAGE,
                                      MessageData(present[0]["message_index"].AsInt()));
    const int32_t cat = opened.AddData()["cat_info"]["cat_serial_index"].AsInt();
    EXPECT_EQ(OwnCat(receiver, cat)["owner_user_id"].AsString(), receiver.id);

    const int32_t sentIndex = senderMail[0]["message_index"].AsInt();
    // The receiver knows a valid index here but does not own the sent record, so the answer is the
    // same as for a missing one.
    ExpectRefused(receiver, NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE, MessageData(sentIndex),
                  NetworkErrorCode::NOT_EXISTS_MESSAGE);
    ExpectDone(sender, NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE, MessageData(sentIndex));
    ExpectRefused(sender, NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE, MessageData(sentIndex),
                  NetworkErrorCode::NOT_EXISTS_MESSAGE);
    EXPECT_EQ(MailList(sender)["result"]["message_info"]["send_message_list"].Count(), 0u);

    // Sending what one cannot pay for.
    for (int i = 0; i < 9; ++i) BuyBoxCat(sender);
    // The nine boxes at 100 each used up the 900 gems left, so the balance is 0 when this box is
    // tried.
    ExpectRefused(sender, NetworkProtocolType::PETSHOP_SEND_BOX, to(receiver.id),
                  NetworkErrorCode::NOT_ENOUGH_GEM);
}

// A valid receipt adds gems once, and every flawed one leaves the balance alone. The receipts
// differ in one flaw at a time, so each refusal has a single cause.
TEST_F(MarketProtocolTest, GemPurchases) {
    const Player player = MakeAccount("gem");
    const Outcome bought = Purchase(player, Receipt("gem_small", "t-1", storeKeys.privateKey));
    EXPECT_TRUE(bought.done) << bought.transaction.ToJson();
    // gem_small adds 500 to the starting 1000.
    EXPECT_EQ(Gems(player), 1500u);
    // The same store transaction twice, a foreign key, an unknown product, a payload that is no receipt.
    const auto stranger = PawmarkServer::Signing::GenerateKeyPair();
    // The first payload reuses t-1, which has already been paid out. The other two carry new
    // transaction ids, so they can fail only for their key or their product.
    for (const std::string& payload :
         {Receipt("gem_small", "t-1", storeKeys.privateKey), Receipt("gem_small", "t-2", stranger.privateKey),
          Receipt("gem_huge", "t-3", storeKeys.privateKey)}) {
        const Outcome refused = Purchase(player, payload);
        // A refused purchase is still recorded and found by its ticket; it is just not done.
        ASSERT_TRUE(refused.found);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.ErrorResult(), 22);
    }
    // This text lacks the receipt's form, so the error comes in the reply itself, whereas the
    // three above were answered with 200 and refused afterwards.
    EXPECT_EQ(
        client->SignedText(player, NetworkProtocolType::CASH_VERIFY, "{\"product_id\":1}").ErrorCodeValue(),
        1);
    EXPECT_EQ(Gems(player), 1500u);
}

}  // namespace
}  // namespace PawmarkServerTest
