/*
 * Formats one fixed moment in each of three UTC styles and compares the exact text.
 */
#include "platform/core/UtcTime.h"

#include <gtest/gtest.h>

namespace hideout {
namespace {

using namespace std::chrono;

TEST(UtcTime, EachFormatWritesTheSameMomentInUtc) {
    // 2027-01-05 02:20:00.007 UTC, whatever the machine's time zone.
    const system_clock::time_point when =
        sys_days{year{2027} / January / 5} + hours{2} + minutes{20} + milliseconds{7};
    // The first two drop the 7 ms; the last pads it to three digits, .007. The file name form has
    // no colons or dashes.
    const struct {
        UtcFormat format;
        const char* text;
    } cases[] = {
        {UtcFormat::FileName, "20270105T022000Z"},
        {UtcFormat::Seconds, "2027-01-05T02:20:00Z"},
        {UtcFormat::Milliseconds, "2027-01-05T02:20:00.007Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatUtc(when, c.format), c.text);
    }
}

}  // namespace
}  // namespace hideout
