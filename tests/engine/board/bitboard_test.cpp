// Bitboard and attack tables: leaper and sliding attacks, the rotated bit
// orders, line geometry and the castling tables.
#include "bitboard.h"
#include "board.h"
#include "board_fixture.h"
#include "board_state.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <random>
#include <utility>

namespace {

// Attacks found by stepping from the square in each (file, row) direction up
// to and including the first occupied square.
Bitboard ray_walk(int square, Bitboard occupancy, std::initializer_list<std::pair<int, int>> steps) {
    Bitboard set = 0;
    for (auto [df, dr] : steps) {
        int file = file_of(square) + df, row = row_of(square) + dr;
        // The loop stops at the board's edge, so a ray never wraps onto the next rank or file; the
        // square number is row * 8 + file.
        while (file >= 0 && file < 8 && row >= 0 && row < 8) {
            int s = row * 8 + file;
            set |= Bitboard(1) << s;
            // The occupied square is added before the break, so a blocker counts as attacked and
            // nothing beyond it does.
            if (occupancy & (Bitboard(1) << s)) break;
            file += df;
            row += dr;
        }
    }
    return set;
}

// Castling tests rebuild the tables for other homes; the restorer puts the
// standard ones back.
class BitboardTables : public ::testing::Test {
protected:
    // Its constructor also builds the move tables once per process, so every test here reads
    // filled tables.
    BoardStateRestorer board_state;
};

}  // namespace

TEST_F(BitboardTables, LeapersStayOnTheBoard) {
    EXPECT_EQ(knight_attacks[A8], squares_of({B6, C7}));
    EXPECT_EQ(knight_attacks[H1], squares_of({F2, G3}));
    EXPECT_EQ(king_attacks[A8], squares_of({B8, A7, B7}));
    EXPECT_EQ(king_attacks[E4], squares_of({D5, E5, F5, D4, F4, D3, E3, F3}));
    EXPECT_EQ(pawn_attacks[SIDE_WHITE][E4], squares_of({D5, F5}));
    EXPECT_EQ(pawn_attacks[SIDE_WHITE][A2], squares_of({B3}));
    EXPECT_EQ(pawn_attacks[SIDE_BLACK][H7], squares_of({G6}));
    // Every knight and king move on an empty board, counted from both ends.
    int knight_moves = 0, king_moves = 0;
    for (int s = 0; s < BOARD_SQUARES; ++s) {
        // Summed over all squares, each move is counted once from its starting square: the king's
        // 420 is 4 corners × 3 + 24 edge squares × 5 + 36 inner squares × 8, and the knight's 336
        // is 168 square pairs counted from both ends.
        knight_moves += bit_count(knight_attacks[s]);
        king_moves += bit_count(king_attacks[s]);
    }
    EXPECT_EQ(knight_moves, 336);
    EXPECT_EQ(king_moves, 420);
    for (int file = 0; file < 8; ++file) {
        // A8 + file walks the top rank and A1 + file the bottom rank, where a pawn has no row
        // ahead to attack.
        EXPECT_EQ(pawn_attacks[SIDE_WHITE][A8 + file], 0u);
        EXPECT_EQ(pawn_attacks[SIDE_BLACK][A1 + file], 0u);
    }
}

TEST_F(BitboardTables, RankLookupUsesTheInnerSquares) {
    // Index 1 has only b1 occupied among the inner squares, so the ray stops at b1; index 0 is an
    // empty inner rank, so the ray runs to h1.
    EXPECT_EQ(rank_attacks[A1][1], squares_of({B1}));
    EXPECT_EQ(rank_attacks[A1][0], squares_of({B1, C1, D1, E1, F1, G1, H1}));
    // h1 occupied or not, the index is the same.
    EXPECT_EQ(rank_index(A1, squares_of({A1, H1})), 0);
}

TEST_F(BitboardTables, MasksAndSpans) {
    EXPECT_EQ(file_mask[0], squares_of({A8, A7, A6, A5, A4, A3, A2, A1}));
    EXPECT_EQ(rank_mask[7], squares_of({A1, B1, C1, D1, E1, F1, G1, H1}));
    EXPECT_TRUE(light_squares & bit_mask[A8]);
    EXPECT_TRUE(light_squares & bit_mask[H1]);
    EXPECT_TRUE(dark_squares & bit_mask[A1]);
    // Together with the count of 32 below, this shows the two colours split the 64 squares evenly
    // with no overlap.
    EXPECT_EQ(light_squares | dark_squares, ~Bitboard(0));
    EXPECT_EQ(bit_count(light_squares), 32);
    EXPECT_EQ(clear_mask[E4], ~bit_mask[E4]);

    EXPECT_EQ(north_span[E4], squares_of({E5, E6, E7, E8}));
    EXPECT_EQ(south_span[E4], squares_of({E3, E2, E1}));
    // The adjacent spans take the files beside e4 and leave out the e-file itself, ahead of the
    // pawn's rank only.
    EXPECT_EQ(adjacent_north[E4], squares_of({D5, D6, D7, D8, F5, F6, F7, F8}));
    EXPECT_EQ(adjacent_south[A3], squares_of({B2, B1}));
    EXPECT_EQ(adjacent_north[H7], squares_of({G8}));
    EXPECT_EQ(adjacent_north[E1], 0u);  // kept for rows 1-6 only
    EXPECT_EQ(adjacent_south[E8], 0u);

    // The mirror flips the rank and keeps the file: e2 goes to e7.
    EXPECT_EQ(mirror_square[A8], A1);
    EXPECT_EQ(mirror_square[E2], E7);
    EXPECT_EQ(mirror_square[H1], H8);
}

TEST_F(BitboardTables, DirectionAndBetween) {
    // Only squares strictly inside a shared line count, so a knight-step pair (a1, b3) and
    // neighbours (e4, e5) both give an empty set.
    EXPECT_EQ(between[A1][H8], squares_of({B2, C3, D4, E5, F6, G7}));
    EXPECT_EQ(between[A1][B3], 0u);
    EXPECT_EQ(between[E4][E5], 0u);
    EXPECT_EQ(direction[E4][E8], UP);
    EXPECT_EQ(direction[A1][H8], UP_RIGHT);
    EXPECT_EQ(direction[H8][A1], DOWN_LEFT);
    EXPECT_EQ(direction[A1][B3], NO_DIRECTION);
    EXPECT_EQ(direction[E4][E4], NO_DIRECTION);
    EXPECT_EQ(direction_rays[UP][E4], squares_of({E5, E6, E7, E8}));
    EXPECT_EQ(direction_rays[DOWN_LEFT][C3], squares_of({B2, A1}));
    EXPECT_EQ(direction_rays[RIGHT][H5], 0u);  // no wrap onto the next rank
    EXPECT_EQ(direction_rays[NO_DIRECTION][E4], 0u);
    // Every line read backwards: same squares between, opposite direction.
    for (int a = 0; a < BOARD_SQUARES; ++a) {
        for (int b = 0; b < BOARD_SQUARES; ++b) {
            ASSERT_EQ(between[a][b], between[b][a]) << a << " " << b;
            int d = direction[a][b];
            if (d == NO_DIRECTION) {
                ASSERT_EQ(direction[b][a], NO_DIRECTION);
                continue;
            }
            // With directions numbered 1 to 8, (d + 3) % 8 + 1 is d + 4 wrapped into that range,
            // the opposite direction: d = 5 gives 8 % 8 + 1 = 1.
            ASSERT_EQ(direction[b][a], (d + 3) % 8 + 1) << a << " " << b;
            // From a1 to h8 there are 6 squares between, so 7 steps of the diagonal stride land
            // exactly on h8.
            ASSERT_EQ(a + DIRECTION_STEP[d] * (bit_count(between[a][b]) + 1), b) << a << " " << b;
            // The ray from a holds b and everything between, and the ray beyond b.
            ASSERT_EQ(direction_rays[d][a], between[a][b] | bit_mask[b] | direction_rays[d][b]) << a << " " << b;
        }
    }
}

TEST_F(BitboardTables, RotationsPlaceWholeLinesTogether) {
    Bitboard file_a = file_mask[0];
    Bitboard rank_1 = rank_mask[7];
    Bitboard long_a1h8 = squares_of({A1, B2, C3, D4, E5, F6, G7, H8});
    Bitboard long_a8h1 = squares_of({A8, B7, C6, D5, E4, F3, G2, H1});
    // In the rotated orders, a whole file or diagonal occupies consecutive bits: file a becomes
    // the lowest eight bits, and each long diagonal becomes bits 28 to 35.
    EXPECT_EQ(rotate_r90(file_a), 0xFFull);
    EXPECT_EQ(rotate_r90(rank_1), 0x0101010101010101ull);
    EXPECT_EQ(rotate_a1h8(long_a1h8), 0xFFull << 28);
    EXPECT_EQ(rotate_a8h1(long_a8h1), 0xFFull << 28);
    EXPECT_EQ(rotate_a1h8(squares_of({A8, H1})), squares_of({0, 63}));
    EXPECT_EQ(rotate_a8h1(squares_of({H8, A1})), squares_of({0, 63}));
    EXPECT_EQ(rotate_a1h8(squares_of({A7, B8})), squares_of({1, 2}));  // read from the lower-left end
    EXPECT_EQ(rotate_a8h1(squares_of({G8, H7})), squares_of({1, 2}));  // read from the upper-left end
}

TEST_F(BitboardTables, SlidingLookupsMatchARayWalk) {
    const std::initializer_list<std::pair<int, int>> rank_steps = {{1, 0}, {-1, 0}};
    const std::initializer_list<std::pair<int, int>> file_steps = {{0, 1}, {0, -1}};
    const std::initializer_list<std::pair<int, int>> a1h8_steps = {{1, -1}, {-1, 1}};
    const std::initializer_list<std::pair<int, int>> a8h1_steps = {{1, 1}, {-1, -1}};
    std::mt19937_64 random(20240607);
    for (int trial = 0; trial < 3000; ++trial) {
        // Sparse, middling and dense boards.
        Bitboard occupancy = random();
        // Each extra AND with a fresh random word halves the expected density. trial % 3 adds 0, 1
        // or 2 of them, giving about 1/2, 1/4 or 1/8 of the squares occupied.
        for (int k = 0; k < trial % 3; ++k) occupancy &= random();
        // Trial 0 is forced to an empty board, so full-length rays are always covered.
        if (trial == 0) occupancy = 0;
        // The rotated boards are built once per trial and checked at the end against the union of
        // per-square rotated bits.
        Bitboard r90 = rotate_r90(occupancy), a1h8 = rotate_a1h8(occupancy), a8h1 = rotate_a8h1(occupancy);

        Bitboard r90_by_bits = 0, a1h8_by_bits = 0, a8h1_by_bits = 0;
        for (int s = 0; s < BOARD_SQUARES; ++s) {
            if (occupancy & bit_mask[s]) {
                r90_by_bits |= r90_bit[s];
                a1h8_by_bits |= a1h8_bit[s];
                a8h1_by_bits |= a8h1_bit[s];
            }
            Bitboard rank = ray_walk(s, occupancy, rank_steps), file = ray_walk(s, occupancy, file_steps);
            Bitboard diag1 = ray_walk(s, occupancy, a1h8_steps), diag2 = ray_walk(s, occupancy, a8h1_steps);
            ASSERT_EQ(rank_attacks_of(s, occupancy), rank) << "square " << s << " occupancy " << occupancy;
            // Only the rank lookup takes the plain occupancy. The file and diagonal lookups must
            // each be given their own rotated board.
            ASSERT_EQ(file_attacks_of(s, r90), file) << "square " << s << " occupancy " << occupancy;
            ASSERT_EQ(a1h8_attacks_of(s, a1h8), diag1) << "square " << s << " occupancy " << occupancy;
            ASSERT_EQ(a8h1_attacks_of(s, a8h1), diag2) << "square " << s << " occupancy " << occupancy;
            ASSERT_EQ(rank_mobility[s][rank_index(s, occupancy)], bit_count(rank));
            ASSERT_EQ(file_mobility[s][file_index(s, r90)], bit_count(file));
            // Diagonal mobility is a centre-weighted count of the attacked squares, while rank and
            // file mobility are plain counts.
            ASSERT_EQ(a1h8_mobility[s][a1h8_line_index(s, a1h8)], weighted_count(CENTRE_WEIGHT, diag1));
            ASSERT_EQ(a8h1_mobility[s][a8h1_line_index(s, a8h1)], weighted_count(CENTRE_WEIGHT, diag2));
        }
        ASSERT_EQ(r90, r90_by_bits);
        ASSERT_EQ(a1h8, a1h8_by_bits);
        ASSERT_EQ(a8h1, a8h1_by_bits);
    }
}

TEST_F(BitboardTables, EmptyBoardRaysAndCentreWeights) {
    for (int s = 0; s < BOARD_SQUARES; ++s) {
        // A rook sees 7 squares along its rank and 7 along its file on an empty board, wherever it
        // stands.
        EXPECT_EQ(bit_count(rook_rays[s]), 14);
        EXPECT_EQ(queen_rays[s], rook_rays[s] | bishop_rays[s]);
    }
    EXPECT_EQ(bit_count(bishop_rays[D4]), 13);
    EXPECT_EQ(bishop_rays[A1], squares_of({B2, C3, D4, E5, F6, G7, H8}));
    // b2 1 + c3 2 + d4 3 + e5 3 + f6 2 + g7 1 + h8 1
    EXPECT_EQ(a1h8_mobility[A1][0], 13);
    // The total is 84: 4 centre squares weigh 3, the 12 around them weigh 2, and the other 48
    // weigh 1.
    EXPECT_EQ(weighted_count(CENTRE_WEIGHT, ~Bitboard(0)), 4 * 3 + 12 * 2 + 48 * 1);
}

TEST_F(BitboardTables, StandardCastlingTables) {
    EXPECT_EQ(castle_empty[WHITE_KING_SIDE], squares_of({F1, G1}));
    EXPECT_EQ(castle_empty[WHITE_QUEEN_SIDE], squares_of({B1, C1, D1}));
    EXPECT_EQ(castle_empty[BLACK_QUEEN_SIDE], squares_of({B8, C8, D8}));
    EXPECT_EQ(castle_safe[WHITE_KING_SIDE], squares_of({F1, G1}));
    EXPECT_EQ(castle_safe[WHITE_QUEEN_SIDE], squares_of({C1, D1}));
    EXPECT_EQ(castle_safe[BLACK_KING_SIDE], squares_of({F8, G8}));
    EXPECT_EQ(castle_mask[E1], 0xC0);
    EXPECT_EQ(castle_mask[E8], 0x30);
    EXPECT_EQ(castle_mask[H8], 0xB0);
    EXPECT_EQ(castle_mask[A8], 0x70);
    EXPECT_EQ(castle_mask[H1], 0xE0);
    EXPECT_EQ(castle_mask[A1], 0xD0);
    // d4 is no king or rook home and carries 0xF0. The home squares above each get a different
    // value.
    EXPECT_EQ(castle_mask[D4], 0xF0);
    // The delta is the set of squares whose occupancy changes: e1 and g1 for the king, h1 and f1
    // for the rook.
    EXPECT_EQ(castle_delta[WHITE_KING_SIDE], squares_of({E1, F1, G1, H1}));
    EXPECT_EQ(castle_delta[BLACK_QUEEN_SIDE], squares_of({A8, C8, D8, E8}));
    for (int c = 0; c < CASTLING_KINDS; ++c) {
        // For every castling kind, each rotated delta must equal the plain delta put through the
        // same rotation.
        EXPECT_EQ(castle_delta_r90[c], rotate_r90(castle_delta[c]));
        EXPECT_EQ(castle_delta_a1h8[c], rotate_a1h8(castle_delta[c]));
        EXPECT_EQ(castle_delta_a8h1[c], rotate_a8h1(castle_delta[c]));
    }
}

TEST_F(BitboardTables, FischerRandomCastlingTables) {
    // King b1 with rooks a1 and h1; black keeps the standard homes.
    init_castling_tables(A1, B1, H1, A8, E8, H8);
    EXPECT_EQ(castle_empty[WHITE_KING_SIDE], squares_of({C1, D1, E1, F1, G1}));
    EXPECT_EQ(castle_safe[WHITE_KING_SIDE], squares_of({C1, D1, E1, F1, G1}));
    EXPECT_EQ(castle_empty[WHITE_QUEEN_SIDE], squares_of({C1, D1}));
    EXPECT_EQ(castle_safe[WHITE_QUEEN_SIDE], squares_of({C1}));
    EXPECT_EQ(castle_delta[WHITE_QUEEN_SIDE], squares_of({A1, B1, C1, D1}));
    // The mask that e1 had with standard homes now sits on b1, and e1 falls back to 0xF0.
    EXPECT_EQ(castle_mask[B1], 0xC0);
    EXPECT_EQ(castle_mask[E1], 0xF0);

    // King f1, rook g1: the men swap squares, nothing else must be empty.
    init_castling_tables(ABSENT_SQUARE, F1, G1, A8, E8, H8);
    // The king goes f1 to g1 and the rook g1 to f1: both squares stay occupied, so the delta, the
    // squares that change occupancy, is empty.
    EXPECT_EQ(castle_empty[WHITE_KING_SIDE], 0u);
    EXPECT_EQ(castle_safe[WHITE_KING_SIDE], squares_of({G1}));
    EXPECT_EQ(castle_delta[WHITE_KING_SIDE], 0u);
    // An absent rook leaves its castling empty and its mask untouched.
    EXPECT_EQ(castle_empty[WHITE_QUEEN_SIDE], 0u);
    EXPECT_EQ(castle_safe[WHITE_QUEEN_SIDE], 0u);
    EXPECT_EQ(castle_delta_r90[WHITE_QUEEN_SIDE], 0u);
    EXPECT_EQ(castle_mask[A1], 0xF0);

    // A king already on its target square crosses nothing.
    init_castling_tables(A1, G1, H1, ABSENT_SQUARE, ABSENT_SQUARE, ABSENT_SQUARE);
    EXPECT_EQ(castle_safe[WHITE_KING_SIDE], 0u);
    EXPECT_EQ(castle_empty[WHITE_KING_SIDE], squares_of({F1}));
    EXPECT_EQ(castle_delta[WHITE_KING_SIDE], squares_of({F1, H1}));
    for (int c : {BLACK_KING_SIDE, BLACK_QUEEN_SIDE}) EXPECT_EQ(castle_empty[c] | castle_safe[c] | castle_delta[c], 0u);
    EXPECT_EQ(castle_mask[E8], 0xF0);
}
