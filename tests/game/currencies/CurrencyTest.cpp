/*
 * Tests a single currency: how its amount is kept in range, what its listeners hear, how it is
 * rounded to an integer and how modifiers change gains. Most tests run a table of cases, each on a
 * new currency, so no case depends on the one before. Starting amounts are set with the notify
 * flag off, which leaves only the tested call for a recorder to hear.
 */
#include "engine/core/Log.h"
#include "game/currencies/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Kestra::Currencies;
using Kestra::Stats::StatModifier;
using Kestra::Stats::StatModType;

constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Recorder {
    void OnAmount(float amount) { amounts.push_back(amount); }
    AmountListener Listener() { return AmountListener(*this, &Recorder::OnAmount); }
    std::vector<float> amounts;
};

TEST(CurrencyTest, AmountStaysWithinZeroAndTheMaximum) {
    enum Op { Set, Add, Spend };
    struct Case {
        float max;
        float start;
        Op op;
        float amount;
        float expected;
    };
    // Results are cut to the range: 95 + 10 gives 100 and 20 - 30 gives 0. Adding the largest
    // float to itself overflows to infinity, which must also end at the maximum.
    for (Case c : {Case{100, 95, Add, 10, 100}, Case{100, 20, Spend, 30, 0}, Case{100, 0, Set, -5, 0},
                   Case{100, 0, Set, 500, 100}, Case{kMax, kMax, Add, kMax, kMax}, Case{kMax, 10, Add, kInf, kMax},
                   Case{kMax, 10, Spend, kInf, 0}, Case{100, 7, Add, 0, 7}, Case{100, 7, Spend, 0, 7}}) {
        Currency coin("coin", CurrencyType::Gold, c.max);
        coin.SetAmount(c.start, false);
        Recorder recorder;
        coin.AddListener(recorder.Listener());
        switch (c.op) {
            case Set:
                coin.SetAmount(c.amount, true);
                break;
            case Add:
                coin.Add(c.amount, true);
                break;
            case Spend:
                coin.Substract(c.amount, true);
                break;
        }
        EXPECT_EQ(coin.TotalAmountFloat(), c.expected) << c.start << " op " << c.op << " " << c.amount;
        // One call is heard exactly once, with the amount after cutting and not the requested one.
        // This holds even for adding or spending 0, where nothing changes.
        EXPECT_EQ(recorder.amounts, (std::vector<float>{c.expected}));
    }
}

TEST(CurrencyTest, NegativeAmountsAreRefusedAndNobodyHears) {
    struct Case {
        bool add;
        float amount;
        const char* line;
    };
    // NaN is neither above nor below 0, so a plain test for less than 0 would let it through; it
    // must be refused like -1.
    for (Case c : {Case{true, -1, "Added amount need to be greater than 0"},
                   Case{false, -1, "Substracted amount need to be greater than 0"},
                   Case{true, std::nanf(""), "Added amount need to be greater than 0"}}) {
        Engine::LogCapture log;
        Currency coin("coin", CurrencyType::Gold, 100);
        coin.SetAmount(40, false);
        Recorder recorder;
        coin.AddListener(recorder.Listener());
        EXPECT_FALSE(c.add ? coin.Add(c.amount, true) : coin.Substract(c.amount, true));
        EXPECT_EQ(coin.TotalAmountFloat(), 40);
        EXPECT_TRUE(recorder.amounts.empty());
        EXPECT_TRUE(log.Contains(c.line, Engine::LogLevel::Error)) << c.line;
    }
    Currency coin("coin", CurrencyType::Gold, 100);
    coin.SetAmount(3, false);
    coin.SetAmount(std::nanf(""), true);
    // SetAmount returns no verdict to check here, so the refusal of NaN shows in the amount
    // staying at 3.
    EXPECT_EQ(coin.TotalAmountFloat(), 3);
}

TEST(CurrencyTest, TotalAmountRoundsUpAndSaturates) {
    struct Case {
        float amount;
        int32_t total;
    };
    // Any fraction counts as a whole unit, so 2.1 gives 3. The amount 3e9 exceeds the largest
    // int32_t, 2147483647, and must stop there, since converting an out-of-range float is
    // undefined.
    for (Case c : {Case{2.1f, 3}, Case{2.0f, 2}, Case{0, 0}, Case{3e9f, std::numeric_limits<int32_t>::max()},
                   Case{kMax, std::numeric_limits<int32_t>::max()}}) {
        Currency coin("coin", CurrencyType::Gold, kMax);
        coin.SetAmount(c.amount, false);
        EXPECT_EQ(coin.TotalAmount(), c.total) << c.amount;
    }
}

TEST(CurrencyTest, GainCalculatorShapesAdditionsAndPredictions) {
    Currency gem("gem", CurrencyType::Gem, 1000);
    EXPECT_EQ(gem.GainCalculator().BaseValue(), 1);
    // Only the address matters: it identifies the modifier's source for the removal below.
    int booster = 0;
    gem.AddModifier(std::make_shared<StatModifier>(0.5f, StatModType::PercentAdd, &booster));
    // A PercentAdd of 0.5 turns a gain of 10 into 15. The prediction is the resulting total, not
    // the gain, and leaves the amount untouched.
    EXPECT_EQ(gem.PredictAdd(10), 15);
    EXPECT_EQ(gem.TotalAmountFloat(), 0);
    gem.Add(10, false);
    EXPECT_EQ(gem.TotalAmountFloat(), 15);
    // The total is 15 already, so another gain of 10 * 1.5 leads to 30.
    EXPECT_EQ(gem.PredictAdd(10), 30);

    EXPECT_TRUE(gem.RemoveModifierFromSource(nullptr, &booster));
    gem.Add(10, false);
    // With the modifier gone the gain is a plain 10, so 15 becomes 25; what was gained earlier is
    // not recalculated.
    EXPECT_EQ(gem.TotalAmountFloat(), 25);

    // The calculator's bound caps a single gain, not the amount.
    gem.SetConstrainMax(5);
    gem.Add(100, false);
    // The gain of 100 is cut to 5, so 25 becomes 30, while the currency's own maximum stays 1000.
    EXPECT_EQ(gem.TotalAmountFloat(), 30);
    EXPECT_EQ(gem.MaxValue(), 1000);
}

}  // namespace
