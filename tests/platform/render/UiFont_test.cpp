/*
 * Checks that the game's fonts can draw the text the game holds. A small C++ scanner pulls the
 * string literals out of the sources under src, a JSON walk does the same for the files under
 * data, and both feed code points into one map that remembers where a character first turned up.
 * That map is then looked up in a font atlas built with the game's own glyph ranges. The scanner
 * has its own test, because a literal it overlooked would go unchecked without any failure.
 */
#include "platform/render/UiFont.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

// Four parents up from this file, through render, platform and tests, is the root, so the count
// has to follow if the file moves to another depth.
fs::path RepoRoot() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The code points of UTF-8 `text`; none when it is not UTF-8 (bytes, not text to show).
std::optional<std::vector<char32_t>> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: 110 starts two bytes, 1110 three, 11110
        // four. A continuation byte or 0xFF fits none of them, gets 0 and rejects the whole text.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // The mask drops the length bits, leaving 0x0F for three bytes. So e2 80 99 starts as 2,
        // becomes 0x80 after the second byte and 0x2019 after the third.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        points.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// A string literal as it is being decoded: its bytes (the source's UTF-8 and \x escapes)
// and the code points of \u escapes, in order. Not text once its bytes are not UTF-8.
struct Literal {
    std::vector<char32_t> points;
    std::string bytes;
    bool text = true;

    // Bytes wait until a whole run can be decoded, because one character may be spread over
    // several \x escapes. One bad run clears text for good, whatever follows; an empty run changes
    // nothing.
    void Flush() {
        const auto decoded = CodePoints(bytes);
        if (decoded) points.insert(points.end(), decoded->begin(), decoded->end());
        text = text && decoded;
        bytes.clear();
    }
    void Add(char32_t point) {
        Flush();
        points.push_back(point);
    }
};

// The code points of each string literal of C++ `source` (escapes decoded) outside comments
// and character literals; literals whose bytes are not UTF-8 are left out.
std::vector<std::vector<char32_t>> StringLiterals(const std::string& source) {
    std::vector<std::vector<char32_t>> literals;
    auto keep = [&literals](Literal& literal) {
        literal.Flush();
        if (literal.text) literals.push_back(std::move(literal.points));
    };
    const std::size_t n = source.size();
    auto identifierChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    // Each branch leaves i on the last character it consumed, and the loop's ++i steps past it.
    // Left one short, a closing quote would be taken for the opening of the next literal.
    for (std::size_t i = 0; i < n; ++i) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'' &&
                   !(i > 0 && std::isxdigit(static_cast<unsigned char>(source[i - 1])) &&
                     i + 2 < n && std::isxdigit(static_cast<unsigned char>(source[i + 1])) &&
                     source[i + 2] != '\'')) {
            // A character literal ('"' among them), not a digit separator.
            for (++i; i < n && source[i] != '\''; ++i) {
                if (source[i] == '\\') ++i;
            }
        } else if (c == '"' && i > 0 && source[i - 1] == 'R' &&
                   (i < 2 || !identifierChar(source[i - 2]) || source[i - 2] == '8' ||
                    source[i - 2] == 'u' || source[i - 2] == 'U' || source[i - 2] == 'L')) {
            // The delimiter between the quote and the parenthesis has to come back at the end: in
            // R"x(...)x" it is x, and the text runs up to )x". A lone quote inside is plain text.
            const std::size_t open = source.find('(', i);
            const std::string close = ")" + source.substr(i + 1, open - i - 1) + "\"";
            const std::size_t end = source.find(close, open);
            Literal raw;
            raw.bytes = source.substr(open + 1, end - open - 1);
            keep(raw);
            i = end + close.size() - 1;
        } else if (c == '"') {
            Literal text;
            for (++i; i < n && source[i] != '"'; ++i) {
                if (source[i] != '\\') {
                    text.bytes += source[i];
                    continue;
                }
                const char e = source[++i];
                auto hex = [&](std::size_t most) {
                    std::size_t used = 0;
                    char32_t value = 0;
                    while (used < most && i + 1 < n &&
                           std::isxdigit(static_cast<unsigned char>(source[i + 1]))) {
                        value = value * 16 + std::stoul(std::string(1, source[++i]), nullptr, 16);
                        ++used;
                    }
                    return value;
                };
                if (e == 'x') {
                    text.bytes += static_cast<char>(hex(2));
                } else if (e == 'u') {
                    text.Add(hex(4));
                } else if (e == 'U') {
                    text.Add(hex(8));
                } else if (e >= '0' && e <= '7') {
                    text.bytes += '\0';  // a NUL or a control: nothing drawn
                    while (i + 1 < n && source[i + 1] >= '0' && source[i + 1] <= '7') ++i;
                } else {
                    const std::map<char, char> simple{{'n', '\n'}, {'t', '\t'}, {'r', '\r'},
                                                      {'a', '\a'}, {'b', '\b'}, {'f', '\f'},
                                                      {'v', '\v'}};
                    const auto found = simple.find(e);
                    text.bytes += found == simple.end() ? e : found->second;
                }
            }
            keep(text);
        }
    }
    return literals;
}

void JsonStrings(const nlohmann::json& value, std::vector<std::vector<char32_t>>& out) {
    if (value.is_string()) {
        if (auto points = CodePoints(value.get<std::string>())) out.push_back(std::move(*points));
    } else if (value.is_structured()) {
        // Iterating an object yields its values, so keys are not collected. Numbers, booleans and
        // nulls match neither branch and end the recursion.
        for (const auto& item : value) JsonStrings(item, out);
    }
}

// Code points that draw nothing, so no face needs them: controls and invisible formatting
// (a byte-order mark the file reader looks for, zero-width spaces).
bool DrawsSomething(char32_t c) {
    // Covers 0x00 to 0x1F and 0x7F to 0x9F. The plain space at 0x20 and the no-break space at 0xA0
    // count as drawn.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029) return false;
    return !(c >= 0x2060 && c <= 0x2064);
}

// Every drawn code point of `texts`, with the first place it was seen.
void Collect(const std::vector<std::vector<char32_t>>& texts, const std::string& where,
             std::map<char32_t, std::string>& seen) {
    for (const auto& text : texts) {
        for (char32_t c : text) {
            if (DrawsSomething(c)) seen.emplace(c, where);
        }
    }
}

TEST(UiFont, TheStringReaderFindsWhatALiteralShowsAndNothingElse) {
    struct Case {
        const char* source;
        std::set<char32_t> shown;
    };
    // In the raw strings the backslashes reach the scanner, which must decode them; in the
    // ordinary ones the compiler has already made the bytes, unless the backslash is doubled.
    // Quotes in comments, the character literal '"' and the digit separator in 1'000 must not open
    // a literal.
    const std::vector<Case> cases{
        {R"src(Show("Let\u2019s go");)src", {U'L', U'e', U't', 0x2019, U's', U' ', U'g', U'o'}},
        {R"src(x = "\xe2\x80\x9c"; // “not this”)src", {0x201C}},
        {"/* \"—\" */ y = \"\xe2\x80\xa6\";", {0x2026}},
        {R"src(c = '"'; n = 1'000; s = "\n\t";)src", {}},
        {"r = R\"x(\xe2\x80\x94)x\";", {0x2014}},
        {R"src(bytes = "\xff\xfe";)src", {}},
        {"bom = \"\\xEF\\xBB\\xBF\";", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::map<char32_t, std::string> seen;
        Collect(StringLiterals(c.source), "case", seen);
        std::set<char32_t> shown;
        for (const auto& [point, where] : seen) shown.insert(point);
        EXPECT_EQ(shown, c.shown);
    }
}

// A character the loaded ranges lack draws as '?': "Let’s catch me" became "Let?s catch me".
TEST(UiFont, EveryCharacterOfTheGamesStringsHasAGlyphInBothFaces) {
    for (const char* face : {UiFont::kRegularPath, UiFont::kBoldPath}) {
        if (!fs::exists(face)) GTEST_SKIP() << face << " is not installed (scripts/setup)";
    }
    std::map<char32_t, std::string> seen;
    const fs::path root = RepoRoot();
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        Collect(StringLiterals(Slurp(entry.path())), fs::relative(entry.path(), root).string(),
                seen);
    }
    for (const auto& entry : fs::recursive_directory_iterator(root / "data")) {
        if (entry.path().extension() != ".json") continue;
        std::vector<std::vector<char32_t>> texts;
        JsonStrings(nlohmann::json::parse(Slurp(entry.path())), texts);
        Collect(texts, fs::relative(entry.path(), root).string(), seen);
    }
    // Guards against an empty pass: with few or no characters gathered, the loop at the end would
    // find nothing to complain about.
    ASSERT_GT(seen.size(), 60u) << "the game's strings were not found under " << root;

    ImFontAtlas atlas;
    std::vector<ImFont*> faces;
    for (const char* face : {UiFont::kRegularPath, UiFont::kBoldPath}) {
        // The atlas takes in the glyphs of these ranges, so a character the font file has but the
        // ranges leave out fails below as well.
        faces.push_back(atlas.AddFontFromFileTTF(face, 16.0f, nullptr, UiFont::GlyphRanges()));
        ASSERT_TRUE(faces.back()) << face;
    }
    ASSERT_TRUE(atlas.Build());
    for (const auto& [point, where] : seen) {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            // With a 16-bit ImWchar the cast would cut U+1F600 to U+F600 and look up another
            // character, so a point above 0xFFFF counts as having no glyph.
            const bool loadable = point <= 0xFFFF;
            // FindGlyphNoFallback returns null for a glyph the face lacks, where FindGlyph would
            // hand back the fallback and hide the gap.
            EXPECT_TRUE(loadable && faces[i]->FindGlyphNoFallback(static_cast<ImWchar>(point)))
                << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(point)
                << " (first in " << where << ") has no glyph in "
                << (i == 0 ? UiFont::kRegularPath : UiFont::kBoldPath);
        }
    }
}

}  // namespace
}  // namespace hideout::test
