#include "engine/core/Abbreviate.h"

#include <gtest/gtest.h>

namespace {

TEST(Abbreviate, LongTextsKeepTheirStartAndTellTheirLength) {
    const std::pair<std::string, std::string> cases[] = {
        {"door", "door"},
        {std::string(5, 'k'), "kkkkk"},
        {std::string(6, 'k'), "kkkkk\u2026 (6 bytes)"},
        {std::string(4 << 20, 'k'), "kkkkk\u2026 (4194304 bytes)"},
        // Not through the middle of a character: "ééé" is 6 bytes, and 5 would split the third.
        {"\u00e9\u00e9\u00e9", "\u00e9\u00e9\u2026 (6 bytes)"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Engine::Abbreviated(text, 5), shown) << text.substr(0, 20);
}

}  // namespace
