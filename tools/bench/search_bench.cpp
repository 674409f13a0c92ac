// Measures the search: a fixed list of positions searched to a fixed depth
// from cleared tables, printing the total nodes, the time and nodes per
// second. The node count is the search's signature: a change to the search
// or the evaluation that alters it states the new count.
#include "board.h"
#include "engine_io.h"
#include "evaluation.h"
#include "hash_tables.h"
#include "search.h"
#include "search_stats.h"

#include "bench_positions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int BENCH_DEPTH = 7;

}  // namespace

int main(int argc, char **argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : BENCH_DEPTH;
    game_board.init_zobrist_keys();
    init_tables();
    update_piece_values();
    set_output_sink([](const char *, std::size_t) {});
    main_hash.allocate();
    eval_hash.allocate();
    pawn_hash.allocate();

    uint64_t total_nodes = 0;
    double total_seconds = 0;
    for (const char *fen : BENCH_POSITIONS) {
        main_hash.clear();
        eval_hash.clear();
        pawn_hash.clear();
        game_board.set_from_fen(fen);
        searcher.search_mode = SEARCH_THINKING;
        searcher.output = SearchOutput::UCI;
        searcher.max_depth = depth;
        searcher.ponder_move = NO_MOVE;
        searcher.game_result = RESULT_NONE;
        searcher.start_stopwatch();
        const auto start = std::chrono::steady_clock::now();
        searcher.think(game_board);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total_nodes += search_stats.nodes;
        total_seconds += seconds;
    }
    std::printf("Positions: %zu  Depth: %d\n", sizeof BENCH_POSITIONS / sizeof BENCH_POSITIONS[0], depth);
    std::printf("Nodes: %llu\n", (unsigned long long)total_nodes);
    std::printf("Time: %.3f s\n", total_seconds);
    std::printf("Nodes/second: %.0f\n", total_nodes / total_seconds);
    return 0;
}
