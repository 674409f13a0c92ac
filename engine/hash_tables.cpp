/*
 * Sizes the three global hash tables from their megabyte settings as power-of-two counts of zeroed
 * entries; each table's allocate goes through HashArray::allocate, which drops the old array
 * first, and ends the program when calloc fails.
 */
#include "hash_tables.h"

#include "application.h"
#include "configuration.h"

#include <cstdlib>

TranspositionTable main_hash;
EvalHashTable eval_hash;
PawnHashTable pawn_hash;

uint32_t table_entry_count(uint32_t megabytes, uint32_t entry_size) {
    // Half the setting in bytes, as one megabyte is 1<<20: with 1 MB and 32-byte buckets half is
    // 524288, and the loop stops at 32768 entries, a whole megabyte.
    const uint64_t half = uint64_t(megabytes) << 19;
    uint64_t count = 1;
    // A zero setting leaves half below any entry size, so the table gets one entry.
    if (half >= entry_size)
        while (count * entry_size <= half) count <<= 1;
    return uint32_t(count);
}

HashArray::~HashArray() { release(); }

void HashArray::release() {
    std::free(entries);
    entries = nullptr;
    count = bytes = 0;
}

bool HashArray::allocate(uint32_t megabytes, uint32_t entry_size) {
    release();
    const uint32_t n = table_entry_count(megabytes, entry_size);
    entries = static_cast<unsigned char *>(std::calloc(n, entry_size));
    if (!entries) return false;
    count = n;
    bytes = n * entry_size;
    return true;
}

void TranspositionTable::allocate() {
    if (!table.allocate(uint32_t(HashMB), TT_BUCKET_SIZE)) {
        application->log_print("Problem creating main hash table!\n");
        exit_program(1);
    }
    // Each bucket holds two slots, so twice the bucket count is logged.
    application->log_print("Allocated %u hash entries = %u bytes\n", 2 * table.count, table.bytes);
}

void EvalHashTable::allocate() {
    if (!table.allocate(uint32_t(EHashMB), EVAL_ENTRY_SIZE)) {
        application->log_print("Problem creating evaluation hash table!\n");
        exit_program(1);
    }
    application->log_print("Allocated %u ehash entries = %u bytes\n", table.count, table.bytes);
}

void PawnHashTable::allocate() {
    if (!table.allocate(uint32_t(PHashMB), PAWN_ENTRY_SIZE)) {
        application->log_print("Problem creating pawn hash table!\n");
        exit_program(1);
    }
    application->log_print("Allocated %u phash entries = %u bytes\n", table.count, table.bytes);
}
