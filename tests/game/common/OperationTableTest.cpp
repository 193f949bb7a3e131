/*
 * Checks two helpers around server operations: a table that maps an operation and its requester to
 * handler names and a spinner flag, and a log that reports each refused action once. The table is
 * a plain lookup, while the log remembers what it has reported between calls and has to be cleared
 * before a test counts its lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "game/common/OperationTable.h"
#include "game/common/RefusalLog.h"

namespace {

using Pawmark::Common::NetworkProtocolType;
using Pawmark::Common::OperationTable;
using Pawmark::Common::RefusalLog;
using Requester = OperationTable::Requester;

TEST(OperationTableTest, DispatchTakesTheRequestersHandlersAndSpinner) {
    struct Case {
        NetworkProtocolType type;
        Requester requester;
        const char* success;
        const char* fail;
        bool spinner;
    };
    const Case cases[] = {
        {NetworkProtocolType::CAT_FEED, Requester::Primary, "SuccessCatFeed", "FailCatFeed", true},
        // The automatic login has handlers of its own.
        {NetworkProtocolType::LOGIN, Requester::Alternate, "SuccessAutoLogin", "FailAutoLogin", true},
        // The list requested at login shares the pet shop's handlers but goes without the spinner.
        {NetworkProtocolType::GET_AUCTION_CAT_LIST, Requester::Alternate, "SuccessGetAuctionCatList",
         "FailGetAuctionCatList", false},
        {NetworkProtocolType::HEART_BEAT, Requester::Primary, "SuccessHeartBeat", "FailHeartBeat", false},
    };
    for (const Case& c : cases) {
        // Adds the operation's number to each failure message, as the loop body looks the same for
        // all cases.
        SCOPED_TRACE(static_cast<int>(c.type));
        const OperationTable::Dispatch dispatch = OperationTable::DispatchOf(c.type, c.requester);
        EXPECT_EQ(dispatch.successHandler, c.success);
        EXPECT_EQ(dispatch.failHandler, c.fail);
        EXPECT_EQ(dispatch.showsSpinner, c.spinner);
    }
    // A number that is no operation names no handler and holds no spinner.
    const OperationTable::Dispatch none = OperationTable::DispatchOf(static_cast<NetworkProtocolType>(99));
    // 99 lies beyond the last operation, 27. The requester is left out, so its default applies.
    EXPECT_TRUE(none.successHandler.empty());
    EXPECT_TRUE(none.failHandler.empty());
    EXPECT_FALSE(none.showsSpinner);
}

TEST(RefusalLogTest, EachRefusalIsLoggedOnceWithWhatWasMissing) {
    // Forgets refusals reported earlier in the process; a remembered one would be missing from the
    // lines below.
    RefusalLog::Forget();
    std::vector<std::string> lines;
    const auto previous =
        Engine::Debug::SetSink([&](bool, std::string_view line) { lines.emplace_back(line); });
    // Six calls give two lines. Both share the action "buying snacks", so what is missing has to
    // count as part of a refusal's identity.
    for (int frame = 0; frame < 3; ++frame) {
        RefusalLog::Missing("the player state", "buying snacks");
        RefusalLog::Missing("the content tables", "buying snacks");
    }
    // The sink holds a reference to the local lines, so it must be replaced before the test
    // returns.
    Engine::Debug::SetSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"buying snacks skipped: the player state is missing",
                                               "buying snacks skipped: the content tables is missing"}));
}

}  // namespace
