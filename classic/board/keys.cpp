/*
 * Builds the Zobrist tables from a fixed seed and computes a position's key from scratch. Each man
 * on an inner square XORs its piece-square key, then the en passant, side and castling keys are
 * folded in. init_zobrist_keys must run first, or every table stays zero.
 */
#include "keys.h"

#include <cstring>

#include "runtime_random.h"

uint64_t PIECE_SQUARE_KEYS[PIECE_CODES][MAILBOX_SIZE];
uint64_t EP_KEYS[MAILBOX_SIZE];
uint64_t CASTLING_KEYS[CASTLING_STATES];
uint64_t SIDE_KEYS[2];

namespace {

constexpr int RANDOM_DRAWS = 5;
constexpr int RANDOM_DRAW_BITS = 15;

}  // namespace

uint64_t random64() {
    uint64_t value = 0;
    // Each draw lands 15 bits higher, so draw 4 starts at bit 60; XOR merges any overlapping bits.
    for (int draw = 0; draw < RANDOM_DRAWS; ++draw)
        value ^= static_cast<uint64_t>(runtime_rand()) << (RANDOM_DRAW_BITS * draw);
    return value;
}

void init_zobrist_keys() {
    runtime_srand(ZOBRIST_SEED);
    std::memset(PIECE_SQUARE_KEYS[OFF_BOARD], 0, sizeof PIECE_SQUARE_KEYS[OFF_BOARD]);
    std::memset(PIECE_SQUARE_KEYS[EMPTY_SQUARE], 0, sizeof PIECE_SQUARE_KEYS[EMPTY_SQUARE]);
    for (int code = WHITE_PAWN; code <= BLACK_BISHOP; ++code)
        for (int square = 0; square < MAILBOX_SIZE; ++square) PIECE_SQUARE_KEYS[code][square] = random64();
    EP_KEYS[0] = 0;
    for (int square = 1; square < MAILBOX_SIZE; ++square) EP_KEYS[square] = random64();
    for (uint64_t &key : CASTLING_KEYS) key = random64();
    SIDE_KEYS[BLACK] = random64();
    SIDE_KEYS[WHITE] = random64();
}

uint64_t compute_hash_key() {
    uint64_t key = 0;
    for (int square = FIRST_INNER_SQUARE; square <= LAST_INNER_SQUARE; ++square)
        if (is_man(mailbox[square])) key ^= PIECE_SQUARE_KEYS[mailbox[square]][square];
    key ^= EP_KEYS[ep_square];
    key ^= SIDE_KEYS[side_to_move];
    // The mask keeps the index within 0..15.
    key ^= CASTLING_KEYS[castling_rights & (CASTLING_STATES - 1)];
    return key;
}
