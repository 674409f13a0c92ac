// Measures the search of tolvek-classic: the positions of the search
// benchmarks, each searched to a fixed depth from a cleared table, printing
// the total nodes, the time and the nodes per second. The node count is the
// search's signature: a change to the search or the evaluation that alters
// it states the new count.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_positions.h"
#include "bitboards.h"
#include "configuration.h"
#include "fen.h"
#include "game.h"
#include "hash.h"
#include "keys.h"
#include "search_stats.h"
#include "think.h"
#include "time_control.h"

namespace {

constexpr int BENCH_DEPTH = 7;

}  // namespace

int main(int argc, char **argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : BENCH_DEPTH;
    init_zobrist_keys();
    init_bitboard_tables();
    hash_size_bytes = DEFAULT_HASH_BYTES;
    tt_allocate();
    use_book = 0;

    uint64_t total_nodes = 0;
    double total_seconds = 0;
    for (const char *fen : BENCH_POSITIONS) {
        if (!parse_fen(fen)) return 1;
        tt_clear();
        post_mode = 0;
        clock_settings.max_depth = depth;
        clock_settings.fixed_depth = 1;
        search_start = read_clock();
        const auto start = std::chrono::steady_clock::now();
        searching = 1;
        think();
        searching = 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total_nodes += search_counters.nodes;
        total_seconds += seconds;
    }
    std::printf("Positions: %zu  Depth: %d\n", sizeof BENCH_POSITIONS / sizeof BENCH_POSITIONS[0], depth);
    std::printf("Nodes: %llu\n", static_cast<unsigned long long>(total_nodes));
    std::printf("Time: %.3f s\n", total_seconds);
    std::printf("Nodes/second: %.0f\n", total_nodes / total_seconds);
    return 0;
}
