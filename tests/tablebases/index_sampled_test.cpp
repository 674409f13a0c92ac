// Sampled checks of the index functions of ids 1 to 145: every index below the
// class side's count (or range), and two positions sharing an index only when
// they are images of each other under the symmetries the numbering keeps.

#include <gtest/gtest.h>

#include "index_check_cases.h"
#include "tablebase_test_support.h"

namespace {

constexpr uint64_t INDEX_SAMPLES_SEED = 20240611;

}  // namespace

TEST(SampledIndexCheck, EveryThreeManPositionHasItsOwnIndex) {
    build_tables();
    for (const ClassSide &c : class_sides(1, 5)) {
        uint64_t positions = 0;
        EXPECT_EQ(check_every_position(c, &positions), "") << class_side_name(c);
        EXPECT_GT(positions, 0u) << class_side_name(c);
    }
}

TEST(SampledIndexCheck, FourManPositionsOfSomeKingPairsHaveTheirOwnIndices) {
    build_tables();
    for (const ClassSide &c : class_sides(6, 35)) {
        uint64_t positions = 0;
        EXPECT_EQ(check_king_pairs(c, 2, INDEX_SAMPLES_SEED, &positions), "") << class_side_name(c);
        EXPECT_GT(positions, 0u) << class_side_name(c);
    }
}

TEST(SampledIndexCheck, RandomFiveManPositionsHaveTheirOwnIndices) {
    build_tables();
    for (const ClassSide &c : class_sides(36, 145))
        EXPECT_EQ(check_random_positions(c, 400, INDEX_SAMPLES_SEED), "") << class_side_name(c);
}
