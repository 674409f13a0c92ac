// Bitboard tables of tolvek-classic, built once at start-up: single-bit masks,
// line masks, the sliding attacks indexed by rotated occupancies, the jump
// attacks, and the masks make_move uses on the rotated occupancies.
#pragma once

#include <array>
#include <cstdint>

#include "board.h"

// Bit numbering as on the board: bit 0 is a8, bit 7 h8, bit 56 a1, bit 63 h1,
// so the row of a bit (bit / 8) is 0 on the eighth rank.
constexpr int LINE_OCCUPANCIES = 256;
// A rank's or file's occupancy index keeps only its six inner squares: the
// end squares are attacked whether occupied or not.
constexpr uint64_t INNER_LINE_BITS = 0x7E;

// Rotations
// occupied_r90: rotated bit 8f + r is the square on file f (0 = a) and rank
// r + 1, so each file is one 8-bit row with the first rank in the low bit.
// occupied_a1h8: the 15 diagonals parallel to a1-h8 in the order
// a8 | a7 b8 | a6 b7 c8 | ... | g1 h2 | h1, each from its lower-left end.
// occupied_a8h1: the diagonals parallel to a8-h1 in the order
// h8 | g8 h7 | f8 g7 h6 | ... | a2 b1 | a1, each from its upper-left end.
// The maps give, per rotated bit, the board bit it holds.
using BitTable = std::array<int32_t, 64>;
extern const BitTable ROT90_MAP;
extern const BitTable ROT_A1H8_MAP;
extern const BitTable ROT_A8H1_MAP;
// Per board bit: the rotated bit where its diagonal begins, and its length 1..8.
extern const BitTable A1H8_START;
extern const BitTable A1H8_LENGTH;
extern const BitTable A8H1_START;
extern const BitTable A8H1_LENGTH;

uint64_t rotate_90(uint64_t occupancy);
uint64_t rotate_45_diagonal(uint64_t occupancy);      // through ROT_A1H8_MAP
uint64_t rotate_45_antidiagonal(uint64_t occupancy);  // through ROT_A8H1_MAP

// Start-up tables
extern uint64_t BIT_MASK[64];
extern uint64_t CLEAR_MASK[64];
extern uint64_t ROW_MASK[8];         // by row of the bit numbering (0 = eighth rank)
extern uint64_t FILE_MASK[8];        // by file, 0 = a
extern uint64_t A1H8_LINE_MASK[64];  // every square of the bit's a1-h8-parallel diagonal
extern uint64_t A8H1_LINE_MASK[64];
// Squares attacked along one line from a square, for each occupancy of that
// line, up to and including the first man in each direction.
extern uint64_t RANK_ATTACKS[64][LINE_OCCUPANCIES];
extern uint64_t FILE_ATTACKS[64][LINE_OCCUPANCIES];
extern uint64_t A1H8_ATTACKS[64][LINE_OCCUPANCIES];
extern uint64_t A8H1_ATTACKS[64][LINE_OCCUPANCIES];
extern uint64_t KNIGHT_ATTACKS[64];
extern uint64_t KING_ATTACKS[64];
// The squares from which a pawn of that colour attacks the bit.
extern uint64_t WHITE_PAWN_ATTACKERS[64];
extern uint64_t BLACK_PAWN_ATTACKERS[64];
// Every square on the bit's rank, file and both diagonals.
extern uint64_t QUEEN_RAYS[64];
// The single rotated bit of each board bit, and its complement.
extern uint64_t ROT90_BIT[64];
extern uint64_t ROT90_CLEAR[64];
extern uint64_t ROT_A1H8_BIT[64];
extern uint64_t ROT_A1H8_CLEAR[64];
extern uint64_t ROT_A8H1_BIT[64];
extern uint64_t ROT_A8H1_CLEAR[64];

// Castling masks of the rotated occupancies
// Per castling (special 1..4 minus 1): the king's and the rook's from- and
// to-squares, XORed into each rotated occupancy when the castling is made or
// taken back.
struct CastlingRotations {
    uint64_t r90;
    uint64_t a1h8;
    uint64_t a8h1;
};
extern CastlingRotations CASTLING_ROTATED_MASKS[CASTLINGS];

// Builds every table above; runs once before the first position is set.
void init_bitboard_tables();
// Rebuilds the castling masks from the six home squares (new_game does, from
// home_squares); a home square of 0 adds nothing.
void build_castling_masks(const int32_t (&homes)[HOME_SQUARES]);

// Line lookups with the current occupancies. Inline: the generators, the
// attack tests and the exchange call them for nearly every man they look at.
inline uint64_t rank_attacks(int bit) {
    const uint64_t occupancy = bitboards.white_pieces | bitboards.black_pieces;
    return RANK_ATTACKS[bit][(occupancy >> (8 * (bit / 8))) & INNER_LINE_BITS];
}
inline uint64_t file_attacks(int bit) {
    return FILE_ATTACKS[bit][(bitboards.occupied_r90 >> (8 * (bit % 8))) & INNER_LINE_BITS];
}
inline uint64_t a1h8_attacks(int bit) {
    return A1H8_ATTACKS[bit][(bitboards.occupied_a1h8 >> A1H8_START[bit]) & ((uint64_t(1) << A1H8_LENGTH[bit]) - 1)];
}
inline uint64_t a8h1_attacks(int bit) {
    return A8H1_ATTACKS[bit][(bitboards.occupied_a8h1 >> A8H1_START[bit]) & ((uint64_t(1) << A8H1_LENGTH[bit]) - 1)];
}

// Returns the lowest set bit number of a board; an empty board gives 48, as
// the old reading by 16-bit quarters did. The bit scan (BSF) is in the plain
// x86-64 instruction set, so no newer -march is needed for it.
inline int first_one(uint64_t board) { return board ? __builtin_ctzll(board) : 48; }
