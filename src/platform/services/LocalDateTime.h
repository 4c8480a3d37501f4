#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace hideout {

/// A date and time on the local wall clock, with no zone attached: "20:15 in three days"
/// stays 20:15 across a change of daylight-saving time.
struct LocalDateTime {
    int year = 1970;
    /// 1..12.
    int month = 1;
    /// 1..31.
    int day = 1;
    /// 0..23.
    int hour = 0;
    /// 0..59.
    int minute = 0;
    /// 0..59.
    int second = 0;

    /// The local wall clock now.
    static LocalDateTime Now();
    /// Reads "YYYY-MM-DDTHH:MM:SS"; none for anything else or an impossible date.
    static std::optional<LocalDateTime> Parse(std::string_view text);

    /// The same time of day `days` calendar days later (earlier when negative).
    LocalDateTime AddDays(int days) const;
    /// "YYYY-MM-DDTHH:MM:SS", which sorts as the times do.
    std::string ToString() const;

    auto operator<=>(const LocalDateTime&) const = default;
};

}  // namespace hideout
