// The six-man index functions over many positions: a larger random sample of
// every class side, and around random positions every square two of the men
// may take, so that two squares given one value by a wrong count of blocking
// men would share an index.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "index_check_cases.h"
#include "tablebase_test_support.h"

namespace {

constexpr uint64_t GROUPS_SEED = 1214;
constexpr int SAMPLES_PER_SIDE = 10000;
constexpr int NEIGHBOURHOODS_PER_SIDE = 20;

// The six-man groups of the class table by id.
struct IdGroup {
    const char *name;
    int first, last;
};
constexpr IdGroup SIX_MAN_GROUPS[] = {
    {"two against two, no pawns", 146, 200},
    {"two against two, with pawns", 201, 265},
    {"three against one, no pawns", 266, 345},
    {"three against one, with pawns", 346, 440},
};

void PrintTo(const IdGroup &group, std::ostream *out) { *out << group.name; }

class SixManGroupTest : public ::testing::TestWithParam<IdGroup> {};

std::string group_param_name(const ::testing::TestParamInfo<IdGroup> &info) {
    std::string name;
    for (const char *c = info.param.name; *c != '\0'; ++c) name += std::isalnum(*c) ? *c : '_';
    return name;
}

}  // namespace

TEST_P(SixManGroupTest, RandomPositionsKeepTheNumberingsProperties) {
    build_tables();
    for (const ClassSide &c : class_sides(GetParam().first, GetParam().last))
        EXPECT_EQ(check_sampled_properties(c, SAMPLES_PER_SIDE, GROUPS_SEED), "") << class_side_name(c);
}

TEST_P(SixManGroupTest, TwoMenOverEverySquareHaveTheirOwnIndices) {
    build_tables();
    for (const ClassSide &c : class_sides(GetParam().first, GetParam().last)) {
        uint64_t positions = 0;
        EXPECT_EQ(check_neighbourhoods(c, NEIGHBOURHOODS_PER_SIDE, GROUPS_SEED, &positions), "") << class_side_name(c);
        EXPECT_GT(positions, 0u) << class_side_name(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, SixManGroupTest, ::testing::ValuesIn(SIX_MAN_GROUPS), group_param_name);
