// The board floor's globals for test fixtures: the tables every test needs,
// built once, and a restorer that puts back everything of the board floor
// and below that a test may change: the settings, the game board, the key
// generator, the piece values, the castling tables and the output hooks.
#pragma once

#include "bitboard.h"
#include "board.h"
#include "engine_io.h"
#include "global_restorer.h"
#include "material.h"
#include "settings.h"

// Builds the move tables, the position keys and the piece values, once per
// process and before any restorer keeps them.
inline void build_core_tables() {
    static bool built = false;
    if (built) return;
    init_tables();
    game_board.init_zobrist_keys();
    update_piece_values();
    built = true;
}

class BoardStateRestorer {
public:
    BoardStateRestorer() {
        build_core_tables();
        // Put back in the reverse order: the hooks first, so that nothing the
        // restoring logs reaches a test's sink, which may be gone by then.
        keep_settings();
        saved_.keep_all(game_board, key_generator, piece_value);
        saved_.keep_all(castle_mask, castle_empty, castle_safe, castle_delta, castle_delta_r90, castle_delta_a1h8,
                        castle_delta_a8h1);
        saved_.on_restore(reset_hooks);
    }

private:
    // Printed text to standard output, no log, no exit clean-up, no input:
    // the engine as a process starts it.
    static void reset_hooks() {
        set_output_sink(nullptr);
        set_log_sink(nullptr);
        set_exit_hook(nullptr);
        set_input_poll(nullptr);
    }

    void keep_settings() {
        saved_.keep_all(HashMB, PHashMB, EHashMB, OPNBookFile, LogFolder, EGTBDir, EGTBCacheMB, Resign, ResignValue,
                        CreateLog, LogInSingleFile, UniqueLogPerGame, OpeningsBook, ExtraInfo, LazyEval, NullMove,
                        Futility, DeltaPrune, IID, AspirationWindow, NullMoveMin, NullMoveMax, CheckExtension,
                        RecapExtension, SingleRepCheckExtension, MateThreatExtension, PawnPushExtension, PawnValue,
                        KnightValue, BishopValue, RookValue, QueenValue, Variant);
    }

    GlobalRestorer saved_;
};
