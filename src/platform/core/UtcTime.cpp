/*
 * Splits a time point into UTC calendar fields and prints them to the whole second; the
 * millisecond form then rewrites the tail to add the fraction.
 */
#include "platform/core/UtcTime.h"

#include <cstdio>
#include <ctime>

namespace hideout {

std::string FormatUtc(std::chrono::system_clock::time_point when, UtcFormat format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    // Fills a local struct, so concurrent calls don't share the static buffer gmtime uses.
    gmtime_r(&seconds, &utc);
    char text[40];
    const char* pattern = format == UtcFormat::FileName ? "%Y%m%dT%H%M%SZ" : "%Y-%m-%dT%H:%M:%SZ";
    std::size_t length = std::strftime(text, sizeof text, pattern, &utc);
    if (format == UtcFormat::Milliseconds && length > 0) {
        // The fraction is what is left past the second just written, so the two agree.
        const auto since = when - std::chrono::system_clock::from_time_t(seconds);
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        // Overwrites the closing Z: with length 20 it writes from index 19, so 02:20:00Z and 123
        // become 02:20:00.123Z, 24 characters in all.
        std::snprintf(text + length - 1, sizeof text - length + 1, ".%03dZ",
                      static_cast<int>(millis));
    }
    return text;
}

std::string UtcNow(UtcFormat format) {
    return FormatUtc(std::chrono::system_clock::now(), format);
}

}  // namespace hideout
