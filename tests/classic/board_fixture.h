// Shared set-up of the classic engine's move tests on the board floor:
// tables built once, the initial position per test and the globals put back
// after it, positions from FEN read onto the board, a snapshot of every
// structure the moves touch, and the published perft counts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bitboards.h"
#include "board.h"
#include "board_state.h"
#include "fen.h"
#include "keys.h"
#include "messages.h"
#include "movegen.h"
#include "notation.h"
#include "perft_file.h"
#include "position.h"

// The board of a new game: the initial position with its key at ply 0, no
// capture generation.
inline void set_start_board() {
    set_start_position();
    captures_only = 0;
    position_key = compute_hash_key();
    key_history[0] = position_key;
}

// The board of a FEN, read as a new game reads it; false when it is refused.
inline bool set_board(const std::string &fen) {
    const char *text = fen.c_str();
    FenPlacement placement;
    if (!read_fen_placement(text, placement)) return false;
    set_start_position();
    captures_only = 0;
    set_fen_board(placement, text);
    return true;
}

class ClassicMoves : public ClassicBoardTest {
protected:
    void SetUp() override {
        set_language(LANGUAGE_ENGLISH);
        set_start_board();
    }

    // Sets a position the test relies on; a refused FEN fails the test.
    static void position(const std::string &fen) { ASSERT_TRUE(set_board(fen)) << fen; }
};

// Everything make_move changes and unmake_move must give back.
struct PositionSnapshot {
    int32_t mailbox[MAILBOX_SIZE];
    PieceList piece_list;
    BitboardSet bitboards;
    int32_t moved_count[MAILBOX_SIZE];
    int32_t scalars[12];
    uint64_t key;

    static PositionSnapshot take() {
        PositionSnapshot s;
        std::memset(&s, 0, sizeof s);
        std::memcpy(s.mailbox, ::mailbox, sizeof s.mailbox);
        s.piece_list = ::piece_list;
        s.bitboards = ::bitboards;
        std::memcpy(s.moved_count, ::moved_count, sizeof s.moved_count);
        const int32_t values[] = {side_to_move, white_king_square, black_king_square, ep_square,
                                  castling_rights, castled_white, castled_black, fifty_counter,
                                  material_balance, game_ply, search_ply, 0};
        std::memcpy(s.scalars, values, sizeof values);
        s.key = position_key;
        return s;
    }
    // Compared byte for byte: the snapshot is cleared before it is filled.
    bool operator==(const PositionSnapshot &other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};

// The published counts of tests/data/perft.txt.
inline std::vector<PerftLine> read_perft_file() { return read_perft_file(TEST_DATA_DIR "/perft.txt"); }

// Standard positions used by several tests.
inline constexpr const char *START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline constexpr const char *KIWIPETE_FEN = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";


// The pseudo-legal move of the current position with this coordinate text
// (legal or not); NULL_MOVE when none has it.
inline MoveRecord pseudo_move(const char *text) {
    MoveRecord moves[MAX_MOVES];
    generate_moves(moves);
    for (int i = 0; i < move_count; ++i) {
        char candidate[MOVE_TEXT_SIZE];
        move_text(moves[i], candidate);
        if (std::strcmp(candidate, text) == 0) return moves[i];
    }
    return NULL_MOVE;
}

// The coordinate texts of a move list.
inline std::vector<std::string> move_texts(const MoveRecord *moves, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        char text[MOVE_TEXT_SIZE];
        move_text(moves[i], text);
        texts.push_back(text);
    }
    return texts;
}
