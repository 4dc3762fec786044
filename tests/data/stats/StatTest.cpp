/*
 * Exercises a single stat with its base value, bounds, modifiers and listeners, and the texts of
 * modifiers. The value follows from the base and the modifiers and is held within the bounds; a
 * change to either, even one made on a modifier after it was added, reaches the listeners. Stat
 * and modifier refer to each other, so the tests also follow that link through removal, clearing
 * and destruction.
 */
#include "data/stats/Stat.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Kestra::Stats;

constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Keeps the values it hears in order. The listener is bound to this object, so the recorder must
// live as long as it is registered. Listener() builds a new one on each call, so removal has to
// match by object and method.
struct Recorder {
    void OnValue(float value) { values.push_back(value); }
    StatListener Listener() { return StatListener(*this, &Recorder::OnValue); }
    std::vector<float> values;
};

std::shared_ptr<StatModifier> Mod(float value, StatModType type, int32_t order) {
    return std::make_shared<StatModifier>(value, type, order);
}

// Base 10, +5 flat, +10 % and +20 % additive, +50 % and -50 % multiplicative.
void AddMixedModifiers(Stat& stat) {
    // The modifiers go in out of order, so the result also depends on the stat sorting them.
    stat.AddModifier(Mod(-0.5f, StatModType::PercentMul, 2));
    stat.AddModifier(Mod(0.1f, StatModType::PercentAdd, 1));
    stat.AddModifier(Mod(5, StatModType::Flat, 0));
    stat.AddModifier(Mod(0.5f, StatModType::PercentMul, 2));
    stat.AddModifier(Mod(0.2f, StatModType::PercentAdd, 1));
}

TEST(StatTest, ModifiersCombineInBothRules) {
    Stat stat(10);
    AddMixedModifiers(stat);
    // Flat values come first, then the additive percentages as one sum, then each multiplication:
    // (10 + 5) * 1.3 * 1.5 * 0.5 = 14.625.
    EXPECT_FLOAT_EQ(stat.Value(), 14.625f);
    // The order-dependent rule rounds 14.625 to two decimals with the half going to the even side.
    EXPECT_FLOAT_EQ(stat.CalculateFinalValue(10), 14.62f);
    EXPECT_EQ(stat.Modifiers().front()->Type(), StatModType::Flat);
    EXPECT_EQ(stat.Modifiers().back()->Type(), StatModType::PercentMul);
}

TEST(StatTest, OrderDependentRuleRoundsHalvesToEven) {
    struct Case {
        float base;
        float expected;
    };
    // 0.125 and 0.375 are exact in binary and therefore true halves: 12.5 hundredths go to 12 and
    // 37.5 to 38. The largest float must come back unchanged, although multiplying it by 100 would
    // overflow a float.
    for (Case c : {Case{1.005f, 1.0f}, Case{0.125f, 0.12f}, Case{0.375f, 0.38f}, Case{-0.125f, -0.12f},
                   Case{1e7f, 1e7f}, Case{kMax, kMax}, Case{kInf, kInf}}) {
        Stat stat;
        EXPECT_FLOAT_EQ(stat.CalculateFinalValue(c.base), c.expected) << c.base;
    }
    // NaN is unequal to itself, so it needs a check of its own outside the table.
    EXPECT_TRUE(std::isnan(Stat().CalculateFinalValue(std::nanf(""))));
}

TEST(StatTest, BaseValueIsClampedAndTheConstructorSetsItBeforeTheBounds) {
    // The base is set while the minimum is still the default 0, so -5 becomes 0. The bounds -10
    // and 10 come afterwards and leave it there.
    Stat stat(-5, -10, 10);
    EXPECT_EQ(stat.BaseValue(), 0);
    EXPECT_EQ(stat.ConstraintMin(), -10);

    stat.SetBaseValue(50);
    EXPECT_EQ(stat.BaseValue(), 10);
    // Infinity is clamped like any large number; only NaN is refused.
    stat.SetBaseValue(-kInf);
    EXPECT_EQ(stat.BaseValue(), -10);
    EXPECT_EQ(stat.Value(), -10);
}

TEST(StatTest, NotANumberIsRefusedAndAnInfiniteProductStaysBounded) {
    Engine::LogCapture log;
    Stat stat(3);
    stat.SetBaseValue(std::nanf(""));
    EXPECT_EQ(stat.BaseValue(), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);

    // Largest single doubled overflows to infinity, and infinity times zero is NaN.
    stat.SetBaseValue(kMax);
    stat.AddModifier(Mod(1, StatModType::PercentMul, 0));
    EXPECT_EQ(stat.Value(), kMax);
    stat.AddModifier(Mod(-1, StatModType::PercentMul, 0));
    // The second modifier makes a factor of 1 - 1 = 0, and the value must end as 0 instead of NaN.
    EXPECT_EQ(stat.Value(), 0);
}

TEST(StatTest, BoundsInTheWrongOrderAreRefused) {
    Engine::LogCapture log;
    Stat stat(5, 2, 8);
    // 1 lies below the minimum 2 and 9 above the maximum 8. Each setter checks against the other
    // bound and keeps the old one.
    stat.SetConstraintMax(1);
    stat.SetConstraintMin(9);
    EXPECT_EQ(stat.ConstraintMax(), 8);
    EXPECT_EQ(stat.ConstraintMin(), 2);
    EXPECT_TRUE(log.Contains("Max value 1 cannot be smaller than Min value  2", Engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Min value 9 cannot be greater than Max value  8", Engine::LogLevel::Error));
}

TEST(StatTest, ListenersHearOncePerNoticeableChange) {
    Stat stat(10);
    Recorder recorder;
    stat.AddListener(recorder.Listener());
    // A listener is called with the current value as soon as it is added, which accounts for the
    // first entry.
    EXPECT_EQ(recorder.values, (std::vector<float>{10}));

    stat.SetBaseValue(10);
    // A step of about 0.00005 goes unheard, while 10.0002 below is heard; the threshold has to
    // stay between the two.
    stat.SetBaseValue(10.00005f);
    EXPECT_EQ(recorder.values.size(), 1u);
    stat.SetBaseValue(10.0002f);
    EXPECT_EQ(recorder.values.size(), 2u);

    auto mod = Mod(2, StatModType::Flat, 0);
    stat.AddModifier(mod);
    // The change is made on the modifier, which has to tell its stat: 10.0002 + 4 = 14.0002. It is
    // the fourth entry, after 10, 10.0002 and 12.0002.
    mod->SetValue(4);
    EXPECT_FLOAT_EQ(recorder.values.back(), 14.0002f);
    EXPECT_EQ(recorder.values.size(), 4u);

    stat.RemoveListener(recorder.Listener());
    stat.SetBaseValue(0);
    EXPECT_EQ(recorder.values.size(), 4u);
}

TEST(StatTest, RemovingModifiersBySourceAndBackReferences) {
    int owner = 0;
    int other = 0;
    // The third argument is a source pointer here, whereas Mod passes an order number.
    auto a = std::make_shared<StatModifier>(1, StatModType::Flat, &owner);
    auto b = std::make_shared<StatModifier>(2, StatModType::Flat, &other);
    auto c = std::make_shared<StatModifier>(4, StatModType::Flat, &owner);
    Stat stat;
    // The same modifier may be added twice and then counts twice: 1 + 2 + 4 + 1 = 8, with three of
    // the four entries from owner.
    for (const auto& mod : {a, b, c, a}) stat.AddModifier(mod);
    EXPECT_EQ(stat.Value(), 8);
    EXPECT_EQ(stat.CountModifiersFromSource(&owner), 3u);

    EXPECT_TRUE(stat.RemoveModifier(b));
    EXPECT_FALSE(stat.RemoveModifier(b));
    EXPECT_EQ(b->GetStat(), nullptr);
    EXPECT_TRUE(stat.RemoveAllModifiersFromSource(&owner));
    EXPECT_FALSE(stat.RemoveAllModifiersFromSource(&owner));
    EXPECT_EQ(stat.Value(), 0);
    EXPECT_THROW(stat.GetModifier(0), std::out_of_range);

    // A cleared modifier keeps its stat, until that stat is gone.
    auto kept = Mod(3, StatModType::Flat, 0);
    {
        Stat shortLived;
        shortLived.AddModifier(kept);
        // Unlike RemoveModifier, clearing leaves the modifier's link to the stat. The stat has to
        // reset it when it is destroyed, or SetValue below would reach a dead object.
        shortLived.ClearModifiers();
        EXPECT_EQ(kept->GetStat(), &shortLived);
    }
    EXPECT_EQ(kept->GetStat(), nullptr);
    kept->SetValue(5);
}

TEST(StatModifierTest, TextsAndKinds) {
    EXPECT_EQ(StatModifier::StringToType("PercentAdd"), StatModType::PercentAdd);
    // The text for PercentMul is PercentMult; the enum's own spelling is not recognised and falls
    // back to Flat.
    EXPECT_EQ(StatModifier::StringToType("PercentMult"), StatModType::PercentMul);
    EXPECT_EQ(StatModifier::StringToType("PercentMul"), StatModType::Flat);
    // Without an explicit order, the order follows from the type, which gives 2 for PercentMul.
    EXPECT_EQ(StatModifier(1, StatModType::PercentMul, nullptr).Order(), 2);

    EXPECT_EQ(StatModTypeHelper::FormatString(StatModType::Flat), "{0:0}");
    EXPECT_EQ(StatModTypeHelper::FormatString(StatModType::PercentMul), "{0:p}");
    EXPECT_EQ(StatModTypeHelper::Format(StatModType::PercentAdd, 0.125f), "12.50 %");
    EXPECT_EQ(StatModTypeHelper::Format(StatModType::Flat, 4.6f), "5");
    EXPECT_THROW(StatModTypeHelper::FormatString(static_cast<StatModType>(7)), std::out_of_range);

    Stat stat(2);
    auto mod = Mod(1, StatModType::Flat, 0);
    stat.AddModifier(mod);
    EXPECT_EQ(stat.ToString(),
              "_baseValue: 2, _value: 3, _minValue: 0, _maxValue: 3.4028235e+38, attributeModifiers count: 1");
    // The first 40 characters end right after the label Source, so the printed source itself is
    // not compared.
    EXPECT_EQ(mod->ToString().substr(0, 40), "value: 1, type: Flat, Order: 0, Source: ");
    // A clone starts without a stat, although the original is attached to one.
    EXPECT_EQ(mod->Clone()->GetStat(), nullptr);
}

}  // namespace
