// The key=value log form: every value stays one token, whatever outside text it carries.
#include <gtest/gtest.h>

#include <regex>

#include "server/ops/LogLine.h"

namespace {

using PawmarkServer::LogLine;

TEST(LogLineTest, ValuesStayOneTokenOnOneLine) {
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
    EXPECT_TRUE(
        std::regex_match(text, std::regex(R"(ts=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z level=warning )"
                                          R"(event=request status=404 on=true path="/a b" user=cat1)")))
        << text;
}

}  // namespace
