/*
 * Checks how a tagger answers questions about its tags and changes its list, and how a category
 * prefixes its tags.
 */
#include "data/services/Tagger.h"

#include "data/services/TagDatabase.h"

#include <gmock/gmock.h>

namespace {

using namespace Kestra::Taggers;
using ::testing::ElementsAre;

TEST(TaggerTest, QuestionsAboutSeveralTags) {
    const Tagger tagger({"a", "b"});
    struct Case {
        std::vector<std::string> tags;
        bool all, any;
    };
    // For an empty list "all" is true, as no tag is missing, and "any" is false, as none is
    // present. The list "c", "b" matches only at its second entry.
    for (const Case& c : {Case{{"a", "b"}, true, true}, Case{{"a", "c"}, false, true}, Case{{"c", "b"}, false, true},
                          Case{{"c"}, false, false}, Case{{}, true, false}}) {
        EXPECT_EQ(tagger.HasTags(c.tags), c.all) << testing::PrintToString(c.tags);
        EXPECT_EQ(tagger.HasAnyOfTags(c.tags), c.any) << testing::PrintToString(c.tags);
    }
}

TEST(TaggerTest, AddingKeepsTheListFreeOfRepeatsAndRemovingDropsEveryCopy) {
    Tagger tagger({"a", "b", "a"});
    EXPECT_THAT(tagger.Tags(), ElementsAre("a", "b", "a"));
    // The constructor kept the repeated "a", but adding skips "b", which is present, and takes "c"
    // once although it is given twice.
    tagger.AddTags({"b", "c", "c"});
    EXPECT_THAT(tagger.Tags(), ElementsAre("a", "b", "a", "c"));
    tagger.RemoveTag("a");
    tagger.RemoveTag("z");
    EXPECT_THAT(tagger.Tags(), ElementsAre("b", "c"));
    EXPECT_FALSE(tagger.HasTag("a"));
}

TEST(TaggerTest, CategoriesPrefixTheirTags) {
    const TagCategory category("Enemy", {"Boss", "Minion"});
    EXPECT_THAT(category.GetTags(), ElementsAre("Enemy/Boss", "Enemy/Minion"));
    // Questions use the bare name; only the listed tags carry the prefix.
    EXPECT_TRUE(category.HasTag("Boss"));
    EXPECT_FALSE(category.HasTag("Enemy/Boss"));
}

}  // namespace
