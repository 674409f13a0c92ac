// The three hash tables: the transposition table, the evaluation cache and
// the pawn-structure cache, each one global instance sized from its setting.
#pragma once

#include <cstddef>
#include <cstdint>

// Entry sizes in bytes
constexpr uint32_t TT_BUCKET_SIZE = 32;  // two slots
constexpr uint32_t EVAL_ENTRY_SIZE = 16;
constexpr uint32_t PAWN_ENTRY_SIZE = 72;

// Number of entries of entry_size bytes for a table of megabytes: the smallest
// power of two whose byte size exceeds half the setting, at least 1.
uint32_t table_entry_count(uint32_t megabytes, uint32_t entry_size);

// A zeroed array of fixed-size entries, released before every reallocation.
class HashArray {
public:
    ~HashArray();
    // Replaces the array; false when memory cannot be had (the array is then gone).
    bool allocate(uint32_t megabytes, uint32_t entry_size);
    void release();

    unsigned char *entries = nullptr;
    uint32_t count = 0;
    uint32_t bytes = 0;
};

class TranspositionTable {
public:
    // (Re)allocates from HashMB; ends the program when that fails.
    void allocate();
    HashArray table;
};

class EvalHashTable {
public:
    // (Re)allocates from EHashMB; ends the program when that fails.
    void allocate();
    HashArray table;
};

class PawnHashTable {
public:
    // (Re)allocates from PHashMB; ends the program when that fails.
    void allocate();
    HashArray table;
};

extern TranspositionTable main_hash;
extern EvalHashTable eval_hash;
extern PawnHashTable pawn_hash;
