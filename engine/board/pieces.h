// Sides, piece codes and the castling field: the numbering every other
// part of the board shares, kept apart from the Board so that the attack
// tables and the piece values can use it without the position record.
#pragma once

#include <cstdint>

// Sides and colours
// side_to_move and the counters indexed by piece code & 1 use 1 for white;
// the counters indexed by colour number use 0 for white.
constexpr int32_t SIDE_WHITE = 1;
constexpr int32_t SIDE_BLACK = 0;
constexpr int32_t COLOUR_WHITE = 0;
constexpr int32_t COLOUR_BLACK = 1;

// The colour number of a side.
constexpr int colour_of_side(int side) { return side == SIDE_WHITE ? COLOUR_WHITE : COLOUR_BLACK; }

// Pieces
// Codes 1..12 in pairs, odd for white; 0 is an empty square, 13 is never placed.
enum PieceCode : uint8_t {
    EMPTY = 0,
    WHITE_PAWN = 1, BLACK_PAWN = 2,
    WHITE_KNIGHT = 3, BLACK_KNIGHT = 4,
    WHITE_KING = 5, BLACK_KING = 6,
    WHITE_ROOK = 7, BLACK_ROOK = 8,
    WHITE_QUEEN = 9, BLACK_QUEEN = 10,
    WHITE_BISHOP = 11, BLACK_BISHOP = 12,
};
constexpr int PIECE_CODES = 14;        // codes 0..13: the size of arrays by piece code
constexpr int PLACED_PIECE_CODES = 13;  // codes 0..12: the key table's rows
// One letter per code 0..13; both colours share the upper-case letter.
inline constexpr char PIECE_LETTERS[] = "XPPNNKKRRQQBBX";

// Units of material per piece code, for the piece_units counters.
inline constexpr int32_t PIECE_UNITS[PIECE_CODES] = {0, 0, 0, 3, 3, 0, 0, 5, 5, 9, 9, 3, 3, 0};

// The side owning a man, in the side_to_move sense (1 white).
constexpr int side_of(int code) { return code & 1; }
// The code of a man of the given kind (its white code) for a side.
constexpr int code_for(int white_code, int side) { return side == SIDE_WHITE ? white_code : white_code + 1; }
// The colour number of a man (0 white).
constexpr int colour_of(int code) { return (code & 1) ^ 1; }

// Castling field
// Bits 4-7 hold the rights; bits 0-3 mark the castling the last move made,
// and the next move clears them. For CastlingIndex i the right is 0x10 << i
// and the mark 1 << i.
constexpr int32_t CASTLING_WHITE_KING_SIDE = 0x10;
constexpr int32_t CASTLING_WHITE_QUEEN_SIDE = 0x20;
constexpr int32_t CASTLING_BLACK_KING_SIDE = 0x40;
constexpr int32_t CASTLING_BLACK_QUEEN_SIDE = 0x80;
constexpr int32_t CASTLING_ALL = 0xF0;
constexpr int32_t CASTLING_WHITE = 0x30;
constexpr int32_t CASTLING_BLACK = 0xC0;
constexpr int32_t CASTLED_WHITE_KING_SIDE = 1;
constexpr int32_t CASTLED_WHITE_QUEEN_SIDE = 2;
constexpr int32_t CASTLED_BLACK_KING_SIDE = 4;
constexpr int32_t CASTLED_BLACK_QUEEN_SIDE = 8;
constexpr int CASTLING_RIGHTS_SHIFT = 4;
constexpr int CASTLING_KEY_COUNT = 16;  // one key per value of the rights nibble
