/*
 * Runs Text::BreakLines over a table of strings with a ruler simple enough to count by hand: at
 * ten units a character, a width of 120 holds twelve. Each result is compared with the exact lines
 * expected, then measured again against the width.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace hideout {
namespace {

// Ten units a character (a UTF-8 sequence counts once), so widths read as character counts.
float TenEach(std::string_view run) {
    float width = 0.0f;
    for (const char c : run) {
        // Bytes of the form 10xxxxxx continue a character and add no width, so a two-byte sequence
        // measures 10, not 20.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) width += 10.0f;
    }
    return width;
}

std::vector<std::string> Broken(std::string_view text, float width) {
    std::vector<std::string_view> lines;
    Text::BreakLines(text, width, TenEach, lines);
    // The lines arrive as views; copying them into strings frees the result from the lifetime of
    // `text`.
    return {lines.begin(), lines.end()};
}

TEST(TextBreakLines, BreaksAtSpacesWithinTheWidthAndSplitsOnlyAWordTooLong) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // In the too-long word, pieces of ten characters are cut off until "on:1:1:" is left at 70; "
    // bad" would make it 110, over 100, so it moves down.
    const std::vector<Case> cases = {
        {"fits", "NOT LOADED", 100, {"NOT LOADED"}},
        {"no wrapping", "NOT LOADED: no file\nsecond", 0, {"NOT LOADED: no file", "second"}},
        {"at the last space that fits",
         "NOT LOADED: cannot read it",
         120,
         {"NOT LOADED:", "cannot read", "it"}},
        {"a run of spaces at a break is dropped", "aaaa    bbbb", 60, {"aaaa", "bbbb"}},
        {"a word wider than the line",
         "x /home/player/save.json:1:1: bad",
         100,
         {"x", "/home/play", "er/save.js", "on:1:1:", "bad"}},
        {"UTF-8 is never split", "\xc3\xa9\xc3\xa9\xc3\xa9", 20, {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        {"narrower than one character", "ab", 5, {"a", "b"}},
        {"line breaks stay", "one two\n\nthree", 40, {"one", "two", "", "thre", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = Broken(c.text, c.width);
        EXPECT_EQ(lines, c.lines);
        // A width of 0 turns wrapping off, which leaves no limit to check.
        if (c.width <= 0) continue;
        for (const std::string& line : lines) {
            // One character wider than the line still gets a line of its own, as with "ab" at
            // width 5.
            EXPECT_TRUE(TenEach(line) <= c.width || TenEach(line) == 10.0f) << line;
        }
    }
}

}  // namespace
}  // namespace hideout
