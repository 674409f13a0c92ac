// The EMD block format of compressed table files: the header read once when a
// file registers (DecodeInfo) and the decoder that turns one block's compressed
// bytes back into table bytes (DecodeBlock). Reads only; never writes the format.
#pragma once

#include <cstdint>
#include <cstdio>

// Format constants
// The signature: a 60-character identification line (58 printable characters
// and CR LF), then four zero bytes.
constexpr int EMD_SIGNATURE_SIZE = 64;
constexpr int EMD_SIGNATURE_TEXT = 58;
constexpr uint8_t EMD_FIRST_PRINTABLE = 0x20;
constexpr uint8_t EMD_LAST_PRINTABLE = 0x7E;
constexpr int EMD_FIXED_HEADER = 80;            // bytes before the per-block CRC pairs
constexpr int EMD_MIN_HEADER = 84;              // fixed part and the header CRC
constexpr int EMD_OFFSET_HEADER_LENGTH = 64;
constexpr int EMD_OFFSET_BLOCK_LOG = 70;
constexpr int EMD_OFFSET_PARAM_COUNT = 71;
constexpr int EMD_OFFSET_BLOCK_COUNT = 72;
constexpr int EMD_OFFSET_MAGIC = 76;
constexpr int EMD_MAX_BLOCK_LOG = 16;
constexpr int EMD_PARAM_COUNT = 24;             // back-reference distances
constexpr uint32_t EMD_HEADER_MAGIC = 0x004001F5;
constexpr int EMD_CRC_WORDS_PER_BLOCK = 2;      // uncompressed bytes, compressed bytes

// Block size the library reads (log2 13)
constexpr int EMD_BLOCK_LOG = 13;
constexpr int EMD_BLOCK_SIZE = 1 << EMD_BLOCK_LOG;
// Output buffers leave room behind a block for a decoder that writes ahead.
constexpr int EMD_OUTPUT_SLACK = 36;
// The input buffer is padded so the bit reader may look ahead of the last byte.
constexpr int EMD_INPUT_PADDING = 8;

// Prefix codes
constexpr int EMD_BLOCK_SYMBOLS = 1024;         // 256 literals, 24 distances x 32 length codes
constexpr int EMD_LITERALS = 256;
constexpr int EMD_LENGTH_CODES = 32;
constexpr int EMD_PRECODE_LENGTHS = 128;        // code A (64 symbols) then code B (64 symbols)
constexpr int EMD_PRECODE_SYMBOLS = 64;
constexpr int EMD_MAX_CODE_LENGTH = 31;
constexpr int EMD_BLOCK_LOOKUP_BITS = 13;
constexpr int EMD_PRECODE_LOOKUP_BITS = 8;
constexpr int EMD_SHORT_LENGTH_CODES = 15;      // length codes 0..14 are lengths 1..15
constexpr int EMD_LONG_LENGTH_BIAS = 14;

// Error codes: the kind in the low 8 bits, the failing check above them; 0 is success.
constexpr int EMD_OK = 0;
constexpr int EMD_READ_ERROR = 2;
constexpr int EMD_OUT_OF_MEMORY = 5;
constexpr int EMD_FILE_BROKEN = 6;
constexpr int EMD_BAD_ARGUMENT = 7;
constexpr int EMD_KIND_MASK = 0xFF;
constexpr int EMD_CHECK_SHIFT = 8;
constexpr int emd_error(int kind, int check) { return kind | (check << EMD_CHECK_SHIFT); }
constexpr int emd_error_kind(int code) { return code & EMD_KIND_MASK; }

constexpr uint32_t DECODE_BLOCK_TAG = 0x79a3f29d;

// A prefix code decoded through a first-level table of the next `lookup_bits`
// bits; codes longer than that continue bit by bit over the canonical counts.
struct CodeLookup {
    int lookup_bits;
    int used_symbols;            // 0 or 1: decodes `single_symbol` without reading bits
    int single_symbol;
    // Entry: (symbol << 5) | length for codes of at most lookup_bits bits, 0 for longer ones.
    uint16_t *table;
    uint16_t count[EMD_MAX_CODE_LENGTH + 1];   // codes of each length
    uint16_t *sorted;                          // symbols by (length, symbol)
};

// One compressed file's header, built by open_emd_index; owned by whoever
// registered the file.
struct DecodeInfo {
    CodeLookup block_code;
    uint16_t block_table[1 << EMD_BLOCK_LOOKUP_BITS];
    uint16_t block_sorted[EMD_BLOCK_SYMBOLS];
    uint32_t distance[EMD_PARAM_COUNT];
    uint32_t *block_crc;         // 2 per block, kept only with block checking
    uint64_t *block_offset;      // n + 1: start of block i in the file, entry n the end
    uint32_t block_log;
    uint32_t block_size;
    uint32_t last_block_size;
    uint32_t block_count;
    uint32_t check_blocks;
};

// The decoder's one block: its compressed input and the state of a decode that
// may stop short of the block's end and resume.
struct DecodeBlock {
    uint8_t *output;
    uint8_t *input;
    int64_t block_index;         // -1: none
    int32_t block_size;          // uncompressed bytes of the block
    int32_t compressed_length;
    int32_t present;             // bytes already decoded
    int32_t output_position;
    uint64_t bit_position;       // bits of the input consumed
    int32_t pending_distance;    // an unfinished back-reference
    int32_t pending_length;
    uint32_t tag;
    uint8_t buffer[EMD_BLOCK_SIZE + EMD_INPUT_PADDING];
};

// CRC of the format: reflected CRC-32 table, started from 0, no final inversion.
void build_crc_table();
uint32_t emd_crc(uint32_t crc, const uint8_t *bytes, size_t length);

// Builds a canonical prefix code from its lengths into `code`, whose table must
// hold 2^lookup_bits entries and sorted `symbols` entries; error code or 0.
int build_code_lookup(int symbols, const uint8_t *lengths, int lookup_bits, CodeLookup &code);

// Reads the header of the file from its start; on success *result is the caller's.
int open_emd_index(DecodeInfo **result, FILE *file, int check_blocks);
void free_decode_info(DecodeInfo *info);
// Library memory spent on DecodeInfos since the last initialisation.
extern uint64_t emd_allocation_total;

// Prepares a DecodeBlock to decode into output (at least EMD_BLOCK_SIZE +
// EMD_OUTPUT_SLACK bytes).
int init_decode_block(DecodeBlock *block, uint8_t *output);
// Reads block `index` of the file; a stored block goes straight to the output.
int read_compressed_block(const DecodeInfo *info, DecodeBlock *block, FILE *file, uint32_t index);
// Decodes until `wanted` bytes (with whole_block, all of the block) are present.
int decode_compressed_block(int32_t wanted, int whole_block, DecodeBlock *block,
                            const DecodeInfo *info);
// The decoding loop: resumes from the block's state and stops at `end` bytes of
// output; error code or 0.
int emd_decode(const DecodeInfo *info, DecodeBlock *block, int32_t end);
