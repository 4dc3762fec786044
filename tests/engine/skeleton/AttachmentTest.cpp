#include "engine/skeleton/Attachment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;

double Area(const Attachment& a) {
    double total = 0;
    for (size_t i = 0; i + 2 < a.indices.size(); i += 3) {
        Vec2 p = a.positions[a.indices[i]], q = a.positions[a.indices[i + 1]], r = a.positions[a.indices[i + 2]];
        total += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
    }
    return total;
}

// A convex outline is fanned from its first corner (the renderer draws such a fan as one polygon);
// a concave one is ear clipped; both cover their area exactly once, in either winding.
TEST(AttachmentTest, PolygonsAreFannedWhenConvexAndEarClippedOtherwise) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        double area;
        bool fan;
    };
    const Case cases[] = {
        {"convex", {{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}}, 5, true},
        {"convex, clockwise", {{0, 2}, {2, 2}, {3, 1}, {2, 0}, {0, 0}}, 5, true},
        {"concave L", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttachmentShape shape;
        shape.kind = AttachmentKind::Polygon;
        shape.points = c.points;
        Attachment attachment;
        ASSERT_TRUE(Tessellate(shape, attachment));
        EXPECT_EQ(attachment.indices.size(), (c.points.size() - 2) * 3);
        EXPECT_NEAR(Area(attachment), c.area, 1e-6);
        bool fan = true;
        for (size_t i = 0; i < attachment.indices.size(); i += 3) fan &= attachment.indices[i] == 0;
        EXPECT_EQ(fan, c.fan);
    }
}

}  // namespace
