// The table files behind the class table: finding and checking them in the
// configured directories (the registry), and reading their blocks through the
// cache that lives in memory the engine hands over.
#pragma once

#include <cstdint>
#include <string>

#include "tablebases/emd.h"
#include "tablebases/tablebase.h"

// File names
// Extent characters of split sides: 0-9, then a, b, c ...
constexpr int TB_FIRST_LETTER_EXTENT = 10;
constexpr int TB_MAX_NAME_FORMS = 5;             // plain, emd, underscore, underscore_noext, dos83
constexpr int TB_EXTENT_BLOCK_SHIFT = 18;        // 2^18 blocks of 8192 bytes fill an extent
constexpr uint64_t TB_EXTENT_BYTES = uint64_t(1) << 31;

// Blocks and entries
constexpr int TB_BLOCK_SHIFT = 13;
constexpr uint32_t TB_BLOCK_BYTES = 1u << TB_BLOCK_SHIFT;
constexpr int TB_WIDE_BLOCK_SHIFT = 12;          // 16-bit entries: 4096 per block
constexpr int TB_BUCKETS = 32;                   // chain heads per class side
constexpr size_t TB_BUCKET_BLOCK_BYTES = TB_BUCKETS * sizeof(uint32_t);

// Cache memory: all slot headers first, then all buffers; each slot costs
// TB_CACHE_SLOT_SIZE bytes of the caller's memory.
constexpr uint32_t TB_CACHE_HEADER_SIZE = 32;
constexpr uint32_t TB_CACHE_BUFFER_SIZE = EMD_BLOCK_SIZE + EMD_OUTPUT_SLACK;
constexpr uint32_t TB_CACHE_SLOT_SIZE = TB_CACHE_HEADER_SIZE + TB_CACHE_BUFFER_SIZE;

// kppkp (black to move) entries whose stored byte cannot hold their value.
constexpr int TB_KPPKP_ID = 36;
constexpr int KPPKP_FIXUP_SCORE = -32639;
constexpr int TB_KPPKP_FIXUP_COUNT = 7;
constexpr TablebaseIndex KPPKP_FIXUP_INDICES[TB_KPPKP_FIXUP_COUNT] = {
    56802428, 56811076, 56849992, 56858640, 59592489, 67775659, 71071628};

// Registry
// Registers every extent of a class side found in the directory; 1 when any
// extent of the side is registered (now or earlier).
int register_table_side(const std::string &directory, int id, int side);
// 1 when the extent is registered (now or earlier) or the side is in memory, 0
// when no file of it is found; a damaged file ends the program.
int register_table_file(const std::string &directory, int id, int side, int extent);
// Ends the program with the "corrupted" message unless the length (in entries)
// of the extent fits the class side; takes the side's count from the files of
// a class whose count is not known in advance.
void check_table_length(int id, int side, int extent, uint64_t length, const char *path);
// The directory as this platform writes it: "\" and "/" both separate.
std::string normalise_directory(const char *begin, size_t length);
// Compressed files registered since the program started.
extern uint64_t compressed_files_registered;
// The decoder's block; allocated by an initialisation that follows any
// compressed registration.
extern DecodeBlock *decode_block;

// Block cache
// Returns the signed byte at offset of a class side's block, or TB_NO_VALUE.
int read_table_block(int id, uint64_t block, int side, uint32_t offset);
void reset_tablebase_cache();
// Lets go of the cache memory without touching it: the chains it was linked
// into are freed by an initialisation, and the caller may have freed the memory.
void drop_tablebase_cache();
void close_tablebase_files();
void close_table_files(int id, int side);

// Whole tables in memory (no engine calls these)
// Reads a registered, unsplit, plain side into memory (null: library memory); 1 when held.
int load_table_side(int id, int side, void *memory);
// Maps such a side's file read-only and uses the view as its table; 1 when held.
int map_table_side(int id, int side);
void unmap_table_side(int id, int side);
// Lets go of a whole side, however it is held: unmaps a mapped one, frees one
// read into library memory; memory the caller handed over stays the caller's.
// Initialisations keep whole sides, so this is the only way back to the files.
void release_table_side(int id, int side);
