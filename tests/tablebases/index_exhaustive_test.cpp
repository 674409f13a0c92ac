// Exhaustive checks of the index functions: every legal three- and four-man
// position, and every placement of the five-man classes' men for a few king
// pairs and their images. Each index lies below the class side's count (or
// range), and two positions share one only when they are images of each other
// under the symmetries the numbering keeps.

#include <gtest/gtest.h>

#include "index_check_cases.h"
#include "tablebase_test_support.h"

namespace {

constexpr uint64_t KING_PAIRS_SEED = 7;

class EveryPositionTest : public ::testing::TestWithParam<ClassSide> {};
class FiveManKingPairsTest : public ::testing::TestWithParam<ClassSide> {};

std::string class_side_param_name(const ::testing::TestParamInfo<ClassSide> &info) {
    return class_side_name(info.param);
}

}  // namespace

TEST_P(EveryPositionTest, HasItsOwnIndexBelowTheCount) {
    build_tables();
    uint64_t positions = 0;
    EXPECT_EQ(check_every_position(GetParam(), &positions), "");
    EXPECT_GT(positions, 0u);
}

TEST_P(FiveManKingPairsTest, PlacementsHaveTheirOwnIndices) {
    build_tables();
    uint64_t positions = 0;
    EXPECT_EQ(check_king_pairs(GetParam(), 1, KING_PAIRS_SEED, &positions), "");
    EXPECT_GT(positions, 0u);
}

INSTANTIATE_TEST_SUITE_P(Classes, EveryPositionTest, ::testing::ValuesIn(class_sides(1, 35)), class_side_param_name);
INSTANTIATE_TEST_SUITE_P(Classes, FiveManKingPairsTest, ::testing::ValuesIn(class_sides(36, 145)), class_side_param_name);
