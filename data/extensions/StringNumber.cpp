/*
 * Turns numbers into label texts by looking them up in three prebuilt tables. Each lookup widens
 * its input to a 64-bit index and clamps it to the table, so huge values land on an end entry and
 * NaN on the first. The returned references point into a static object and stay valid until the
 * program shuts down.
 */
#include "data/extensions/StringNumber.h"

#include "data/extensions/Vector3Extension.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kestra {
namespace {

struct Tables {
    std::vector<std::string> whole, twoDigit, percentage;

    Tables() {
        whole.reserve(StringNumber::WholeCount);
        for (int i = 0; i < StringNumber::WholeCount; ++i) whole.push_back(std::to_string(i));
        for (int i = 0; i < StringNumber::TwoDigitCount; ++i) twoDigit.push_back(fmt::format("{:02}", i));
        for (int i = 0; i < StringNumber::PercentageCount; ++i)
            percentage.push_back(fmt::format("{:.1f}", static_cast<float>(i) * 0.1f));
    }
};

// The first call builds all three tables, whichever text is asked for. C++ makes this
// initialization of a local static thread-safe.
const Tables& Get() {
    static const Tables tables;
    return tables;
}

const std::string& Clamped(const std::vector<std::string>& table, int64_t index) {
    return table[static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(table.size()) - 1))];
}

// Float to index without overflow for huge or non-finite values.
int64_t Truncate(double value) {
    // NaN passes through clamp unchanged, and casting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(std::clamp(value, -1e15, 1e15));
}

}  // namespace

const std::string& StringNumber::IntToText(int n) { return Clamped(Get().whole, n); }

const std::string& StringNumber::ToIntText(float f) { return Clamped(Get().whole, Truncate(f)); }

const std::string& StringNumber::IntToTimeText(int n) { return Clamped(Get().twoDigit, n); }

const std::string& StringNumber::PercentageToText(float p) {
    // 12.34 rounds to 12.3, and times 10 gives index 123, the entry "12.3".
    return Clamped(Get().percentage, Truncate(Round(p, 1) * 10));
}

// Minutes are not folded into hours: 3725 gives "62m 5s".
std::string StringNumber::SecondsToMinuteText(int secs) { return fmt::format("{}m {}s", secs / 60, secs % 60); }

}  // namespace Kestra
