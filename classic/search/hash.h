// The transposition table of tolvek-classic: two results per entry for the
// search, keyed by the position keys of keys.h; and the scores it stores.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board.h"
#include "messages.h"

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
