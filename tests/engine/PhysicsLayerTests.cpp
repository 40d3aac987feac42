/*
 * Checks the table that links layer numbers 0 to 31 with names, and the bit masks built from them.
 * The table is shared by the whole process, so the fixture names three layers before each test and
 * clears them afterwards.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"

using namespace vornith::engine;

namespace {

// Layer names are project-wide; each test names what it needs and clears it after.
class LayerMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LayerMask::SetLayerName(8, "Heroes"));
        ASSERT_TRUE(LayerMask::SetLayerName(9, "Walls"));
        ASSERT_TRUE(LayerMask::SetLayerName(31, "Ground"));
    }
    void TearDown() override {
        // An empty name frees the layer, so the next SetUp can claim the same names again.
        for (int layer : {8, 9, 31}) LayerMask::SetLayerName(layer, "");
    }
};

TEST_F(LayerMaskTest, NamesMapToLayersAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Heroes"), 8);
    EXPECT_EQ(LayerMask::LayerToName(9), "Walls");
    EXPECT_EQ(LayerMask::GetMask({"Heroes", "Walls"}), (1 << 8) | (1 << 9));
    // Layer 31 is the sign bit of an int, so the expected value is shifted as unsigned and then
    // converted; the mask is negative.
    EXPECT_EQ(LayerMask::GetMask({"Ground"}), static_cast<int>(1u << 31));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Heroes", "Walls"})).Contains(9));
}

TEST_F(LayerMaskTest, UnknownNamesAndLayersGiveNothing) {
    EXPECT_EQ(LayerMask::NameToLayer("Nobody"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(12), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // An unknown name adds no bit and does not spoil the rest of the mask.
    EXPECT_EQ(LayerMask::GetMask({"Heroes", "Nobody"}), 1 << 8);
    EXPECT_EQ(LayerMask::LayerBit(-1), 0);
    EXPECT_EQ(LayerMask::LayerBit(32), 0);
}

TEST_F(LayerMaskTest, ANameBelongsToOneLayer) {
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Heroes"));
    EXPECT_EQ(LayerMask::NameToLayer("Heroes"), 8);
    EXPECT_TRUE(LayerMask::SetLayerName(8, "Heroes")) << "renaming a layer to its own name is fine";
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Sky"));
    EXPECT_FALSE(LayerMask::SetLayerName(-1, "Sky"));
    // The refused calls above must leave no trace in the table.
    EXPECT_EQ(LayerMask::NameToLayer("Sky"), -1);
}

}  // namespace
