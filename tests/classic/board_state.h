// The classic engine's board floor for test fixtures: the tables every test
// needs, built once, a restorer's share of the position's globals, and the
// fixture of the board floor's tests, which puts them and the base floor's
// back after each test.
#pragma once

#include "base_state.h"
#include "bitboards.h"
#include "board.h"
#include "keys.h"
#include "movegen.h"

// Builds the position keys and the bitboard tables, once per process and
// before any restorer keeps them.
inline void build_classic_tables() {
    static bool built = false;
    if (built) return;
    init_zobrist_keys();
    init_bitboard_tables();
    built = true;
}

inline void keep_board_values(GlobalRestorer &saved) {
    saved.keep_all(mailbox, piece_list, bitboards, side_to_move, white_king_square, black_king_square, ep_square,
                   castling_rights, moved_count, castled_white, castled_black, home_squares, fifty_counter,
                   material_balance, game_ply, search_ply, position_key, CASTLING_MASK, ply_stack, key_history,
                   game_record);
    saved.keep_all(move_count, king_captured, captures_only);
}

// The base of the board floor's test fixtures.
class ClassicBoardTest : public ::testing::Test {
protected:
    ClassicBoardTest() {
        build_classic_tables();
        keep_base_calls(classic_state);
        keep_base_values(classic_state);
        keep_board_values(classic_state);
    }
    GlobalRestorer classic_state;
};
