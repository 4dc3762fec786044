/*
 * Evaluates formula texts in which {0} stands for the base value and {1} for the tier. A text that
 * cannot be used leaves an invalid formula that calculates 0, and its error is logged once,
 * however often it is calculated.
 */
#include "data/stats/Formula.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using Kestra::Stats::Formula;

TEST(FormulaTest, EvaluatesBaseValueAndTier) {
    struct Case {
        const char* expression;
        float base;
        int tier;
        float expected;
    };
    // The first case is 8 * (1 + 0.25 * 2) = 12, the second 3^2 - 1 = 8. A result beyond the float
    // range comes back as infinity and the formula still counts as valid.
    for (Case c : {Case{"{0} * (1 + 0.25 * {1})", 8, 2, 12}, Case{"{0}^2 + {1}", 3, -1, 8}, Case{"42", 1, 1, 42},
                   Case{"{0} * 1e300", 1, 0, std::numeric_limits<float>::infinity()}}) {
        Formula formula(c.expression);
        EXPECT_TRUE(formula.IsValid()) << c.expression;
        EXPECT_FLOAT_EQ(formula.Calculate(c.base, c.tier), c.expected) << c.expression;
    }
}

TEST(FormulaTest, BadTextIsOneLogLineAndZero) {
    for (const char* expression : {"{0} * (", "{2} + 1", "level * 2", ""}) {
        // Starts before the formula is built, so an error logged by the constructor is counted
        // too.
        Engine::LogCapture log;
        Formula formula(expression);
        EXPECT_FALSE(formula.IsValid()) << expression;
        EXPECT_EQ(formula.Calculate(5, 1), 0) << expression;
        EXPECT_EQ(formula.Calculate(6, 2), 0) << expression;
        EXPECT_EQ(log.Entries().size(), 1u) << expression;
        EXPECT_TRUE(log.Contains(expression, Engine::LogLevel::Error));
    }
}

}  // namespace
