/*
 * Checks groups of named stats: what a missing name answers, in which order stats are listed and
 * what a copy takes along. The null group is driven through the same interface as a real one and
 * must give the same defaults.
 */
#include "data/stats/StatGroup.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra::Stats;

TEST(StatGroupTest, MissingNamesAnswerDefaults) {
    StatGroup group;
    NullStatGroup none;
    for (IStatGroup* g : std::initializer_list<IStatGroup*>{&group, &none}) {
        EXPECT_EQ(g->GetValue("hp", 7), 7);
        EXPECT_EQ(g->GetMaxConstraint("hp"), std::numeric_limits<float>::max());
        EXPECT_FALSE(g->HasStat("hp"));
        // The setters return the group itself, so a chain of calls keeps working when the stat is
        // missing. The modifier added next finds no stat and is not kept.
        EXPECT_EQ(&g->SetBaseValue("hp", 1, true).SetMinValue("hp", 0), g);
        g->AddModifier("hp", std::make_shared<StatModifier>(1, StatModType::Flat, 0), nullptr);
        EXPECT_TRUE(g->GetModifiers("hp").empty());
    }
    EXPECT_EQ(group.GetTemporaryValue("hp", 4), 4);
}

TEST(StatGroupTest, CreatesStatsOnceInInsertionOrder) {
    StatGroup group;
    EXPECT_NE(group.CreateStat("speed", 5, 1, 10), nullptr);
    // A second create under the same name returns null and changes nothing, so speed is still 5
    // below, not 9.
    EXPECT_EQ(group.CreateStat("speed", 9, 0, 20), nullptr);
    group.AddStat("armor", 3, 0, 100);
    EXPECT_EQ(group.StatNames(), (std::vector<std::string>{"speed", "armor"}));
    EXPECT_EQ(group.GetValue("speed", 0), 5);
    EXPECT_EQ(group.ToString(), "StatGroup: TotalStat: 2");
}

TEST(StatGroupTest, CopyScalesSharedStatsAndSharesModifiers) {
    int source = 0;
    StatGroup from;
    from.AddStat("hp", 10, 0, 100);
    from.AddStat("mana", 4, 0, 50);
    auto mod = std::make_shared<StatModifier>(1, StatModType::Flat, 0);
    from.AddModifier("hp", mod, &source);

    StatGroup to;
    to.AddStat("hp", 1, 0, 100);
    // hp is in both groups, so its base becomes 10 * 0.5 = 5, and the copied +1 modifier makes its
    // value 6.
    to.Copy(from, 0.5f);
    EXPECT_EQ(to.GetBaseValue("hp", 0), 5);
    EXPECT_EQ(to.GetBaseValue("mana", 0), 4);  // added unscaled
    EXPECT_EQ(to.GetMaxConstraint("mana"), 50);
    EXPECT_EQ(to.GetValue("hp", 0), 6);
    EXPECT_TRUE(to.HasModifier("hp", mod));
    EXPECT_EQ(to.CountModifierFromSource("hp", &source), 1u);

    StatGroup ignoring;
    ignoring.AddStat("hp", 1, 0, 100);
    ignoring.AddStat("mana", 1, 0, 100);
    // The ignored stat is given with the prefix Stats/, although its name in the group is just hp.
    // hp keeps its 1, and mana becomes 4 * 2 = 8.
    ignoring.Copy(from, {Kestra::Inspector::Keyword("Stats/hp")}, 2);
    EXPECT_EQ(ignoring.GetBaseValue("hp", 0), 1);
    EXPECT_EQ(ignoring.GetBaseValue("mana", 0), 8);
    EXPECT_TRUE(ignoring.GetModifiers("mana").empty());

    // Sources are matched by address, so this must be the pointer that was given to AddModifier.
    to.RemoveModifiersFromSource(&source);
    EXPECT_EQ(to.GetValue("hp", 0), 5);
    EXPECT_EQ(to.ConvertToDictionary(), (std::map<std::string, float>{{"hp", 5}, {"mana", 4}}));
}

}  // namespace
