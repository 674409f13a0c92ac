// Measures the move generator: perft of fixed positions, printing leaves,
// seconds and leaves per second. The last ply counts the legal moves
// without making them, as the engine's perft does.
#include "board.h"
#include "engine_io.h"
#include "material.h"
#include "search.h"

#include "perft_bench_run.h"

int main(int argc, char **argv) {
    game_board.init_zobrist_keys();
    init_tables();
    update_piece_values();
    set_output_sink([](const char *, std::size_t) {});

    return run_perft_bench(
        argc, argv,
        [](const char *fen) {
            game_board.set_from_fen(fen);
            return true;
        },
        [](int depth) {
            searcher.run_perft(game_board, depth);
            return searcher.perft_counts[depth];
        });
}
