#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "tools/bot/BotCondition.h"
#include "tools/bot/BotScreenDriver.h"
#include "tools/bot/BotScript.h"

namespace Engine {
class Scene;
}

namespace Pawmark::GameData {
class OwnedCat;
}

namespace PawmarkBot {

class BotLineSource;
class BotReport;

// Plays a script against the running game, one command at a time, calling the processors where the
// screens call them, and reports on the way every notice, error popup, spinner change, scene change and
// replayed transaction that concerns the player. A command ends when the game shows that its request
// has ended (its spinner key is released, its transactions have come back, its scene has loaded) or
// when the command's time limit passes.
//
// Lives on an object kept across scene loads; one per program.
class BotRunner : public Engine::Component, public BotFacts {
public:
    struct Options {
        // The longest a command may wait, in real seconds.
        double commandTimeout = 20.0;
        // Seconds between heartbeats in every scene (the scenes' own setting otherwise).
        float heartbeatInterval = 0.2f;
        // Ends the program when the script has no more lines.
        bool quitAtEnd = true;
    };

    void Configure(BotReport* report, std::unique_ptr<BotLineSource> lines, Options options);

    // Commands that ended "failed", "invalid" or "timeout".
    int FailedCount() const { return _failedCount; }
    // Error popups and refused own transactions that no later check answered: press_ok answers the
    // popups, `expect`/`wait_until` on `error CODE` that code, on `errors ...` all of them.
    size_t UnexpectedErrorCount() const { return _unexpectedErrors.size() + _unexpectedRefusals.size(); }
    // A request that got no reply (the transport's reason: certificate, refused connection, unknown
    // name). Reported at once; the command running then ends "failed". Any thread may call it.
    void ReportNetworkError(const std::string& reason);
    bool ScriptEnded() const { return _scriptEnded; }
    // Plays the screen commands (taps, typing, drags, screenshots) through the event system.
    BotScreenDriver& Screens() { return _screens; }

    // BotFacts
    std::optional<long long> Number(const std::string& name) const override;
    std::string SceneName() const override;
    std::optional<long long> ResolveCat(const std::string& word) const override;
    bool OwnsCat(long long serial) const override;
    bool ErrorShown(long long code) const override;
    bool HasReceivedMailOfType(long long type) const override;

    static void RegisterMembers(Engine::TypeInfo<BotRunner>& info);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    using Clock = std::chrono::steady_clock;
    enum class Progress { Running, Done };
    // The state of the command being played.
    struct Running {
        BotCommand command;
        Clock::time_point started;
        Clock::time_point deadline;
        std::function<Progress()> poll;
        std::string result = "completed";
        std::string message;
        size_t firstError = 0;
        size_t firstNotice = 0;
        size_t firstRefusal = 0;
        size_t sceneLoadsAtStart = 0;
        std::map<int32_t, int> transactionsAtStart;
        Engine::JsonValue extra = Engine::JsonValue::MakeObject();
    };

    // The command table names these handlers, one per command, grouped here by family.
    friend class BotScript;
    // waits and checks
    void CommandState(const BotCommand& command);
    void CommandQuit(const BotCommand& command);
    void CommandWait(const BotCommand& command);
    void CommandWaitUntil(const BotCommand& command);
    void CommandExpect(const BotCommand& command);
    void CommandPressOk(const BotCommand& command);
    // account
    void CommandSignUp(const BotCommand& command);
    void CommandLogin(const BotCommand& command);
    void CommandLogout(const BotCommand& command);
    void CommandUnregister(const BotCommand& command);
    // care
    void CommandFeed(const BotCommand& command);
    void CommandGrowthDone(const BotCommand& command);
    void CommandGrowthReduce(const BotCommand& command);
    void CommandBreedWaitReduce(const BotCommand& command);
    void CommandBuySnack(const BotCommand& command);
    // pet shop and boxes
    void CommandFreeBox(const BotCommand& command);
    void CommandBuyBox(const BotCommand& command);
    void CommandGift(const BotCommand& command);
    void CommandShop(const BotCommand& command);
    void CommandSell(const BotCommand& command);
    void CommandSellCancel(const BotCommand& command);
    void CommandBuy(const BotCommand& command);
    // breeding market
    void CommandMarket(const BotCommand& command);
    void CommandBreedRegister(const BotCommand& command);
    void CommandBreedCancel(const BotCommand& command);
    void CommandPartners(const BotCommand& command);
    void CommandBreed(const BotCommand& command);
    // mail and pedigree
    void CommandMail(const BotCommand& command);
    void CommandCollect(const BotCommand& command);
    void CommandDeleteSent(const BotCommand& command);
    void CommandPedigree(const BotCommand& command);
    // gems
    void CommandBuyGem(const BotCommand& command);
    // screens: buttons, fields and drags of the real templates, waits and checks on what they show
    void CommandTap(const BotCommand& command);
    void CommandHold(const BotCommand& command);
    void CommandType(const BotCommand& command);
    void CommandDrag(const BotCommand& command);
    void CommandKey(const BotCommand& command);
    void CommandWaitShown(const BotCommand& command);
    void CommandWaitHidden(const BotCommand& command);
    void CommandWaitText(const BotCommand& command);
    void CommandExpectShown(const BotCommand& command);
    void CommandExpectHidden(const BotCommand& command);
    void CommandExpectText(const BotCommand& command);
    void CommandScreenshot(const BotCommand& command);

    // An offer's cat, price and days on either market.
    struct Listing {
        int32_t serial;
        uint64_t price;
        int32_t days;
    };

    void StartNextCommand();
    // Runs the handler of the command's table row.
    void BeginCommand(const BotCommand& command);
    // The registered processor, or null after ending the command as "invalid" (no such processor here).
    template <class P>
    P* Need(const char* what);
    // Whether that scene has loaded since the command began.
    bool SceneLoadedSinceStart(const char* scene) const;
    std::optional<Listing> ListingArgs(const BotCommand& command);
    // The own cat the first word names, and its serial; null after ending the command as "invalid".
    const Pawmark::GameData::OwnedCat* OwnCatArg(const BotCommand& command, int32_t& serial);
    void OpenBreeding(const std::string& targetWord, const std::optional<std::string>& partnerWord);
    void Finish();
    // Reports the end of the script (and the final state), then ends the program when asked to.
    void EndScript(bool quit);
    // Ends the command at once with this result.
    void EndNow(const std::string& result, const std::string& message = "");

    // Waits until the spinner key of the request is released; "not_sent" when the request did not take
    // the key (the processor sent nothing).
    void AwaitKey(int32_t key);
    void AwaitTransactions(int32_t type, int count);

    // Watches the interface and the scenes once per frame and reports what changed.
    void Observe();
    void OnSceneLoaded(const std::string& name);
    void ReportTransaction(int32_t type, const Engine::JsonValue& transaction, bool succeeded);
    bool HeldKey(int32_t key) const;
    std::optional<int32_t> CatArg(const std::string& word);
    std::optional<int32_t> ReceivedMailArg(const std::string& word) const;
    std::optional<int32_t> SentMailArg(const std::string& word) const;
    std::optional<long long> NumberArg(const std::string& word, long long min, long long max);
    void ReportState();
    // Plays a screen step now and then once a frame until it ends.
    void Drive(BotScreenDriver::Step step);
    // Words without a trailing "timeout SECONDS", which becomes the command's time limit; false (the
    // command ended "invalid") when the seconds are no number.
    bool TakeTimeout(std::vector<std::string>& words);
    // An expect or wait_until on these condition words answers the error popups it names.
    void ForgetExpectedErrors(const std::vector<std::string>& words);

    BotReport* _report = nullptr;
    BotScreenDriver _screens;
    std::unique_ptr<BotLineSource> _lines;
    Options _options;
    std::unique_ptr<Running> _running;
    size_t _lineNumber = 0;
    int _failedCount = 0;
    std::vector<int32_t> _unexpectedErrors;
    std::vector<int32_t> _unexpectedRefusals;
    std::mutex _networkErrorMutex;
    std::vector<std::string> _pendingNetworkErrors;  // filled by ReportNetworkError, emitted by Observe
    bool _scriptEnded = false;
    bool _quitRequested = false;
    int _sceneLoadedHook = 0;
    int _endOfFrameHook = -1;

    // What the observer has seen.
    std::vector<int32_t> _errorCodes;
    std::vector<std::string> _notices;
    // The error results of the player's own refused transactions.
    std::vector<int32_t> _refusals;
    std::vector<std::string> _sceneLoads;
    std::map<int32_t, int> _ownTransactions;
    Engine::Ref<Engine::GameObject> _lastErrorPopup;
    Engine::Ref<Engine::GameObject> _lastNotice;
    std::set<int32_t> _lastSpinnerKeys;
    std::string _lastScene;
};

}  // namespace PawmarkBot
