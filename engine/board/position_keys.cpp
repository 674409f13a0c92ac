// Zobrist keys. The opening-book file stores the key of the position after
// each book move, so the generator, its seed, the order in which the tables
// are filled and the make-up of a key are a file format: none may change.
#include "board.h"

#include <cassert>

KeyGenerator key_generator;

namespace {

constexpr uint32_t KEY_SEED = 9;
// Seeding: each table word is the previous one rotated left by 5, plus 97.
constexpr int SEED_ROTATION = 5;
constexpr uint64_t SEED_INCREMENT = 97;
// The read indexes start this far into the table.
constexpr int FIRST_READ_START = 10;
constexpr int SECOND_READ_START = 21;
// A new value is rotl(word[w], 5) + rotl(word[m], 3) + rotr(word[n], 11).
constexpr int WRITE_ROTATION = 5;
constexpr int FIRST_READ_ROTATION = 3;
constexpr int SECOND_READ_ROTATION = 64 - 11;

constexpr uint64_t rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }

// Indexes run downward and wrap from 0 to the last word.
int previous_index(int index) { return index == 0 ? KEY_GENERATOR_WORDS - 1 : index - 1; }

}  // namespace

void seed_random(uint32_t low, uint32_t high) {
    uint64_t x = (uint64_t(high) << 32) | low;
    for (uint64_t &word : key_generator.table) {
        word = x;
        x = rotl(x, SEED_ROTATION) + SEED_INCREMENT;
    }
    key_generator.write_index = 0;
    key_generator.first_read_index = FIRST_READ_START;
    key_generator.second_read_index = SECOND_READ_START;
}

uint64_t next_random() {
    KeyGenerator &g = key_generator;
    uint64_t r = rotl(g.table[g.write_index], WRITE_ROTATION) +
                 rotl(g.table[g.first_read_index], FIRST_READ_ROTATION) +
                 rotl(g.table[g.second_read_index], SECOND_READ_ROTATION);
    g.table[g.write_index] = r;
    g.write_index = previous_index(g.write_index);
    g.first_read_index = previous_index(g.first_read_index);
    g.second_read_index = previous_index(g.second_read_index);
    return r;
}

void Board::init_zobrist_keys() {
    seed_random(KEY_SEED, 0);
    for (uint64_t &key : psq_keys[EMPTY]) key = 0;
    for (int code = WHITE_PAWN; code <= BLACK_BISHOP; ++code)
        for (uint64_t &key : psq_keys[code]) key = next_random();
    ep_keys[NO_SQUARE] = 0;
    for (int square = 0; square < BOARD_SQUARES; ++square) ep_keys[square] = next_random();
    for (uint64_t &key : castling_keys) key = next_random();
}

uint64_t Board::compute_key() const {
    uint64_t key = 0;
    Bitboard men = occupancy();
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        if (!((men >> square) & 1)) continue;
        assert(squares[square] > EMPTY && squares[square] < PLACED_PIECE_CODES);
        key ^= psq_keys[squares[square]][square];
    }
    assert(ep_square >= 0 && ep_square <= NO_SQUARE);
    key ^= castling_keys[(castling >> CASTLING_RIGHTS_SHIFT) & (CASTLING_KEY_COUNT - 1)];
    key ^= ep_keys[ep_square];
    if (side_to_move == SIDE_BLACK) key = ~key;
    return key;
}

uint64_t Board::compute_pawn_key() const {
    uint64_t key = 0;
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        int code = squares[square];
        if (code == WHITE_PAWN || code == BLACK_PAWN) key ^= psq_keys[code][square];
    }
    return key;
}
