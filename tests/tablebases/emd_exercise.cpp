/*
 * Copies the input bytes, rewrites the header CRC when asked, opens the copy as an in-memory
 * read-only stream and runs the EMD index reader and block decoder over it twice, passing 0 and
 * then 1 as the check argument. Each pass that opens an index reads and decodes at most 64 blocks
 * into one cache-sized output buffer, then frees the index.
 */
#include "emd_exercise.h"

#include <cstdio>
#include <vector>

#include "tablebases/emd.h"
#include "tablebases/table_files.h"

namespace {

// Caps the blocks decoded per pass, so a header claiming many blocks cannot make one input run
// long.
constexpr uint32_t MAX_BLOCKS_DECODED = 64;

// Big-endian 32-bit read; the caller must have four bytes at p.
uint32_t read_be32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

void exercise_emd_bytes(const uint8_t *data, size_t size, bool reseal) {
    if (size == 0) return;
    // A private copy is needed because resealing writes into the bytes and the input is const.
    std::vector<uint8_t> bytes(data, data + size);
    if (reseal && size >= size_t(EMD_MIN_HEADER)) {
        const uint64_t h = read_be32(bytes.data() + EMD_OFFSET_HEADER_LENGTH);
        // Only a header length between the minimum header size and the input size is resealed, so
        // the CRC and the four bytes it is written to stay within the copy.
        if (h >= uint64_t(EMD_MIN_HEADER) && h <= size) {
            const uint32_t crc = emd_crc(0, bytes.data(), size_t(h) - 4);
            for (int i = 0; i < 4; ++i) bytes[size_t(h) - 4 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        }
    }
    FILE *file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) return;
    // A failed seek or open skips that pass only, so the other check value is still tried.
    for (int check = 0; check < 2; ++check) {
        DecodeInfo *info = nullptr;
        if (std::fseek(file, 0, SEEK_SET) != 0 || open_emd_index(&info, file, check) != EMD_OK) continue;
        DecodeBlock block;
        std::vector<uint8_t> output(TB_CACHE_BUFFER_SIZE);
        init_decode_block(&block, output.data());
        for (uint32_t i = 0; i < info->block_count && i < MAX_BLOCKS_DECODED; ++i) {
            // A block that fails to read is skipped, so later blocks are still tried.
            if (read_compressed_block(info, &block, file, i) != EMD_OK) continue;
            // Half the blocks in two steps, to resume an unfinished decode.
            if ((i & 1) && block.block_size > 1) decode_compressed_block(block.block_size / 2, 0, &block, info);
            // Every block that was read ends with this call, whether or not the odd-index partial
            // step ran first.
            decode_compressed_block(0, 1, &block, info);
        }
        free_decode_info(info);
    }
    std::fclose(file);
}
