/*
 * Formats, serializes and splits moments and durations. Moments count ticks from the Unix epoch,
 * while the binary form counts from year 1, so EpochTicks is added on writing and subtracted on
 * reading. Local time enters through LocalUtcOffset, which asks the system for the offset in force
 * at the given moment.
 */
#include "data/extensions/DateTimeExtension.h"

#include <fmt/core.h>

#include <ctime>

namespace Kestra::DateTimeExtension {
namespace {

using namespace std::chrono;

// Ticks from 1 January of year 1 to the Unix epoch, and the largest tick count of year 9999.
constexpr int64_t EpochTicks = 621'355'968'000'000'000;
constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
constexpr uint64_t TicksMask = (uint64_t{1} << 62) - 1;
constexpr uint64_t UtcKind = uint64_t{1} << 62;

// The sign is taken off first because dividing a negative total would leave a minus on both parts;
// -90 minutes gives "-01:30".
std::string FormatOffset(minutes offset) {
    const char sign = offset < minutes::zero() ? '-' : '+';
    const int64_t total = offset < minutes::zero() ? -offset.count() : offset.count();
    return fmt::format("{}{:02}:{:02}", sign, total / 60, total % 60);
}

}  // namespace

DateTime UtcNow() { return time_point_cast<TimeSpan>(system_clock::now()); }

minutes LocalUtcOffset(DateTime moment) {
    const std::time_t seconds = system_clock::to_time_t(time_point_cast<system_clock::duration>(moment));
    std::tm local{};
    localtime_r(&seconds, &local);
    return duration_cast<minutes>(std::chrono::seconds(local.tm_gmtoff));
}

std::string ToISO8601(DateTime dateTime, std::optional<minutes> utcOffset) {
    const minutes offset = utcOffset.value_or(LocalUtcOffset(dateTime));
    const auto wall = dateTime + offset;
    // Floor, unlike a truncating cast, keeps the time of day non-negative before 1970: one hour
    // before the epoch is 23:00 on the previous day.
    const auto day = floor<days>(wall);
    const year_month_day date{day};
    const hh_mm_ss time{floor<std::chrono::seconds>(wall - day)};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}{}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count(), FormatOffset(offset));
}

// Bit 63 stays clear, so the text never has a minus sign. The Unix epoch gives
// 5233041986427387904, which is EpochTicks plus 2^62.
std::string ToUniversalBinaryString(DateTime dateTime) {
    const uint64_t ticks = static_cast<uint64_t>(dateTime.time_since_epoch().count() + EpochTicks);
    return std::to_string(static_cast<int64_t>((ticks & TicksMask) | UtcKind));
}

std::optional<DateTime> FromUniversalBinary(int64_t binary) {
    const uint64_t bits = static_cast<uint64_t>(binary);
    const auto ticks = static_cast<int64_t>(bits & TicksMask);
    // The mask has already made the count non-negative, so only the upper bound needs a check.
    if (ticks > MaxTicks) return std::nullopt;
    const DateTime moment{TimeSpan(ticks - EpochTicks)};
    // Local kinds store UTC ticks already; only the unspecified kind is a wall-clock time.
    const bool unspecified = (bits >> 62) == 0;
    // A wall-clock 12:00 on a machine at +02:00 becomes 10:00 UTC.
    return unspecified ? moment - LocalUtcOffset(moment) : moment;
}

DateTime StartOfWeek(DateTime dateTime, weekday startOfWeek) {
    const sys_days day = floor<days>(dateTime);
    // With a Monday start, a Wednesday goes back 2 days and a Sunday 6, never forward.
    const days back = weekday(day) - startOfWeek;  // weekday differences are taken modulo 7
    return DateTime(day - back);
}

std::string ToReadableString(nanoseconds span) {
    // Components truncate toward zero, so a negative span shows negative parts.
    const int64_t seconds = duration_cast<std::chrono::seconds>(span).count();
    // 93784 seconds split into 1, 2, 3 and 4. Fractions of a second were dropped above, so a span
    // shorter than one second ends as "0 seconds".
    const int64_t parts[] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    const char units[] = {'d', 'h', 'm', 's'};
    std::string text;
    for (int i = 0; i < 4; ++i)
        if (parts[i] != 0) text += fmt::format("{}{} ", parts[i], units[i]);
    return text.empty() ? "0 seconds" : text;
}

}  // namespace Kestra::DateTimeExtension
