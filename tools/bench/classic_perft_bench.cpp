// Measures the move generator of tolvek-classic: perft of fixed positions,
// printing leaves, seconds and leaves per second. It counts as the console's
// perft does: every move above the last ply is made and unmade, the last
// ply's legal moves are counted, most of them without being made.
#include "bitboards.h"
#include "fen.h"
#include "game.h"
#include "hash.h"
#include "keys.h"
#include "perft.h"

#include "perft_bench_run.h"

int main(int argc, char **argv) {
    init_zobrist_keys();
    init_bitboard_tables();

    return run_perft_bench(
        argc, argv, [](const char *fen) { return parse_fen(fen); },
        [](int depth) {
            count_perft(depth);
            return ply_counts[depth - 1];
        });
}
