// Position keys: the generator and its seed, the order in which the tables
// are filled, and what enters a key. Opening-book files depend on all three.
#include "board.h"
#include "board_fixture.h"
#include "board_state.h"
#include "material.h"

#include <gtest/gtest.h>

namespace {

class PositionKeys : public ::testing::Test {
protected:
    BoardStateRestorer board_state;
    // The key of the start position built term by term: the 32 men and all
    // four rights.
    static uint64_t start_key_by_hand() {
        const Board &b = game_board;
        uint64_t key = b.castling_keys[15];
        for (int file = 0; file < 8; ++file) {
            key ^= b.psq_keys[b.squares[A8 + file]][A8 + file] ^ b.psq_keys[BLACK_PAWN][A7 + file];
            key ^= b.psq_keys[WHITE_PAWN][A2 + file] ^ b.psq_keys[b.squares[A1 + file]][A1 + file];
        }
        return key;
    }
};

}  // namespace

TEST_F(PositionKeys, GeneratorSeedsAndDraws) {
    seed_random(9, 0);
    EXPECT_EQ(key_generator.table[0], 9u);
    EXPECT_EQ(key_generator.table[1], 385u);
    EXPECT_EQ(key_generator.table[2], 12417u);
    EXPECT_EQ(next_random(), 0x32AC631BCE739DEEull);
    EXPECT_EQ(next_random(), 0xF765EF7BF739D406ull);
    EXPECT_EQ(next_random(), 0xF75A2F7BDFB9CE26ull);

    // The high word of the seed counts.
    seed_random(9, 1);
    EXPECT_EQ(key_generator.table[0], (uint64_t(1) << 32) | 9);
    EXPECT_NE(next_random(), 0x32AC631BCE739DEEull);
}

TEST_F(PositionKeys, TablesAreFilledInBookOrder) {
    const Board &b = game_board;
    EXPECT_EQ(b.psq_keys[WHITE_PAWN][A8], 0x32AC631BCE739DEEull);
    EXPECT_EQ(b.psq_keys[WHITE_PAWN][B8], 0xF765EF7BF739D406ull);
    EXPECT_EQ(b.psq_keys[WHITE_PAWN][C8], 0xF75A2F7BDFB9CE26ull);
    // Values 769, 833 and 848 of the sequence, from an independent
    // implementation of the generator: the psq rows, then ep, then castling.
    EXPECT_EQ(b.ep_keys[A8], 0x98366CCF9258EB3Bull);
    EXPECT_EQ(b.castling_keys[0], 0x7AC369072AA31CB2ull);
    EXPECT_EQ(b.castling_keys[15], 0xB3E2A70BCAC9DDFBull);
    for (int s = 0; s < BOARD_SQUARES; ++s) EXPECT_EQ(b.psq_keys[EMPTY][s], 0u);
    EXPECT_EQ(b.ep_keys[NO_SQUARE], 0u);

    // Filling again draws the same values.
    static Board second;
    second.init_zobrist_keys();
    EXPECT_EQ(second.castling_keys[15], b.castling_keys[15]);
    EXPECT_EQ(second.psq_keys[BLACK_BISHOP][H1], b.psq_keys[BLACK_BISHOP][H1]);
}

TEST_F(PositionKeys, StartPositionKeys) {
    Board &b = game_board;
    b.new_game();
    EXPECT_EQ(b.position_key, start_key_by_hand());
    // From an independent implementation of the generator.
    EXPECT_EQ(b.position_key, 0xD5FB27437EB87C7Full);
    EXPECT_EQ(b.pawn_key, 0x9F7E980E141055E4ull);

    b.side_to_move = SIDE_BLACK;
    EXPECT_EQ(b.compute_key(), start_key_by_hand() ^ ALL_BITS);
    EXPECT_EQ(b.compute_pawn_key(), 0x9F7E980E141055E4ull);  // no side term
}

TEST_F(PositionKeys, WhatEntersTheKey) {
    Board &b = game_board;
    b.new_game();
    const uint64_t start = b.position_key;
    const uint64_t pawns = b.pawn_key;
    const uint64_t rights_all = b.castling_keys[15];
    struct Case {
        const char *what;
        int32_t castling;
        int32_t ep_square;
        int32_t side;
        uint64_t key;
    } cases[] = {
        {"castled marks are no rights", 0xF0 | 0x05, NO_SQUARE, SIDE_WHITE, start},
        {"no rights", 0, NO_SQUARE, SIDE_WHITE, start ^ rights_all ^ b.castling_keys[0]},
        {"white rights only", 0x30, NO_SQUARE, SIDE_WHITE, start ^ rights_all ^ b.castling_keys[3]},
        {"black queen side only", 0x80, NO_SQUARE, SIDE_WHITE, start ^ rights_all ^ b.castling_keys[8]},
        {"en-passant square", 0xF0, E3, SIDE_WHITE, start ^ b.ep_keys[E3]},
        {"en passant, black to move", 0xF0, E3, SIDE_BLACK, (start ^ b.ep_keys[E3]) ^ ALL_BITS},
    };
    for (const Case &c : cases) {
        b.castling = c.castling;
        b.ep_square = c.ep_square;
        b.side_to_move = c.side;
        EXPECT_EQ(b.compute_key(), c.key) << c.what;
        EXPECT_EQ(b.compute_pawn_key(), pawns) << c.what;
    }

    // Men move: the pawn key follows the pawns only.
    b.new_game();
    b.squares[G1] = EMPTY;
    b.squares[F3] = WHITE_KNIGHT;
    b.compute_bitboards();
    EXPECT_EQ(b.compute_key(), start ^ b.psq_keys[WHITE_KNIGHT][G1] ^ b.psq_keys[WHITE_KNIGHT][F3]);
    EXPECT_EQ(b.compute_pawn_key(), pawns);
    b.squares[E2] = EMPTY;
    b.squares[E4] = WHITE_PAWN;
    b.compute_bitboards();
    EXPECT_EQ(b.compute_pawn_key(), pawns ^ b.psq_keys[WHITE_PAWN][E2] ^ b.psq_keys[WHITE_PAWN][E4]);
    b.new_game();
}
