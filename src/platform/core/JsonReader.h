#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

/// A place in a JSON text, as an editor shows it: both 1-based, lines split at '\n', a column
/// counts characters (UTF-8 code points, a tab is one).
struct JsonPosition {
    int line = 1;
    int column = 1;
};

/// The kind of a JSON value.
enum class JsonType { Null, Bool, Number, String, Array, Object };

struct JsonMember;

/// One parsed value and where it starts in the text, so a loader can point at the exact value
/// it refuses. Only the field that matches `type` is meaningful.
struct JsonValue {
    /// What the value is; Null until parsed.
    JsonType type = JsonType::Null;
    /// Where its first character is (the quote of a string, the bracket of an array).
    JsonPosition position;
    /// Byte offset of that character in the text.
    std::size_t offset = 0;
    /// For Bool.
    bool boolean = false;
    /// For Number: the value as a double (always finite).
    double number = 0.0;
    /// For String: the decoded text, UTF-8 (may hold NULs written as \u0000).
    std::string string;
    /// For Array, in order.
    std::vector<JsonValue> items;
    /// For Object, in the order written; keys are unique.
    std::vector<JsonMember> members;

    /// The member named `key` of an object, or null when it has none (or is no object).
    const JsonValue* Find(std::string_view key) const;
};

/// One `"key": value` of an object.
struct JsonMember {
    /// The decoded key.
    std::string key;
    /// Where the key's opening quote is.
    JsonPosition keyPosition;
    /// The value.
    JsonValue value;
};

/// Bounds that keep hostile input cheap: the reader refuses a text that goes past one.
struct JsonLimits {
    /// Arrays and objects nested deeper than this are refused (the root counts as 1).
    int maxDepth = 32;
    /// Total number of values (containers included) in the text.
    std::size_t maxValues = 100000;
    /// Characters in one number literal; more is surely not a setting.
    std::size_t maxNumberLength = 64;
};

/// Why a text was refused and where.
struct JsonError {
    /// The offending character.
    JsonPosition position;
    /// What is wrong, in one line.
    std::string message;
};

/// A strict JSON reader (RFC 8259: no comments, no trailing commas, no NaN) that remembers
/// where each value is. It refuses duplicate keys, invalid UTF-8 in strings, lone surrogates and
/// numbers beyond a double; a UTF-8 byte-order mark at the start is skipped.
class JsonReader {
public:
    /// Parses all of `text` into `root`; on failure fills `error` and returns false.
    static bool Parse(std::string_view text, JsonValue& root, JsonError& error,
                      const JsonLimits& limits = {});

    /// Position of the decoded byte `index` of string value `value` parsed from `text`, found by
    /// reading its escapes again; `index` at or past the end gives the closing quote.
    static JsonPosition StringCharPosition(std::string_view text, const JsonValue& value,
                                           std::size_t index);

    /// `s` as a double-quoted literal fit for a one-line message: control characters escaped and
    /// anything past 40 bytes cut to "...".
    static std::string Quote(std::string_view s);

private:
    JsonReader(std::string_view text, const JsonLimits& limits) : _text(text), _limits(limits) {}

    bool ParseValue(JsonValue& out, int depth);
    bool ParseObject(JsonValue& out, int depth);
    bool ParseArray(JsonValue& out, int depth);
    bool ParseString(std::string& out);
    bool ParseNumber(JsonValue& out);
    bool ParseLiteral(JsonValue& out);
    bool ParseEscape(std::string& out);
    void SkipWhitespace();
    void Advance(std::size_t bytes = 1);
    bool AtEnd() const { return _pos >= _text.size(); }
    unsigned char Peek() const { return static_cast<unsigned char>(_text[_pos]); }
    bool Fail(std::string message);
    bool Fail(std::string message, JsonPosition at);
    JsonPosition Here() const { return {_line, _column}; }
    std::string Describe() const;

    std::string_view _text;
    JsonLimits _limits;
    std::size_t _pos = 0;
    int _line = 1;
    int _column = 1;
    std::size_t _values = 0;
    JsonError _error;
};

}  // namespace hideout
