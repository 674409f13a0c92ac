// The class table: one descriptor per material class with its flags, index
// functions, name, counts and the registration fields the file registry fills.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "tablebases/tablebase.h"

// Flags of a class
constexpr uint32_t TB_SYMMETRIC = 1u << 0;  // one table serves both sides to move (side 0's)
constexpr uint32_t TB_16BIT = 1u << 1;      // entries are 16-bit values, else 8-bit
constexpr uint32_t TB_SPLIT = 1u << 2;      // each side's table is stored in extents of 2^31 bytes

// Extents
#if TB_CLASSIC_CONFIGURATION
constexpr int TB_MAX_EXTENTS = 1;
#else
constexpr int TB_MAX_EXTENTS = 18;
#endif
constexpr int TB_EXTENT_SHIFT = 31;         // an extent file holds 2^31 bytes

constexpr int TB_CLASS_NAME_SIZE = 8;       // "kqrkqr" and its terminator fit
constexpr int TB_SIDES = 2;

struct DecodeInfo;  // header of a compressed file, read when the file registers

struct TablebaseDescriptor {
    int32_t id;                                           // equal to the entry's index
    uint32_t flags;
    TablebaseIndexFunction index_function[TB_SIDES];      // side 0, side 1
    char class_name[TB_CLASS_NAME_SIZE];
    TablebaseCount count[TB_SIDES];                       // entries per side; 0 until known
    char *file_name[TB_SIDES][TB_MAX_EXTENTS];            // owned copy, null = not registered
    FILE *open_file[TB_SIDES][TB_MAX_EXTENTS];            // opened on first use
    DecodeInfo *decode_info[TB_SIDES][TB_MAX_EXTENTS];    // null = plain file
    uint32_t *bucket_block[TB_SIDES];                     // chain heads of the block cache
    uint8_t *in_memory_table[TB_SIDES];                   // whole table when loaded or mapped
};

// Entry 0 is the empty class kk; entries 1 to TB_CLASS_COUNT the classes in id order.
extern std::array<TablebaseDescriptor, TB_CLASS_COUNT + 1> tablebase_classes;

// The side whose files serve a class side: 0 for a symmetric class.
int stored_side(int id, int side);

// Number of extents of a class side, following from its count.
int extent_count(int id, int side);

// The id of a class by its name in this configuration, 0 when there is none.
int class_id_by_name(const char *class_name);
