// tolvek's search bench: every bench position searched to a fixed depth from
// empty tables, by a think that reports to no listener. The total node count
// is the search's signature: search-bench prints it, and a test holds it so
// that a change to the search or the evaluation states its new count.
#pragma once

#include "bench_positions.h"
#include "board.h"
#include "hash_tables.h"
#include "search.h"
#include "search_stats.h"

#include <chrono>
#include <cstdint>

constexpr int SEARCH_BENCH_DEPTH = 7;

struct SearchBenchResult {
    uint64_t nodes = 0;
    double seconds = 0;
};

// Needs the move tables, keys and piece values built and the three hash
// tables allocated.
inline SearchBenchResult run_search_bench(int depth) {
    SearchBenchResult result;
    for (const char *fen : BENCH_POSITIONS) {
        main_hash.clear();
        eval_hash.clear();
        pawn_hash.clear();
        game_board.set_from_fen(fen);
        ThinkRequest request;
        request.max_depth = depth;
        const auto start = std::chrono::steady_clock::now();
        searcher.think(game_board, request);
        searcher.end_think();
        result.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.nodes += search_stats.nodes;
    }
    return result;
}
