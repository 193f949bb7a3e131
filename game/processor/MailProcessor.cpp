/*
 * Loads the mailbox into PlayerManager and applies the outcome of collecting or deleting a mail.
 * The list load finishes in its direct reply: parse, hide the spinner, refresh the tab. Collect
 * and delete take two stages: the request stores the mail index in _requestIndex and sends it
 * signed, the direct success handler does nothing, and the ParsingResultSuccess method later
 * changes the player state for the stored index. Both operations share that one field, so it must
 * still hold the mail's index when the transaction is applied.
 */
#include "game/processor/MailProcessor.h"

#include "game/common/MessageType.h"
#include "game/common/NetworkProtocolType.h"
#include "game/gamedata/CatRecordParser.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/network/NetworkGenerator.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/ProcessorNotices.h"

namespace Pawmark::Processor {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using GameData::CatRecordParser;
using GameData::PlayerManager;
using Helper::JsonHelper;
using Network::NetworkGenerator;
using ProcessorNotices::HideSpinner;
// A member given as null still counts here: a mail's null "cat_info" reads as a cat of serial 0.
constexpr auto Member = JsonHelper::RawMember;

constexpr int32_t kSentMailDeletedNotice = 5009;  // language key of the deletion notice
constexpr const char* kGemSound = "ef_0801.mp3";

// Tells whether a mail of this type may bring a cat record; for other types the list parser
// ignores "cat_info" even when it is there.
bool HasCat(int32_t type) {
    return type == static_cast<int32_t>(Common::MessageType::AUCTION_DONE) ||
           type == static_cast<int32_t>(Common::MessageType::BREED_AUCTION_DONE);
}
}  // namespace

void MailProcessor::Awake() {
    RegisteredProcessor::Awake();
    // The account has to be loaded before a request goes out, because the requests take the user
    // id or the signing from it.
    _account.Load();
}

void MailProcessor::RequestGetMailList() {
    PlayerAccount::Send(this, NetworkProtocolType::GET_MAIL_LIST,
                        NetworkGenerator::MakeGetDataRequest(_account.UserId()));
}

void MailProcessor::RequestReceiveMessage(int32_t index) {
    // Stored before sending, since the applier finds the mail through this field and not through
    // the transaction.
    _requestIndex = index;
    _account.SendSigned(this, NetworkProtocolType::MAIL_RECEIVE_MESSAGE,
                        NetworkGenerator::MakeMessageData(index));
}

void MailProcessor::RequestDeleteSendMessage(int32_t index) {
    _requestIndex = index;
    _account.SendSigned(this, NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE,
                        NetworkGenerator::MakeMessageData(index));
}

void MailProcessor::SuccessGetMailList(const JsonValue& reply) {
    // Parsing comes first so that the tab page is refreshed when the new lists are already in
    // place.
    ParsingGetMailList(reply);
    HideSpinner(NetworkProtocolType::GET_MAIL_LIST);
    ProcessorNotices::UpdateTabPage();
}

// A failed mailbox load keeps the lists as they were; nothing is shown.
void MailProcessor::FailGetMailList(const JsonValue&) {
    HideSpinner(NetworkProtocolType::GET_MAIL_LIST);
}

// Collecting and deleting take effect when the heartbeat brings the transaction back.
void MailProcessor::SuccessReceiveMessage(const JsonValue&) {}

void MailProcessor::FailReceiveMessage(const JsonValue& reply) {
    ProcessorNotices::FailReply(reply, NetworkProtocolType::MAIL_RECEIVE_MESSAGE);
}

void MailProcessor::SuccessDeleteSendMessage(const JsonValue&) {}

void MailProcessor::FailDeleteSendMessage(const JsonValue& reply) {
    ProcessorNotices::FailReply(reply, NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE);
}

void MailProcessor::ParsingGetMailList(const JsonValue& reply) {
    PlayerManager* player = PlayerManager::Instance();
    // Without a player there is nowhere to store the mails, so the reply is dropped.
    if (!player) return;
    // The lists are replaced as a whole, also by a reply that lists nothing.
    player->ClearReceiveMail();
    player->ClearSendMail();

    const JsonValue* result = Member(reply, "result");
    const JsonValue* info = result ? Member(*result, "message_info") : nullptr;
    // Both lists were emptied above, so a reply without "message_info" ends with an empty mailbox,
    // not with the old one.
    if (!info) return;

    if (const JsonValue* received = Member(*info, "receive_message_list")) {
        for (const JsonValue& mail : received->Elements()) {
            // A missing field falls back to 0 or an empty text, so an incomplete mail is still
            // listed. The index is what later collects or removes it.
            const int32_t index = JsonHelper::GetInt(mail, "message_index", 0);
            const int32_t type = JsonHelper::GetInt(mail, "type", 0);
            player->SetReceiveMail(index, type, JsonHelper::GetString(mail, "target_user_id", ""),
                                   JsonHelper::GetString(mail, "time", ""),
                                   JsonHelper::GetInt(mail, "gem", 0));
            const JsonValue* cat = Member(mail, "cat_info");
            // The mail is stored first and its cat is then parsed under the same index. A gem-only
            // mail takes no cat, whatever its "cat_info" says.
            if (cat && HasCat(type)) CatRecordParser::ParseMailCat(*player, index, *cat);
        }
    }
    if (const JsonValue* sent = Member(*info, "send_message_list")) {
        for (const JsonValue& mail : sent->Elements()) {
            player->SetSendMail(JsonHelper::GetInt(mail, "message_index", 0),
                                JsonHelper::GetString(mail, "target_user_id", ""),
                                JsonHelper::GetString(mail, "time", ""));
        }
    }
}

void MailProcessor::ParsingResultSuccessReceiveMessage(const JsonValue& transaction) {
    // A transaction without data changes nothing: the mail stays listed and no gems are added.
    if (!JsonHelper::HasData(transaction)) return;
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;

    // The gems are those the mailbox listed for the mail; the cat comes with the transaction.
    const int32_t gems = player->GetReceiveMailGem(_requestIndex);
    // The gem amount must be read before this line, because the removal takes away the entry it is
    // looked up from.
    player->RemoveReceiveMail(_requestIndex);

    // A present's box is opened by the server; its cat, like a sold or bred cat, comes in "add_data".
    const JsonValue* addData = Member(transaction, "add_data");
    const JsonValue* cat = addData ? Member(*addData, "cat_info") : nullptr;
    // A mail without a cat skips this step, and its gems are still credited below.
    if (JsonHelper::HasData(cat)) CatRecordParser::ParseOwnedCat(*player, *cat);

    // The test also guards the cast to unsigned: -1 would otherwise become 18446744073709551615
    // gems. A mail with 0 gems plays no sound.
    if (gems > 0) {
        player->AddPlayerGem(static_cast<uint64_t>(gems));
        ProcessorNotices::PlaySound(kGemSound);
    }
    // The buy-complete popup for the new cat comes with that popup.
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::UpdateTabPage();
}

void MailProcessor::ParsingResultFailReceiveMessage(const JsonValue&) {}

void MailProcessor::ParsingResultSuccessDeleteSendMessage(const JsonValue& transaction) {
    if (!JsonHelper::HasData(transaction)) return;
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    // The entry goes only now that the transaction has come back; until then the sent mail stays
    // listed.
    player->RemoveSendMail(_requestIndex);
    ProcessorNotices::ShowNotice(kSentMailDeletedNotice);
    ProcessorNotices::UpdateTabPage();
}

void MailProcessor::ParsingResultFailDeleteSendMessage(const JsonValue&) {}

void MailProcessor::RegisterMembers(Engine::TypeInfo<MailProcessor>& info) {
    // The direct-reply handlers are found by these texts, so renaming a method means keeping its
    // text equal to the name the caller uses. The ParsingResult methods are not in this table.
    info.Method("SuccessGetMailList", &MailProcessor::SuccessGetMailList)
        .Method("FailGetMailList", &MailProcessor::FailGetMailList)
        .Method("SuccessReceiveMessage", &MailProcessor::SuccessReceiveMessage)
        .Method("FailReceiveMessage", &MailProcessor::FailReceiveMessage)
        .Method("SuccessDeleteSendMessage", &MailProcessor::SuccessDeleteSendMessage)
        .Method("FailDeleteSendMessage", &MailProcessor::FailDeleteSendMessage);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::MailProcessor)
