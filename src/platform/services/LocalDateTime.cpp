/*
 * Reads, writes and shifts wall-clock times that carry no zone. Dates go through a day count:
 * AddDays turns a date into days since 1970-01-01, adds to it and turns it back, and Parse makes
 * the same round trip with zero days to test that a date exists.
 */
#include "platform/services/LocalDateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace hideout {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back: the usual era arithmetic,
// exact for every year an int holds, and with no time zone in it.
long DaysFromCivil(long y, int m, int d) {
    // Years start in March here, so the leap day falls last and needs no case of its own.
    // 2024-03-01 gives era 5, yoe 24, doy 0 and doe 8766, hence 5 * 146097 + 8766 - 719468 =
    // 19783.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    // The adjustment makes the division round down for negative counts, where plain division would
    // round toward zero.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool Field(std::string_view text, std::size_t at, std::size_t width, int& value) {
    const char* begin = text.data() + at;
    const char* end = begin + width;
    for (const char* c = begin; c != end; ++c) {
        // Digits are checked first because from_chars would accept a minus sign, as in "-5". The
        // caller must already know that the text reaches at + width; Parse does so by its length
        // test.
        if (*c < '0' || *c > '9') return false;
    }
    return std::from_chars(begin, end, value).ptr == end;
}

}  // namespace

LocalDateTime LocalDateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    LocalDateTime t;
    if (!Field(text, 0, 4, t.year) || !Field(text, 5, 2, t.month) || !Field(text, 8, 2, t.day) ||
        !Field(text, 11, 2, t.hour) || !Field(text, 14, 2, t.minute) ||
        !Field(text, 17, 2, t.second)) {
        return std::nullopt;
    }
    // A day that does not exist comes back as another one: refused.
    if (t.month < 1 || t.month > 12 || t.hour > 23 || t.minute > 59 || t.second > 59 || t.day < 1 ||
        t.AddDays(0).day != t.day) {
        return std::nullopt;
    }
    return t;
}

LocalDateTime LocalDateTime::AddDays(int days) const {
    LocalDateTime later = *this;
    CivilFromDays(DaysFromCivil(year, month, day) + days, later.year, later.month, later.day);
    return later;
}

std::string LocalDateTime::ToString() const {
    char text[32];
    // Zero padding makes text order match time order for years 0 to 9999; the notifications table
    // is sorted on this text.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

}  // namespace hideout
