// Measures the search: a fixed list of positions searched to a fixed depth
// from cleared tables, printing the total nodes, the time and nodes per
// second. The node count is the search's signature: a change to the search
// or the evaluation that alters it states the new count.
#include "bitboard.h"
#include "board.h"
#include "engine_io.h"
#include "hash_tables.h"
#include "material.h"

#include "search_bench_run.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : SEARCH_BENCH_DEPTH;
    game_board.init_zobrist_keys();
    init_tables();
    update_piece_values();
    set_output_sink([](const char *, std::size_t) {});
    main_hash.allocate();
    eval_hash.allocate();
    pawn_hash.allocate();

    const SearchBenchResult result = run_search_bench(depth);
    std::printf("Positions: %zu  Depth: %d\n", sizeof BENCH_POSITIONS / sizeof BENCH_POSITIONS[0], depth);
    std::printf("Nodes: %llu\n", (unsigned long long)result.nodes);
    std::printf("Time: %.3f s\n", result.seconds);
    std::printf("Nodes/second: %.0f\n", result.nodes / result.seconds);
    return 0;
}
