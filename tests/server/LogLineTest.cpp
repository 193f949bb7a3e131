// The key=value log form: every value stays one token, whatever outside text it carries.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "engine/base/Debug.h"
#include "server/ops/LogLine.h"
#include "server/transport/RequestLog.h"

namespace {

using PawmarkServer::LogLine;

// Checks the text of single log lines and the queue that carries them to the engine log. The first
// two tests call LogLine directly and compare exact text. The RequestLog tests watch the far end
// instead, through a sink that collects lines or through a real log file. Sink, quiet flag and log
// file are process-wide settings in Engine::Debug, so each test that changes them sets them before
// it makes a RequestLog and puts them back after that log is gone.
TEST(LogLineTest, ValuesStayOneTokenOnOneLine) {
    // The right-hand column uses raw strings: \x0a there is four visible characters, while \n on
    // the left is one real newline byte.
    const struct {
        std::string value;
        std::string written;
    } cases[] = {
        {"cat123", "cat123"},
        {"/heart_beat", "/heart_beat"},
        {"", R"("")"},
        {"two words", R"("two words")"},
        {"user=admin", R"("user=admin")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(back\slash)", R"("back\\slash")"},
        {"forged\nts=x level=info", R"("forged\x0ats=x level=info")"},
        {"tab\there", R"("tab\x09here")"},
        {"caf\xc3\xa9", R"("caf\xc3\xa9")"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogLine::Value(c.value), c.written) << c.value;
}

TEST(LogLineTest, LineStartsWithTimeLevelAndEvent) {
    const std::string text = LogLine("request", LogLine::Level::Warning)
                                 .Add("status", 404)
                                 .Add("on", true)
                                 .Add("path", "/a b")
                                 .Add("user", std::string("cat1"))
                                 .Text();
    // regex_match must cover the whole text, so an extra field, a changed order or a trailing
    // newline fails. Only the path is quoted, because of its space.
    EXPECT_TRUE(
        std::regex_match(text, std::regex(R"(ts=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z level=warning )"
                                          R"(event=request status=404 on=true path="/a b" user=cat1)")))
        << text;
}

// Collects what the engine log is given, line by line, for as long as it lives.
class LogLinesSeen {
public:
    LogLinesSeen() {
        Engine::Debug::SetQuiet(true);
        // The sink keeps a pointer to this object, so the object must stay in place until the
        // destructor takes the sink away.
        Engine::Debug::SetSink([this](bool, std::string_view line) {
            // Lines can arrive from another thread while the test thread is polling Lines().
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
    }
    ~LogLinesSeen() {
        // The sink goes first, while the mutex and the list it uses still exist.
        Engine::Debug::SetSink(nullptr);
        Engine::Debug::SetQuiet(false);
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(_mutex);
        // Returns a copy made under the lock, so the caller can compare it while more lines
        // arrive.
        return _lines;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

TEST(RequestLogTest, LinesReachTheLogInOrderOnFlushAndUnasked) {
    // Declared before the log, so it is destroyed after it and can still take lines the log writes
    // while ending.
    LogLinesSeen seen;
    PawmarkServer::RequestLog log;
    // More than one batch's worth, then a few: every line once, in the order added.
    const auto lines = Numbered(1200);
    for (const auto& line : lines) log.Add(line);
    // Flush may return only when the queued lines have reached the sink, since the next line
    // compares at once.
    log.Flush();
    EXPECT_EQ(seen.Lines(), lines);

    // A quiet moment's few lines are written without anyone asking.
    log.Add("late one");
    log.Add("late two");
    // The wait ends as soon as both lines are there; the 5 s limit only bounds a failing run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.Lines().size() < lines.size() + 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto all = seen.Lines();
    // Fatal on purpose: the two indexes below would run past the end of a shorter list.
    ASSERT_EQ(all.size(), lines.size() + 2);
    EXPECT_EQ(all[lines.size()], "late one");
    EXPECT_EQ(all[lines.size() + 1], "late two");
}

TEST(RequestLogTest, LinesStillQueuedAtTheEndAreWritten) {
    // The process id keeps test processes running side by side out of each other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("request-log-test-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    Engine::Debug::SetQuiet(true);
    Engine::Debug::SetLogFile(file.string());
    {
        // No Flush is called in this block: leaving it destroys the log, and that alone must write
        // the three lines.
        PawmarkServer::RequestLog log;
        for (const auto& line : Numbered(3)) log.Add(line);
    }
    Engine::Debug::SetLogFile("");
    Engine::Debug::SetQuiet(false);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "line 0\nline 1\nline 2\n");
    std::filesystem::remove(file);
}

}  // namespace
