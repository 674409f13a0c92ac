// Measures the search of tolvek-classic: the positions of the search
// benchmarks, each searched to a fixed depth from a cleared table, printing
// the total nodes, the time and the nodes per second. The node count is the
// search's signature: a change to the search or the evaluation that alters
// it states the new count (a test holds it).
#include <cstdio>
#include <cstdlib>

#include "bitboards.h"
#include "classic_search_bench_run.h"
#include "keys.h"

int main(int argc, char **argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : CLASSIC_BENCH_DEPTH;
    init_zobrist_keys();
    init_bitboard_tables();
    const ClassicSearchBench bench = run_classic_search_bench(depth);
    if (!bench.all_positions_set) return 1;
    std::printf("Positions: %zu  Depth: %d\n", sizeof BENCH_POSITIONS / sizeof BENCH_POSITIONS[0], depth);
    std::printf("Nodes: %llu\n", static_cast<unsigned long long>(bench.nodes));
    std::printf("Time: %.3f s\n", bench.seconds);
    std::printf("Nodes/second: %.0f\n", bench.nodes / bench.seconds);
    return 0;
}
