/*
 * Checks that a level listing written from sheet rows can be parsed back, and that the comparer
 * orders rows by id and refuses a row without one.
 */
#include "game/context/LevelManager.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using Game::LevelManager;
using Game::SheetLevelData;

TEST(LevelManagerTest, ListingOfTheSheetParsesBackAndSortsById) {
    LevelManager manager;
    const std::vector<SheetLevelData> sheet = {{"2", "B"}, {"1", "A"}, {"3", "C"}};
    const std::string listing = manager.GetDevLevelFromSheet(sheet);
    // The listing keeps the order of the sheet, so the sorting below is the comparer's work alone.
    EXPECT_EQ(listing, "Id,Name 2,B 1,A 3,C");
    std::vector<SheetLevelData> rows = manager.GetDataCSV(listing);
    const LevelManager::LevelComparer comparer;
    // Compare is three-way, and a negative result means that x comes first, as std::stable_sort
    // expects of its predicate.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& x, const auto& y) { return comparer.Compare(x, y) < 0; });
    EXPECT_THAT(rows, ::testing::ElementsAre(SheetLevelData{"1", "A"}, SheetLevelData{"2", "B"}, SheetLevelData{"3", "C"}));
}

TEST(LevelManagerTest, AFieldThatIsAnIntegerIsTheIdAndARowWithoutOneCannotBeOrdered) {
    LevelManager manager;
    // In A,7 the integer becomes the id although it stands second.
    std::vector<SheetLevelData> rows = manager.GetDataCSV("Id,Name A,7 B,C");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (SheetLevelData{"7", "A"}));
    EXPECT_EQ(rows[1], (SheetLevelData{"", "C"}));  // a later name overwrites an earlier one
    EXPECT_THROW(LevelManager::LevelComparer().Compare(rows[0], rows[1]), std::invalid_argument);
}

}  // namespace
