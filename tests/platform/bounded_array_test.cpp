/*
 * Checks that an array with its own inclusive bounds per dimension throws on outside indices and
 * keeps surviving elements when its last dimension is resized.
 */
#include "platform/bounded_array.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex {
namespace {

TEST(BoundedArray, IndicesAreCheckedAndTheLastDimensionGrowsKeepingItsContents)
{
    BoundedArray<std::string, 2> plans;
    plans.ReDim({{0, 2}, {0, 1}});
    plans(1, 1) = "1234";
    plans(2, 1) = "0456";
    // The argument is the new upper bound, not a count: columns 0 to 1 become 0 to 3.
    plans.ReDimPreserveLast(3);
    EXPECT_EQ(plans(1, 1), "1234");
    EXPECT_EQ(plans(2, 1), "0456");
    EXPECT_EQ(plans(2, 3), "");
    plans(2, 3) = "77A";
    plans.ReDimPreserveLast(1);
    EXPECT_EQ(plans(2, 1), "0456");
    EXPECT_THROW(plans(2, 2), SubscriptError);
    EXPECT_THROW(plans(3, 0), SubscriptError);
    EXPECT_THROW(plans(-1, 0), SubscriptError);

    BoundedArray<int, 3> cube;
    cube.ReDim({{1, 2}, {0, 11}, {1, 2}});
    cube(2, 11, 2) = 7;
    cube(1, 0, 1) = 3;
    EXPECT_EQ(cube(2, 11, 2), 7);
    EXPECT_EQ(cube(1, 0, 1), 3);
    // Both bounds count, so 0 to 11 gives 12 and the product is 48.
    EXPECT_EQ(cube.Size(), 2u * 12u * 2u);
}

} // namespace
} // namespace orvex
