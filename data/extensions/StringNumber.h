#pragma once
// Number texts for labels that change every frame (scores, timers, percentages): every text is
// built once, on first use, and a conversion is a clamped table lookup that allocates nothing.
#include <string>

namespace Kestra {

class StringNumber {
public:
    static constexpr int WholeCount = 200'000;  // 0 to 199999
    static constexpr int TwoDigitCount = 60;    // "00" to "59"
    static constexpr int PercentageCount = 1'001;  // "0.0" to "100.0"

    // Out-of-range values give the nearest end of the table.
    static const std::string& IntToText(int n);
    static const std::string& ToText(int n) { return IntToText(n); }
    static const std::string& ToIntText(float f);  // truncated toward zero
    static const std::string& IntToTimeText(int n);
    // p rounded to one decimal (halves to even), as "12.5".
    static const std::string& PercentageToText(float p);
    // "2m 5s" for 125; builds a new text every call.
    static std::string SecondsToMinuteText(int secs);
};

}  // namespace Kestra
