// Static evaluation of a position: material (by the piece values of
// material.h), pawn structure (cached by pawn key), piece placement, mobility
// and king safety, summed from white's view and cached by position key.
#pragma once

#include <cstdint>

#include "bitboard.h"
#include "material.h"

// Pieces

// After a piece-value setting changed: the table anew (update_piece_values),
// and no cached score that still carries the old material.
void refresh_piece_values();

// Lazy evaluation

// The largest gap between material balance and full evaluation seen since
// the search last cleared it: the margin of the lazy exit.
extern int32_t max_positional_deviation;

// Material

// A side with at most this many piece units is in the endgame (both kings
// then use the endgame table and the king shelter loses its pawn terms).
constexpr int ENDGAME_PIECE_UNITS = 14;
// The imbalance term stays silent while both sides have at most this much.
constexpr int IMBALANCE_MIN_PIECE_UNITS = 3;
constexpr int IMBALANCE_BONUS = 120;          // a clear surplus of minors or majors
constexpr int IMBALANCE_EXCHANGE_BONUS = 30;  // a major against one minor
constexpr int IMBALANCE_QUEEN_BONUS = 60;     // a queen against rooks and minors of equal count
constexpr int QUEEN_MAJOR_WEIGHT = 2;         // a queen counts as two rooks among the majors

// Development

constexpr int BLOCKED_CENTRE_PAWN_PENALTY = 5;  // d- or e-pawn at home with its square ahead taken
constexpr int BLOCKED_C_PAWN_PENALTY = 5;       // c-pawn behind its own knight against a d5-d4 chain

// Heavy pieces on the seventh rank

// The enemy king's last two ranks: squares below 16 for black, 48 and above for white.
constexpr Bitboard EIGHTH_AND_SEVENTH_RANKS = 0x000000000000FFFFull;
constexpr Bitboard FIRST_AND_SECOND_RANKS = 0xFFFF000000000000ull;
constexpr int SEVENTH_RANK_MAX_COUNT = 7;
inline constexpr int32_t SEVENTH_RANK_BONUS[SEVENTH_RANK_MAX_COUNT + 1] = {
    0, 25, 100, 300, 300, 300, 300, 300,
};

// Bishops

constexpr int TRAPPED_BISHOP_PENALTY = 180;
constexpr int TRAPPED_BISHOP_PATTERNS = 4;
// A white bishop on the first square is shut in by a black pawn on the second
// when black defends that pawn; the black patterns are their mirror images.
inline constexpr int32_t WHITE_TRAPPED_BISHOP[TRAPPED_BISHOP_PATTERNS][2] = {
    {A7, B6}, {H7, G6}, {B8, C7}, {G8, F7},
};
inline constexpr int32_t BLACK_TRAPPED_BISHOP[TRAPPED_BISHOP_PATTERNS][2] = {
    {A2, B3}, {H2, G3}, {B1, C2}, {G1, F2},
};

constexpr int BISHOP_PAIR = 2;
// The pair bonus by the pawns of both sides; more than sixteen pawns read the last entry.
constexpr int BISHOP_PAIR_MAX_PAWNS = 16;
inline constexpr int32_t BISHOP_PAIR_BONUS[BISHOP_PAIR_MAX_PAWNS + 1] = {
    60, 60, 60, 60, 55, 40, 35, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30,
};
constexpr int BAD_BISHOP_PAWN_PENALTY = 4;  // per own pawn on the bishop's square colour
constexpr int BISHOP_MOBILITY_WEIGHT = 3;   // per safe square

// Knights

constexpr int KNIGHT_OUTPOST_EXTRA = 3;  // added to the outpost table for a knight
constexpr int PAWN_GUARDED_OUTPOST_FACTOR = 2;

// Rooks

constexpr int ROOK_HALF_OPEN_FILE_BONUS = 8;  // no own pawn, enemy pawns on the file
constexpr int ROOK_OPEN_FILE_BONUS = 3;       // no pawn of either side on the file
constexpr int DOUBLED_ROOKS_BONUS = 10;       // a second rook behind on the same pawnless file
constexpr int ROOK_MOBILITY_SIZE = 32;
inline constexpr int32_t ROOK_MOBILITY[ROOK_MOBILITY_SIZE] = {
    -15, -10, -5,  0,  1,  2,  3,  4,  6,  6,  7,  7,  8,  8,  9,  9,
     10,  10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16, 16,
};

// King shelter

constexpr int CASTLED_KING_SIDE_SHELTER = 24;   // castled king side with the move just made
constexpr int CASTLED_QUEEN_SIDE_SHELTER = 20;  // castled queen side with the move just made
constexpr int KING_AWAY_WITH_PAWN = -7;         // off its home square, own pawn on its file
constexpr int KING_AWAY_WITHOUT_PAWN = -15;     // off its home square, no own pawn on its file
constexpr int SHELTER_KING_FILE_STEP = 8;       // per row between king and its file's pawn
constexpr int SHELTER_NEIGHBOUR_STEP = 7;       // per row between king and a neighbour file's pawn
constexpr int SHELTER_MISSING_PAWN = 12;        // a shelter file with no own pawn in front

// Pawn storms and open files against the king

// Storms count only when the kings' files are further apart than this.
constexpr int STORM_MIN_FILE_GAP = 2;
constexpr int STORM_WEIGHT = 3;
constexpr int OPEN_KING_FILE_BONUS = 8;       // the enemy king's file holds no own pawn
constexpr int OPEN_NEIGHBOUR_FILE_BONUS = 6;  // each neighbour of that file without own pawn
// By row: its distance from the first rank (row 7); entry 8 is never read.
constexpr int STORM_DISTANCE_SIZE = 9;
inline constexpr int32_t STORM_DISTANCE[STORM_DISTANCE_SIZE] = {7, 6, 5, 4, 3, 2, 1, 0, 8};

// Pawn structure

// Row entries of a pawn-cache file without pawns of that colour.
constexpr int WHITE_NO_PAWN_ROW = 1;
constexpr int BLACK_NO_PAWN_ROW = 6;
constexpr int WEAK_PAWN_PENALTY = 5;           // no own pawn level with or behind it on a neighbour file
constexpr int ISOLATED_PAWN_PENALTY = 3;       // on top of weak: no own pawn on either neighbour file
constexpr int WEAK_HALF_OPEN_PENALTY = 4;      // a weak pawn with no enemy pawn on its file
constexpr int ISOLATED_HALF_OPEN_PENALTY = 8;  // an isolated pawn with no enemy pawn on its file
constexpr int DOUBLED_PAWN_STEP = 2;           // each of n pawns on a file loses 2n - 2
constexpr int PASSED_PAWN_TABLE_FACTOR = 2;    // a passer gains twice its table value
constexpr int SUPPORTED_PASSER_BONUS = 15;     // a passer that is not isolated

// Piece-square tables: white's view, a8 first and h1 last; black reads the
// mirrored square.

inline constexpr int32_t PAWN_TABLE[BOARD_SQUARES] = {
     0,  0,  0,  0,  0,  0,  0,  0,
    12, 15, 18, 21, 21, 18, 15, 12,
     9, 12, 15, 18, 18, 15, 12,  9,
     6,  9, 14, 17, 17, 14,  9,  6,
     3,  6, 11, 15, 15, 11,  6,  3,
     0,  3,  8, 11, 11,  8,  3,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
};

inline constexpr int32_t KNIGHT_TABLE[BOARD_SQUARES] = {
    -20, -12, -10, -10, -10, -10, -12, -20,
    -14,  -8,   0,   3,   3,   0,  -8, -14,
    -13,  -2,   5,   5,   5,   5,  -2, -13,
    -12,  -2,   5,  10,  10,   5,  -2, -12,
    -12,  -2,   5,  10,  10,   5,  -2, -12,
    -13,  -2,   5,   5,   5,   5,  -2, -13,
    -14,  -8,   0,   3,   3,   0,  -8, -14,
    -20, -12, -10, -10, -10, -10, -12, -20,
};

inline constexpr int32_t BISHOP_TABLE[BOARD_SQUARES] = {
    -2, -2, -2, -2, -2, -2, -2, -2,
    -2,  8,  5,  5,  5,  5,  8, -2,
    -2,  3,  3,  5,  5,  3,  3, -2,
    -2,  2,  5,  4,  4,  5,  2, -2,
    -2,  2,  5,  4,  4,  5,  2, -2,
    -2,  3,  3,  5,  5,  3,  3, -2,
    -2,  8,  5,  5,  5,  5,  8, -2,
    -2, -2, -2, -2, -2, -2, -2, -2,
};

inline constexpr int32_t ROOK_TABLE[BOARD_SQUARES] = {
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
};

inline constexpr int32_t QUEEN_TABLE[BOARD_SQUARES] = {
    -10, -8, -4,  0,  0, -4, -8, -10,
    -12, -2,  4,  5,  5,  4, -2, -12,
     -2,  2,  4,  8,  8,  4,  2,  -2,
     -2,  2,  6, 10, 10,  6,  2,  -2,
    -10,  2,  6, 10, 10,  6,  2, -10,
    -10, -6,  4,  8,  8,  4, -6, -10,
    -10,  2,  8,  8,  8,  8,  2, -10,
    -10, -8, -4,  0,  0, -4, -8, -10,
};

inline constexpr int32_t KING_MIDDLE_TABLE[BOARD_SQUARES] = {
    -55, -55, -89, -89, -89, -89, -55, -55,
    -34, -34, -55, -55, -55, -55, -34, -34,
    -21, -21, -34, -34, -34, -34, -21, -21,
    -13, -13, -21, -21, -21, -21, -13, -13,
     -8,  -8, -13, -13, -13, -13,  -8,  -8,
     -5,  -5,  -8,  -8,  -8,  -8,  -5,  -5,
     -3,  -5,  -6,  -6,  -6,  -6,  -5,  -3,
      2,  14,   0,   0,   0,   0,  14,   2,
};

inline constexpr int32_t KING_END_TABLE[BOARD_SQUARES] = {
    -5, -3, -1,  0,  0, -1, -3, -5,
    -3, 10, 10, 10, 10, 10, 10, -3,
    -1, 10, 25, 25, 25, 25, 10, -1,
     0, 10, 25, 30, 30, 25, 10,  0,
     0, 10, 25, 30, 30, 25, 10,  0,
    -1, 10, 25, 25, 25, 25, 10, -1,
    -3, 10, 10, 10, 10, 10, 10, -3,
    -5, -3, -1,  0,  0, -1, -3, -5,
};

// Bonus for a knight or bishop out of reach of enemy pawns.
inline constexpr int32_t OUTPOST_TABLE[BOARD_SQUARES] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 2, 2, 1, 0, 0,
    0, 0, 3, 6, 6, 3, 0, 0,
    0, 0, 2, 5, 5, 2, 0, 0,
    0, 0, 0, 2, 2, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

// Read while the development term counts: a queen out early on the wings.
inline constexpr int32_t EARLY_QUEEN_TABLE[BOARD_SQUARES] = {
    -200, -200,  0,  0,  0,  0, -200, -200,
    -200, -200, 10, 10, 10, 10, -200, -200,
    -200, -200,  0,  0,  0,  0, -200, -200,
    -200, -200,  0,  0,  0,  0, -200, -200,
    -200, -200,  0,  0,  0,  0, -200, -200,
    -200, -200,  0,  0,  0,  0, -200, -200,
    -200, -200, 10, 10, 10, 10, -200, -200,
    -200, -200,  0,  0,  0,  0, -200, -200,
};
