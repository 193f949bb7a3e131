/*
 * Tests the mailbox: fetching both mail lists, collecting a received mail and deleting a sent one.
 * Fetching is complete with its reply, which replaces the lists held by the player. Collecting and
 * deleting take two stages: the request stores the mail index and is merely accepted by its reply,
 * and the lists change when the success handler gets the transaction. The transactions built here
 * carry no mail index, so the handlers depend on the index stored by the preceding request, and a
 * test must send that request first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "game/common/NetworkProtocolType.h"
#include "game/processor/MailProcessor.h"
#include "tests/game/processor/PurchaseTestWorld.h"
#include "widgets/UILabel.h"

namespace Pawmark::Processor {
namespace {

using Common::NetworkProtocolType;
using Engine::JsonValue;

// A mailbox with one mail of each kind, a sale mail without its cat, and two sent mails.
const char* const kMailbox = R"({"result": {"message_info": {
    "receive_message_list": [
        {"message_index": 11, "time": "2026-12-20 10:00:00", "type": 1, "target_user_id": "giver01", "gem": 0,
         "cat_info": {"cat_serial_index": 901, "generation": 1, "cooltime_index": 1, "genes": "3|2|4|5|6|7|8|9|10|11|12|13|14"}},
        {"message_index": 12, "time": "2026-12-21 11:00:00", "type": 2, "target_user_id": "buyer01", "gem": 300,
         "cat_info": {"cat_serial_index": 902, "generation": 2, "cooltime_index": 3, "genes": "3|2|4|5|6|7|8|9|10|11|12|13|14",
                      "parents": [700, 701], "children": [950]}},
        {"message_index": 13, "time": "2026-12-22 12:00:00", "type": 3, "target_user_id": "breeder1", "gem": 40,
         "cat_info": {"cat_serial_index": 903, "generation": 0, "cooltime_index": 2, "genes": ""}},
        {"message_index": 14, "time": "2026-12-22 13:00:00", "type": 2, "target_user_id": "buyer02", "gem": 120}
    ],
    "send_message_list": [
        {"message_index": 21, "time": "2026-12-19 09:00:00", "target_user_id": "friend01"},
        {"message_index": 22, "time": "2026-12-19 09:30:00", "target_user_id": "friend02"}
    ]}}})";

class MailProcessorTest : public Testing::PurchaseTestWorld {
protected:
    void SetUp() override {
        PurchaseTestWorld::SetUp();
        _mail = Engine::GameObject::Create("MailProcessor")->AddComponent<MailProcessor>();
    }

    // Runs a full fetch, request and reply, and not a direct parse. Called a second time it acts
    // as a refresh, which is how the replacement of old lists is tested.
    void LoadMailbox(const char* reply = kMailbox) {
        _mail->RequestGetMailList();
        ReplyAndStep(WaitingFor("/get_message_info"), 200, reply);
    }

    // Builds a transaction of the test player as a success or fail handler receives it. With the
    // default, add_data is an empty object, so whatever the handler then gives the player has to
    // come from the listed mail.
    static JsonValue Transaction(NetworkProtocolType type, const char* addData = "{}") {
        JsonValue transaction = JsonValue::MakeObject();
        transaction.Set("type", static_cast<int32_t>(type));
        transaction.Set("user_id", kUserId);
        transaction.Set("add_data", JsonValue::Parse(addData).value());
        return transaction;
    }

    bool GemSoundPlaying() {
        Sound::SoundManager* sound = Sound::SoundManager::Instance();
        auto clip = sound->GetSFXClip("ef_0801.mp3");
        // The sound may be playing on any of the sources, so the first three are searched.
        for (int32_t i = 0; i < 3; ++i) {
            Engine::AudioSource* source = sound->SFXAudioSource(i);
            // The check of the clip itself matters: if it could not be found, its null would
            // compare equal to the clip of an idle source. isPlaying is needed too, because a
            // source can still hold a clip that is no longer playing.
            if (clip && source && source->clip() == clip && source->isPlaying()) return true;
        }
        return false;
    }

    MailProcessor* _mail = nullptr;
};

TEST_F(MailProcessorTest, EveryReplyHandlerOfItsOperationsIsCallableByName) {
    // Operations refer to their reply handlers by name, so a renamed handler would not be caught
    // by the compiler but is caught here.
    ExpectHandlersCallableByName(*_mail, "MailProcessor");
}

TEST_F(MailProcessorTest, RegistersTheFirstProcessorOnly) {
    Pawmark::Testing::ExpectFirstInstanceRegisteredUntilDestroyed(*_mail);
}

TEST_F(MailProcessorTest, MailboxRequestIsUnsignedAndHoldsItsSpinnerKey) {
    _mail->RequestGetMailList();
    auto request = WaitingFor("/get_message_info");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url(), "https://game.test:8443/get_message_info");
    const JsonValue body = BodyOf(*request);
    // The exact member list also proves what is absent: no signature, data or protocol, unlike the
    // collect and delete requests.
    EXPECT_EQ(MemberNames(body), (std::vector<std::string>{"user_id", "version_info"}));
    EXPECT_EQ(body["user_id"].AsString(), kUserId);
    EXPECT_EQ(SpinnerKeys(), (std::set<int32_t>{23}));
}

TEST_F(MailProcessorTest, MailboxReplyReplacesBothListsAndKeepsCatsOnlyOnSaleAndBreedingMail) {
    // One old mail is planted in each list. The sizes 4 and 2 checked below would be 5 and 3 if
    // the reply were added to them.
    Player().SetReceiveMail(99, 2, "old", "2026-01-01 00:00:00", 5);
    Player().SetSendMail(98, "old", "2026-01-01 00:00:00");
    LoadMailbox();

    const auto& received = Player().GetMailReceiveList();
    ASSERT_EQ(received.size(), 4u);
    // The list keeps the order of the reply, so the tests can address mails by position.
    EXPECT_EQ(received[0]->_index, 11);
    EXPECT_EQ(received[0]->_type, 1);
    EXPECT_EQ(received[0]->_targetUserId, "giver01");
    EXPECT_EQ(received[0]->_date, "2026-12-20 10:00:00");
    // Mail 11 came with cat 901, but it is of type 1, for which the cat data is dropped.
    EXPECT_EQ(received[0]->_catSerial, 0) << "a present keeps no cat data";
    EXPECT_EQ(received[0]->_breed, 0);

    EXPECT_EQ(received[1]->_gem, 300);
    EXPECT_EQ(received[1]->_catSerial, 902);
    EXPECT_EQ(received[1]->_gen, 2);
    EXPECT_EQ(received[1]->_crossBreedSpeed, 3);
    // The gene text is split at the bars: in "3|2|4|..." the first number becomes the grade, 3,
    // and the second the breed, 2.
    EXPECT_EQ(received[1]->_grade, 3);
    EXPECT_EQ(received[1]->_breed, 2);
    EXPECT_EQ(*received[1]->_parentsList, (std::vector<int32_t>{700, 701}));
    EXPECT_EQ(*received[1]->_childrenList, (std::vector<int32_t>{950}));

    // Cat 903 is kept although its gene text is empty: the serial is stored and the genes stay at
    // 0.
    EXPECT_EQ(received[2]->_catSerial, 903);
    EXPECT_EQ(received[2]->_breed, 0) << "an empty gene text sets no genes";
    EXPECT_EQ(received[3]->_catSerial, 0) << "a sale mail without cat_info has no cat";
    EXPECT_EQ(received[3]->_gem, 120);

    const auto& sent = Player().GetMailSendList();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->_index, 21);
    EXPECT_EQ(sent[0]->_targetUserId, "friend01");
    EXPECT_EQ(sent[1]->_date, "2026-12-19 09:30:00");
    EXPECT_TRUE(SpinnerKeys().empty());
}

TEST_F(MailProcessorTest, MailboxReplyWithoutResultEmptiesBothListsAndReleasesTheSpinner) {
    // The lists are filled first, so finding them empty after the second reply shows that they
    // were cleared.
    LoadMailbox();
    LoadMailbox(R"({"other": 1})");
    EXPECT_TRUE(Player().GetMailReceiveList().empty());
    EXPECT_TRUE(Player().GetMailSendList().empty());
    EXPECT_TRUE(SpinnerKeys().empty());
}

TEST_F(MailProcessorTest, FailedMailboxRequestKeepsTheListsAndShowsNothing) {
    LoadMailbox();
    _mail->RequestGetMailList();
    ReplyAndStep(WaitingFor("/get_message_info"), 500, R"({"error_code": 3})");
    // A failed fetch leaves the old lists in place, whereas a successful reply without a result
    // empties them. No popup is shown, but the spinner is released.
    EXPECT_EQ(Player().GetMailReceiveList().size(), 4u);
    EXPECT_EQ(Player().GetMailSendList().size(), 2u);
    EXPECT_FALSE(ShownErrorCode().has_value());
    EXPECT_TRUE(SpinnerKeys().empty());
}

TEST_F(MailProcessorTest, CollectAndDeleteAreSignedGameRequestsAndShowTheReplyError) {
    struct Case {
        bool collect;  // else delete
        const char* path;
        // The number expected in the body, which is also the spinner key held by the request.
        int32_t protocol;
    };
    for (const Case& c : {Case{true, "/message_receive", 13}, Case{false, "/send_message_delete", 14}}) {
        SCOPED_TRACE(c.path);
        if (c.collect) {
            _mail->RequestReceiveMessage(12);
        } else {
            _mail->RequestDeleteSendMessage(12);
        }
        // The index is remembered at once, before any reply. No mailbox was loaded in this test,
        // so sending does not depend on mail 12 being listed.
        EXPECT_EQ(_mail->RequestIndex(), 12);
        auto request = WaitingFor(c.path);
        ASSERT_TRUE(request);
        const JsonValue body = BodyOf(*request);
        EXPECT_EQ(MemberNames(body),
                  (std::vector<std::string>{"user_id", "signature", "version_info", "data", "protocol"}));
        // The builder's text, then the nonce and time that make it single-use.
        EXPECT_EQ(body["data"].AsString().rfind(R"({"message_index":12,"nonce":")", 0), 0u)
            << body["data"].AsString();
        EXPECT_EQ(body["protocol"].AsInt(), c.protocol);
        EXPECT_TRUE(SignedByPlayer(body));
        EXPECT_EQ(SpinnerKeys(), (std::set<int32_t>{c.protocol}));

        ReplyAndStep(request, 400, R"({"error_code": 5})");
        EXPECT_EQ(ShownErrorCode(), 5);
        EXPECT_TRUE(SpinnerKeys().empty());
        // Without this the popup of the collect case would still be up and could satisfy the check
        // for code 5 in the delete case.
        Interface().HideNetworkErrorPopup();
        Step();
    }
}

TEST_F(MailProcessorTest, AcceptedCollectChangesNothingUntilTheBlockBringsIt) {
    LoadMailbox();
    _mail->RequestReceiveMessage(12);
    // Acceptance is not completion: all four mails stay listed, and key 13 stays held until the
    // transaction arrives.
    ReplyAndStep(WaitingFor("/message_receive"), 200, "{}");
    EXPECT_EQ(Player().GetMailReceiveList().size(), 4u);
    EXPECT_EQ(SpinnerKeys(), (std::set<int32_t>{13})) << "the heartbeat releases the key";
}

TEST_F(MailProcessorTest, CollectedMailGivesItsListedGemsWithTheGemSound) {
    LoadMailbox();
    Player().SetPlayerGem(50);
    _mail->RequestReceiveMessage(12);
    _mail->ParsingResultSuccessReceiveMessage(Transaction(NetworkProtocolType::MAIL_RECEIVE_MESSAGE));
    // The transaction names no amount, so the gems come from listed mail 12: 50 + 300 = 350.
    EXPECT_EQ(Player().GetPlayerGem(), 350u);
    EXPECT_EQ(Player().GetReceiveMailWithSerial(12), nullptr);
    EXPECT_EQ(Player().GetMailReceiveList().size(), 3u);
    EXPECT_TRUE(GemSoundPlaying());
    // Mail 12 mentions cat 902, but that is information about the sale and does not make the
    // player its owner.
    EXPECT_EQ(Player().GetOwnedCatWithSerial(902), nullptr) << "the cat comes with the transaction only";
}

TEST_F(MailProcessorTest, CollectedPresentAddsTheCatOfTheTransactionAndNoGems) {
    LoadMailbox();
    Player().SetPlayerGem(50);
    _mail->RequestReceiveMessage(11);
    _mail->ParsingResultSuccessReceiveMessage(Transaction(
        NetworkProtocolType::MAIL_RECEIVE_MESSAGE,
        R"({"cat_info": {"cat_serial_index": 4711, "generation": 0, "owner_user_id": "tabby01", "cooltime_index": 1,
                         "genes": "3|2|4|5|6|7|8|9|10|11|12|13|14", "satiety": 12,
                         "last_feed_time": "2026-12-22 12:00:00"}})"));
    // The added cat is 4711 from the transaction, not the 901 shown in mail 11.
    const GameData::OwnedCat* cat = Player().GetOwnedCatWithSerial(4711);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->_grade, 3);
    EXPECT_EQ(cat->_breed, 2);
    // Mail 11 lists 0 gems, so the balance stays at 50 and the gem sound is not played.
    EXPECT_EQ(Player().GetPlayerGem(), 50u);
    EXPECT_FALSE(GemSoundPlaying());
    EXPECT_EQ(Player().GetReceiveMailWithSerial(11), nullptr);
}

TEST_F(MailProcessorTest, CollectingAMailThatIsNoLongerListedAddsNothing) {
    LoadMailbox();
    Player().SetPlayerGem(50);
    // Index 77 is not in the mailbox, so the success handler finds no mail to take gems from or to
    // remove.
    _mail->RequestReceiveMessage(77);
    _mail->ParsingResultSuccessReceiveMessage(Transaction(NetworkProtocolType::MAIL_RECEIVE_MESSAGE));
    EXPECT_EQ(Player().GetPlayerGem(), 50u);
    EXPECT_EQ(Player().GetMailReceiveList().size(), 4u);

    // Mail 12 is listed and worth 300 gems, so a handler that wrongly acted on the empty or the
    // refused transaction would change the balance.
    _mail->RequestReceiveMessage(12);
    _mail->ParsingResultSuccessReceiveMessage(JsonValue::MakeObject());
    _mail->ParsingResultFailReceiveMessage(Transaction(NetworkProtocolType::MAIL_RECEIVE_MESSAGE));
    EXPECT_EQ(Player().GetPlayerGem(), 50u) << "an empty or refused transaction changes nothing";
    EXPECT_EQ(Player().GetMailReceiveList().size(), 4u);
}

TEST_F(MailProcessorTest, DeletedSentMailLeavesTheListWithTheNotice) {
    LoadMailbox();
    _mail->RequestDeleteSendMessage(21);
    _mail->ParsingResultSuccessDeleteSendMessage(Transaction(NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE));
    ASSERT_EQ(Player().GetMailSendList().size(), 1u);
    // Mail 21 was requested, so mail 22 must be the one that remains.
    EXPECT_EQ(Player().GetMailSendList()[0]->_index, 22);
    // Success is reported in the modeless popup, so the test looks there for the label and not in
    // the error popup.
    Engine::GameObject* notice = Interface().ModalessPopupObject();
    ASSERT_NE(notice, nullptr);
    auto* label = notice->GetComponentInChildren<Widgets::UILabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "The sent mail has been deleted.");

    _mail->ParsingResultFailDeleteSendMessage(Transaction(NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE));
    // The fail handler must leave the remaining sent mail alone.
    EXPECT_EQ(Player().GetMailSendList().size(), 1u);
}

}  // namespace
}  // namespace Pawmark::Processor
