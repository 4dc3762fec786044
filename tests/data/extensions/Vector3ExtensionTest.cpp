/*
 * Checks rounding with a chosen rule for halves, distance tests and random points in a rectangle.
 * The values for halves are exact in binary, such as 0.125, so that they are true ties and the
 * rule decides, not a representation error.
 */
#include "data/extensions/Vector3Extension.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra;
using Engine::Vec3;

TEST(Vector3ExtensionTest, RoundingResolvesHalvesByTheGivenRule) {
    struct Case {
        double value;
        int digits;
        MidpointRounding rounding;
        double expected;
    };
    // At two digits 0.125 lies midway between 0.12 and 0.13: ToEven takes 0.12, AwayFromZero 0.13.
    // The last value is no tie and rounds to the nearest.
    const Case cases[] = {
        {2.5, 0, MidpointRounding::ToEven, 2},          {3.5, 0, MidpointRounding::ToEven, 4},
        {0.125, 2, MidpointRounding::ToEven, 0.12},     {0.125, 2, MidpointRounding::AwayFromZero, 0.13},
        {-0.125, 2, MidpointRounding::AwayFromZero, -0.13}, {1.23456, 3, MidpointRounding::ToEven, 1.235},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Round(c.value, c.digits, c.rounding), c.expected) << c.value;
    EXPECT_THROW(Round(1.0, 16), std::out_of_range);
}

TEST(Vector3ExtensionTest, VectorsRoundEachComponent) {
    Vec3 rounded = Vector3Extension::Round(Vec3{1.25f, -2.5f, 0.125f}, 1);
    // No rule is passed, and 1.25 goes to the even 1.2.
    EXPECT_FLOAT_EQ(rounded.x, 1.2f);
    EXPECT_FLOAT_EQ(rounded.y, -2.5f);
    EXPECT_FLOAT_EQ(rounded.z, 0.1f);
    Engine::Vec2 flat = Vector3Extension::Round(Engine::Vec2{2.5f, 0.75f}, 0, MidpointRounding::AwayFromZero);
    EXPECT_FLOAT_EQ(flat.x, 3);
    EXPECT_FLOAT_EQ(flat.y, 1);
}

TEST(Vector3ExtensionTest, ClosenessTestsIncludeTheirBoundary) {
    EXPECT_TRUE(Vector3Extension::Compare({0, 0, 0}, {1, 0, 0}, 1.0));
    // Each axis differs by only 1, but the distance is about 1.41, so the components are not
    // compared one by one.
    EXPECT_FALSE(Vector3Extension::Compare({0, 0, 0}, {1, 1, 0}, 1.0));
    // A 3-4-5 triangle puts the point exactly on the circle, which counts as inside.
    EXPECT_TRUE(Vector3Extension::InsideCircle({3, 4, 0}, {0, 0, 0}, 5));
    EXPECT_FALSE(Vector3Extension::InsideCircle({3, 4.01f, 0}, {0, 0, 0}, 5));
}

TEST(Vector3ExtensionTest, RandomPointsStayInTheBoundAtTheGivenDepth) {
    Engine::Random random(1);
    const Bound2D bound{.XLow = -1, .XHigh = 1, .YLow = 2, .YHigh = 3};
    for (int i = 0; i < 100; ++i) {
        // Only z is taken from the given vector; its x and y of 9 lie outside the bound and must
        // not show.
        Vec3 p = Vector3Extension::RandomInBound2D({9, 9, 7}, bound, random);
        EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 2 && p.y <= 3) << p.x << "," << p.y;
        EXPECT_EQ(p.z, 7);
    }
    // A bound without width or height leaves a single possible point.
    EXPECT_EQ(Vector3Extension::RandomInBound2D({}, {.XLow = 4, .XHigh = 4, .YLow = 5, .YHigh = 5}, random),
              (Vec3{4, 5, 0}));
}

}  // namespace
