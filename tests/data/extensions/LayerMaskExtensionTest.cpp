/*
 * Checks that a layer number selects one bit of an int mask: 35 % 32 = 3 gives 8.
 */
#include "data/extensions/LayerMaskExtension.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra::LayerMaskExtension;

TEST(LayerMaskExtensionTest, LayersAreBitsModulo32) {
    EXPECT_EQ(AddLayer(0, 3), 8);
    EXPECT_EQ(AddLayer(0, 35), 8);
    // Bit 31 is the sign bit, hence the negative mask.
    EXPECT_EQ(AddLayer(0, 31), INT32_MIN);
    EXPECT_EQ(RemoveLayer(AddLayer(1, 3), 3), 1);
    EXPECT_TRUE(Contains(8, 3));
    EXPECT_FALSE(Contains(8, 2));
}

}  // namespace
