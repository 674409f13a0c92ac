// Measures the move generator: perft of fixed positions, printing leaves,
// seconds and leaves per second. Make and unmake run for every leaf.
#include "board.h"
#include "engine_io.h"
#include "evaluation.h"
#include "search.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

struct BenchPosition {
    const char *name;
    const char *fen;
    int depth;
};

constexpr BenchPosition POSITIONS[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5},
};

}  // namespace

int main(int argc, char **argv) {
    // An optional argument lowers every depth, for a quick look.
    const int lower = argc > 1 ? std::atoi(argv[1]) : 0;
    game_board.init_zobrist_keys();
    init_tables();
    update_piece_values();
    set_output_sink([](const char *, std::size_t) {});

    uint64_t all_leaves = 0;
    double all_seconds = 0;
    for (const BenchPosition &p : POSITIONS) {
        const int depth = p.depth - lower;
        game_board.set_from_fen(p.fen);
        auto start = std::chrono::steady_clock::now();
        searcher.run_perft(game_board, depth);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const uint64_t leaves = searcher.perft_counts[depth];
        std::printf("%-10s depth %d  leaves %12llu  %7.3f s  %6.2f M leaves/s\n", p.name, depth,
                    (unsigned long long)leaves, seconds, leaves / seconds / 1e6);
        all_leaves += leaves;
        all_seconds += seconds;
    }
    std::printf("total                leaves %12llu  %7.3f s  %6.2f M leaves/s\n", (unsigned long long)all_leaves,
                all_seconds, all_leaves / all_seconds / 1e6);
    return 0;
}
