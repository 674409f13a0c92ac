// Test-only EMD writer: assembles compressed table files from blocks that are
// stored or coded with a prefix code of the test's choosing, so that every
// plain test table can get a compressed twin and every header field a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tablebases/emd.h"

constexpr char TEST_EMD_SIGNATURE[] = "Test table compressor 1.0: blocks of 8192 bytes, 24 dists.";
static_assert(sizeof TEST_EMD_SIGNATURE == EMD_SIGNATURE_TEXT + 1, "58 characters before CR LF");

// One symbol of a block's code with the extra bits behind it.
struct EmdToken {
    int symbol;
    uint32_t extra;
    int extra_bits;
};
EmdToken literal_token(uint8_t byte);
// A back-reference to distance slot d of `length` bytes (1 .. 2^18 + 13).
EmdToken reference_token(int d, int length);

struct EmdBlock {
    std::vector<uint8_t> plain;    // the block's bytes when decoded
    std::vector<uint8_t> stored;   // its bytes in the file
};

struct EmdFile {
    std::string signature = TEST_EMD_SIGNATURE;   // 58 characters
    int block_log = EMD_BLOCK_LOG;
    int param_count = EMD_PARAM_COUNT;
    uint32_t magic = EMD_HEADER_MAGIC;
    bool all_zero_lengths = false;
    std::vector<uint8_t> code_lengths;            // 1024 block-code lengths
    std::vector<uint8_t> raw_code_lengths;        // when set: the code-length stream as is
    uint32_t distance[EMD_PARAM_COUNT] = {};
    std::vector<EmdBlock> blocks;
    uint32_t last_block_size = 0;                 // 0: the plain size of the last block
};

// The code the compressor uses: literals of 9 bits, references to distances
// 1 to 16 of 10 bits; distance slots 16 to 23 hold distances it never uses.
EmdFile fixed_code_file();
// Codes the tokens with the file's code lengths.
std::vector<uint8_t> encode_tokens(const EmdFile &file, const std::vector<EmdToken> &tokens);
// Compresses a table into blocks of 8192 bytes: greedy matches over the
// distances 1 to 16, a block stored when coding does not make it shorter.
EmdFile compress_table(const std::vector<uint8_t> &table);
// The file's bytes.
std::vector<uint8_t> assemble_emd(const EmdFile &file);
// Recomputes the header CRC after a test changed header bytes.
void reseal_header(std::vector<uint8_t> &bytes);
uint32_t header_length_of(const std::vector<uint8_t> &bytes);
