// The signature of the classic search: the node count of classic-search-bench.
// A change to the search or the evaluation that alters it states the new
// count here and in its commit message.
#include <gtest/gtest.h>

#include "classic_search_bench_run.h"
#include "classic_state.h"

constexpr uint64_t CLASSIC_SEARCH_SIGNATURE = 8606497;

class ClassicSearchBenchTest : public ClassicTest {};

TEST_F(ClassicSearchBenchTest, SlowNodeCountIsTheStatedSignature) {
    const ClassicSearchBench bench = run_classic_search_bench(CLASSIC_BENCH_DEPTH);
    ASSERT_TRUE(bench.all_positions_set);
    EXPECT_EQ(bench.nodes, CLASSIC_SEARCH_SIGNATURE);
}
