// The search benchmark of tolvek-classic, shared by the classic-search-bench
// tool and the test that holds its signature: the bench positions, each
// searched to a fixed depth from a cleared table of the default size.
#pragma once

#include <chrono>
#include <cstdint>

#include "bench_positions.h"
#include "configuration.h"
#include "game.h"
#include "hash.h"
#include "search_stats.h"
#include "think.h"
#include "time_control.h"

constexpr int CLASSIC_BENCH_DEPTH = 7;

struct ClassicSearchBench {
    uint64_t nodes = 0;
    double seconds = 0;
    bool all_positions_set = true;
};

// Runs the benchmark to depth; the tables of keys and bitboards are built.
inline ClassicSearchBench run_classic_search_bench(int depth) {
    hash_size_bytes = DEFAULT_HASH_BYTES;
    tt_allocate();
    use_book = 0;
    ClassicSearchBench result;
    for (const char *fen : BENCH_POSITIONS) {
        if (!parse_fen(fen)) {
            result.all_positions_set = false;
            return result;
        }
        tt_clear();
        post_mode = 0;
        clock_settings.max_depth = depth;
        clock_settings.fixed_depth = 1;
        search_start = read_clock();
        const auto start = std::chrono::steady_clock::now();
        searching = 1;
        think();
        searching = 0;
        result.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.nodes += search_counters.nodes;
    }
    return result;
}
