// The three hash tables: the transposition table, the evaluation cache and
// the pawn-structure cache, each one global instance sized from its setting
// and indexed by a 64-bit position or pawn key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board.h"

// Bounds of a stored score
constexpr int BOUND_NONE = 0;
constexpr int BOUND_UPPER = 1;
constexpr int BOUND_LOWER = 2;
constexpr int BOUND_EXACT = 3;
// Probe result for an entry whose depth falls short; the move is still given.
constexpr int PROBE_TOO_SHALLOW = 4;

// Scores beyond this are mate distances, stored relative to the node.
constexpr int MATE_VALUE = 32767;
constexpr int MATE_BOUND = 32267;

// An upper bound this much shallower than wanted still forbids the null move.
constexpr int NULL_HINT_DEPTH_MARGIN = 48;

constexpr uint32_t TABLE_AGES = 7;  // ages run 1..7

// Entry sizes in bytes
constexpr uint32_t TT_BUCKET_SIZE = 32;  // two slots
constexpr uint32_t EVAL_ENTRY_SIZE = 16;
constexpr uint32_t PAWN_ENTRY_SIZE = 72;

// Data word of a transposition slot:
//   bits  0-1   bound (BOUND_*)
//   bit   2     mate threat found by the node's null-move search
//   bits  3-5   age when written (slot 1 only; 0 in slot 2)
//   bits  6-15  remaining depth in sixteenths of a ply, 0..1023
//   bits 16-31  score, signed, mate distances counted from the node
constexpr int32_t pack_tt_data(int bound, bool mate_threat, uint32_t age, int depth, int score) {
    return int32_t((uint32_t(bound) & 3) | (uint32_t(mate_threat) << 2) | ((age & 7) << 3) |
                   ((uint32_t(depth) & 1023) << 6) | (uint32_t(score) << 16));
}
constexpr int tt_bound(int32_t data) { return data & 3; }
constexpr bool tt_mate_threat(int32_t data) { return (data >> 2) & 1; }
constexpr uint32_t tt_age(int32_t data) { return (uint32_t(data) >> 3) & 7; }
constexpr int tt_depth(int32_t data) { return (data >> 6) & 1023; }
constexpr int tt_score(int32_t data) { return int16_t(uint32_t(data) >> 16); }

struct TranspositionBucket {
    uint32_t key1_low, key1_high, key2_low, key2_high;
    int32_t move1, data1, move2, data2;
};
static_assert(sizeof(TranspositionBucket) == TT_BUCKET_SIZE);

struct EvalHashEntry {
    uint32_t key_low, key_high;
    int16_t score;  // side to move's view
    uint8_t unused[6];
};
static_assert(sizeof(EvalHashEntry) == EVAL_ENTRY_SIZE);

// Pawn-structure results. Files are indexed file + 1 (a = 1 .. h = 8), with
// empty sentinel files 0 and 9; rows count from the 8th rank (row 0).
constexpr int PAWN_FILE_SLOTS = 10;
struct PawnHashEntry {
    uint32_t key_low, key_high;
    int16_t score;  // white's view
    uint8_t black_pawns[PAWN_FILE_SLOTS];
    uint8_t white_pawns[PAWN_FILE_SLOTS];
    uint8_t white_rearmost_row[PAWN_FILE_SLOTS];  // greatest row; 1 when the file has none
    uint8_t black_rearmost_row[PAWN_FILE_SLOTS];  // smallest row; 6 when the file has none
    uint64_t white_attacks;
    uint64_t black_attacks;
};
static_assert(sizeof(PawnHashEntry) == PAWN_ENTRY_SIZE);

// Number of entries of entry_size bytes for a table of megabytes: the smallest
// power of two whose byte size exceeds half the setting, at least 1.
uint32_t table_entry_count(uint32_t megabytes, uint32_t entry_size);

inline uint32_t key_low(uint64_t key) { return uint32_t(key); }
inline uint32_t key_high(uint64_t key) { return uint32_t(key >> 32); }

class TranspositionTable {
public:
    ~TranspositionTable();
    // (Re)allocates from HashMB, empty; ends the program when that fails.
    void allocate();
    // Empties every bucket and the fill counters; the age stays.
    void clear();
    // Ages run 1..7 and round again.
    void next_age();

    // Looks the key up: 0 on a miss, else the bound, or PROBE_TOO_SHALLOW when
    // the stored depth falls short (move and mate threat are still given).
    int probe(uint64_t key, int ply, int beta, int depth, Move &move, int &score, bool &mate_threat,
              bool &allow_null);
    void store(uint64_t key, int ply, int score, int bound, Move move, bool mate_threat, int depth);
    // The stored move of the board's position when it can be played there.
    Move best_move(const Board &board) const;
    // Permille of the table in use, as the front ends report it.
    int hashfull() const;
    int second_slot_permille() const;
    int current_age_permille() const;

    TranspositionBucket *entries = nullptr;
    uint32_t bucket_count = 0;
    uint8_t age = 1;
    uint32_t second_slot_count = 0;
    uint32_t fill_by_age[TABLE_AGES] = {};  // index age - 1
};

class EvalHashTable {
public:
    ~EvalHashTable();
    // (Re)allocates from EHashMB, empty; ends the program when that fails.
    void allocate();
    void clear();
    // The one entry a position key maps to (the last entry is never used).
    EvalHashEntry &entry_for(uint64_t key) { return entries[count > 1 ? key_low(key) % (count - 1) : 0]; }

    EvalHashEntry *entries = nullptr;
    uint32_t count = 0;
};

class PawnHashTable {
public:
    ~PawnHashTable();
    // (Re)allocates from PHashMB, empty; ends the program when that fails.
    void allocate();
    void clear();
    // The one entry a pawn key maps to (the last entry is never used).
    PawnHashEntry &entry_for(uint64_t key) { return entries[count > 1 ? key_low(key) % (count - 1) : 0]; }

    PawnHashEntry *entries = nullptr;
    uint32_t count = 0;
};

extern TranspositionTable main_hash;
extern EvalHashTable eval_hash;
extern PawnHashTable pawn_hash;
