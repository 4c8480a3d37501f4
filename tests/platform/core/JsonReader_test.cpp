/*
 * Checks JsonReader from both sides: what it decodes from valid text, and which line, column and
 * reason it reports for broken text. Positions matter as much as values, so many expected columns
 * are counted by hand from the literals; they start at 1 and count characters, not bytes. Further
 * tests cover the limits on nesting and on the number of values, the way back from a decoded
 * string to its source column, and the quoting used for messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonReader.h"

namespace hideout::test {
namespace {

// Uses EXPECT because ASSERT needs a function returning void. After a failed parse the caller
// therefore goes on with whatever root holds.
JsonValue ParseOk(std::string_view text) {
    JsonValue root;
    JsonError error;
    EXPECT_TRUE(JsonReader::Parse(text, root, error))
        << error.position.line << ":" << error.position.column << ": " << error.message;
    return root;
}

TEST(JsonReader, DecodesEveryEscapeAndKeepsCharacterColumns) {
    const JsonValue root =
        ParseOk(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC", "\ud83d\ude00", "é", 7])");
    ASSERT_EQ(root.items.size(), 5u);
    EXPECT_EQ(root.items[0].string, "\"\\/\b\f\n\r\t");
    EXPECT_EQ(root.items[1].string, "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(root.items[2].string, "\xF0\x9F\x98\x80");
    // A two-byte character before it still counts as one column, as an editor shows it.
    EXPECT_EQ(root.items[4].position.column, 59);
    EXPECT_EQ(root.items[4].number, 7.0);
}

TEST(JsonReader, EscapedNulStaysInTheStringAndRawNulIsRefused) {
    const JsonValue root = ParseOk(R"(["a\u0000b"])");
    // The length is given because a string built from the bare literal would end at the NUL.
    EXPECT_EQ(root.items[0].string, std::string("a\0b", 3));

    JsonValue none;
    JsonError error;
    // The explicit 7 carries the view past the NUL, which is the fourth character.
    EXPECT_FALSE(JsonReader::Parse(std::string_view("[1,\0 2]", 7), none, error));
    EXPECT_EQ(error.position.column, 4);
    EXPECT_NE(error.message.find("U+0000"), std::string::npos) << error.message;
}

TEST(JsonReader, PointsAtTheCharacterThatBreaksTheText) {
    struct Case {
        std::string_view text;
        int line;
        int column;
        // A fragment the message has to contain, not its full wording.
        const char* reason;
    };
    // The column tells where the reader puts the blame. A trailing comma is reported at the
    // bracket after it, a bad escape at its backslash, an unclosed string at its opening quote and
    // an out-of-range number at its first character.
    const Case cases[] = {
        {"", 1, 1, "end of file"},
        {"{\"a\": 1,}", 1, 9, "trailing comma"},
        {"[1, 2,\n]", 2, 1, "trailing comma"},
        {"{\"a\" 1}", 1, 6, "expected ':'"},
        {"{\"a\": 1} x", 1, 10, "after the value"},
        {"[tru]", 1, 2, "expected true, false or null"},
        {"[True]", 1, 2, "expected a value"},
        {"\"open", 1, 1, "not closed"},
        {"[\"tab\there\"]", 1, 6, "control character U+0009"},
        {"[\"\\x\"]", 1, 3, "invalid escape"},
        {"[\"\\u12\"]", 1, 3, "four hex digits"},
        {"[\"\\ud800x\"]", 1, 3, "lone surrogate"},
        {"[\"\\udc00\"]", 1, 3, "lone surrogate"},
        {"[\"\xC3\x28\"]", 1, 3, "invalid UTF-8"},
        {"[\"\xED\xA0\x80\"]", 1, 3, "invalid UTF-8"},  // a surrogate written as UTF-8
        {"[\"\xC0\xAF\"]", 1, 3, "invalid UTF-8"},      // an overlong '/'
        {"[01]", 1, 3, "cannot start with 0"},
        {"[1.]", 1, 4, "after '.'"},
        {"[-]", 1, 3, "expected a digit"},
        {"[.5]", 1, 2, "expected a value"},
        {"[1e+]", 1, 5, "exponent"},
        {"[1e400]", 1, 2, "out of range"},
        {"[-1e400]", 1, 2, "out of range"},
        {"[1234567890123456789012345678901234567890123456789012345678901234567890]", 1, 2,
         "longer than 64"},
        {"{\"k\": 1,\n \"k\": 2}", 2, 2, "duplicate key \"k\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        JsonValue root;
        JsonError error;
        // ASSERT, since the error has nothing to compare if the text was accepted.
        ASSERT_FALSE(JsonReader::Parse(c.text, root, error));
        EXPECT_EQ(error.position.line, c.line);
        EXPECT_EQ(error.position.column, c.column);
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
        EXPECT_EQ(error.message.find('\n'), std::string::npos);
    }
}

TEST(JsonReader, AcceptsTheEdgesOfTheGrammar) {
    const JsonValue root =
        ParseOk("\xEF\xBB\xBF [-0, 1e308, 2.5E-3, true, false, null, {}, []]\r\n");
    ASSERT_EQ(root.items.size(), 8u);
    EXPECT_EQ(root.position.column, 2);  // the byte-order mark is no column
    // Close to the largest finite double, about 1.8e308, and still accepted, while 1e400 is
    // refused above.
    EXPECT_EQ(root.items[1].number, 1e308);
    EXPECT_EQ(root.items[2].number, 2.5e-3);
    EXPECT_TRUE(root.items[3].boolean);
    EXPECT_EQ(root.items[5].type, JsonType::Null);
    EXPECT_EQ(root.items[6].type, JsonType::Object);
}

TEST(JsonReader, NestingIsCappedWithoutExhaustingTheStack) {
    // Arrays and objects both count; the 33rd level is refused at its bracket.
    const auto arrays = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    // For n = 2 this gives {"k":{}}: each level but the innermost adds the five characters {"k":
    // before the next brace.
    const auto objects = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += i + 1 < n ? "{\"k\":" : "{";
        return text + std::string(n, '}');
    };
    ParseOk(arrays(32));
    ParseOk(objects(32));

    JsonValue root;
    JsonError error;
    EXPECT_FALSE(JsonReader::Parse(arrays(33), root, error));
    EXPECT_EQ(error.position.column, 33);
    EXPECT_NE(error.message.find("deeper than 32"), std::string::npos);
    EXPECT_FALSE(JsonReader::Parse(objects(33), root, error));
    // 32 outer levels of five characters come first, so the 33rd brace stands at column 161.
    EXPECT_EQ(error.position.column, 32 * 5 + 1);

    // Far past the cap: refused at the same bracket, never recursed into.
    EXPECT_FALSE(JsonReader::Parse(std::string(1 << 20, '['), root, error));
    EXPECT_EQ(error.position.column, 33);
}

TEST(JsonReader, CapsTheNumberOfValues) {
    JsonLimits limits;
    // The array itself counts as a value: [1, 2, 3] makes exactly four, and the next text goes
    // over at its last number, in column 11.
    limits.maxValues = 4;
    JsonValue root;
    JsonError error;
    EXPECT_TRUE(JsonReader::Parse("[1, 2, 3]", root, error, limits));
    EXPECT_FALSE(JsonReader::Parse("[1, 2, 3, 4]", root, error, limits));
    EXPECT_EQ(error.position.column, 11);
}

TEST(JsonReader, StringCharPositionWalksEscapesBackToTheText) {
    const std::string text = "\n  \"a\\u0041\\n\\ud83d\\ude00\xC3\xA9z\"";
    const JsonValue root = ParseOk(text);
    ASSERT_EQ(root.string, "aA\n\xF0\x9F\x98\x80\xC3\xA9z");
    // decoded byte index -> column of what produced it
    const std::pair<std::size_t, int> table[] = {
        {0, 4}, {1, 5}, {2, 11}, {3, 13}, {6, 13}, {7, 25}, {8, 25}, {9, 26}, {10, 27}, {99, 27},
    };
    for (const auto& [index, column] : table) {
        // The original text is passed along because the decoded string does not tell how many
        // columns each escape took.
        const JsonPosition at = JsonReader::StringCharPosition(text, root, index);
        EXPECT_EQ(at.line, 2) << index;
        EXPECT_EQ(at.column, column) << index;
    }
}

TEST(JsonReader, QuoteKeepsMessagesOnOneLineAndShort) {
    EXPECT_EQ(JsonReader::Quote("a\nb\"c"), "\"a\\u000Ab\\\"c\"");
    // 39 single bytes put the two-byte character at bytes 40 and 41, so a cut after 40 bytes
    // splits it.
    const std::string longKey = std::string(39, 'x') + "\xC3\xA9" + "tail";
    // The cut falls inside the two-byte character: all of it goes, never half.
    EXPECT_EQ(JsonReader::Quote(longKey), "\"" + std::string(39, 'x') + "...\"");
}

}  // namespace
}  // namespace hideout::test
