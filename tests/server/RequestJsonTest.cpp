// The member scan in front of the JSON parser: wide objects are refused, everything else is parsed.
#include <gtest/gtest.h>

#include <string>

#include "server/common/RequestJson.h"

namespace {

using PawmarkServer::RequestJson;

// An array of count ones: its commas are not members.
std::string Ones(size_t count) {
    std::string text = "[1";
    for (size_t i = 1; i < count; ++i) text += ",1";
    return text + "]";
}

std::string Members(size_t count, const std::string& name = "m") {
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) text += (i > 0 ? ",\"" : "\"") + name + std::to_string(i) + "\":1";
    return text + "}";
}

TEST(RequestJson, ObjectsWiderThanTheLimitAreRefusedWhereverTheyAre) {
    struct Case {
        std::string text;
        bool within;
    };
    const std::vector<Case> cases = {
        {Members(3), true},
        {"{\"a\":" + Ones(1000) + "}", true},
        {"{\"a\":\"" + std::string(2000, ',') + "\"}", true},      // commas inside a string
        {"{\"a\":\"\\\"" + std::string(2000, ',') + "\"}", true},  // after an escaped quote
        {"[" + Members(4) + "," + Members(4) + "]", true},
        {"{\"inner\":" + Members(300) + "}", false},
        {"[1,2," + Members(257) + "]", false},
        {"not json", true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(RequestJson::WithinMemberLimit(test.text, 256), test.within) << test.text.substr(0, 40);
    EXPECT_TRUE(RequestJson::WithinMemberLimit(Members(256), 256));
    EXPECT_FALSE(RequestJson::WithinMemberLimit(Members(257), 256));

    EXPECT_EQ((*RequestJson::Parse(Members(3)))["m2"].AsInt(), 1);
    EXPECT_FALSE(RequestJson::Parse(Members(4000)).has_value());
    EXPECT_FALSE(RequestJson::Parse("{\"a\":").has_value());
}

}  // namespace
