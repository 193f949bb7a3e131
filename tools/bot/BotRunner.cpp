/*
 * Runs a script inside the game's own frame loop, one command at a time. Update polls the command
 * held in _running, then starts further lines until one has to wait; a command calls the game's
 * processors or the screen driver and may leave a poll that tells when it is over. Observe turns
 * popups, notices, spinner changes and network errors into events and lists, which polls and
 * conditions read along with the player's data. Finish closes a command with its state and done
 * events. Configure must have supplied the report and the lines before a script can run.
 */
#include "tools/bot/BotRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/common/BasicConstants.h"
#include "game/common/CatSort.h"
#include "game/common/ListCatType.h"
#include "game/common/NetworkProtocolType.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/EnumHelper.h"
#include "game/helper/FileHelper.h"
#include "game/helper/JsonHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/NetworkErrorPopup.h"
#include "game/processor/CareCatProcessor.h"
#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/LoginProcessor.h"
#include "game/processor/MailProcessor.h"
#include "game/processor/PedigreeProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "game/processor/PurchaseProcessor.h"
#include "game/processor/UserProcessor.h"
#include "game/purchase/InAppPurchaseService.h"
#include "game/resource/ResourceManager.h"
#include "tools/bot/BotLineSource.h"
#include "tools/bot/BotReport.h"
#include "widgets/UILabel.h"

namespace PawmarkBot {

namespace {
using Engine::JsonValue;
using Pawmark::Common::BasicConstants;
using Pawmark::Common::NetworkProtocolType;
using Pawmark::GameData::OwnedCat;
using Pawmark::GameData::PlayerManager;
using Pawmark::Interface::InterfaceManager;
using namespace Pawmark::Processor;

constexpr const char* kTitleScene = "TitleScene";
constexpr const char* kMainScene = "MainScene";
// The box row of the paid box in the box table.
constexpr int32_t kPaidBoxIndex = 1;

// The protocol's number serves both as the spinner key a request holds and as the type of its
// transactions, which is why AwaitKey and AwaitTransactions take the same kind of value.
int32_t Key(NetworkProtocolType protocol) {
    return static_cast<int32_t>(protocol);
}

// Every label text of a popup, in tree order, without empty ones.
JsonValue LabelTexts(const Engine::GameObject& popup) {
    JsonValue texts = JsonValue::MakeArray();
    for (const Widgets::UILabel* label : popup.GetComponentsInChildren<Widgets::UILabel>(true)) {
        if (!label->text().empty()) texts.Add(label->text());
    }
    return texts;
}

JsonValue SerialArray(const std::vector<int32_t>& serials) {
    JsonValue list = JsonValue::MakeArray();
    for (int32_t serial : serials) list.Add(serial);
    return list;
}

// A missing file and an empty one both read as an empty string, so the callers test for an account
// with empty() alone.
std::string ReadAccountFile(std::string_view name) {
    return Pawmark::Helper::FileHelper::ReadStringFromFileOnStorage(name, BasicConstants::FILE_EXTENSION)
        .value_or("");
}

// The serial test leaves out a cat numbered 0 or below. The rest excludes a kitten, a cat already
// offered for breeding and one still waiting after breeding.
bool IsAdultAndFree(const OwnedCat& cat) {
    return cat._serial > 0 && !cat._growthScheule._active && !cat._crossBreeding &&
           !cat._crossBreedWatingScheule.IsRunning();
}
}  // namespace

void BotRunner::RegisterMembers(Engine::TypeInfo<BotRunner>&) {}

// The runner owns the lines but borrows the report, which must outlive it. Both registrations
// capture this and are given back in OnDestroy; a second call would overwrite their handles, and
// the first pair could no longer be removed.
void BotRunner::Configure(BotReport* report, std::unique_ptr<BotLineSource> lines, Options options) {
    _report = report;
    _lines = std::move(lines);
    _options = options;
    _sceneLoadedHook = Engine::SceneManager::sceneLoaded().Add(
        [this](const Engine::Scene& scene) { OnSceneLoaded(scene.name()); });
    // Popups shown and replaced within one frame are caught at its end as well as after LateUpdate.
    _endOfFrameHook = Engine::World::AddFrameHook(Engine::World::Phase::EndOfFrame, [this] { Observe(); });
}

void BotRunner::OnDestroy() {
    Engine::SceneManager::sceneLoaded().Remove(_sceneLoadedHook);
    if (_endOfFrameHook >= 0) Engine::World::RemoveFrameHook(_endOfFrameHook);
}

// ---- per frame ----------------------------------------------------------------------------------------

void BotRunner::Update() {
    // Observing first lets the poll below see popups and errors that appeared since the last look.
    Observe();
    if (_running) {
        // The deadline is tested before the poll, so a command that would have finished in this
        // very frame still ends as a timeout once its time is up.
        if (Clock::now() >= _running->deadline) {
            // A screen wait says what the screen showed instead.
            const std::string shown = _running->message;
            EndNow("timeout",
                   "the game did not finish the command in time" + (shown.empty() ? "" : ": " + shown));
        } else if (_running->poll && _running->poll() == Progress::Done) {
            // Finish runs after the poll has returned, because it destroys the closure along with
            // _running. For the same reason a poll sets result and message and returns Done; it
            // must not call EndNow.
            Finish();
        }
    }
    // Commands that end at once run back to back within the frame, so that requests started together
    // leave together.
    while (!_running && !_scriptEnded) {
        // StartNextCommand counts each line it takes, even a blank one. An unchanged count
        // therefore means that no line was there, and looping on would spin within the frame.
        const size_t before = _lineNumber;
        StartNextCommand();
        if (_lineNumber == before) break;  // no line has arrived yet
    }
}

void BotRunner::LateUpdate() {
    Observe();
}

// The reason is just queued under the lock, so this may be called from another thread; Observe
// reports it from the frame loop, where _running and the report are used.
void BotRunner::ReportNetworkError(const std::string& reason) {
    std::lock_guard lock(_networkErrorMutex);
    _pendingNetworkErrors.push_back(reason);
}

void BotRunner::Observe() {
    if (!_report) return;
    std::vector<std::string> networkErrors;
    {
        std::lock_guard lock(_networkErrorMutex);
        // Swapping empties the queue and lets the lock go before anything is emitted, so a
        // listener that reports another error does not block on the mutex.
        networkErrors.swap(_pendingNetworkErrors);
    }
    for (const std::string& reason : networkErrors) {
        JsonValue fields = JsonValue::MakeObject();
        fields.Set("reason", reason);
        _report->Emit("network_error", fields);
        // The first network error marks the running command as failed and sets its message; later
        // ones are still emitted. The command is not ended here: its poll or its deadline does
        // that.
        if (_running && _running->result != "failed") {
            _running->result = "failed";
            _running->message = "network error: " + reason;
        }
    }
    if (InterfaceManager* interface = InterfaceManager::Instance()) {
        Engine::GameObject* errorPopup = interface->NetworkErrorPopupObject();
        // Comparing with the last popup seen reports an open popup once, although Observe runs
        // several times a frame. The code goes into two lists: _errorCodes keeps the history,
        // while _unexpectedErrors loses the codes that the script accounts for.
        if (errorPopup && errorPopup != _lastErrorPopup.Get()) {
            _lastErrorPopup = errorPopup;
            JsonValue fields = JsonValue::MakeObject();
            const auto* popup = errorPopup->GetComponent<Pawmark::Interface::NetworkErrorPopup>();
            const int32_t code = popup ? popup->ErrorCode() : 0;
            _errorCodes.push_back(code);
            _unexpectedErrors.push_back(code);
            fields.Set("code", code);
            fields.Set("texts", LabelTexts(*errorPopup));
            _report->Emit("error_popup", fields);
        }
        Engine::GameObject* notice = interface->ModalessPopupObject();
        if (notice && notice != _lastNotice.Get()) {
            _lastNotice = notice;
            JsonValue texts = LabelTexts(*notice);
            // LabelTexts skips empty labels, so this is the first label with any text; a notice
            // without one is recorded as an empty string.
            const std::string text = texts.Count() > 0 ? texts[0].AsString() : "";
            _notices.push_back(text);
            JsonValue fields = JsonValue::MakeObject();
            fields.Set("text", text);
            _report->Emit("notice", fields);
        }
        // The whole set is emitted on each change, so a set that has become empty is reported too
        // and tells a driver that nothing is pending.
        if (interface->SpinnerKeySet() != _lastSpinnerKeys) {
            _lastSpinnerKeys = interface->SpinnerKeySet();
            JsonValue keys = JsonValue::MakeArray();
            for (int32_t key : _lastSpinnerKeys) keys.Add(key);
            JsonValue fields = JsonValue::MakeObject();
            fields.Set("keys", std::move(keys));
            _report->Emit("spinner", fields);
        }
    }
}

void BotRunner::OnSceneLoaded(const std::string& name) {
    // Commands remember the length of this list when they start, so names are appended and not
    // removed; SceneLoadedSinceStart looks just at the later ones.
    _sceneLoads.push_back(name);
    // The listener is set again after each scene load, on the HeartBeatProcessor that exists then.
    // An interval of 0 or less leaves the game's own call time as it is.
    if (HeartBeatProcessor* heartbeat = HeartBeatProcessor::Instance()) {
        if (_options.heartbeatInterval > 0) heartbeat->SetCallTime(_options.heartbeatInterval);
        heartbeat->SetTransactionListener([this](int32_t type, const JsonValue& transaction, bool succeeded) {
            ReportTransaction(type, transaction, succeeded);
        });
    }
    JsonValue fields = JsonValue::MakeObject();
    fields.Set("name", name);
    if (_report) _report->Emit("scene", fields);
}

void BotRunner::ReportTransaction(int32_t type, const JsonValue& transaction, bool succeeded) {
    const PlayerManager* player = PlayerManager::Instance();
    const std::string me = player ? player->GetPlayerName() : "";
    const std::string userId = transaction["user_id"].AsString();
    const std::string target = transaction["add_data"]["target_user_id"].AsString();
    // Without a player name nothing counts as own here, even a transaction whose user_id is empty
    // as well.
    bool own = !me.empty() && userId == me;
    if (type == Key(NetworkProtocolType::CREATE_ACCOUNT)) {
        const LoginProcessor* login = LoginProcessor::Instance();
        // At sign-up the id to match is the one being created. The public key is compared too,
        // because another player may ask for the same id.
        own = login && !login->CreateUserId().empty() && userId == login->CreateUserId() &&
              transaction["add_data"]["publickey"].AsString() == login->CreatePublicKey();
    }
    const bool concernsMe = own || (!me.empty() && target == me);
    if (!concernsMe) return;
    // Refused transactions are counted as well, since AwaitTransactions waits for answers and not
    // for successes.
    if (own) ++_ownTransactions[type];
    if (own && !succeeded) {
        _refusals.push_back(transaction["add_data"]["error_result"].AsInt());
        _unexpectedRefusals.push_back(_refusals.back());
    }
    JsonValue fields = JsonValue::MakeObject();
    fields.Set("type", type);
    // A type without a matching enum value is still reported, by its number alone.
    if (auto protocol = Pawmark::Helper::EnumHelper::ConvertEnum<NetworkProtocolType>(type)) {
        fields.Set("name", std::string(Pawmark::Helper::EnumHelper::GetEnumName(*protocol)));
    }
    fields.Set("succeeded", succeeded);
    fields.Set("role", own ? "sender" : "target");
    fields.Set("user_id", userId);
    if (!target.empty()) fields.Set("target_user_id", target);
    if (const JsonValue* error = transaction["add_data"].Find("error_result"))
        fields.Set("error_result", *error);
    if (const JsonValue* cat = transaction["add_data"].Find("cat_info")) {
        if (const JsonValue* serial = cat->Find("cat_serial_index")) fields.Set("cat_serial_index", *serial);
    }
    if (_report) _report->Emit("transaction", fields);
}

bool BotRunner::HeldKey(int32_t key) const {
    const InterfaceManager* interface = InterfaceManager::Instance();
    // Without an interface no key counts as held, so the poll of AwaitKey ends instead of running
    // to its deadline.
    return interface && interface->SpinnerKeySet().count(key) > 0;
}

// ---- facts ------------------------------------------------------------------------------------------

std::optional<long long> BotRunner::Number(const std::string& name) const {
    // These three answers need no player. With no interface the spinner counts as 0, so the
    // condition idle holds then.
    if (name == "spinner") {
        const InterfaceManager* interface = InterfaceManager::Instance();
        return interface ? static_cast<long long>(interface->SpinnerKeySet().size()) : 0;
    }
    if (name == "errors") return static_cast<long long>(_errorCodes.size());
    if (name == "notices") return static_cast<long long>(_notices.size());
    const PlayerManager* player = PlayerManager::Instance();
    // From here on a missing player gives no value, which makes any comparison false, rather than
    // a 0 that could satisfy cats == 0.
    if (!player) return std::nullopt;
    if (name == "gem") return static_cast<long long>(player->GetPlayerGem());
    if (name == "snack") return static_cast<long long>(player->GetPlayerSnack());
    if (name == "cats") return static_cast<long long>(player->GetOwnedCatDic().Count());
    if (name == "kittens") {
        long long count = 0;
        for (const auto& cat : player->GetOwnedCatDic()) count += cat->_growthScheule._active ? 1 : 0;
        return count;
    }
    if (name == "shop_my") return static_cast<long long>(player->GetPetShopMyCatList().size());
    if (name == "shop_user") return static_cast<long long>(player->GetPetShopUserCatList().size());
    if (name == "breed_market") return static_cast<long long>(player->GetCrossBreedCatList().size());
    if (name == "received") return static_cast<long long>(player->GetMailReceiveList().size());
    if (name == "sent") return static_cast<long long>(player->GetMailSendList().size());
    if (name == "near") return static_cast<long long>(player->GetNearRelationCatList().size());
    if (name == "free_box_remain") {
        const auto& schedule = player->GetNextCatBoxOpenSchedule();
        return schedule._active ? schedule.GetRemainTime() : 0;
    }
    const OwnedCat* pedigree = player->GetPedigreeMainCatInfo();
    // With no pedigree cat the count is 0, so pedigree_parents == 0 cannot tell that case from a
    // cat without parents.
    if (name == "pedigree_parents")
        return pedigree ? static_cast<long long>(pedigree->_parentsList->size()) : 0;
    if (name == "pedigree_children")
        return pedigree ? static_cast<long long>(pedigree->_childrenList->size()) : 0;
    return std::nullopt;
}

std::string BotRunner::SceneName() const {
    return Engine::SceneManager::GetActiveScene().name();
}

// A cat word: a serial, or one of
//   newest  the own cat with the highest serial     kitten  the newest own cat still growing
//   adult   the newest own adult that is free to offer or breed (not the starter cat)
//   shop    the first other player's offer in the pet shop
//   stud    the first cat of another player on the breeding market
std::optional<long long> BotRunner::ResolveCat(const std::string& word) const {
    // A number is passed on as it is: no list is searched, so it may name a cat the player does
    // not own. OwnsCat checks that for the conditions.
    if (auto number = BotScript::ParseInteger(word)) return number;
    const PlayerManager* player = PlayerManager::Instance();
    if (!player) return std::nullopt;
    std::optional<long long> found;
    // Keeps the highest accepted serial so far in found. Own cats 4, 9 and 7 give 9 for newest; if
    // 9 is still growing and the others are free adults, adult gives 7.
    auto newest = [&](auto accept) {
        for (const auto& cat : player->GetOwnedCatDic()) {
            if (accept(*cat) && (!found || cat->_serial > *found)) found = cat->_serial;
        }
    };
    if (word == "newest") newest([](const OwnedCat&) { return true; });
    if (word == "kitten") newest([](const OwnedCat& cat) { return cat._growthScheule._active; });
    if (word == "adult") newest(IsAdultAndFree);
    if (word == "shop" && !player->GetPetShopUserCatList().empty()) {
        found = player->GetPetShopUserCatList().front()->_serial;
    }
    // The breeding market list can hold own cats as well, so the first one with another owner is
    // taken.
    if (word == "stud") {
        for (const auto& cat : player->GetCrossBreedCatList()) {
            if (cat->_ownerUserName != player->GetPlayerName()) {
                found = cat->_serial;
                break;
            }
        }
    }
    return found;
}

bool BotRunner::OwnsCat(long long serial) const {
    const PlayerManager* player = PlayerManager::Instance();
    return player && player->GetOwnedCatWithSerial(static_cast<int32_t>(serial)) != nullptr;
}

// Both lists cover the whole run so far, not just the running command, so a code that came up
// earlier also makes the condition true.
bool BotRunner::ErrorShown(long long code) const {
    // A refused own transaction counts as well: the server's refusal of a sign-up shows no popup.
    return std::find(_errorCodes.begin(), _errorCodes.end(), code) != _errorCodes.end() ||
           std::find(_refusals.begin(), _refusals.end(), code) != _refusals.end();
}

bool BotRunner::HasReceivedMailOfType(long long type) const {
    const PlayerManager* player = PlayerManager::Instance();
    if (!player) return false;
    for (const auto& mail : player->GetMailReceiveList()) {
        if (mail->_type == type) return true;
    }
    return false;
}

// ---- arguments --------------------------------------------------------------------------------------

std::optional<int32_t> BotRunner::CatArg(const std::string& word) {
    const std::optional<long long> serial = ResolveCat(word);
    // The range is checked before the cast to 32 bits; 0 is allowed. On failure the command is
    // already ended here, so a caller returns without a message of its own.
    if (!serial || *serial < 0 || *serial > INT32_MAX) {
        EndNow("invalid", "no cat \"" + word + "\"");
        return std::nullopt;
    }
    return static_cast<int32_t>(*serial);
}

// A mail word: an index, "first" or "last", or "type:N" for the first received mail of type N.
std::optional<int32_t> BotRunner::ReceivedMailArg(const std::string& word) const {
    // A number is taken as the index without looking for it in the list. Unlike CatArg this ends
    // nothing, so the caller must report an empty answer.
    if (auto number = BotScript::ParseInteger(word)) return static_cast<int32_t>(*number);
    const PlayerManager* player = PlayerManager::Instance();
    if (!player || player->GetMailReceiveList().empty()) return std::nullopt;
    const auto& list = player->GetMailReceiveList();
    if (word == "first") return list.front()->_index;
    if (word == "last") return list.back()->_index;
    // rfind with position 0 tests for the prefix; type:3 leaves 3 after the five characters. A
    // type that is not a number matches no mail.
    if (word.rfind("type:", 0) == 0) {
        const std::optional<long long> type = BotScript::ParseInteger(word.substr(5));
        for (const auto& mail : list) {
            if (type && mail->_type == *type) return mail->_index;
        }
    }
    return std::nullopt;
}

// Takes an index, first or last as ReceivedMailArg does, but has no type form.
std::optional<int32_t> BotRunner::SentMailArg(const std::string& word) const {
    if (auto number = BotScript::ParseInteger(word)) return static_cast<int32_t>(*number);
    const PlayerManager* player = PlayerManager::Instance();
    if (!player || player->GetMailSendList().empty()) return std::nullopt;
    if (word == "first") return player->GetMailSendList().front()->_index;
    if (word == "last") return player->GetMailSendList().back()->_index;
    return std::nullopt;
}

std::optional<long long> BotRunner::NumberArg(const std::string& word, long long min, long long max) {
    const std::optional<long long> value = BotScript::ParseInteger(word);
    // Both bounds are included, so 1 to 99 accepts 1 and 99. A word that is no number and one out
    // of range give the same message.
    if (!value || *value < min || *value > max) {
        EndNow("invalid",
               "\"" + word + "\" is not a number from " + std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return value;
}

// ---- commands ---------------------------------------------------------------------------------------

void BotRunner::StartNextCommand() {
    // CommandQuit just sets the flag, so its own done event is written before the script ends here
    // on the next round.
    if (_quitRequested) return EndScript(true);
    std::optional<std::string> line = _lines ? _lines->Next() : std::nullopt;
    if (!line) {
        // A source that is empty but not finished leaves the line count unchanged, and Update
        // tries again in the next frame.
        if (!_lines || _lines->Finished()) EndScript(_options.quitAtEnd);
        return;
    }
    ++_lineNumber;
    std::string error;
    const std::optional<BotCommand> command = BotScript::ParseLine(*line, _lineNumber, error);
    if (!command) {
        // A blank or comment line still counts, so that a driver can match each line it sends.
        JsonValue fields = JsonValue::MakeObject();
        fields.Set("line", static_cast<int64_t>(_lineNumber));
        fields.Set("result", "skipped");
        if (_report) _report->Emit("done", fields);
        return;
    }
    _running = std::make_unique<Running>();
    _running->command = *command;
    _running->started = Clock::now();
    _running->deadline = _running->started + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(_options.commandTimeout));
    // These sizes mark where the command's share of each list begins. With 2 error codes now and 3
    // at the end, Finish reports just the third.
    _running->firstError = _errorCodes.size();
    _running->firstNotice = _notices.size();
    _running->firstRefusal = _refusals.size();
    _running->sceneLoadsAtStart = _sceneLoads.size();
    // A copy of the counts per type, so that AwaitTransactions can tell new transactions from
    // earlier ones.
    _running->transactionsAtStart = _ownTransactions;
    JsonValue fields = JsonValue::MakeObject();
    fields.Set("line", static_cast<int64_t>(_lineNumber));
    // A typed private key is never echoed, nor text typed into a field (it may be a key).
    const bool secret =
        command->form && command->form->handler == &BotRunner::CommandLogin && command->args.size() == 2;
    const bool typed = command->form && command->form->handler == &BotRunner::CommandType;
    // A new command that takes a secret needs a case here, since otherwise its whole line is
    // written to the report.
    fields.Set("text", secret  ? command->name + " " + command->args[0] + " <private key>"
                       : typed ? command->name + " " + command->args[0] + " <typed text>"
                               : command->text);
    if (_report) _report->Emit("command", fields);
    // A faulty line is first echoed as a command and then ended as invalid, so it too gets a done
    // event with its line number.
    if (!error.empty()) {
        EndNow("invalid", error);
        return;
    }
    BeginCommand(*command);
    // A handler that left no poll has done all its work, and the command ends in this frame. A
    // handler that ended it by EndNow has already cleared _running.
    if (_running && !_running->poll) Finish();
}

void BotRunner::EndScript(bool quit) {
    // This stops the loop in Update, so no further line is taken even when the game keeps running
    // because quit is false.
    _scriptEnded = true;
    ReportState();
    JsonValue fields = JsonValue::MakeObject();
    fields.Set("failed", _failedCount);
    JsonValue unexpected = JsonValue::MakeArray();
    // What remains in the unexpected lists is what the script did not account for through
    // wait_until, expect or press_ok, so a driver can notice errors nobody foresaw.
    for (int32_t code : _unexpectedErrors) unexpected.Add(code);
    fields.Set("unexpected_errors", std::move(unexpected));
    JsonValue unexpectedRefusals = JsonValue::MakeArray();
    for (int32_t code : _unexpectedRefusals) unexpectedRefusals.Add(code);
    fields.Set("unexpected_refusals", std::move(unexpectedRefusals));
    if (_report) _report->Emit("end", fields);
    if (quit) Engine::Application::Quit();
}

// After this call _running is null, because Finish takes it. A handler must return at once, or
// test _running before it touches it again.
void BotRunner::EndNow(const std::string& result, const std::string& message) {
    if (!_running) return;
    _running->result = result;
    _running->message = message;
    Finish();
}

void BotRunner::Finish() {
    if (!_running) return;
    // Taking the command out first makes a nested EndNow or Finish do nothing, and lets the
    // Observe below report a network error without changing a result that is already decided.
    std::unique_ptr<Running> running = std::move(_running);
    // Just these three results count as failures. Outcomes such as not_sent and not_offered are
    // reported but do not raise the count in the end event.
    if (running->result == "failed" || running->result == "invalid" || running->result == "timeout")
        ++_failedCount;
    // A last look, so that a popup raised by the command itself in this frame is in the lists
    // before they are copied.
    Observe();
    JsonValue fields = JsonValue::MakeObject();
    fields.Set("line", static_cast<int64_t>(running->command.line));
    fields.Set("command", running->command.name);
    fields.Set("result", running->result);
    if (!running->message.empty()) fields.Set("message", running->message);
    JsonValue errors = JsonValue::MakeArray();
    for (size_t i = running->firstError; i < _errorCodes.size(); ++i) errors.Add(_errorCodes[i]);
    fields.Set("errors", std::move(errors));
    JsonValue notices = JsonValue::MakeArray();
    for (size_t i = running->firstNotice; i < _notices.size(); ++i) notices.Add(_notices[i]);
    fields.Set("notices", std::move(notices));
    JsonValue refusals = JsonValue::MakeArray();
    for (size_t i = running->firstRefusal; i < _refusals.size(); ++i) refusals.Add(_refusals[i]);
    fields.Set("refused", std::move(refusals));
    // Whatever the handler put into extra, such as user_id, price or candidates, becomes a
    // top-level field of the done event.
    for (const auto& [name, value] : running->extra.Members()) fields.Set(name, value);
    // The state first, so that "done" is the last line of every command.
    ReportState();
    if (_report) _report->Emit("done", fields);
}

void BotRunner::ReportState() {
    const PlayerManager* player = PlayerManager::Instance();
    // While there is no player, no state event is written and the done event stands alone.
    if (!player || !_report) return;
    const Pawmark::Resource::ResourceManager* resources = Pawmark::Resource::ResourceManager::Instance();
    JsonValue state = BotReport::StateJson(*player, resources ? resources->SatietyTime() : 0);
    state.Set("scene", SceneName());
    _report->Emit("state", state);
}

void BotRunner::AwaitKey(int32_t key) {
    // To be called right after the request: a request that was really sent holds its key by then,
    // so a missing key is reported as nothing sent.
    if (!HeldKey(key)) {
        EndNow("not_sent", "the game sent nothing");
        return;
    }
    // Done means that the key was released, not that the server agreed. A refusal leaves the
    // result as it is and shows in the errors and refused lists.
    _running->poll = [this, key] { return HeldKey(key) ? Progress::Running : Progress::Done; };
}

void BotRunner::AwaitTransactions(int32_t type, int count) {
    if (!HeldKey(type)) {
        EndNow("not_sent", "the game sent nothing");
        return;
    }
    _running->poll = [this, type, count] {
        // Counts the transactions of this type since the command began: 4 then and 6 now make 2,
        // so a count of 3 keeps the poll running.
        const int seen = _ownTransactions[type] - _running->transactionsAtStart[type];
        // A direct refusal releases the key without a transaction.
        if (seen >= count || (!HeldKey(type) && seen == 0 && _errorCodes.size() > _running->firstError)) {
            return Progress::Done;
        }
        return Progress::Running;
    };
}

void BotRunner::BeginCommand(const BotCommand& command) {
    // A form without a handler is treated like an unknown word, so the member pointer below is not
    // called when null.
    if (!command.form || !command.form->handler)
        return EndNow("invalid", "unknown command \"" + command.name + "\"");
    (this->*command.form->handler)(command);
}

template <class P>
P* BotRunner::Need(const char* what) {
    P* processor = P::Instance();
    // Ends the command when the processor is absent, so a caller just has to test the pointer and
    // return. The argument what is the name used in the message.
    if (!processor) EndNow("invalid", std::string("no ") + what + " in this scene");
    return processor;
}

bool BotRunner::SceneLoadedSinceStart(const char* scene) const {
    // Starting at the remembered length ignores earlier loads, so a main scene from a former login
    // does not count.
    for (size_t i = _running->sceneLoadsAtStart; i < _sceneLoads.size(); ++i) {
        if (_sceneLoads[i] == scene) return true;
    }
    return false;
}

// ---- waits and checks ---------------------------------------------------------------------------------

void BotRunner::CommandState(const BotCommand&) {
    // Finish reports the state again, so this command gives two state events.
    ReportState();
}

void BotRunner::CommandQuit(const BotCommand&) {
    _quitRequested = true;
}

void BotRunner::CommandWait(const BotCommand& command) {
    const std::optional<double> seconds = BotScript::ParseSeconds(command.args[0]);
    if (!seconds) return EndNow("invalid", "\"" + command.args[0] + "\" is not a number of seconds");
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
    // The deadline is moved to at least one second past the wait, since Update tests it before the
    // poll. With a command timeout of 30 seconds, wait 60 gets a deadline of 61.
    _running->deadline = std::max(_running->deadline, until + std::chrono::seconds(1));
    _running->poll = [until] { return Clock::now() >= until ? Progress::Done : Progress::Running; };
}

void BotRunner::CommandWaitUntil(const BotCommand& command) {
    std::vector<std::string> words = command.args;
    // In gem >= 300 timeout 20 the last two words are cut off and the condition keeps three.
    // Asking for three words or more leaves at least one for the condition.
    if (words.size() >= 3 && words[words.size() - 2] == "timeout") {
        const std::optional<double> seconds = BotScript::ParseSeconds(words.back());
        if (!seconds) return EndNow("invalid", "\"" + words.back() + "\" is not a number of seconds");
        // The given time replaces the command timeout, whether it is shorter or longer.
        _running->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(*seconds));
        words.resize(words.size() - 2);
    }
    std::string error;
    std::optional<BotCondition> condition = BotCondition::Parse(words, error);
    if (!condition) return EndNow("invalid", error);
    // The condition is copied into the poll, which outlives this call. It is first tested in the
    // next Update, so even a condition that already holds ends the command one frame later.
    _running->poll = [this, condition = *condition, words] {
        if (!condition.Holds(*this)) return Progress::Running;
        ForgetExpectedErrors(words);
        return Progress::Done;
    };
}

void BotRunner::CommandExpect(const BotCommand& command) {
    std::string error;
    std::optional<BotCondition> condition = BotCondition::Parse(command.args, error);
    if (!condition) return EndNow("invalid", error);
    // The check is made once, now. A failure ends this command alone: the script goes on, and the
    // end event counts it.
    if (!condition->Holds(*this)) return EndNow("failed", "not so: " + condition->Text());
    ForgetExpectedErrors(command.args);
}

void BotRunner::ForgetExpectedErrors(const std::vector<std::string>& words) {
    // A script that checks for an error popup expected it; one that checks the error count, all of them.
    if (words.empty()) return;
    // A condition such as errors == 2 accounts for the codes gathered so far, refusals included.
    // The full lists stay untouched, so Number and ErrorShown still see them.
    if (words[0] == "errors") {
        _unexpectedErrors.clear();
        _unexpectedRefusals.clear();
    }
    if (words[0] != "error" || words.size() < 2) return;
    const std::optional<long long> code = BotScript::ParseInteger(words[1]);
    if (!code) return;
    // Removes each occurrence of the code: with 7, 3, 7 noted, error 7 leaves 3.
    std::erase(_unexpectedErrors, static_cast<int32_t>(*code));
    std::erase(_unexpectedRefusals, static_cast<int32_t>(*code));
}

void BotRunner::CommandPressOk(const BotCommand&) {
    InterfaceManager* interface = InterfaceManager::Instance();
    Engine::GameObject* popup = interface ? interface->NetworkErrorPopupObject() : nullptr;
    auto* component = popup ? popup->GetComponent<Pawmark::Interface::NetworkErrorPopup>() : nullptr;
    if (!component) return EndNow("invalid", "no error popup is open");
    // Pressing OK counts as having seen the popup, so the popup codes are no longer unexpected.
    // Refusals stay listed.
    _unexpectedErrors.clear();
    component->OkClickCallback();
}

// ---- account ------------------------------------------------------------------------------------------

void BotRunner::CommandSignUp(const BotCommand& command) {
    LoginProcessor* login = Need<LoginProcessor>("login processor");
    if (!login) return;
    // "tour*": the star becomes random digits up to the longest id, so a script signs up a new id each run.
    std::string id = command.args[0];
    if (!id.empty() && id.back() == '*') {
        id.pop_back();
        std::mt19937 random{std::random_device{}()};
        // The loop adds at least one digit. If the longest id had 10 characters, tour* would
        // become tour and six digits.
        do {
            id += static_cast<char>('0' + random() % 10);
        } while (id.size() < static_cast<size_t>(BasicConstants::USER_ID_MAX_LENGTH));
    }
    // Reported so that a driver learns the id that was made up.
    _running->extra.Set("user_id", id);
    if (!login->SignUp(id)) return EndNow("not_sent", "the game sent nothing");
    AwaitKey(Key(NetworkProtocolType::CREATE_ACCOUNT));
    // AwaitKey may have ended the command. If not, its poll is replaced by one that waits for the
    // same key and then also looks at the account files.
    if (!_running) return;
    _running->poll = [this] {
        if (HeldKey(Key(NetworkProtocolType::CREATE_ACCOUNT))) return Progress::Running;
        const bool saved = !ReadAccountFile(BasicConstants::USER_ID_FILE_NAME).empty() &&
                           !ReadAccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME).empty();
        // A missing file does not turn the result into a failure; the driver has to read this
        // field.
        _running->extra.Set("account_saved", saved);
        return Progress::Done;
    };
}

void BotRunner::CommandLogin(const BotCommand& command) {
    const std::vector<std::string>& args = command.args;
    LoginProcessor* login = Need<LoginProcessor>("login processor");
    if (!login) return;
    std::string userId;
    if (args.size() == 2) {
        // The login popup: an id and a key typed by the player.
        userId = args[0];
        if (!login->Login(args[0], args[1])) return EndNow("not_sent", "the game sent nothing");
    } else if (args.size() == 1) {
        return EndNow("invalid", "usage: " + std::string(command.form->usage));
    } else {
        // The title screen's tap with both account files present.
        userId = ReadAccountFile(BasicConstants::USER_ID_FILE_NAME);
        const std::string key = ReadAccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME);
        if (userId.empty() || key.empty()) return EndNow("invalid", "no account files");
        login->RequestAutoLogin(userId, key);
    }
    _running->poll = [this, userId] {
        if (SceneLoadedSinceStart(kMainScene)) return Progress::Done;
        // A released key alone decides nothing. If the player now has this id, the login was
        // accepted and the poll goes on waiting for the main scene; otherwise it was refused.
        if (!HeldKey(Key(NetworkProtocolType::LOGIN))) {
            const PlayerManager* current = PlayerManager::Instance();
            if (!current || current->GetPlayerName() != userId) {
                _running->result = "failed";
                _running->message = "login refused";
                return Progress::Done;
            }
        }
        return Progress::Running;
    };
}

void BotRunner::CommandLogout(const BotCommand&) {
    // The settings screen's log-out: no request, the account files go and the title comes back.
    Pawmark::Helper::FileHelper::DeleteFile(BasicConstants::USER_ID_FILE_NAME,
                                            BasicConstants::FILE_EXTENSION);
    Pawmark::Helper::FileHelper::DeleteFile(BasicConstants::PRIVATE_KEY_FILE_NAME,
                                            BasicConstants::FILE_EXTENSION);
    // Keys of requests still open are dropped, so that the next command does not take them for its
    // own.
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->ClearSpinnerKeySet();
    Engine::SceneManager::LoadScene(kTitleScene);
    _running->poll = [this] {
        // Any scene load since the start counts, whatever its name.
        return _sceneLoads.size() > _running->sceneLoadsAtStart ? Progress::Done : Progress::Running;
    };
}

void BotRunner::CommandUnregister(const BotCommand&) {
    UserProcessor* user = Need<UserProcessor>("user processor");
    if (!user) return;
    user->RequestUnregistration();
    AwaitKey(Key(NetworkProtocolType::UNREGISTRATION));
    if (!_running) return;
    _running->poll = [this] {
        if (HeldKey(Key(NetworkProtocolType::UNREGISTRATION))) return Progress::Running;
        // After the key is released an error ends the wait, since no title scene need follow then.
        // Without an error the command lasts until the title scene is loaded.
        if (_errorCodes.size() > _running->firstError) return Progress::Done;
        return SceneLoadedSinceStart(kTitleScene) ? Progress::Done : Progress::Running;
    };
}

// ---- care ---------------------------------------------------------------------------------------------

void BotRunner::CommandFeed(const BotCommand& command) {
    CareCatProcessor* care = Need<CareCatProcessor>("care processor");
    // CatArg is asked just when the processor was found. Whichever step fails has ended the
    // command, so one test and a plain return cover both; other request commands follow the same
    // pattern.
    const std::optional<int32_t> serial = care ? CatArg(command.args[0]) : std::nullopt;
    if (!serial) return;
    care->RequestCatFeed(*serial);
    AwaitKey(Key(NetworkProtocolType::CAT_FEED));
}

void BotRunner::CommandGrowthDone(const BotCommand& command) {
    CareCatProcessor* care = Need<CareCatProcessor>("care processor");
    const std::optional<int32_t> serial = care ? CatArg(command.args[0]) : std::nullopt;
    if (!serial) return;
    care->RequestGrowthDone(*serial);
    AwaitKey(Key(NetworkProtocolType::CAT_GROWTH_DONE));
}

// The time-reduce popups price the time left of the cat's own schedule.
const OwnedCat* BotRunner::OwnCatArg(const BotCommand& command, int32_t& serial) {
    const std::optional<int32_t> found = CatArg(command.args[0]);
    if (!found) return nullptr;
    const PlayerManager* player = PlayerManager::Instance();
    const OwnedCat* cat = player ? player->GetOwnedCatWithSerial(*found) : nullptr;
    // The resource manager is checked here because both callers use its Instance() without a test
    // to compute the price. The serial is written on success alone.
    if (!cat || !Pawmark::Resource::ResourceManager::Instance()) {
        EndNow("invalid", "not an own cat: " + command.args[0]);
        return nullptr;
    }
    serial = *found;
    return cat;
}

void BotRunner::CommandGrowthReduce(const BotCommand& command) {
    CareCatProcessor* care = Need<CareCatProcessor>("care processor");
    int32_t serial = 0;
    const OwnedCat* cat = care ? OwnCatArg(command, serial) : nullptr;
    if (!cat) return;
    // The price follows from the time left at this moment and is sent with the request. It is also
    // put into the done event, so a driver can compare it with the gems spent.
    const uint64_t price = Pawmark::Resource::ResourceManager::Instance()->GetGrowthReducePrice(
        cat->_growthScheule.GetRemainTime());
    _running->extra.Set("price", price);
    care->RequestGrowthTimeReduce(serial, price);
    AwaitKey(Key(NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME));
}

void BotRunner::CommandBreedWaitReduce(const BotCommand& command) {
    CareCatProcessor* care = Need<CareCatProcessor>("care processor");
    int32_t serial = 0;
    const OwnedCat* cat = care ? OwnCatArg(command, serial) : nullptr;
    if (!cat) return;
    // As for growth, but from the schedule of the wait after breeding, which is priced by a
    // function of its own.
    const uint64_t price = Pawmark::Resource::ResourceManager::Instance()->GetBreedCooldownReducePrice(
        cat->_crossBreedWatingScheule.GetRemainTime());
    _running->extra.Set("price", price);
    care->RequestBreedWaitingTimeReduce(serial, price);
    AwaitKey(Key(NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME));
}

void BotRunner::CommandBuySnack(const BotCommand& command) {
    CareCatProcessor* care = Need<CareCatProcessor>("care processor");
    const std::optional<long long> count = care ? NumberArg(command.args[0], 1, 99) : std::nullopt;
    if (!count) return;
    care->RequestCatFoodBuy(static_cast<int32_t>(*count));
    AwaitKey(Key(NetworkProtocolType::BUY_SNACK));
}

// ---- pet shop and boxes -------------------------------------------------------------------------------

void BotRunner::CommandFreeBox(const BotCommand&) {
    PetShopProcessor* shop = Need<PetShopProcessor>("pet shop processor");
    if (!shop) return;
    shop->RequestFreeCatBoxOpen();
    AwaitKey(Key(NetworkProtocolType::CAT_TIMER_BOX_OPEN));
}

// buy_box [INDEX [TIMES]]: the buy button pressed TIMES times in one frame.
void BotRunner::CommandBuyBox(const BotCommand& command) {
    const std::vector<std::string>& args = command.args;
    PetShopProcessor* shop = Need<PetShopProcessor>("pet shop processor");
    if (!shop) return;
    std::optional<long long> index = kPaidBoxIndex;
    std::optional<long long> times = 1;
    // The assignment inside the test keeps the default when the argument is missing. When
    // NumberArg gives nothing, the command has ended already.
    if (!args.empty() && !(index = NumberArg(args[0], 1, INT32_MAX))) return;
    if (args.size() > 1 && !(times = NumberArg(args[1], 1, 20))) return;
    for (long long i = 0; i < *times; ++i) shop->RequestCatBoxOpen(static_cast<int32_t>(*index));
    // buy_box 2 3 makes three requests for box 2. They share one key, so its release would not
    // tell how many were answered; the transactions are counted instead.
    AwaitTransactions(Key(NetworkProtocolType::PETSHOP_BUY_BOX), static_cast<int>(*times));
}

void BotRunner::CommandGift(const BotCommand& command) {
    const std::vector<std::string>& args = command.args;
    PetShopProcessor* shop = Need<PetShopProcessor>("pet shop processor");
    if (!shop) return;
    std::optional<long long> index = kPaidBoxIndex;
    if (args.size() > 1 && !(index = NumberArg(args[1], 1, INT32_MAX))) return;
    // The script gives the receiver first and the box second; the processor takes them the other
    // way round.
    shop->RequestCatBoxSend(static_cast<int32_t>(*index), args[0]);
    AwaitKey(Key(NetworkProtocolType::PETSHOP_SEND_BOX));
}

void BotRunner::CommandShop(const BotCommand&) {
    PetShopProcessor* shop = Need<PetShopProcessor>("pet shop processor");
    if (!shop) return;
    shop->RequestGetPetShopCatList();
    // Finish reports the state after this wait, with both shop lists as the player's data then
    // holds them.
    AwaitKey(Key(NetworkProtocolType::GET_AUCTION_CAT_LIST));
}

void BotRunner::CommandSell(const BotCommand& command) {
    PetShopProcessor* shop = Need<PetShopProcessor>("pet shop processor");
    std::optional<Listing> listing = shop ? ListingArgs(command) : std::nullopt;
    if (!listing) return;
    shop->RequestPetShopAddAuction(listing->serial, listing->price, listing->days);
    AwaitKey(Key(NetworkProtocolType::PETSHOP_ADD_AUCTION));
}

void BotRunner::CommandSellCancel(const BotCommand& command) {
    PetShopProcessor* shop = Need<PetShopProcessor>("pet shop processor");
    const std::optional<int32_t> serial = shop ? CatArg(command.args[0]) : std::nullopt;
    if (!serial) return;
    shop->RequestPetShopCancelAuction(*serial);
    AwaitKey(Key(NetworkProtocolType::PETSHOP_CANCEL_AUCTION));
}

void BotRunner::CommandBuy(const BotCommand& command) {
    PetShopProcessor* shop = Need<PetShopProcessor>("pet shop processor");
    const std::optional<int32_t> serial = shop ? CatArg(command.args[0]) : std::nullopt;
    if (!serial) return;
    // A word such as shop stands for a different cat once the offers change, so the serial that
    // was really asked for is reported.
    _running->extra.Set("cat", *serial);
    shop->RequestPetShopBuyAuction(*serial);
    AwaitKey(Key(NetworkProtocolType::PETSHOP_BUY_AUCTION));
}

// CAT PRICE DAYS of an offer on either market.
std::optional<BotRunner::Listing> BotRunner::ListingArgs(const BotCommand& command) {
    const std::optional<int32_t> serial = CatArg(command.args[0]);
    if (!serial) return std::nullopt;
    // The lower bound 0 keeps the later cast to an unsigned price exact. The three arguments are
    // read in order, and the first bad one ends the command.
    const std::optional<long long> price = NumberArg(command.args[1], 0, INT64_MAX);
    if (!price) return std::nullopt;
    const std::optional<long long> days = NumberArg(command.args[2], 1, 30);
    if (!days) return std::nullopt;
    return Listing{*serial, static_cast<uint64_t>(*price), static_cast<int32_t>(*days)};
}

// ---- breeding market ----------------------------------------------------------------------------------

void BotRunner::CommandMarket(const BotCommand&) {
    CrossBreedProcessor* breed = Need<CrossBreedProcessor>("breeding processor");
    if (!breed) return;
    breed->RequestGetCrossBreedCatList();
    AwaitKey(Key(NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST));
}

void BotRunner::CommandBreedRegister(const BotCommand& command) {
    CrossBreedProcessor* breed = Need<CrossBreedProcessor>("breeding processor");
    std::optional<Listing> listing = breed ? ListingArgs(command) : std::nullopt;
    if (!listing) return;
    breed->RequestCrossBreedAddAuction(listing->serial, listing->price, listing->days);
    AwaitKey(Key(NetworkProtocolType::CROSS_BREED_ADD_AUCTION));
}

void BotRunner::CommandBreedCancel(const BotCommand& command) {
    CrossBreedProcessor* breed = Need<CrossBreedProcessor>("breeding processor");
    const std::optional<int32_t> serial = breed ? CatArg(command.args[0]) : std::nullopt;
    if (!serial) return;
    breed->RequestCrossBreedCancelAuction(*serial);
    AwaitKey(Key(NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION));
}

void BotRunner::CommandPartners(const BotCommand& command) {
    OpenBreeding(command.args[0], std::nullopt);
}

void BotRunner::CommandBreed(const BotCommand& command) {
    // The script names the partner first and the target second, so breed auto stud has stud as the
    // target.
    OpenBreeding(command.args[1], command.args[0]);
}

// The breeding popup asks for the chosen cat's near relatives first and then offers only the own cats
// that may breed with it; with a partner word, that partner is then chosen and the breeding sent.
void BotRunner::OpenBreeding(const std::string& targetWord, const std::optional<std::string>& partnerWord) {
    CrossBreedProcessor* breed = Need<CrossBreedProcessor>("breeding processor");
    const std::optional<int32_t> target = breed ? CatArg(targetWord) : std::nullopt;
    if (!target) return;
    const PlayerManager* player = PlayerManager::Instance();
    // An own cat counts as an own target just while it is not on the breeding market. One that is
    // offered there, or belongs to someone else, is asked for with the market list type.
    const bool ownTarget = player && player->GetOwnedCatWithSerial(*target) != nullptr &&
                           !player->GetCrossBreedCatWithSerial(*target);
    const auto listType =
        ownTarget ? Pawmark::Common::ListCatType::MY_CAT : Pawmark::Common::ListCatType::CROSSBREED_CAT;
    breed->RequestGetNearRelationCatList(*target, listType);
    const int32_t nearKey = Key(NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO);
    if (!HeldKey(nearKey)) return EndNow("not_sent", "the game sent nothing");
    // The flag is shared through a pointer because the poll is a const closure that may be copied,
    // and it must remember between frames that the breeding was sent.
    auto sent = std::make_shared<bool>(false);
    _running->poll = [this, nearKey, target = *target, partnerWord, listType, sent] {
        // Second phase: the breeding request is out, and its key alone decides.
        if (*sent) {
            return HeldKey(Key(NetworkProtocolType::CROSS_BREED_BREEDING)) ? Progress::Running
                                                                           : Progress::Done;
        }
        if (HeldKey(nearKey)) return Progress::Running;
        // Fetched anew, because frames have passed since the request and the scene may have
        // changed.
        CrossBreedProcessor* processor = CrossBreedProcessor::Instance();
        const PlayerManager* state = PlayerManager::Instance();
        if (!processor || !state) {
            _running->result = "invalid";
            _running->message = "the breeding screen is gone";
            return Progress::Done;
        }
        std::vector<int32_t> candidates;
        for (const OwnedCat* cat : processor->GetPartnerCandidates(Pawmark::Common::CatSort::ALL, true)) {
            candidates.push_back(cat->_serial);
        }
        // Set before a partner is judged, so a not_offered result still shows which partners were
        // possible.
        _running->extra.Set("target", target);
        _running->extra.Set("near", SerialArray(state->GetNearRelationCatList()));
        _running->extra.Set("candidates", SerialArray(candidates));
        // Without a partner word, as in the partners command, the lists are the whole result.
        if (!partnerWord) return Progress::Done;
        std::optional<int32_t> partner;
        // The word auto takes the first candidate. With no candidates partner stays empty, and the
        // test below ends the command as not_offered.
        if (*partnerWord == "auto") {
            if (!candidates.empty()) partner = candidates.front();
        } else if (const std::optional<long long> serial = ResolveCat(*partnerWord)) {
            partner = static_cast<int32_t>(*serial);
        }
        // The serial has to be among the candidates even when such a cat exists, since the
        // breeding screen would not offer it either.
        if (!partner || std::find(candidates.begin(), candidates.end(), *partner) == candidates.end()) {
            _running->result = "not_offered";
            _running->message = "the breeding screen does not offer that partner";
            return Progress::Done;
        }
        _running->extra.Set("partner", *partner);
        processor->RequestCrossBreedBreeding(*partner, target, listType);
        // A poll must not call EndNow, so a request that was not sent is recorded by hand.
        if (!HeldKey(Key(NetworkProtocolType::CROSS_BREED_BREEDING))) {
            _running->result = "not_sent";
            _running->message = "the game sent nothing";
            return Progress::Done;
        }
        *sent = true;
        return Progress::Running;
    };
}

// ---- mail and pedigree --------------------------------------------------------------------------------

void BotRunner::CommandMail(const BotCommand&) {
    MailProcessor* mail = Need<MailProcessor>("mail processor");
    if (!mail) return;
    mail->RequestGetMailList();
    AwaitKey(Key(NetworkProtocolType::GET_MAIL_LIST));
}

void BotRunner::CommandCollect(const BotCommand& command) {
    MailProcessor* mail = Need<MailProcessor>("mail processor");
    if (!mail) return;
    const std::optional<int32_t> index = ReceivedMailArg(command.args[0]);
    if (!index) return EndNow("invalid", "no mail \"" + command.args[0] + "\"");
    // Reported as an index, because last and type:N may name another mail after the next fetch.
    _running->extra.Set("mail", *index);
    mail->RequestReceiveMessage(*index);
    AwaitKey(Key(NetworkProtocolType::MAIL_RECEIVE_MESSAGE));
}

void BotRunner::CommandDeleteSent(const BotCommand& command) {
    MailProcessor* mail = Need<MailProcessor>("mail processor");
    if (!mail) return;
    // Looks in the list of sent mail, so first and last pick other entries here than they do for
    // collect.
    const std::optional<int32_t> index = SentMailArg(command.args[0]);
    if (!index) return EndNow("invalid", "no mail \"" + command.args[0] + "\"");
    _running->extra.Set("mail", *index);
    mail->RequestDeleteSendMessage(*index);
    AwaitKey(Key(NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE));
}

void BotRunner::CommandPedigree(const BotCommand& command) {
    PedigreeProcessor* pedigree = Need<PedigreeProcessor>("pedigree processor");
    const std::optional<int32_t> serial = pedigree ? CatArg(command.args[0]) : std::nullopt;
    if (!serial) return;
    pedigree->RequestGetPedigreeCatInfo(*serial);
    AwaitKey(Key(NetworkProtocolType::GET_PEDIGREE_CAT_INFO));
}

// ---- gems ---------------------------------------------------------------------------------------------

void BotRunner::CommandBuyGem(const BotCommand& command) {
    // The processor is just checked here and fetched again in the poll, which runs in later
    // frames.
    if (!Need<PurchaseProcessor>("purchase processor")) return;
    const std::optional<long long> index = NumberArg(command.args[0], 1, INT32_MAX);
    if (!index) return;
    // The store answers in later frames: first that it is ready (a main scene just loaded may still
    // be setting it up), then with the purchase, whose verification holds its spinner key.
    enum class Step { StoreReady, Paying, Verifying };
    auto step = std::make_shared<Step>(Step::StoreReady);
    const int32_t key = Key(NetworkProtocolType::CASH_VERIFY);
    const int32_t row = static_cast<int32_t>(*index);
    // Five seconds cover both the store getting ready and the purchase beginning.
    const Clock::time_point storeDeadline = Clock::now() + std::chrono::seconds(5);
    _running->poll = [this, key, row, step, storeDeadline] {
        PurchaseProcessor* processor = PurchaseProcessor::Instance();
        // Tested before the store limit, so a verification that takes longer is not cut off as
        // not_sent; the command's own deadline still applies.
        if (*step == Step::Verifying) return HeldKey(key) ? Progress::Running : Progress::Done;
        // The held key is the sign that the verification of the purchase has begun.
        if (*step == Step::Paying && HeldKey(key)) {
            *step = Step::Verifying;
            return Progress::Running;
        }
        if (Clock::now() >= storeDeadline) {
            _running->result = "not_sent";
            _running->message =
                *step == Step::StoreReady ? "the store is not ready" : "the store made no purchase";
            return Progress::Done;
        }
        // BuyGem is called once: the step moves to Paying right after it, so later polls skip this
        // branch.
        if (*step == Step::StoreReady && processor && processor->PurchaseService() &&
            Pawmark::Purchase::InAppPurchaseService::IsInitialized()) {
            processor->BuyGem(row);
            *step = Step::Paying;
        }
        return Progress::Running;
    };
}

// ---- screens ------------------------------------------------------------------------------------------

namespace {
std::optional<float> ParsePixels(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    // The whole word must be a finite number: -12.5 is accepted, 12px stops at the p, and inf and
    // nan are turned down.
    if (end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

void BotRunner::Drive(BotScreenDriver::Step step) {
    using Status = BotScreenDriver::Outcome::Status;
    // Ends the command on a finished step; true when it is still running.
    auto settle = [this](const BotScreenDriver::Outcome& outcome) {
        // Stored after each step, even while running, because Update reads it when the deadline
        // passes.
        _running->message = outcome.message;
        if (outcome.status == Status::Running) return true;
        // An outcome that is neither Failed nor Invalid leaves the result alone, so a network
        // error noted meanwhile still counts as a failure.
        if (outcome.status == Status::Failed) _running->result = "failed";
        if (outcome.status == Status::Invalid) _running->result = "invalid";
        return false;
    };
    // The step runs once now, so an action that is over at once ends in this frame. Otherwise the
    // same step is called again in later frames until it stops running.
    if (!settle(step())) return Finish();
    _running->poll = [settle, step] { return settle(step()) ? Progress::Running : Progress::Done; };
}

bool BotRunner::TakeTimeout(std::vector<std::string>& words) {
    // True means go on, also when no timeout was given. Title timeout 5 becomes the single word
    // Title; fewer than three words leave no room for a target.
    if (words.size() < 3 || words[words.size() - 2] != "timeout") return true;
    const std::optional<double> seconds = BotScript::ParseSeconds(words.back());
    if (!seconds) {
        EndNow("invalid", "\"" + words.back() + "\" is not a number of seconds");
        return false;
    }
    _running->deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
    words.resize(words.size() - 2);
    return true;
}

void BotRunner::CommandTap(const BotCommand& command) {
    Drive(_screens.Tap(command.args[0]));
}

void BotRunner::CommandHold(const BotCommand& command) {
    const std::optional<double> seconds = BotScript::ParseSeconds(command.args[1]);
    if (!seconds) return EndNow("invalid", "\"" + command.args[1] + "\" is not a number of seconds");
    // The deadline lies at least one second past the hold, so a hold longer than the command
    // timeout is not cut off.
    _running->deadline =
        std::max(_running->deadline, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(*seconds + 1)));
    Drive(_screens.Hold(command.args[0], *seconds));
}

void BotRunner::CommandType(const BotCommand& command) {
    Drive(_screens.Type(command.args[0], command.args[1]));
}

void BotRunner::CommandDrag(const BotCommand& command) {
    const std::optional<float> dx = ParsePixels(command.args[1]);
    const std::optional<float> dy = ParsePixels(command.args[2]);
    if (!dx || !dy) return EndNow("invalid", "a drag moves by DX DY screen pixels");
    // Without a fourth argument the drag takes 10 frames; a given count may be 1 to 600.
    std::optional<long long> frames = 10;
    if (command.args.size() > 3 && !(frames = NumberArg(command.args[3], 1, 600))) return;
    Drive(_screens.Drag(command.args[0], *dx, *dy, static_cast<int>(*frames)));
}

void BotRunner::CommandKey(const BotCommand& command) {
    Drive(_screens.Key(command.args[0]));
}

void BotRunner::CommandWaitShown(const BotCommand& command) {
    // A copy, since TakeTimeout cuts the last two words off and the command itself is const.
    std::vector<std::string> words = command.args;
    if (!TakeTimeout(words)) return;
    // Checked after the cut, so the count means the words without the timeout.
    if (words.size() != 1) return EndNow("invalid", std::string("usage: ") + command.form->usage);
    Drive(_screens.WaitShown(words[0], true));
}

void BotRunner::CommandWaitHidden(const BotCommand& command) {
    std::vector<std::string> words = command.args;
    if (!TakeTimeout(words)) return;
    if (words.size() != 1) return EndNow("invalid", std::string("usage: ") + command.form->usage);
    Drive(_screens.WaitShown(words[0], false));
}

void BotRunner::CommandWaitText(const BotCommand& command) {
    std::vector<std::string> words = command.args;
    if (!TakeTimeout(words)) return;
    // A target and a text remain here; a text of several words must therefore reach the command as
    // one argument.
    if (words.size() != 2) return EndNow("invalid", std::string("usage: ") + command.form->usage);
    Drive(_screens.WaitText(words[0], words[1]));
}

void BotRunner::CommandExpectShown(const BotCommand& command) {
    Drive(_screens.ExpectShown(command.args[0], true));
}

void BotRunner::CommandExpectHidden(const BotCommand& command) {
    Drive(_screens.ExpectShown(command.args[0], false));
}

void BotRunner::CommandExpectText(const BotCommand& command) {
    Drive(_screens.ExpectText(command.args[0], command.args[1]));
}

void BotRunner::CommandScreenshot(const BotCommand& command) {
    // Set before the picture is taken, so that the file is named in the done event also when the
    // screenshot fails.
    _running->extra.Set("file", command.args[0]);
    Drive(_screens.Screenshot(command.args[0]));
}

}  // namespace PawmarkBot
