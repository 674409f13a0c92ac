// Bitboards and the tables built on them: square numbering, bit masks, leaper
// attacks, sliding attacks read through rotated occupancy boards, line
// geometry between squares, and the castling tables of the current homes.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;

// Squares
// A square is 0..63: 0 is a8, 7 is h8, 56 is a1, 63 is h1. Row 0 is the 8th
// rank, file 0 is file a. Bit n of every bitboard stands for square n.
constexpr int BOARD_SQUARES = 64;
constexpr int BOARD_FILES = 8;
constexpr int BOARD_ROWS = 8;

enum Square : int32_t {
    A8, B8, C8, D8, E8, F8, G8, H8,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A1, B1, C1, D1, E1, F1, G1, H1,
};

// A castling home that the position does not have.
constexpr int32_t ABSENT_SQUARE = -1;

constexpr int file_of(int square) { return square & 7; }
constexpr int row_of(int square) { return square >> 3; }

// Bit counting
// The baseline amd64 target has no popcnt instruction, so bit_count is a call
// into libgcc there. The evaluation functions that count on every node are
// built twice with COUNTS_BITS, with popcnt and without, and the loader picks
// the one this processor can run.

inline int bit_count(Bitboard b) { return __builtin_popcountll(b); }
#if defined(__x86_64__) && defined(__GNUC__)
#define COUNTS_BITS __attribute__((target_clones("popcnt", "default")))
#else
#define COUNTS_BITS
#endif

// Rotated bit orders
// Entry i of a map is the square whose occupancy becomes bit i of the rotated
// board. R90: line a is file a, read from the 1st rank up. A1H8: the
// diagonals parallel to a1-h8, a8 first and h1 last, each from its lower-left
// end. A8H1: the diagonals parallel to a8-h1, h8 first and a1 last, each from
// its upper-left end.

inline constexpr int32_t R90_MAP[BOARD_SQUARES] = {
    56, 48, 40, 32, 24, 16,  8,  0,
    57, 49, 41, 33, 25, 17,  9,  1,
    58, 50, 42, 34, 26, 18, 10,  2,
    59, 51, 43, 35, 27, 19, 11,  3,
    60, 52, 44, 36, 28, 20, 12,  4,
    61, 53, 45, 37, 29, 21, 13,  5,
    62, 54, 46, 38, 30, 22, 14,  6,
    63, 55, 47, 39, 31, 23, 15,  7,
};

inline constexpr int32_t A1H8_MAP[BOARD_SQUARES] = {
     0,  8,  1, 16,  9,  2, 24, 17,
    10,  3, 32, 25, 18, 11,  4, 40,
    33, 26, 19, 12,  5, 48, 41, 34,
    27, 20, 13,  6, 56, 49, 42, 35,
    28, 21, 14,  7, 57, 50, 43, 36,
    29, 22, 15, 58, 51, 44, 37, 30,
    23, 59, 52, 45, 38, 31, 60, 53,
    46, 39, 61, 54, 47, 62, 55, 63,
};

inline constexpr int32_t A8H1_MAP[BOARD_SQUARES] = {
     7,  6, 15,  5, 14, 23,  4, 13,
    22, 31,  3, 12, 21, 30, 39,  2,
    11, 20, 29, 38, 47,  1, 10, 19,
    28, 37, 46, 55,  0,  9, 18, 27,
    36, 45, 54, 63,  8, 17, 26, 35,
    44, 53, 62, 16, 25, 34, 43, 52,
    61, 24, 33, 42, 51, 60, 32, 41,
    50, 59, 40, 49, 58, 48, 57, 56,
};

// By square: the length of its diagonal, and the rotated bit at which that
// diagonal begins.

inline constexpr int32_t A1H8_LENGTH[BOARD_SQUARES] = {
    1, 2, 3, 4, 5, 6, 7, 8,
    2, 3, 4, 5, 6, 7, 8, 7,
    3, 4, 5, 6, 7, 8, 7, 6,
    4, 5, 6, 7, 8, 7, 6, 5,
    5, 6, 7, 8, 7, 6, 5, 4,
    6, 7, 8, 7, 6, 5, 4, 3,
    7, 8, 7, 6, 5, 4, 3, 2,
    8, 7, 6, 5, 4, 3, 2, 1,
};

inline constexpr int32_t A8H1_LENGTH[BOARD_SQUARES] = {
    8, 7, 6, 5, 4, 3, 2, 1,
    7, 8, 7, 6, 5, 4, 3, 2,
    6, 7, 8, 7, 6, 5, 4, 3,
    5, 6, 7, 8, 7, 6, 5, 4,
    4, 5, 6, 7, 8, 7, 6, 5,
    3, 4, 5, 6, 7, 8, 7, 6,
    2, 3, 4, 5, 6, 7, 8, 7,
    1, 2, 3, 4, 5, 6, 7, 8,
};

inline constexpr int32_t A1H8_START[BOARD_SQUARES] = {
     0,  1,  3,  6, 10, 15, 21, 28,
     1,  3,  6, 10, 15, 21, 28, 36,
     3,  6, 10, 15, 21, 28, 36, 43,
     6, 10, 15, 21, 28, 36, 43, 49,
    10, 15, 21, 28, 36, 43, 49, 54,
    15, 21, 28, 36, 43, 49, 54, 58,
    21, 28, 36, 43, 49, 54, 58, 61,
    28, 36, 43, 49, 54, 58, 61, 63,
};

inline constexpr int32_t A8H1_START[BOARD_SQUARES] = {
    28, 21, 15, 10,  6,  3,  1,  0,
    36, 28, 21, 15, 10,  6,  3,  1,
    43, 36, 28, 21, 15, 10,  6,  3,
    49, 43, 36, 28, 21, 15, 10,  6,
    54, 49, 43, 36, 28, 21, 15, 10,
    58, 54, 49, 43, 36, 28, 21, 15,
    61, 58, 54, 49, 43, 36, 28, 21,
    63, 61, 58, 54, 49, 43, 36, 28,
};

// Weight of a square for diagonal mobility: 3 in the four centre squares,
// 2 in the ring c6-f6-f3-c3 around them, 1 elsewhere.
inline constexpr int32_t CENTRE_WEIGHT[BOARD_SQUARES] = {
    1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 2, 2, 2, 2, 1, 1,
    1, 1, 2, 3, 3, 2, 1, 1,
    1, 1, 2, 3, 3, 2, 1, 1,
    1, 1, 2, 2, 2, 2, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1,
};

// Table sizes
constexpr int INNER_LINE_PATTERNS = 64;  // 6-bit occupancy of the inner squares b-g of a rank or file
constexpr int LINE_PATTERNS = 256;       // 8-bit occupancy of a whole diagonal
constexpr int INNER_LINE_MASK = 63;

// Bit masks
extern Bitboard bit_mask[BOARD_SQUARES];
extern Bitboard clear_mask[BOARD_SQUARES];
extern Bitboard file_mask[BOARD_FILES];
extern Bitboard rank_mask[BOARD_ROWS];  // by row: row 0 is the 8th rank
extern Bitboard light_squares;          // (square + row) even; a8 is light
extern Bitboard dark_squares;

// Leapers. pawn_attacks is indexed like side_to_move: [1] white, [0] black.
extern Bitboard knight_attacks[BOARD_SQUARES];
extern Bitboard king_attacks[BOARD_SQUARES];
extern Bitboard pawn_attacks[2][BOARD_SQUARES];

// Sliders, by square and line occupancy (see the lookups below)
extern Bitboard rank_attacks[BOARD_SQUARES][INNER_LINE_PATTERNS];
extern Bitboard file_attacks[BOARD_SQUARES][INNER_LINE_PATTERNS];
extern Bitboard a1h8_attacks[BOARD_SQUARES][LINE_PATTERNS];
extern Bitboard a8h1_attacks[BOARD_SQUARES][LINE_PATTERNS];

// Mobility, read with the same indexes: squares attacked along a rank or
// file, and the CENTRE_WEIGHT sum of the squares attacked along a diagonal.
extern uint8_t rank_mobility[BOARD_SQUARES][LINE_PATTERNS];
extern uint8_t file_mobility[BOARD_SQUARES][LINE_PATTERNS];
extern uint8_t a1h8_mobility[BOARD_SQUARES][LINE_PATTERNS];
extern uint8_t a8h1_mobility[BOARD_SQUARES][LINE_PATTERNS];

// Attacks on the empty board
extern Bitboard rook_rays[BOARD_SQUARES];
extern Bitboard bishop_rays[BOARD_SQUARES];
extern Bitboard queen_rays[BOARD_SQUARES];

// Lines between squares
// direction[from][to] is the line code from one square to the other, "up"
// being toward the 8th rank; 0 for the same square or no common line.
enum Direction : int32_t {
    NO_DIRECTION, UP_RIGHT, RIGHT, DOWN_RIGHT, DOWN, DOWN_LEFT, LEFT, UP_LEFT, UP,
    DIRECTION_CODES
};
// Square difference of one step in each direction.
inline constexpr int32_t DIRECTION_STEP[DIRECTION_CODES] = {0, -7, 1, 9, 8, 7, -1, -9, -8};

extern int32_t direction[BOARD_SQUARES][BOARD_SQUARES];
extern Bitboard between[BOARD_SQUARES][BOARD_SQUARES];  // strictly between; 0 without a common line
// By direction and square: the squares from there to the edge, the square
// itself left out; row NO_DIRECTION is empty.
extern Bitboard direction_rays[DIRECTION_CODES][BOARD_SQUARES];

// Pawn structure
extern Bitboard north_span[BOARD_SQUARES];      // same file toward the 8th rank
extern Bitboard south_span[BOARD_SQUARES];      // same file toward the 1st rank
extern Bitboard adjacent_north[BOARD_SQUARES];  // north spans of the neighbour files; rows 1-6 only
extern Bitboard adjacent_south[BOARD_SQUARES];
extern int32_t mirror_square[BOARD_SQUARES];    // reflected top to bottom

// Rotated bits by square
extern int32_t a1h8_index[BOARD_SQUARES];      // square to rotated bit number
extern int32_t a8h1_index[BOARD_SQUARES];
extern int32_t a1h8_line_mask[BOARD_SQUARES];  // (1 << diagonal length) - 1
extern int32_t a8h1_line_mask[BOARD_SQUARES];
extern Bitboard r90_bit[BOARD_SQUARES];
extern Bitboard a1h8_bit[BOARD_SQUARES];
extern Bitboard a8h1_bit[BOARD_SQUARES];
extern Bitboard r90_clear[BOARD_SQUARES];
extern Bitboard a1h8_clear[BOARD_SQUARES];
extern Bitboard a8h1_clear[BOARD_SQUARES];

// Castling
// The four castlings in the order the per-castling tables use; castling i
// goes with the right bit 0x10 << i and the castled-just-now bit 1 << i.
enum CastlingIndex : int32_t {
    WHITE_KING_SIDE, WHITE_QUEEN_SIDE, BLACK_KING_SIDE, BLACK_QUEEN_SIDE, CASTLING_KINDS
};
// Where king and rook end up, by castling.
inline constexpr int32_t CASTLE_KING_TARGET[CASTLING_KINDS] = {G1, C1, G8, C8};
inline constexpr int32_t CASTLE_ROOK_TARGET[CASTLING_KINDS] = {F1, D1, F8, D8};

// ANDed into the castling field for the from and to square of every move.
extern int32_t castle_mask[BOARD_SQUARES];
// Squares that must be empty, squares the king crosses that must not be
// attacked, and the occupancy change of the castling in all four bit orders;
// all 0 for a castling whose king or rook home is absent.
extern Bitboard castle_empty[CASTLING_KINDS];
extern Bitboard castle_safe[CASTLING_KINDS];
extern Bitboard castle_delta[CASTLING_KINDS];
extern Bitboard castle_delta_r90[CASTLING_KINDS];
extern Bitboard castle_delta_a1h8[CASTLING_KINDS];
extern Bitboard castle_delta_a8h1[CASTLING_KINDS];

// Building the tables

// Builds every table, the castling tables for the standard homes included.
// Run once before the first front end is created.
void init_tables();
void init_bit_masks();
// Rebuilds the castling tables for the given home squares (ABSENT_SQUARE for
// a man the position has not got); needs no other table.
void init_castling_tables(int white_queen_rook, int white_king, int white_king_rook,
                          int black_queen_rook, int black_king, int black_king_rook);
void init_directions();
void init_between();
void init_direction_rays();
void init_spans();
void init_attack_tables();
void init_empty_board_rays();
void init_adjacent_spans();
void init_rotation_masks();

// Rotations and counts

// Occupancy in each rotated bit order: bit i is set when square MAP[i] is.
Bitboard rotate_r90(Bitboard occupancy);
Bitboard rotate_a1h8(Bitboard occupancy);
Bitboard rotate_a8h1(Bitboard occupancy);

// Sum of weights[square] over the squares set in b.
int weighted_count(const int32_t weights[BOARD_SQUARES], Bitboard b);

// Sliding lookups
// Table indexes from the occupancy in the matching bit order; the attack and
// mobility tables are both read with them. Run init_tables first.

inline int rank_index(int square, Bitboard occupancy) {
    return int((occupancy >> (8 * row_of(square) + 1)) & INNER_LINE_MASK);
}
inline int file_index(int square, Bitboard occupied_r90) {
    return int((occupied_r90 >> (8 * file_of(square) + 1)) & INNER_LINE_MASK);
}
inline int a1h8_line_index(int square, Bitboard occupied_a1h8) {
    return int((occupied_a1h8 >> A1H8_START[square]) & uint32_t(a1h8_line_mask[square]));
}
inline int a8h1_line_index(int square, Bitboard occupied_a8h1) {
    return int((occupied_a8h1 >> A8H1_START[square]) & uint32_t(a8h1_line_mask[square]));
}

inline Bitboard rank_attacks_of(int square, Bitboard occupancy) {
    return rank_attacks[square][rank_index(square, occupancy)];
}
inline Bitboard file_attacks_of(int square, Bitboard occupied_r90) {
    return file_attacks[square][file_index(square, occupied_r90)];
}
inline Bitboard a1h8_attacks_of(int square, Bitboard occupied_a1h8) {
    return a1h8_attacks[square][a1h8_line_index(square, occupied_a1h8)];
}
inline Bitboard a8h1_attacks_of(int square, Bitboard occupied_a8h1) {
    return a8h1_attacks[square][a8h1_line_index(square, occupied_a8h1)];
}
