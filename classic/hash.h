// Position keys and the transposition table of tolvek-classic. The keys are
// drawn once from the runtime library's generator with a fixed seed, so a
// position has the same key in every run (the opening books are keyed by
// them); the table keeps two results per entry for the search.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board.h"
#include "messages.h"

// Keys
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

// Scores
// Centipawns from the side to move's view; beyond MATE_SCORE_LIMIT a score
// is a mate, MATE_SCORE - p for a mate given at ply p from the root.
constexpr int32_t MATE_SCORE = 10000;
constexpr int32_t MATE_SCORE_LIMIT = 9500;

// Transposition table
// Bounds stored in an entry, and the two answers only a probe gives.
enum HashBound : int32_t {
    BOUND_TOO_SHALLOW = 0,  // found, but searched less deep than asked
    BOUND_UPPER = 1,        // failed low, no move
    BOUND_LOWER = 2,        // beta cutoff, with the refutation (NULL_MOVE after a null move)
    BOUND_EXACT = 3,        // with the best move
    BOUND_NOT_FOUND = 4,
};

constexpr int32_t MAX_HASH_AGE = 7;  // ages run 1..7, 0 before the first search
constexpr int32_t HASH_ENTRY_BYTES = 48;
// A fail-low at most this much shallower than wanted still says a null move
// is useless (three plies in eighths).
constexpr int32_t NULL_HINT_DEPTH_MARGIN = 24;

// Slot A keeps the deepest result of the current age, slot B the latest that
// did not fit in A. Flags, bit 0: mate threat of A; bits 1-2: bound of A;
// bit 3: mate threat of B; bits 4-5: bound of B; bits 6-8: age of A.
struct HashEntry {
    uint64_t key_a;
    uint64_t key_b;
    uint32_t flags;
    int16_t depth_a;  // eighths of a ply
    int32_t score_a;  // mate scores relative to the node
    MoveRecord move_a;
    int16_t depth_b;
    int32_t score_b;
    MoveRecord move_b;
};
static_assert(sizeof(HashEntry) == HASH_ENTRY_BYTES, "hash entries take 48 bytes");

extern HashEntry *hash_table;
extern uint64_t hash_entries;  // 0 while no table exists
extern int32_t hash_age;

// (Re)allocates the table for hash_size_bytes of configuration.h (16 MB
// when that is not positive) and clears it. When memory runs out, says so on
// standard error and ends the program with code 1.
void tt_allocate();
// Releases the table, if any.
void tt_free();
// Zeroes every entry.
void tt_clear();
// Once at the start of each think: 1..7, then 1 again.
void next_hash_age();

// Stores the current position's result.
void tt_store(int32_t depth, int32_t score, bool mate_threat, const MoveRecord &move, int32_t bound);

// What a probe gives back besides the bound.
struct HashProbe {
    int32_t score;      // relative to the root; set when the bound is 1..3
    bool mate_threat;   // set unless the bound is 4
    MoveRecord move;    // NULL_MOVE when the entry has none
};
// Looks up the current position for a search of the given depth. null_hint
// is the caller's permission to try a null move: the probe may clear it,
// never set it.
int32_t tt_probe(int32_t beta, int32_t depth, HashProbe *probe, bool *null_hint);

// Appends to text (of size bytes, always left terminated) the moves the table
// gives from the current position on, at most count - 1 of them, in SAN, a
// move number before white's; with mark each move stands as "<SAN> ".
void print_hash_pv(int count, char *text, std::size_t size, bool mark);

namespace hash_messages {
inline constexpr Message NO_MEMORY{"I Couldn't allocate memory for hash tables\n",
                                   "No puedo alojar memoria para las tablas hash\n"};
inline constexpr Message ALLOCATED{"Allocated %lld hash entries = %lld bytes\n",
                                   "Alojadas %lld entradas hash = %lld bytes\n"};
inline constexpr Message CLEARED{"Transposition Hash tables cleaned.\n", "Tablas hash de transposiciones limpiadas.\n"};
inline constexpr Message FREED{"Deallocating the hash table memory.\n", "Liberando la memoria usada para la hash.\n"};
inline constexpr const Message *ALL[] = {&NO_MEMORY, &ALLOCATED, &CLEARED, &FREED};
}  // namespace hash_messages
