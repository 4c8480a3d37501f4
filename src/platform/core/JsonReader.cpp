/*
 * Turns JSON text into a tree of JsonValue in one forward pass, refusing trailing commas,
 * duplicate keys, lone surrogates and broken UTF-8. Parse sets up a reader and calls ParseValue,
 * which picks a parser by the first byte; objects and arrays call back into it one level deeper.
 * The parsers share one cursor, whose line and column Advance keeps in step. The first failure is
 * recorded by Fail and travels up as false, so nothing is parsed after it. StringCharPosition
 * later maps a place in a decoded string back to the source text.
 */
#include "platform/core/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <utility>

namespace hideout {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at `pos` (overlong forms, surrogates and code points
// past U+10FFFF are not), or 0.
std::size_t Utf8Sequence(std::string_view s, std::size_t pos, char32_t& code) {
    // The caller guarantees that `pos` is inside the text; later bytes are read only after the
    // length check below.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const unsigned char b = at(0);
    std::size_t length = 0;
    char32_t min = 0;
    if (b < 0x80) {
        code = b;
        // C0 and C1 are left out because they could only start overlong forms, and leads past F4
        // would exceed U+10FFFF.
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, code = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, code = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, code = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(at(i))) return 0;
        code = (code << 6) | (at(i) & 0x3F);
    }
    // The minimum catches overlong forms the lead byte lets through: E0 80 80 decodes to 0, below
    // the 0x800 that three bytes must reach.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Expects a valid code point and does not check it. U+20AC takes the three-byte branch and becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsDigit(unsigned char b) {
    return b >= '0' && b <= '9';
}

int HexValue(unsigned char b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    return -1;
}

bool ReadHex4(std::string_view text, std::size_t at, unsigned& code) {
    code = 0;
    // The first test keeps the unsigned subtraction from wrapping when `at` lies past the end.
    if (at > text.size() || text.size() - at < 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const int v = HexValue(static_cast<unsigned char>(text[at + i]));
        if (v < 0) return false;
        code = code * 16 + static_cast<unsigned>(v);
    }
    return true;
}

bool IsHighSurrogate(unsigned code) {
    return code >= 0xD800 && code <= 0xDBFF;
}

bool IsLowSurrogate(unsigned code) {
    return code >= 0xDC00 && code <= 0xDFFF;
}

}  // namespace

// A linear search in source order. The pointer refers into `members`, so it lasts only until that
// vector changes.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonMember& m : members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

std::string JsonReader::Quote(std::string_view s) {
    constexpr std::size_t kMaxBytes = 40;
    std::string out = "\"";
    std::size_t i = 0;
    // The limit counts input bytes, not output, so escapes can make the result longer than 40
    // characters.
    for (; i < s.size() && i < kMaxBytes; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", b);
            out += buffer;
        } else {
            if (b == '"' || b == '\\') out += '\\';
            out += static_cast<char>(b);
        }
    }
    if (i < s.size()) {
        // Never leave half a character behind the cut.
        while (!out.empty() && IsContinuation(static_cast<unsigned char>(out.back()))) {
            out.pop_back();
        }
        // The loop above removed the continuation bytes, so their lead byte has to go as well. A
        // multi-byte character that ends exactly at the cut is dropped whole.
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "...";
    }
    return out + "\"";
}

bool JsonReader::Parse(std::string_view text, JsonValue& root, JsonError& error,
                       const JsonLimits& limits) {
    // The mark is skipped by setting the offset directly, so the first visible character keeps the
    // starting column.
    JsonReader reader(text, limits);
    // Some editors start a UTF-8 file with a byte-order mark; nobody sees it as a character.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") reader._pos = 3;
    root = JsonValue{};
    reader.SkipWhitespace();
    // The root counts as level 1. With a maximum depth of 2, [[1]] passes and [[[1]]] fails at the
    // third bracket.
    bool ok = reader.ParseValue(root, 1);
    if (ok) {
        reader.SkipWhitespace();
        if (!reader.AtEnd()) {
            ok = reader.Fail("unexpected " + reader.Describe() + " after the value");
        }
    }
    if (!ok) {
        error = std::move(reader._error);
        // A half-built tree is thrown away, so after a failure the caller gets a default value and
        // never a partial one.
        root = JsonValue{};
    }
    return ok;
}

// Columns count characters, not bytes: continuation bytes move the offset only. A two-byte
// character therefore adds 2 to the offset and 1 to the column. Cursor moves go through here to
// keep line, column and offset together.
void JsonReader::Advance(std::size_t bytes) {
    for (std::size_t i = 0; i < bytes && _pos < _text.size(); ++i, ++_pos) {
        const auto b = static_cast<unsigned char>(_text[_pos]);
        if (b == '\n') {
            ++_line;
            _column = 1;
        } else if (!IsContinuation(b)) {
            ++_column;
        }
    }
}

void JsonReader::SkipWhitespace() {
    while (!AtEnd()) {
        const unsigned char b = Peek();
        if (b != ' ' && b != '\t' && b != '\n' && b != '\r') break;
        Advance();
    }
}

// Records the position of the cursor, so callers must stand on the offending character. The result
// is false for the parsers to return directly.
bool JsonReader::Fail(std::string message) {
    return Fail(std::move(message), Here());
}

bool JsonReader::Fail(std::string message, JsonPosition at) {
    _error.position = at;
    _error.message = std::move(message);
    return false;
}

std::string JsonReader::Describe() const {
    if (AtEnd()) return "end of file";
    const unsigned char b = Peek();
    char buffer[32];
    // Space and control characters are left to the code point form, since quoting them would show
    // nothing useful: a line feed reads as "character U+000A".
    if (b >= 0x21 && b < 0x7F) {
        std::snprintf(buffer, sizeof buffer, "'%c'", b);
        return buffer;
    }
    char32_t code = 0;
    if (Utf8Sequence(_text, _pos, code) == 0) {
        std::snprintf(buffer, sizeof buffer, "byte 0x%02X", b);
    } else {
        std::snprintf(buffer, sizeof buffer, "character U+%04X", static_cast<unsigned>(code));
    }
    return buffer;
}

// Expects the cursor on the value's first byte, with whitespace already skipped by the caller.
// Containers and scalars each count once towards the value limit; keys do not.
bool JsonReader::ParseValue(JsonValue& out, int depth) {
    if (AtEnd()) return Fail("unexpected end of file, expected a value");
    if (++_values > _limits.maxValues) {
        return Fail("more than " + std::to_string(_limits.maxValues) + " values");
    }
    out.position = Here();
    // The offset of the first byte, which for a string is its opening quote; StringCharPosition
    // starts from there.
    out.offset = _pos;
    const unsigned char b = Peek();
    switch (b) {
        case '{':
            return ParseObject(out, depth);
        case '[':
            return ParseArray(out, depth);
        case '"':
            out.type = JsonType::String;
            return ParseString(out.string);
        case 't':
        case 'f':
        case 'n':
            return ParseLiteral(out);
        default:
            if (b == '-' || IsDigit(b)) return ParseNumber(out);
            return Fail("unexpected " + Describe() + ", expected a value");
    }
}

bool JsonReader::ParseObject(JsonValue& out, int depth) {
    if (depth > _limits.maxDepth) {
        return Fail("nested deeper than " + std::to_string(_limits.maxDepth) + " levels");
    }
    out.type = JsonType::Object;
    Advance();  // '{'
    SkipWhitespace();
    if (!AtEnd() && Peek() == '}') {
        Advance();
        return true;
    }
    std::unordered_set<std::string> seen;
    while (true) {
        if (AtEnd() || Peek() != '"') {
            // An empty object has returned above, so a closing brace can only turn up here after a
            // comma.
            if (!AtEnd() && Peek() == '}') return Fail("trailing comma before '}'");
            return Fail("unexpected " + Describe() + ", expected a key in double quotes");
        }
        JsonMember member;
        member.keyPosition = Here();
        if (!ParseString(member.key)) return false;
        if (!seen.insert(member.key).second) {
            // Two values for one setting: whichever we kept, the other was someone's intent.
            return Fail("duplicate key " + Quote(member.key), member.keyPosition);
        }
        SkipWhitespace();
        if (AtEnd() || Peek() != ':') {
            return Fail("unexpected " + Describe() + ", expected ':' after the key");
        }
        Advance();
        SkipWhitespace();
        // The value is built inside the member and moved into the list only when complete; a
        // failure leaves the loop at once.
        if (!ParseValue(member.value, depth + 1)) return false;
        out.members.push_back(std::move(member));
        SkipWhitespace();
        if (AtEnd()) return Fail("unexpected end of file, expected ',' or '}'");
        if (Peek() == '}') {
            Advance();
            return true;
        }
        if (Peek() != ',') return Fail("unexpected " + Describe() + ", expected ',' or '}'");
        Advance();
        SkipWhitespace();
    }
}

bool JsonReader::ParseArray(JsonValue& out, int depth) {
    if (depth > _limits.maxDepth) {
        return Fail("nested deeper than " + std::to_string(_limits.maxDepth) + " levels");
    }
    out.type = JsonType::Array;
    Advance();  // '['
    SkipWhitespace();
    if (!AtEnd() && Peek() == ']') {
        Advance();
        return true;
    }
    while (true) {
        // As with objects, the empty array was handled before the loop. The end of the text is
        // left for ParseValue to report.
        if (!AtEnd() && Peek() == ']') return Fail("trailing comma before ']'");
        JsonValue item;
        if (!ParseValue(item, depth + 1)) return false;
        out.items.push_back(std::move(item));
        SkipWhitespace();
        if (AtEnd()) return Fail("unexpected end of file, expected ',' or ']'");
        if (Peek() == ']') {
            Advance();
            return true;
        }
        if (Peek() != ',') return Fail("unexpected " + Describe() + ", expected ',' or ']'");
        Advance();
        SkipWhitespace();
    }
}

bool JsonReader::ParseString(std::string& out) {
    const JsonPosition open = Here();
    Advance();  // '"'
    while (true) {
        // Reported at the opening quote, because the end of the text says little about which
        // string was left open.
        if (AtEnd()) return Fail("string is not closed", open);
        const unsigned char b = Peek();
        if (b == '"') {
            Advance();
            return true;
        }
        if (b == '\\') {
            if (!ParseEscape(out)) return false;
            continue;
        }
        // This also refuses a raw line break, so a string never spans lines; StringCharPosition
        // relies on that when it moves the column alone.
        if (b < 0x20) {
            char buffer[80];
            std::snprintf(buffer, sizeof buffer,
                          "control character U+%04X in a string, write it as an escape", b);
            return Fail(buffer);
        }
        char32_t code = 0;
        const std::size_t length = Utf8Sequence(_text, _pos, code);
        if (length == 0) return Fail("invalid UTF-8 (" + Describe() + ") in a string");
        // The bytes are copied as they stand once the sequence proved well formed, so the decoded
        // string stays valid UTF-8.
        out.append(_text.substr(_pos, length));
        Advance(length);
    }
}

bool JsonReader::ParseEscape(std::string& out) {
    const JsonPosition backslash = Here();
    Advance();  // '\'
    if (AtEnd()) return Fail("string is not closed", backslash);
    const unsigned char b = Peek();
    const char* simple = nullptr;
    switch (b) {
        case '"':
            simple = "\"";
            break;
        case '\\':
            simple = "\\";
            break;
        case '/':
            simple = "/";
            break;
        case 'b':
            simple = "\b";
            break;
        case 'f':
            simple = "\f";
            break;
        case 'n':
            simple = "\n";
            break;
        case 'r':
            simple = "\r";
            break;
        case 't':
            simple = "\t";
            break;
        default:
            break;
    }
    if (simple != nullptr) {
        out += simple;
        Advance();
        return true;
    }
    if (b != 'u') return Fail("invalid escape, a backslash before " + Describe(), backslash);
    unsigned code = 0;
    if (!ReadHex4(_text, _pos + 1, code)) return Fail("\\u needs four hex digits", backslash);
    // Passes the 'u' and its four digits; the backslash is already behind the cursor.
    Advance(5);
    // A low half is legal only right after a high one, and that pair is consumed together below.
    if (IsLowSurrogate(code)) return Fail("lone surrogate in a \\u escape", backslash);
    if (IsHighSurrogate(code)) {
        unsigned low = 0;
        if (_pos + 1 < _text.size() && _text[_pos] == '\\' && _text[_pos + 1] == 'u' &&
            ReadHex4(_text, _pos + 2, low) && IsLowSurrogate(low)) {
            Advance(6);
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else {
            return Fail("lone surrogate in a \\u escape", backslash);
        }
    }
    AppendUtf8(out, code);
    return true;
}

// Checks the grammar with a separate index `p` and moves the cursor only at the end or to report
// an error, so the whole number is known before it is converted.
bool JsonReader::ParseNumber(JsonValue& out) {
    const std::size_t start = _pos;
    const JsonPosition at = Here();
    std::size_t p = _pos;
    const auto byteAt = [&](std::size_t i) {
        // Zero stands for the end of the text. It matches no digit, sign, point or exponent
        // letter, so the scans stop there without bounds checks of their own.
        return i < _text.size() ? static_cast<unsigned char>(_text[i]) : 0;
    };
    // Each failure below points at the character that breaks the JSON number grammar.
    const auto failAt = [&](std::size_t i, const char* what) {
        // Moves the cursor to the offending byte first, since Describe and Fail both read it. For
        // "01" the error lands on the 1.
        Advance(i - _pos);
        return Fail(std::string("unexpected ") + Describe() + " in a number, " + what);
    };
    if (byteAt(p) == '-') ++p;
    if (!IsDigit(byteAt(p))) return failAt(p, "expected a digit");
    if (byteAt(p) == '0') {
        ++p;
        if (IsDigit(byteAt(p))) return failAt(p, "a number cannot start with 0");
    } else {
        while (IsDigit(byteAt(p))) ++p;
    }
    if (byteAt(p) == '.') {
        ++p;
        if (!IsDigit(byteAt(p))) return failAt(p, "expected a digit after '.'");
        while (IsDigit(byteAt(p))) ++p;
    }
    if (byteAt(p) == 'e' || byteAt(p) == 'E') {
        ++p;
        if (byteAt(p) == '+' || byteAt(p) == '-') ++p;
        if (!IsDigit(byteAt(p))) return failAt(p, "expected a digit in the exponent");
        while (IsDigit(byteAt(p))) ++p;
    }
    const std::size_t length = p - start;
    if (length > _limits.maxNumberLength) {
        return Fail("number longer than " + std::to_string(_limits.maxNumberLength) + " characters",
                    at);
    }
    double value = 0.0;
    const char* first = _text.data() + start;
    const auto [end, ec] = std::from_chars(first, first + length, value);
    // The text already fits the grammar, so what fails here is the size of the value, as with
    // 1e400.
    if (ec != std::errc{} || end != first + length || !std::isfinite(value)) {
        return Fail("number " + std::string(_text.substr(start, length)) + " is out of range", at);
    }
    out.type = JsonType::Number;
    out.number = value;
    Advance(length);
    return true;
}

bool JsonReader::ParseLiteral(JsonValue& out) {
    static constexpr std::pair<std::string_view, JsonType> kLiterals[] = {
        {"true", JsonType::Bool}, {"false", JsonType::Bool}, {"null", JsonType::Null}};
    for (const auto& [word, type] : kLiterals) {
        // Only the word itself is compared. In "truex" the literal is accepted and the caller then
        // stops at the x, where it expects a comma, a bracket or the end.
        if (_text.substr(_pos, word.size()) == word) {
            out.type = type;
            out.boolean = word == "true";
            Advance(word.size());
            return true;
        }
    }
    return Fail("unexpected " + Describe() + ", expected true, false or null");
}

JsonPosition JsonReader::StringCharPosition(std::string_view text, const JsonValue& value,
                                            std::size_t index) {
    JsonPosition at = value.position;
    std::size_t pos = value.offset + 1;
    ++at.column;
    std::size_t decoded = 0;
    while (pos < text.size() && text[pos] != '"') {
        std::size_t raw = 1;
        std::size_t produced = 1;
        int columns = 1;
        if (text[pos] == '\\' && pos + 1 < text.size()) {
            raw = 2;
            columns = 2;
            if (text[pos + 1] == 'u') {
                unsigned code = 0, low = 0;
                raw = 6;
                if (ReadHex4(text, pos + 2, code) && IsHighSurrogate(code) &&
                    pos + 7 < text.size() && text[pos + 6] == '\\' && text[pos + 7] == 'u' &&
                    ReadHex4(text, pos + 8, low) && IsLowSurrogate(low)) {
                    // A surrogate pair takes twelve source characters and decodes to four UTF-8
                    // bytes, so it is stepped over as one unit.
                    raw = 12;
                }
                // The number of bytes AppendUtf8 writes for the same code; the two must agree or
                // later indexes drift.
                produced = raw == 12 ? 4 : code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
                columns = static_cast<int>(raw);
            }
        } else {
            char32_t code = 0;
            const std::size_t length = Utf8Sequence(text, pos, code);
            raw = produced = length == 0 ? 1 : length;
        }
        // True for any byte of the current character, so an index in its middle still yields the
        // character's start.
        if (index < decoded + produced) return at;
        decoded += produced;
        pos += raw;
        at.column += columns;
    }
    // An index at or past the decoded length ends up on the closing quote.
    return at;
}

}  // namespace hideout
