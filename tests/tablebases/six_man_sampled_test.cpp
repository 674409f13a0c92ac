// Sampled properties of the six-man index functions over random legal
// positions of every six-man class of the configuration, en-passant captures
// included: indices below the count (or range) and in their section, shared
// indices only for symmetric images, like men in either order, the invert flag
// as the board turned upside down, and symmetric classes' side 1 as side 0
// with the colours exchanged.

#include <gtest/gtest.h>

#include "index_check_cases.h"
#include "tablebase_test_support.h"

namespace {

constexpr uint64_t SIX_MAN_SAMPLES_SEED = 20261214;
constexpr int SAMPLES_PER_SIDE = 300;

}  // namespace

TEST(SixManSampledIndexCheck, RandomPositionsKeepTheNumberingsProperties) {
    build_tables();
    for (const ClassSide &c : class_sides(FIRST_SIX_MAN_ID, TB_CLASS_COUNT))
        EXPECT_EQ(check_sampled_properties(c, SAMPLES_PER_SIDE, SIX_MAN_SAMPLES_SEED), "") << class_side_name(c);
}
