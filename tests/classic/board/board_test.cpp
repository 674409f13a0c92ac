// The classic board: the start position's structures, the rebuild from a
// hand-written mailbox, the constant and start-up tables that every attack
// test and evaluation term index, and the printouts of the board.
#include <gtest/gtest.h>

#include <string>

#include "bitboards.h"
#include "board.h"
#include "board_fixture.h"
#include "board_print.h"
#include "messages.h"
#include "output.h"
#include "position.h"

namespace {

class ClassicBoard : public ClassicBoardTest {
protected:
    void SetUp() override { set_start_board(); }
};

uint64_t bits(std::initializer_list<int> squares) {  // a board of mailbox squares
    uint64_t board = 0;
    for (int square : squares) board |= uint64_t(1) << MAILBOX_TO_BIT[square];
    return board;
}

void clear_board() { std::copy(EMPTY_BOARD.begin(), EMPTY_BOARD.end(), mailbox); }

}  // namespace

TEST_F(ClassicBoard, StartPositionFillsEveryStructure) {
    EXPECT_EQ(piece_list.count, 32);
    EXPECT_EQ(material_balance, 0);
    EXPECT_EQ(bitboards.white_pieces, 0xFFFF000000000000ull);
    EXPECT_EQ(bitboards.black_pieces, 0x000000000000FFFFull);
    EXPECT_EQ(piece_list.squares[1], SQ_A1);
    EXPECT_EQ(piece_list.squares[17], 98);  // a7
    EXPECT_EQ(piece_list.slot_of[SQ_E8], 29);
    EXPECT_EQ(piece_list.code_count[WHITE_PAWN], 8);
    EXPECT_EQ(piece_list.code_count[BLACK_BISHOP], 2);
    EXPECT_EQ(white_king_square, SQ_E1);
    EXPECT_EQ(black_king_square, SQ_E8);
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(castling_rights, 15);
    EXPECT_EQ(bitboards.piece_bb[WHITE_KNIGHT], bits({SQ_B1, SQ_G1}));
    EXPECT_EQ(bitboards.piece_bb[BLACK_QUEEN], bits({SQ_D8}));
    const uint64_t all = bitboards.white_pieces | bitboards.black_pieces;
    EXPECT_EQ(bitboards.occupied_r90, rotate_90(all));
    // Each file holds men on ranks 1, 2, 7 and 8: bits 0, 1, 6, 7 of its row.
    EXPECT_EQ(bitboards.occupied_r90, 0xC3C3C3C3C3C3C3C3ull);
}

TEST_F(ClassicBoard, CastlingMaskKeepsTheRightsASquareDoesNotTouch) {
    const std::pair<int, int> masks[] = {{SQ_E1, 12}, {SQ_A1, 13}, {SQ_H1, 14}, {SQ_E8, 3},
                                         {SQ_A8, 7},  {SQ_H8, 11}, {square_at(3, 3), 15}};
    for (auto [square, mask] : masks) EXPECT_EQ(CASTLING_MASK[square], mask) << square;
}

TEST_F(ClassicBoard, RebuildListsMenFromA1ToH8WithoutHoles) {
    // A hole left by a capture disappears in the rebuild.
    piece_list.squares[5] = 0;
    clear_board();
    mailbox[SQ_H8] = BLACK_KING;
    mailbox[SQ_A1] = WHITE_ROOK;
    mailbox[square_at(4, 3)] = WHITE_PAWN;  // e4
    mailbox[SQ_C8] = BLACK_QUEEN;
    rebuild_position();
    EXPECT_EQ(piece_list.count, 4);
    const int expected[] = {0, SQ_A1, square_at(4, 3), SQ_C8, SQ_H8};
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(piece_list.squares[slot], expected[slot]) << slot;
        EXPECT_EQ(piece_list.slot_of[expected[slot]], slot);
    }
    EXPECT_EQ(piece_list.squares[5], 0);
    EXPECT_EQ(material_balance, 500 + 100 - 900 - 50000);
    EXPECT_EQ(black_king_square, SQ_H8);
    // No white king on the board: its square keeps the value it had.
    EXPECT_EQ(white_king_square, SQ_E1);
    EXPECT_EQ(bitboards.piece_bb[WHITE_PAWN], bits({square_at(4, 3)}));
    EXPECT_EQ(bitboards.black_pieces, bits({SQ_H8, SQ_C8}));
    EXPECT_EQ(bitboards.occupied_a1h8, rotate_45_diagonal(bits({SQ_A1, square_at(4, 3), SQ_C8, SQ_H8})));
}

TEST(ClassicTables, SquareTablesFollowTheirNumbering) {
    struct Case {
        int square, file, rank, a1h8, a8h1, colour, bit;
    };
    const Case cases[] = {
        {SQ_A1, 1, 1, 1, 15, 1, 56}, {SQ_H8, 8, 8, 1, 8, 1, 7},  {SQ_A8, 1, 8, 15, 1, 0, 0},
        {SQ_H1, 8, 1, 8, 1, 0, 63},  {SQ_B1, 2, 1, 2, 14, 0, 57}, {square_at(0, 1), 1, 2, 9, 14, 0, 48},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FILE_OF[c.square], c.file) << c.square;
        EXPECT_EQ(FILE_INDEX[c.square], c.file + 1) << c.square;
        EXPECT_EQ(RANK_OF[c.square], c.rank) << c.square;
        EXPECT_EQ(DIAG_A1H8_OF[c.square], c.a1h8) << c.square;
        EXPECT_EQ(DIAG_A8H1_OF[c.square], c.a8h1) << c.square;
        EXPECT_EQ(SQUARE_COLOUR[c.square], c.colour) << c.square;
        EXPECT_EQ(MAILBOX_TO_BIT[c.square], c.bit) << c.square;
        EXPECT_EQ(BIT_TO_MAILBOX[c.bit], c.square) << c.square;
    }
    EXPECT_EQ(FLIP_SQUARE[SQ_A1], SQ_A8);
    EXPECT_EQ(FLIP_SQUARE[SQ_E8], SQ_E1);
    // Border squares read 0 in every table, and a walk stops on them.
    for (int border : {0, 25, 34, 118, 143}) {
        EXPECT_EQ(FILE_OF[border], 0);
        EXPECT_EQ(START_BOARD[border], OFF_BOARD);
        EXPECT_EQ(EMPTY_BOARD[border], OFF_BOARD);
    }
    EXPECT_EQ(START_BOARD[SQ_D1], WHITE_QUEEN);
    EXPECT_EQ(START_BOARD[SQ_G8], BLACK_KNIGHT);
    EXPECT_EQ(START_BOARD[square_at(3, 4)], EMPTY_SQUARE);
}

TEST(ClassicTables, FirstOneReadsQuartersFromTheLowEnd) {
    init_bitboard_tables();
    EXPECT_EQ(first_one(uint64_t(1) << 63), 63);
    EXPECT_EQ(first_one((uint64_t(1) << 63) | 1), 0);
    EXPECT_EQ(first_one(uint64_t(1) << 20), 20);
    EXPECT_EQ(first_one(uint64_t(0x30) << 32), 36);
    EXPECT_EQ(first_one(0), 48);
}

TEST(ClassicTables, RotationMapsAndDiagonalStarts) {
    init_bitboard_tables();
    EXPECT_EQ(ROT90_MAP[0], 56);   // a1
    EXPECT_EQ(ROT90_MAP[7], 0);    // a8
    EXPECT_EQ(ROT90_MAP[8], 57);   // b1
    EXPECT_EQ(ROT90_MAP[63], 7);   // h8
    const std::pair<int, int> a1h8_starts[] = {{0, 0}, {8, 1}, {1, 1}, {16, 3}, {56, 28}, {63, 63}};
    for (auto [bit, start] : a1h8_starts) EXPECT_EQ(A1H8_START[bit], start) << bit;
    const std::pair<int, int> a8h1_starts[] = {{7, 0}, {0, 28}, {56, 63}};
    for (auto [bit, start] : a8h1_starts) EXPECT_EQ(A8H1_START[bit], start) << bit;
    EXPECT_EQ(A1H8_LENGTH[56], 8);  // a1
    EXPECT_EQ(A1H8_LENGTH[0], 1);   // a8
    EXPECT_EQ(A1H8_LENGTH[9], 3);   // b7: a6 b7 c8
    EXPECT_EQ(A8H1_LENGTH[9], 8);   // b7 lies on a8-h1
}

// Sliding attacks read through the rotated occupancies agree with a walk over
// the mailbox, for every square of many random boards.
TEST_F(ClassicBoard, LineAttacksAgreeWithAMailboxWalk) {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const int directions[4][2] = {{1, -1}, {12, -12}, {13, -13}, {11, -11}};
    for (int round = 0; round < 200; ++round) {
        clear_board();
        for (int bit = 0; bit < 64; ++bit)
            if (next() % 4 == 0) mailbox[BIT_TO_MAILBOX[bit]] = next() % 2 ? WHITE_PAWN : BLACK_KNIGHT;
        rebuild_position();
        for (int bit = 0; bit < 64; ++bit) {
            const uint64_t got[4] = {rank_attacks(bit), file_attacks(bit), a1h8_attacks(bit), a8h1_attacks(bit)};
            for (int line = 0; line < 4; ++line) {
                uint64_t want = 0;
                for (int step : directions[line])
                    for (int square = BIT_TO_MAILBOX[bit] + step; mailbox[square] != OFF_BOARD; square += step) {
                        want |= uint64_t(1) << MAILBOX_TO_BIT[square];
                        if (mailbox[square] != EMPTY_SQUARE) break;
                    }
                ASSERT_EQ(got[line], want) << "round " << round << " bit " << bit << " line " << line;
            }
        }
    }
}

TEST(ClassicTables, JumpAttacksAndPawnAttackers) {
    init_bitboard_tables();
    EXPECT_EQ(KNIGHT_ATTACKS[56], bits({square_at(1, 2), square_at(2, 1)}));  // a1: b3, c2
    EXPECT_EQ(KING_ATTACKS[63], bits({SQ_G1, square_at(6, 1), square_at(7, 1)}));  // h1: g1, g2, h2
    // e4 is attacked by white pawns from d3 and f3, by black pawns from d5 and f5.
    const int e4 = MAILBOX_TO_BIT[square_at(4, 3)];
    EXPECT_EQ(WHITE_PAWN_ATTACKERS[e4], bits({square_at(3, 2), square_at(5, 2)}));
    EXPECT_EQ(BLACK_PAWN_ATTACKERS[e4], bits({square_at(3, 4), square_at(5, 4)}));
    EXPECT_EQ(__builtin_popcountll(QUEEN_RAYS[e4]), 27);
    EXPECT_EQ(__builtin_popcountll(QUEEN_RAYS[56]), 21);
}

// The plain board, frame, rule lines and coordinates byte for byte, after
// 1. e4 in Spanish letters; a style it does not know prints nothing.
TEST_F(ClassicBoard, PlainBoardPrintsTheFramedPosition) {
    mailbox[square_at(4, 1)] = EMPTY_SQUARE;
    mailbox[square_at(4, 3)] = WHITE_PAWN;
    set_language(LANGUAGE_SPANISH);
    ::testing::internal::CaptureStdout();
    print_board(BOARD_STYLE_PLAIN);
    print_board(2);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    set_language(LANGUAGE_ENGLISH);
    const std::string frame = "  *-------------------------------*\n";
    const std::string rule = "  |---|---|---|---|---|---|---|---|\n";
    EXPECT_EQ(printed, "\n" + frame +
                           "8 | t | c | a | d | r | a | c | t |\n" + rule +
                           "7 | x | x | x | x | x | x | x | x |\n" + rule +
                           "6 |   |   |   |   |   |   |   |   |\n" + rule +
                           "5 |   |   |   |   |   |   |   |   |\n" + rule +
                           "4 |   |   |   |   | o |   |   |   |\n" + rule +
                           "3 |   |   |   |   |   |   |   |   |\n" + rule +
                           "2 | o | o | o | o |   | o | o | o |\n" + rule +
                           "1 | T | C | A | D | R | A | C | T |\n" + frame +
                           "    a   b   c   d   e   f   g   h\n\n");
}

// Console attributes keep blue in bit 0 and red in bit 2; a terminal's colour
// numbers the other way round, bright ones from 90 and 100.
TEST(ClassicColours, ConsoleAttributesBecomeTerminalColours) {
    const std::pair<int, const char *> cases[] = {
        {7, "\033[37;40m"},           // grey on black
        {1 * 16 + 15, "\033[97;44m"},  // white man on a dark square
        {9 * 16 + 0, "\033[30;104m"},  // black man on a light square
        {14, "\033[93;40m"},          // yellow coordinates
        {10, "\033[92;40m"},          // light green banner values
        {4 * 16 + 12, "\033[91;41m"},  // red stays red
    };
    for (auto [attribute, escape] : cases) EXPECT_STREQ(colour_escape(attribute), escape) << attribute;
}
