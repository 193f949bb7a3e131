/*
 * Checks the JSON helper from end to end: turning text or a writer into a value, reading members
 * with a fallback, merging two objects and logging. Short JSON texts go through Parse into a
 * value, a helper call reads or merges it, and the result is compared with a number or with
 * compact JSON text. Tests that care about logging hold a LogCapture, which must exist before the
 * helper is called, and then match its lines exactly and in order. Mistyped reads and merges run
 * from tables, one row per rule.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/JsonWriter.h"
#include "game/helper/JsonHelper.h"
#include "tests/game/helper/LogCapture.h"

namespace {

using Engine::JsonType;
using Engine::JsonValue;
using Engine::JsonWriter;
using Pawmark::Helper::JsonHelper;
using PawmarkTest::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A malformed text is recorded as a non-fatal failure and yields a default JsonValue, so the
// calling test runs on without dereferencing an empty optional. ASSERT_TRUE cannot be used here
// because it returns from a void function.
JsonValue Parse(std::string_view text) {
    auto value = JsonValue::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    if (!value) return JsonValue();
    return std::move(*value);
}

TEST(JsonHelperTest, ToObjectYieldsNothingForEmptyOrMalformedText) {
    LogCapture log;
    EXPECT_FALSE(JsonHelper::ToObject("").has_value());
    // The cast gives the null pointer a type, so that overload resolution settles on the writer
    // version.
    EXPECT_FALSE(JsonHelper::ToObject(static_cast<const JsonWriter*>(nullptr)).has_value());
    EXPECT_FALSE(JsonHelper::ToObject("{\"a\":").has_value());

    const auto parsed = JsonHelper::ToObject("{\"a\":1,\"b\":[true,\"x\"]}");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->ToJson(), "{\"a\":1,\"b\":[true,\"x\"]}");

    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName("n");
    writer.Write(int32_t{5});
    writer.WriteObjectEnd();
    // The optional from ToObject goes straight into GetInt. If parsing had failed, the default 0
    // would come back instead of 5.
    EXPECT_EQ(JsonHelper::GetInt(JsonHelper::ToObject(writer), "n", 0), 5);
}

TEST(JsonHelperTest, HasDataAndHasMember) {
    const JsonValue empty = Parse("{}");
    const JsonValue text = Parse("\"abc\"");
    const JsonValue object = Parse("{\"a\":null,\"b\":1}");
    EXPECT_FALSE(JsonHelper::HasData(empty));
    EXPECT_FALSE(JsonHelper::HasData(text));
    EXPECT_FALSE(JsonHelper::HasData(static_cast<const JsonValue*>(nullptr)));
    // Data here means an object with at least one member; a null member still counts.
    EXPECT_TRUE(JsonHelper::HasData(object));

    EXPECT_TRUE(JsonHelper::HasMember(object, "a"));  // present although null
    EXPECT_FALSE(JsonHelper::HasMember(object, "c"));
    EXPECT_FALSE(JsonHelper::HasMember(Parse("[1]"), "a"));
    EXPECT_FALSE(JsonHelper::HasMember(static_cast<const JsonValue*>(nullptr), "a"));

    EXPECT_EQ(JsonHelper::GetMemberType(object, "a"), JsonType::None);
    EXPECT_EQ(JsonHelper::GetMemberType(object, "b"), JsonType::Int);
    // JsonType::None has three meanings: the member is null, the member is absent, or the value is
    // not an object. HasMember is needed to tell the first from the others.
    EXPECT_EQ(JsonHelper::GetMemberType(object, "zz"), JsonType::None);
    EXPECT_EQ(JsonHelper::GetMemberType(text, "a"), JsonType::None);
    // 5000000000 is above the 32-bit maximum of 2147483647, so the parser picks Long rather than
    // Int.
    EXPECT_EQ(JsonHelper::GetMemberType(Parse("{\"l\":5000000000,\"d\":1.5}"), "l"), JsonType::Long);
}

TEST(JsonHelperTest, MemberGettersAcceptTheirKinds) {
    LogCapture log;
    const JsonValue value = Parse(
        "{\"b\":true,\"i\":-7,\"l\":5000000000,\"d\":2.5,\"s\":\"text\",\"n\":null,"
        "\"u\":18446744073709551615}");
    EXPECT_TRUE(JsonHelper::GetBool(value, "b", false));
    EXPECT_EQ(JsonHelper::GetInt(value, "i", 0), -7);
    EXPECT_EQ(JsonHelper::GetLong(value, "i", 0), -7);  // int widened
    EXPECT_EQ(JsonHelper::GetLong(value, "l", 0), 5000000000LL);
    EXPECT_EQ(JsonHelper::GetULong(value, "u", 0), std::numeric_limits<uint64_t>::max());
    // A value of kind Long is accepted as unsigned as long as it is not negative; the table
    // further down shows -1 being refused.
    EXPECT_EQ(JsonHelper::GetULong(value, "l", 0), 5000000000ULL);
    EXPECT_FLOAT_EQ(JsonHelper::GetFloat(value, "d", 0.f), 2.5f);
    EXPECT_FLOAT_EQ(JsonHelper::GetFloat(value, "i", 0.f), -7.f);
    EXPECT_EQ(JsonHelper::GetString(value, "s", ""), "text");
    // Widening an int to long or float is a normal read and must leave no log line.
    EXPECT_THAT(log.lines, IsEmpty());
}

// Absence is not an error: a null member, a missing name, a non-object, a null pointer and an
// empty optional give the default without a log line. Only a member of the wrong kind is reported.
// The integer defaults differ from one another, so a failure shows which call went wrong.
TEST(JsonHelperTest, AbsentOrNullMembersGiveTheDefaultSilently) {
    LogCapture log;
    const JsonValue value = Parse("{\"n\":null}");
    const JsonValue array = Parse("[1,2]");
    EXPECT_EQ(JsonHelper::GetInt(value, "n", 42), 42);
    EXPECT_EQ(JsonHelper::GetInt(value, "missing", 43), 43);
    EXPECT_EQ(JsonHelper::GetString(array, "a", "def"), "def");
    EXPECT_EQ(JsonHelper::GetLong(static_cast<const JsonValue*>(nullptr), "a", 44), 44);
    EXPECT_EQ(JsonHelper::GetBool(std::optional<JsonValue>(), "a", true), true);
    // Without a name this reads the value itself, and a null pointer counts as a missing value.
    EXPECT_EQ(JsonHelper::GetInt(static_cast<const JsonValue*>(nullptr), 45), 45);
    EXPECT_THAT(log.lines, IsEmpty());
}

// Each reader returns true when it gave back its default.
using DefaultReader = bool (*)(const JsonValue&);
// The default 9 occurs in none of the table's JSON texts, so getting 9 back means that the stored
// value was refused.
bool IntDefault(const JsonValue& v) {
    return JsonHelper::GetInt(v, "v", 9) == 9;
}
bool FloatDefault(const JsonValue& v) {
    return JsonHelper::GetFloat(v, "v", 9.f) == 9.f;
}
// The default is true, and the table's value 1 would also be true if it were converted, so the
// logged line is what proves the refusal.
bool BoolDefault(const JsonValue& v) {
    return JsonHelper::GetBool(v, "v", true);
}
bool LongDefault(const JsonValue& v) {
    return JsonHelper::GetLong(v, "v", 9) == 9;
}
bool ULongDefault(const JsonValue& v) {
    return JsonHelper::GetULong(v, "v", 9) == 9u;
}
bool StringDefault(const JsonValue& v) {
    return JsonHelper::GetString(v, "v", "9") == "9";
}

// The json text must be an object with a member named v, because the readers look up that name.
struct MistypedCase {
    const char* json;
    DefaultReader read;
    const char* line;
};

// One wrong kind per getter, with the exact line it must log.
const MistypedCase kMistyped[] = {
    {"{\"v\":5000000000}", IntDefault, "JSON Type Error for v As Int"},
    {"{\"v\":1.5}", IntDefault, "JSON Type Error for v As Int"},
    {"{\"v\":\"3\"}", FloatDefault, "JSON Type Error for v As Float"},
    {"{\"v\":5000000000}", FloatDefault, "JSON Type Error for v As Float"},
    {"{\"v\":1}", BoolDefault, "JSON Type Error for v As Bool"},
    {"{\"v\":2.0}", LongDefault, "JSON Type Error for v As Long"},
    {"{\"v\":18446744073709551615}", LongDefault, "JSON Type Error for v As Long"},
    {"{\"v\":-1}", ULongDefault, "JSON Type Error for v As ULong"},
    {"{\"v\":12}", StringDefault, "JSON Type Error for v As String"},
};

// The kind decides, not whether the number would fit: 2.0 is refused as Long although it is whole,
// and 5000000000 is refused as Float although an Int is accepted there. 18446744073709551615 is
// refused as Long because it exceeds the signed 64-bit range.
TEST(JsonHelperTest, MistypedMembersGiveTheDefaultAndLogTheirName) {
    for (const MistypedCase& test : kMistyped) {
        SCOPED_TRACE(std::string(test.json) + " -> " + test.line);
        // A fresh capture per row keeps the lines of earlier rows out of the comparison.
        LogCapture log;
        EXPECT_TRUE(test.read(Parse(test.json)));
        // ElementsAre with one entry also fails when the getter logs twice.
        EXPECT_THAT(log.lines, ElementsAre(test.line));
    }
}

// These overloads receive the value itself and know no member name, so their message leaves out
// the "for v" part.
TEST(JsonHelperTest, ValueGettersConvertOrLogWithoutName) {
    LogCapture log;
    EXPECT_FLOAT_EQ(JsonHelper::GetFloat(JsonValue(int32_t{3}), 0.f), 3.0f);
    EXPECT_EQ(JsonHelper::GetLong(JsonValue(int32_t{3}), 0), 3);
    // This check has to come before the refused reads below, since both halves share one capture.
    EXPECT_THAT(log.lines, IsEmpty());

    EXPECT_FLOAT_EQ(JsonHelper::GetFloat(JsonValue("3"), 7.f), 7.f);
    EXPECT_EQ(JsonHelper::GetInt(JsonValue(int64_t{5000000000}), 7), 7);
    EXPECT_EQ(JsonHelper::GetString(JsonValue(), "d"), "d");  // an empty value is present, not missing
    EXPECT_EQ(JsonHelper::GetBool(JsonValue("true"), false), false);
    EXPECT_THAT(log.lines, ElementsAre("JSON Type Error As Float", "JSON Type Error As Int",
                                       "JSON Type Error As String", "JSON Type Error As Bool"));
}

// Pointers are used so that a missing operand (nullptr) stays distinct from an empty object
// ("{}").
struct MergeCase {
    const char* first;  // nullptr: missing operand
    const char* second;
    const char* expected;  // nullptr: nothing
};

// An empty object behaves like a missing operand: the other operand is the result, and two of them
// give nothing. Scalars are treated differently: {"a":1} with "text" gives nothing rather than
// {"a":1}, and {} with 12 gives nothing too. An array passes through alone but cannot be joined
// with an object that has members.
const MergeCase kMergeCases[] = {
    {"{\"a\":1}", "{\"b\":2}", "{\"a\":1,\"b\":2}"},
    {"{}", "{\"b\":2}", "{\"b\":2}"},
    {"{\"a\":1}", nullptr, "{\"a\":1}"},
    {nullptr, "{\"b\":2}", "{\"b\":2}"},
    {nullptr, nullptr, nullptr},
    {"{}", "{}", nullptr},
    {"{\"a\":1}", "{}", "{\"a\":1}"},
    // A name in both keeps its first place and takes the second value.
    {"{\"a\":1,\"v\":\"old\",\"c\":3}", "{\"v\":\"new\",\"d\":4}", "{\"a\":1,\"v\":\"new\",\"c\":3,\"d\":4}"},
    // Nested values and numbers survive as they were.
    {"{\"o\":{\"x\":[1,2.5,\"s\"]}}", "{\"p\":18446744073709551615}",
     "{\"o\":{\"x\":[1,2.5,\"s\"]},\"p\":18446744073709551615}"},
    // Operands that cannot be joined into an object.
    {"[1,2]", "{\"b\":2}", nullptr},
    {"{\"a\":1}", "\"text\"", nullptr},
    // Only one operand with content: that operand.
    {"[1,2]", "{}", "[1,2]"},
    {"{}", "12", nullptr},
};

TEST(JsonHelperTest, MergeDataJoinsMembersInOrder) {
    for (const MergeCase& test : kMergeCases) {
        SCOPED_TRACE(std::string(test.first ? test.first : "missing") + " + " +
                     (test.second ? test.second : "missing"));
        std::optional<JsonValue> first, second;
        if (test.first) first = Parse(test.first);
        if (test.second) second = Parse(test.second);
        // Copies taken before the call show afterwards that merging left both operands unchanged.
        const std::optional<JsonValue> firstBefore = first, secondBefore = second;

        const auto merged = JsonHelper::MergeData(first, second);
        if (test.expected == nullptr) {
            // The streamed text is evaluated only when the expectation fails, which is when merged
            // holds a value, so the dereference is valid.
            EXPECT_FALSE(merged.has_value()) << merged->ToJson();
        } else {
            // Has to be fatal, because the next line dereferences the optional.
            ASSERT_TRUE(merged.has_value());
            EXPECT_EQ(merged->ToJson(), test.expected);
        }
        EXPECT_EQ(first, firstBefore);
        EXPECT_EQ(second, secondBefore);
    }
}

TEST(JsonHelperTest, MergeDataWithWriterAndEmptyValue) {
    const JsonValue value = Parse("{\"a\":1}");
    EXPECT_EQ(JsonHelper::MergeData(&value, static_cast<const JsonWriter*>(nullptr))->ToJson(), "{\"a\":1}");

    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName("b");
    writer.Write("x");
    writer.WriteObjectEnd();
    EXPECT_EQ(JsonHelper::MergeData(&value, &writer)->ToJson(), "{\"a\":1,\"b\":\"x\"}");

    // A value of kind None has no content to add.
    const JsonValue none;
    EXPECT_EQ(JsonHelper::MergeData(none, value)->ToJson(), "{\"a\":1}");
    // Two values of kind None give nothing, just like two missing operands.
    EXPECT_FALSE(JsonHelper::MergeData(none, none).has_value());
}

TEST(JsonHelperTest, DebugDataLogsTheCompactText) {
    LogCapture log;
    JsonHelper::DebugData(Parse("{ \"a\" : [1, 2] }"));
    // A null pointer logs nothing, so the single expected line comes from the first call. Its
    // spaces are gone because the value is written out again rather than echoed.
    JsonHelper::DebugData(static_cast<const JsonValue*>(nullptr));
    EXPECT_THAT(log.lines, ElementsAre("{\"a\":[1,2]}"));
}

}  // namespace
