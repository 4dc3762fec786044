#pragma once
// Dates and durations: moments are UTC time points counted in 100-nanosecond ticks (the range of
// years 1 to 9999 fits), spans are any std::chrono duration.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestra {

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::sys_time<TimeSpan>;

namespace DateTimeExtension {

DateTime UtcNow();
// The machine's offset from UTC at that moment.
std::chrono::minutes LocalUtcOffset(DateTime moment);

// "yyyy-MM-dd HH:mm:ss+hh:mm", the moment shown at the given offset (the machine's when absent).
std::string ToISO8601(DateTime dateTime, std::optional<std::chrono::minutes> utcOffset = std::nullopt);
// The decimal text of the moment's 64-bit binary form: bits 0 to 61 the ticks since 1 January of
// year 1, bits 62 and 63 the kind (1, UTC).
std::string ToUniversalBinaryString(DateTime dateTime);
// Reads the binary form back as a UTC moment; none when the value is no valid date. A value of
// unspecified kind holds a wall-clock time of this machine.
std::optional<DateTime> FromUniversalBinary(int64_t binary);
// Midnight of the latest day, on or before dateTime, that falls on startOfWeek.
DateTime StartOfWeek(DateTime dateTime, std::chrono::weekday startOfWeek);
// "1d 2h 3m 4s " with only the parts whose magnitude is above 0, or "0 seconds".
std::string ToReadableString(std::chrono::nanoseconds span);

}  // namespace DateTimeExtension
}  // namespace Kestra
