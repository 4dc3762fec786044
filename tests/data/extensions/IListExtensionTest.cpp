/*
 * Checks the list helpers: shuffling, random picks, ring indexing, searching, removal and cloning.
 * Random helpers take an Engine::Random, so a test with a fixed seed repeats exactly. Where a
 * result may come in any order, the tests compare contents instead of positions. On empty input
 * some helpers return nullopt and others throw out_of_range, and the tests pin down which does
 * which.
 */
#include "data/extensions/IListExtension.h"

#include <gmock/gmock.h>

#include <list>
#include <memory>

namespace {

using namespace Kestra;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

TEST(IListExtensionTest, ShufflingOneElementDrawsNoNumber) {
    Engine::Random random(7), fresh(7);
    std::vector<int> one{42};
    IListExtension::Shuffle(one, random);
    EXPECT_THAT(one, ElementsAre(42));
    // Both generators began with the same seed, so equal next draws show that Shuffle took nothing
    // from the first.
    EXPECT_EQ(random.Range(0, 1000000), fresh.Range(0, 1000000));
}

TEST(IListExtensionTest, ShufflingKeepsEveryElementAndFollowsTheSeed) {
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8}, again = list;
    Engine::Random a(3), b(3);
    IListExtension::Shuffle(list, a);
    IListExtension::Shuffle(again, b);
    EXPECT_THAT(list, UnorderedElementsAreArray({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(list, again);
}

TEST(IListExtensionTest, ShuffleRangeRejectsARangeOutsideTheList) {
    struct Case {
        int start, end;
    };
    // Both ends are indexes into the list and the end is inclusive, so 4 is already outside four
    // elements. The other cases are a negative start and a start after the end.
    for (Case c : {Case{0, 4}, Case{-1, 2}, Case{3, 2}, Case{4, 4}}) {
        std::vector<int> list{1, 2, 3, 4};
        EXPECT_THROW(IListExtension::ShuffleRange(list, c.start, c.end), std::out_of_range) << c.start << ".." << c.end;
        // The range is checked before anything moves, so a rejected call leaves the list as it
        // was.
        EXPECT_THAT(list, ElementsAre(1, 2, 3, 4));
    }
}

TEST(IListExtensionTest, ShuffleRangeMovesOnlyTheRange) {
    Engine::Random random(11);
    // The generator lives outside the loop, so the rounds go on through its sequence instead of
    // repeating one shuffle.
    for (int round = 0; round < 20; ++round) {
        std::vector<int> list{1, 2, 3, 4, 5, 6};
        IListExtension::ShuffleRange(list, 1, 3, random);
        EXPECT_EQ(list[0], 1);
        EXPECT_THAT(std::vector<int>(list.begin() + 1, list.begin() + 4), UnorderedElementsAreArray({2, 3, 4}));
        EXPECT_THAT(std::vector<int>(list.begin() + 4, list.end()), ElementsAre(5, 6));
    }
}

TEST(IListExtensionTest, RandomElementOfAnEmptySequenceIsNone) {
    EXPECT_EQ(IListExtension::RandomElement(std::vector<int>{}), std::nullopt);
    // A std::list has no indexing, so the helper must also work by walking iterators.
    EXPECT_EQ(IListExtension::RandomElement(std::list<int>{}), std::nullopt);
    EXPECT_EQ(IListExtension::RandomElement(std::list<int>{9}), 9);
    const std::list<int> many{1, 2, 3};
    EXPECT_THAT(many, ::testing::Contains(*IListExtension::RandomElement(many)));
}

TEST(IListExtensionTest, NextItemClosedLoopReadsTheListAsARing) {
    const std::vector<char> list{'a', 'b', 'c'};
    struct Case {
        int index;
        char expected;
    };
    // The index wraps by the length 3: 5 leaves 2, 'c', and 3 leaves 0, 'a'. Negative ones count
    // back from the end; -4 % 3 is -1 in C++, which needs 3 added to reach 2, 'c'.
    for (Case c : {Case{0, 'a'}, Case{5, 'c'}, Case{3, 'a'}, Case{-1, 'c'}, Case{-4, 'c'}})
        EXPECT_EQ(IListExtension::NextItemClosedLoop(list, c.index), c.expected) << c.index;
    EXPECT_THROW(IListExtension::NextItemClosedLoop(std::vector<char>{}, 0), std::out_of_range);
}

TEST(IListExtensionTest, GetRandomElementsPicksDistinctElementsCutToTheCount) {
    const std::vector<int> list{1, 2, 3, 4, 5};
    Engine::Random random(5);
    std::vector<int> three = IListExtension::GetRandomElements(list, 3, random);
    ASSERT_EQ(three.size(), 3u);
    // Each list element can match one pick only, so picking the same element twice would fail
    // here.
    EXPECT_THAT(list, ::testing::IsSupersetOf(three));
    // Asking for 9 of 5 gives all five; a negative count gives none.
    EXPECT_THAT(IListExtension::GetRandomElements(list, 9, random), UnorderedElementsAreArray(list));
    EXPECT_TRUE(IListExtension::GetRandomElements(list, -1, random).empty());
}

TEST(IListExtensionTest, SmallHelpersOnEmptyAndFullLists) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(IListExtension::Find(list, [](int v) { return v > 1; }), 2);
    EXPECT_EQ(IListExtension::Find(list, [](int v) { return v > 5; }), std::nullopt);
    // Repeats do not matter: both 1s are found in the same element.
    EXPECT_TRUE(IListExtension::IsSubsetOf(std::vector<int>{3, 1, 1}, list));
    EXPECT_FALSE(IListExtension::IsSubsetOf(std::vector<int>{4}, list));
    EXPECT_EQ(IListExtension::Last(list), 3);
    EXPECT_EQ(IListExtension::Pop(list), 3);
    EXPECT_THAT(list, ElementsAre(1, 2));
    std::vector<int> empty;
    // Pop reports an empty list by returning none, whereas Last throws.
    EXPECT_EQ(IListExtension::Pop(empty), std::nullopt);
    EXPECT_THROW(IListExtension::Last(empty), std::out_of_range);
    std::vector<std::shared_ptr<int>> pointers{std::make_shared<int>(1), std::make_shared<int>(2)};
    IListExtension::CleanUp(pointers);
    // CleanUp resets the pointers but keeps the list's length.
    EXPECT_THAT(pointers, ElementsAre(nullptr, nullptr));
}

// An element that cannot be copied through its unique_ptr and so has to be cloned through its own
// Clone.
struct Sheep {
    int wool;
    std::unique_ptr<Sheep> Clone() const { return std::make_unique<Sheep>(*this); }
};

TEST(IListExtensionTest, CloneCopiesEveryElementOnItsOwn) {
    std::vector<std::unique_ptr<Sheep>> flock;
    flock.push_back(std::make_unique<Sheep>(Sheep{3}));
    auto copies = IListExtension::Clone(flock);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].get(), flock[0].get());
    EXPECT_EQ(copies[0]->wool, 3);
}

}  // namespace
