// Position keys of tolvek-classic: drawn once from the runtime library's
// generator with a fixed seed, so a position has the same key in every run
// (the opening books are keyed by them).
#pragma once

#include <cstdint>

#include "board.h"

constexpr uint32_t ZOBRIST_SEED = 850318;
constexpr int CASTLING_STATES = 16;  // every value of castling_rights

// Piece codes 0 and 13 have all-zero rows; codes 1..12 have a key for every
// mailbox square, border included.
extern uint64_t PIECE_SQUARE_KEYS[PIECE_CODES][MAILBOX_SIZE];
extern uint64_t EP_KEYS[MAILBOX_SIZE];  // entry 0, no en-passant square, is zero
extern uint64_t CASTLING_KEYS[CASTLING_STATES];
extern uint64_t SIDE_KEYS[2];  // 0 black to move, 1 white to move

// Five draws of the runtime generator, r1 ^ r2 << 15 ^ r3 << 30 ^ r4 << 45 ^
// r5 << 60 in 64 bits.
uint64_t random64();
// Seeds the generator and draws every key in a fixed order: the pieces by
// code 1..12 and square 0..143, en passant squares 1..143, castling 0..15,
// then the side keys 0 and 1. Once at start-up, before any position is set.
void init_zobrist_keys();
// The key of the current position from scratch.
uint64_t compute_hash_key();
