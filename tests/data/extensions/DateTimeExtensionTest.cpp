/*
 * Checks the text, binary and calendar forms of a DateTime, with moments built in UTC by At. The
 * binary form is tested both ways against fixed numbers, so a change to its layout shows here even
 * if writing and reading still agree with each other.
 */
#include "data/extensions/DateTimeExtension.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra;
using namespace std::chrono;

DateTime At(year_month_day date, hours h = {}, minutes m = {}, seconds s = {}) { return sys_days{date} + h + m + s; }

TEST(DateTimeExtensionTest, Iso8601ShowsTheMomentAtTheOffset) {
    const DateTime moment = At(2024y / 2 / 29, 23h, 30min, 5s);
    EXPECT_EQ(DateTimeExtension::ToISO8601(moment, 0min), "2024-02-29 23:30:05+00:00");
    // The offset shifts the shown time as well as the suffix: 23:30 plus 7 hours passes midnight,
    // and 2024 is a leap year, so 29 February turns into 1 March.
    EXPECT_EQ(DateTimeExtension::ToISO8601(moment, 7h), "2024-03-01 06:30:05+07:00");
    EXPECT_EQ(DateTimeExtension::ToISO8601(moment, -(5h + 30min)), "2024-02-29 18:00:05-05:30");
}

TEST(DateTimeExtensionTest, TheBinaryFormCountsTicksFromYearOneWithTheUtcKind) {
    // 637134336000000000 ticks, plus the kind bit 62.
    EXPECT_EQ(DateTimeExtension::ToUniversalBinaryString(At(2020y / 1 / 1)), "5248820354427387904");
    EXPECT_EQ(DateTimeExtension::FromUniversalBinary(5248820354427387904), At(2020y / 1 / 1));
    // A local-kind value stores UTC ticks as well.
    EXPECT_EQ(DateTimeExtension::FromUniversalBinary(static_cast<int64_t>((uint64_t{2} << 62) | 637134336000000000)),
              At(2020y / 1 / 1));
    // A tick is 100 ns, and this count is 3652059 whole days from year one, the first moment after
    // year 9999, so there is no date to return.
    EXPECT_EQ(DateTimeExtension::FromUniversalBinary((int64_t{1} << 62) | 3'155'378'976'000'000'000), std::nullopt);
}

TEST(DateTimeExtensionTest, StartOfWeekIsMidnightOfTheLatestStartDay) {
    struct Case {
        DateTime moment;
        weekday start;
        DateTime expected;
    };
    // The days stepped back are the distance from the start day: Wednesday to Monday is 2, Monday
    // to itself 0, Saturday to Sunday 6.
    const Case cases[] = {
        {At(2024y / 5 / 15, 13h, 45min), Monday, At(2024y / 5 / 13)},  // a Wednesday
        {At(2024y / 5 / 13, 8h), Monday, At(2024y / 5 / 13)},
        {At(2024y / 5 / 18, 1h), Sunday, At(2024y / 5 / 12)},  // a Saturday
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeExtension::StartOfWeek(c.moment, c.start), c.expected)
            << DateTimeExtension::ToISO8601(c.moment, 0min);
}

TEST(DateTimeExtensionTest, ReadableSpansShowOnlyTheirNonZeroParts) {
    struct Case {
        nanoseconds span;
        const char* expected;
    };
    // Each part ends in a space, the last one too, and carries its own sign. Fractions of a second
    // are dropped, so 500 ms reads like zero.
    const Case cases[] = {
        {days{1} + 30s, "1d 30s "},
        {0s, "0 seconds"},
        {-90s, "-1m -30s "},
        {2h + 3min + 4s, "2h 3m 4s "},
        {500ms, "0 seconds"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTimeExtension::ToReadableString(c.span), c.expected);
}

}  // namespace
