// The search's signature: the node count of search-bench's positions at its
// depth. A change to the search or the evaluation that alters it must state
// the new count, here and in its commit message ("Bench: N").
#include "engine_fixture.h"
#include "search_bench_run.h"

namespace {

constexpr uint64_t SEARCH_BENCH_SIGNATURE = 7629997;

class SearchBench : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        allocate_hash_tables();
    }
};

}  // namespace

TEST_F(SearchBench, SlowNodeCountIsTheStatedSignature) {
    EXPECT_EQ(run_search_bench(SEARCH_BENCH_DEPTH).nodes, SEARCH_BENCH_SIGNATURE);
}
