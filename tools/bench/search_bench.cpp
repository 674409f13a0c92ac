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

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int BENCH_DEPTH = 7;

const char *const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
    "5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1",
    "7k/p7/1R5K/6r1/6p1/6P1/8/8 w - - 0 1",
    "rnbqkb1r/pppp1ppp/8/4P3/6n1/7P/PPPNPPP1/R1BQKBNR b KQkq - 0 1",
    "r4q1k/p2bR1rp/2p2Q1N/5p2/5p2/2P5/PP3PPP/R5K1 w - - 0 1",
    "3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - - 0 1",
    "2br2k1/2q3rn/p2NppQ1/2p1P3/Pp5R/4P3/1P3PPP/3R2K1 w - - 0 1",
    "r1b1kb1r/3q1ppp/pBp1pn2/8/Np3P2/5B2/PPP3PP/R2Q1RK1 w kq - 0 1",
    "4k1r1/2p3r1/1pR1p3/3pP2p/3P2qP/P4N2/1PQ4P/5R1K b - - 0 1",
    "5rk1/pp4p1/2n1p2p/2Npq3/2p5/6P1/P3P1BP/R4Q1K w - - 0 1",
    "r2rb1k1/pp1q1p1p/2n1p1p1/2bp4/5P2/PP1BPR1Q/1BPN2PP/R5K1 w - - 0 1",
    "1R6/1brk2p1/4p2p/p1P1Pp2/P7/6P1/1P4P1/2R3K1 w - - 0 1",
    "r4rk1/ppp2ppp/2n5/2bqp3/8/P2PB3/1PP1NPPP/R2Q1RK1 w - - 0 1",
    "1k5r/pppbn1pp/4q1r1/1P3p2/2NPp3/1QP5/P4PPP/R1B1R1K1 w - - 0 1",
    "R7/P4k2/8/8/8/8/r7/6K1 w - - 0 1",
    "r1b2rk1/ppbn1ppp/4p3/1QP4q/3P4/N4N2/5PPP/R1B2RK1 w - - 0 1",
    "r2qkb1r/1ppb1ppp/p7/4p3/P1Q1P3/2P5/5PPP/R1B2KNR b kq - 0 1",
    "8/8/8/4k3/8/8/3KP3/8 w - - 0 1",
    "8/5pk1/6p1/8/5P2/6P1/5K2/8 w - - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
};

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
    for (const char *fen : POSITIONS) {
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
    std::printf("Positions: %zu  Depth: %d\n", sizeof POSITIONS / sizeof POSITIONS[0], depth);
    std::printf("Nodes: %llu\n", (unsigned long long)total_nodes);
    std::printf("Time: %.3f s\n", total_seconds);
    std::printf("Nodes/second: %.0f\n", total_nodes / total_seconds);
    return 0;
}
