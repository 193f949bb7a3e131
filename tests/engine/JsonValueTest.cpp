/*
 * Checks the JSON reader, the value tree and the streaming writer through their text. Most cases
 * parse a string, inspect the tree and compare what ToJson writes back, so number kinds, member
 * order and escapes are pinned in both directions. The value tests share no state; the last test
 * drives JsonWriter alone, where the order of calls shapes the text.
 */
#include <gtest/gtest.h>

#include "engine/base/JsonValue.h"
#include "engine/base/JsonWriter.h"

using Engine::JsonType;
using Engine::JsonValue;

// The form of the text decides the type, not the value: "1e3" is whole but reads as Double because
// of its exponent. Int ends at the 32-bit limits, so 2147483647 is Int and 2147483648 is Long.
// 18446744073709551615 does not fit a signed 64-bit integer, yet it is still Long.
TEST(JsonValue, ClassifiesNumbersByWidth) {
    struct Case {
        const char* text;
        JsonType type;
    };
    const Case cases[] = {
        {"0", JsonType::Int},
        {"2147483647", JsonType::Int},
        {"-2147483648", JsonType::Int},
        {"2147483648", JsonType::Long},
        {"-2147483649", JsonType::Long},
        {"18446744073709551615", JsonType::Long},
        {"1.0", JsonType::Double},
        {"1e3", JsonType::Double},
        {"\"3\"", JsonType::String},
        {"true", JsonType::Boolean},
        {"null", JsonType::None},
        {"[]", JsonType::Array},
        {"{}", JsonType::Object},
    };
    for (const Case& c : cases) {
        auto value = JsonValue::Parse(c.text);
        // This must be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->GetJsonType(), c.type) << c.text;
    }
}

TEST(JsonValue, WritesCompactTextInMemberOrderAndLargeNumbersInFull) {
    auto value = JsonValue::Parse(
        R"( { "b" : 1 , "a" : [ 1.5 , "x\n" , 18446744073709551615 , -9223372036854775808 ] } )");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->ToJson(), R"({"b":1,"a":[1.5,"x\n",18446744073709551615,-9223372036854775808]})");
    // The unsigned read has to give all 64 bits back; a trip through double would round this
    // number.
    EXPECT_EQ((*value)["a"][2].AsULong(), 18446744073709551615ULL);
    // The kept ".0" makes the text read back as Double, not Int.
    EXPECT_EQ(JsonValue(3.0).ToJson(), "3.0");
}

TEST(JsonValue, EscapesOnlyWhatJsonRequiresAndReadsItBack) {
    struct Case {
        std::string text;
        const char* written;
    };
    // Bytes above 0x7e, here Korean text and 0x7f, pass through unescaped. In the last case JSON
    // is carried as a string: each quote gains a backslash and each backslash is doubled, so \"
    // becomes \\\".
    const Case cases[] = {
        {"", R"("")"},
        {"plain text", R"("plain text")"},
        {"\"quoted\"", R"("\"quoted\"")"},
        {"a\\b", R"("a\\b")"},
        {"tab\tline\nend\r", R"("tab\tline\nend\r")"},
        {std::string("\x01x\x1f", 3), R"("\u0001x\u001f")"},
        {"\b\f", R"("\b\f")"},
        {"\xea\xb3\xa0\xec\x96\x91\xec\x9d\xb4 \x7f", "\"\xea\xb3\xa0\xec\x96\x91\xec\x9d\xb4 \x7f\""},
        {R"({"data":"{\"count\":1}"})", R"("{\"data\":\"{\\\"count\\\":1}\"}")"},
    };
    for (const Case& c : cases) {
        const std::string written = JsonValue(c.text).ToJson();
        EXPECT_EQ(written, c.written) << c.text;
        const auto read = JsonValue::Parse(written);
        ASSERT_TRUE(read.has_value()) << written;
        EXPECT_EQ(read->AsString(), c.text) << written;
    }
}

TEST(JsonValue, DuplicateNameKeepsFirstPlaceWithLastValue) {
    auto value = JsonValue::Parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->ToJson(), R"({"a":3,"b":2})");
}

// Past a few members the reader finds repeated names through an index; the rule stays the same.
TEST(JsonValue, DuplicateNamesInALargeObjectKeepFirstPlaceWithLastValue) {
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The loop leaves a trailing comma, so these three repeats continue the same object. They
    // replace values without adding members, which keeps the count at 40.
    text += R"("m3":"late","m39":-1,"m0":{"x":1}})";
    auto value = JsonValue::Parse(text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->Count(), 40u);
    EXPECT_EQ((*value)["m3"].AsString(), "late");
    EXPECT_EQ((*value)["m39"].AsInt(), -1);
    EXPECT_EQ((*value)["m0"]["x"].AsInt(), 1);
    EXPECT_EQ(value->Members()[3].first, "m3") << "the repeated name keeps its first place";
    EXPECT_EQ(value->Members()[39].first, "m39");
}

TEST(JsonValue, MalformedTextYieldsNothing) {
    // Besides broken syntax, this covers text after a complete value, a byte that is not valid
    // UTF-8, and numbers too large for a double, which are refused rather than read as infinity.
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "{} {}", "nul", "\"\xff\"", "[1e400]", "-1e999"}) {
        EXPECT_FALSE(JsonValue::Parse(text).has_value()) << text;
    }
    // Deep nesting must come back as a refusal; unlimited recursion per bracket could exhaust the
    // stack.
    std::string deep(100000, '[');
    EXPECT_FALSE(JsonValue::Parse(deep).has_value());
}

TEST(JsonValue, MissingMembersReadAsNone) {
    JsonValue value = JsonValue::MakeObject();
    value.Set("x", 5);
    // Reading an absent name or index gives None and adds nothing, so the count below is still 1.
    EXPECT_TRUE(value["missing"].IsNone());
    EXPECT_TRUE(value[size_t{3}].IsNone());
    EXPECT_EQ(value.Count(), 1u);
    EXPECT_TRUE(value.Remove("x"));
    EXPECT_EQ(value.ToJson(), "{}");
}

TEST(JsonWriter, WritesNestedStructuresCompactly) {
    Engine::JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName("n");
    // This is 2^53 + 1, the first whole number a double cannot hold, so it shows integers are
    // written without passing through one.
    writer.Write(int64_t{9007199254740993});
    writer.WritePropertyName("list");
    writer.WriteArrayStart();
    writer.Write(1);
    writer.Write("two");
    writer.WriteObjectStart();
    writer.WriteObjectEnd();
    writer.WriteArrayEnd();
    writer.WritePropertyName("ok");
    writer.Write(true);
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.ToString(), R"({"n":9007199254740993,"list":[1,"two",{}],"ok":true})");
}
