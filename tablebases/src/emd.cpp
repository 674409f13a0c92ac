// The EMD decoder: header reading, canonical prefix codes and the block loop.
//
// Table files come from outside: every length and offset the header gives is
// checked against the header and the file before it is used, bit readers stop
// at their buffer's end, and back-references must stay inside their block.

#include "tablebases/emd.h"

#include <sys/types.h>

#include <cstdlib>
#include <cstring>

// Grows by the size of each DecodeInfo and its block-offset array that open_emd_index sets up;
// free_decode_info leaves it unchanged.
uint64_t emd_allocation_total = 0;

namespace {

constexpr uint32_t CRC_POLYNOMIAL = 0xEDB88320;
constexpr int BYTE_BITS = 8;
// Width of the window that peek32 returns; decode_symbol's slow path takes every code bit from
// this one window, so no code may be longer than it.
constexpr int PEEK_BITS = 32;
constexpr int RUN_LENGTH_BITS = 4;             // zero run after a pre-code length of 0
constexpr int PRECODE_WIDTH_BITS = 5;
constexpr int SHORT_RUN_SYMBOLS = 32;           // code B symbols below it: runs of t + 2
constexpr int SHORT_RUN_BIAS = 2;
// Long runs start where short ones stop: code B symbol 32 + k gives 2^k plus k more bits plus 33,
// so symbol 31 gives 33 and symbol 32 gives 34.
constexpr int LONG_RUN_BIAS = 33;
constexpr int SYMBOL_SHIFT = 5;                 // lookup entry: (symbol << 5) | length
constexpr int LENGTH_MASK = 31;

// Checks, numbered so that a code tells the failing one apart.
enum EmdCheck : int {
    CHECK_ARGUMENT = 1,
    CHECK_SHORT_FIXED_HEADER,
    CHECK_SIGNATURE,
    CHECK_BLOCK_LOG,
    CHECK_HEADER_LENGTH,
    CHECK_PARAM_COUNT,
    CHECK_MAGIC,
    CHECK_BLOCK_COUNT,
    CHECK_HEADER_BEYOND_FILE,
    CHECK_HEADER_MEMORY,
    CHECK_SHORT_HEADER,
    CHECK_HEADER_CRC,
    CHECK_INFO_MEMORY,
    CHECK_FIELDS,
    CHECK_CODE_LENGTHS,
    CHECK_BLOCK_CODE,
    CHECK_DATA_BEYOND_FILE,
    CHECK_BLOCK_INDEX,
    CHECK_BLOCK_TOO_LARGE,
    CHECK_SEEK,
    CHECK_SHORT_BLOCK,
    CHECK_COMPRESSED_CRC,
    CHECK_WANTED,
    CHECK_BLOCK_CRC,
    CHECK_CODE_OVERRUN,
    CHECK_DISTANCE,
    CHECK_FILE_SIZE,
};

constexpr int CRC_TABLE_SIZE = 256;
// Filled once by build_crc_table; crc_table_built makes every later call return at once.
uint32_t crc_table[CRC_TABLE_SIZE];
bool crc_table_built = false;

// Header words and stored CRCs are big-endian.
uint32_t read_be32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Reads bit fields most significant bit first from a buffer that holds at
// least EMD_INPUT_PADDING readable bytes past `size_bits`; a read that would
// consume bits beyond the end marks the reader overrun.
struct BitReader {
    const uint8_t *data;
    uint64_t size_bits;
    uint64_t position;
    bool overrun;

    // Returns the next 32 bits with the current bit in the top place, taken from a 40-bit window
    // of five bytes so that any bit offset within a byte still yields 32 full bits. At position 13
    // it reads bytes 1 to 5, shifts right by 3 and keeps stream bits 13 to 44. Once position is
    // past size_bits it returns 0.
    uint32_t peek32() const {
        if (position > size_bits) return 0;
        const uint8_t *p = data + (position >> 3);
        uint64_t window = (uint64_t(read_be32(p)) << BYTE_BITS) | p[4];
        return uint32_t(window >> (BYTE_BITS - (position & 7)));
    }
    // Overrun is sticky: once set it stays set, so callers may check it after a series of reads
    // rather than after each one.
    void consume(int bits) {
        position += uint64_t(bits);
        if (position > size_bits) overrun = true;
    }
    uint32_t read(int bits) {
        // Zero bits is handled apart because the shift below would then be by 32, which is
        // undefined for a 32-bit value.
        if (bits == 0) return 0;
        uint32_t value = peek32() >> (PEEK_BITS - bits);
        consume(bits);
        return overrun ? 0 : value;
    }
};

// Decodes one symbol; -1 when the bits form no code.
int decode_symbol(const CodeLookup &code, BitReader &reader) {
    // An empty code yields symbol 0 and a one-symbol code yields that symbol, both without reading
    // bits. Otherwise the top lookup_bits bits index the table; a zero entry means the code is
    // longer than lookup_bits.
    if (code.used_symbols == 0) return 0;
    if (code.used_symbols == 1) return code.single_symbol;
    uint32_t bits = reader.peek32();
    uint16_t entry = code.table[bits >> (PEEK_BITS - code.lookup_bits)];
    if (entry != 0) {
        reader.consume(entry & LENGTH_MASK);
        return entry >> SYMBOL_SHIFT;
    }
    // Canonical walk: value holds the bits read so far, first the smallest code of the current
    // length, index where that length's symbols start in sorted. With lengths 1, 2, 2 for symbols
    // 0, 1, 2 and bits 11: at length 1 value 1, first 0, count 1, no match; at length 2 value 3,
    // first 2, count 2, so sorted[1 + 1] = 2.
    int64_t value = 0, first = 0, index = 0;
    for (int length = 1; length <= EMD_MAX_CODE_LENGTH; ++length) {
        value |= (bits >> (PEEK_BITS - length)) & 1;
        int64_t count = code.count[length];
        if (value - first < count) {
            reader.consume(length);
            return code.sorted[index + value - first];
        }
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return -1;
}

// Reads the 1024 block-code lengths; false when the stream is damaged.
bool read_code_lengths(BitReader &reader, uint8_t lengths[EMD_BLOCK_SYMBOLS]) {
    // Lengths start at zero so skipped runs need no writes; a leading 1 bit means an empty block
    // code with every length zero.
    std::memset(lengths, 0, EMD_BLOCK_SYMBOLS);
    if (reader.read(1) == 1) return !reader.overrun;
    // Holds code A's lengths followed by code B's. A second bit of 1 keeps them all zero, so both
    // codes are empty, every symbol below decodes as 0 and all block lengths stay zero.
    uint8_t precode[EMD_PRECODE_LENGTHS] = {};
    if (reader.read(1) == 0) {
        // Each pre-code length takes width bits; a 0 is followed by a 4-bit count of further
        // zeros, so 0 then 3 leaves four zero lengths.
        int width = int(reader.read(PRECODE_WIDTH_BITS));
        for (int i = 0; i < EMD_PRECODE_LENGTHS && !reader.overrun;) {
            uint32_t value = reader.read(width);
            precode[i++] = uint8_t(value);
            if (value == 0) {
                int run = int(reader.read(RUN_LENGTH_BITS));
                // A zero run past the end of the pre-code is rejected rather than clipped.
                if (i + run > EMD_PRECODE_LENGTHS) return false;
                i += run;
            }
        }
    }
    if (reader.overrun) return false;
    uint16_t table_a[1 << EMD_PRECODE_LOOKUP_BITS], table_b[1 << EMD_PRECODE_LOOKUP_BITS];
    uint16_t sorted_a[EMD_PRECODE_SYMBOLS], sorted_b[EMD_PRECODE_SYMBOLS];
    CodeLookup code_a{}, code_b{};
    code_a.table = table_a, code_a.sorted = sorted_a;
    code_b.table = table_b, code_b.sorted = sorted_b;
    if (build_code_lookup(EMD_PRECODE_SYMBOLS, precode, EMD_PRECODE_LOOKUP_BITS, code_a) != EMD_OK ||
        build_code_lookup(EMD_PRECODE_SYMBOLS, precode + EMD_PRECODE_SYMBOLS,
                          EMD_PRECODE_LOOKUP_BITS, code_b) != EMD_OK)
        return false;
    // Code A symbols up to the maximum length are lengths themselves; larger ones repeat the
    // length s - (max + 1) for a run sized by code B. A repeated length above the maximum is
    // refused later by build_code_lookup.
    for (int i = 0; i < EMD_BLOCK_SYMBOLS;) {
        int s = decode_symbol(code_a, reader);
        if (s < 0 || reader.overrun) return false;
        if (s < EMD_MAX_CODE_LENGTH + 1) {
            lengths[i++] = uint8_t(s);
            continue;
        }
        int t = decode_symbol(code_b, reader);
        if (t < 0 || reader.overrun) return false;
        uint64_t run;
        // Short runs: B symbol t gives t + 2, so 0 gives 2 and 31 gives 33.
        if (t < SHORT_RUN_SYMBOLS) {
            run = uint64_t(t) + SHORT_RUN_BIAS;
        } else {
            int k = t - SHORT_RUN_SYMBOLS;
            // With t = 34, k is 2 and the run is 4 plus two read bits plus 33, so 37 to 40.
            run = (uint64_t(1) << k) + reader.read(k) + LONG_RUN_BIAS;
            if (reader.overrun) return false;
        }
        // A run that would overfill the 1024 lengths marks the stream broken.
        if (uint64_t(i) + run > uint64_t(EMD_BLOCK_SYMBOLS)) return false;
        std::memset(lengths + i, s - (EMD_MAX_CODE_LENGTH + 1), size_t(run));
        i += int(run);
    }
    return true;
}

// The signature is printable text followed by CR, LF and four zero bytes.
bool valid_signature(const uint8_t *header) {
    for (int i = 0; i < EMD_SIGNATURE_TEXT; ++i)
        if (header[i] < EMD_FIRST_PRINTABLE || header[i] > EMD_LAST_PRINTABLE) return false;
    static const uint8_t TRAILER[EMD_SIGNATURE_SIZE - EMD_SIGNATURE_TEXT] = {'\r', '\n', 0, 0, 0, 0};
    return std::memcmp(header + EMD_SIGNATURE_TEXT, TRAILER, sizeof TRAILER) == 0;
}

// The length of the file in bytes, the stream left at its start; -1 when unknown.
int64_t file_size(FILE *file) {
    // Seeking to the end and back leaves the stream ready for the header read; an ftello failure
    // also comes out as -1.
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    int64_t size = int64_t(ftello(file));
    if (fseeko(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

// Reads the header past its fixed part and fills the DecodeInfo; error code or 0.
int parse_header(const uint8_t *header, uint64_t header_length, uint64_t size, DecodeInfo &info) {
    // After the fixed part come each block's CRC words of 4 bytes, then n + 1 + EMD_PARAM_COUNT
    // fields of b bits packed and rounded up to whole bytes, then the code-length bit stream, then
    // the header's own CRC in its last 4 bytes; open_emd_index has already checked that these fit.
    const uint32_t n = info.block_count, b = info.block_log;
    const uint64_t fields_at = EMD_FIXED_HEADER + uint64_t(EMD_CRC_WORDS_PER_BLOCK) * 4 * n;
    const uint64_t fields_bytes = ((uint64_t(n) + 1 + EMD_PARAM_COUNT) * b + 7) / BYTE_BITS;
    const uint64_t lengths_at = fields_at + fields_bytes;
    const uint64_t crc_at = header_length - 4;

    BitReader fields{header + fields_at, fields_bytes * BYTE_BITS, 0, false};
    // Block data starts right after the header, each offset being the previous one plus its
    // length. A field of 0 stands for a full block, since b bits reach at most 2^b - 1; with b =
    // 16, fields 0 and 1200 give offsets header_length, header_length + 65536 and header_length +
    // 66736.
    uint64_t offset = header_length;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t length = fields.read(int(b));
        info.block_offset[i] = offset;
        offset += length == 0 ? info.block_size : length;
    }
    // The extra entry marks where the last block ends, so every block's compressed length is the
    // difference of neighbouring offsets.
    info.block_offset[n] = offset;
    // The last block may be shorter than the rest; 0 again means a full block.
    uint32_t last = fields.read(int(b));
    info.last_block_size = last == 0 ? info.block_size : last;
    // Match distances, which emd_decode looks up by the distance part of a match symbol.
    for (int d = 0; d < EMD_PARAM_COUNT; ++d) info.distance[d] = fields.read(int(b));
    if (fields.overrun) return emd_error(EMD_FILE_BROKEN, CHECK_FIELDS);

    // The code-length stream runs up to the header CRC; the zeroed padding after the header buffer
    // covers peek32's reads past its end.
    BitReader stream{header + lengths_at, (crc_at - lengths_at) * BYTE_BITS, 0, false};
    uint8_t lengths[EMD_BLOCK_SYMBOLS];
    if (!read_code_lengths(stream, lengths)) return emd_error(EMD_FILE_BROKEN, CHECK_CODE_LENGTHS);
    info.block_code.table = info.block_table;
    info.block_code.sorted = info.block_sorted;
    if (build_code_lookup(EMD_BLOCK_SYMBOLS, lengths, EMD_BLOCK_LOOKUP_BITS, info.block_code) != EMD_OK)
        return emd_error(EMD_FILE_BROKEN, CHECK_BLOCK_CODE);
    // Checked only after all length fields are summed: the block data must end inside the file.
    if (offset > size) return emd_error(EMD_READ_ERROR, CHECK_DATA_BEYOND_FILE);
    return EMD_OK;
}

}  // namespace

void build_crc_table() {
    // Repeat calls return at once; emd_crc and open_emd_index both call it so the table is ready
    // before any checksum.
    if (crc_table_built) return;
    for (uint32_t i = 0; i < uint32_t(CRC_TABLE_SIZE); ++i) {
        uint32_t k = i;
        for (int bit = 0; bit < BYTE_BITS; ++bit) k = (k & 1) ? k >> 1 : (k >> 1) ^ CRC_POLYNOMIAL;
        crc_table[i] = k;
    }
    crc_table_built = true;
}

uint32_t emd_crc(uint32_t crc, const uint8_t *bytes, size_t length) {
    build_crc_table();
    // Table-driven, one byte per step; the callers shown pass 0 as the start value and compare the
    // result with a stored big-endian word.
    for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ crc_table[(crc ^ bytes[i]) & (CRC_TABLE_SIZE - 1)];
    return crc;
}

// Turns per-symbol lengths into canonical codes: a table indexed by the first lookup_bits bits for
// short codes, plus per-length counts and symbols sorted by length for decode_symbol's slow path.
// The caller supplies table with 2^lookup_bits entries and sorted. Lengths above the maximum, a
// lone symbol whose length is not 1, and length sets that leave gaps or overlap are refused.
int build_code_lookup(int symbols, const uint8_t *lengths, int lookup_bits, CodeLookup &code) {
    code.lookup_bits = lookup_bits;
    std::memset(code.count, 0, sizeof code.count);
    int used = 0, single = 0;
    for (int s = 0; s < symbols; ++s) {
        if (lengths[s] > EMD_MAX_CODE_LENGTH) return emd_error(EMD_FILE_BROKEN, CHECK_BLOCK_CODE);
        if (lengths[s] != 0) ++code.count[lengths[s]], ++used, single = s;
    }
    // Capped at 2 because decode_symbol only tells apart none, one and several.
    code.used_symbols = used < 2 ? used : 2;
    code.single_symbol = single;
    if (used == 0) return EMD_OK;
    if (used == 1) return lengths[single] == 1 ? EMD_OK : emd_error(EMD_FILE_BROKEN, CHECK_BLOCK_CODE);
    // Complete: the codes cover the whole space of 31-bit strings exactly.
    uint64_t space = 0;
    // Lengths 1, 2, 2 give 2^30 + 2^29 + 2^29 = 2^31 and pass; lengths 1 and 2 alone fall short
    // and fail.
    for (int l = 1; l <= EMD_MAX_CODE_LENGTH; ++l)
        space += uint64_t(code.count[l]) << (EMD_MAX_CODE_LENGTH - l);
    if (space != uint64_t(1) << EMD_MAX_CODE_LENGTH) return emd_error(EMD_FILE_BROKEN, CHECK_BLOCK_CODE);

    // offset[l] is where length-l symbols start in sorted, so sorted lists symbols by length and,
    // within a length, by symbol number.
    int offset[EMD_MAX_CODE_LENGTH + 2] = {};
    for (int l = 1; l <= EMD_MAX_CODE_LENGTH; ++l) offset[l + 1] = offset[l] + code.count[l];
    uint64_t next_code[EMD_MAX_CODE_LENGTH + 1] = {};
    uint64_t value = 0;
    // The first code of each length is the previous length's first code plus its count, doubled;
    // count[0] is zero, so length 1 starts at 0 and lengths 1, 2, 2 get codes 0, 10 and 11.
    for (int l = 1; l <= EMD_MAX_CODE_LENGTH; ++l) {
        value = (value + code.count[l - 1]) << 1;
        next_code[l] = value;
    }
    // Zero entries send decode_symbol to the slow path; a real entry is never zero because its
    // length is at least 1.
    std::memset(code.table, 0, sizeof(uint16_t) << lookup_bits);
    for (int s = 0; s < symbols; ++s) {
        int l = lengths[s];
        if (l == 0) continue;
        code.sorted[offset[l]++] = uint16_t(s);
        uint64_t c = next_code[l]++;
        if (l > lookup_bits) continue;
        // A code of length l owns every slot whose first l bits equal it, 2^(lookup_bits - l)
        // slots from c shifted left; with lookup_bits 3, code 10 fills slots 4 and 5.
        uint64_t from = c << (lookup_bits - l), span = uint64_t(1) << (lookup_bits - l);
        for (uint64_t e = from; e < from + span; ++e) code.table[e] = uint16_t((s << SYMBOL_SHIFT) | l);
    }
    return EMD_OK;
}

// Accepts null and a DecodeInfo whose CRC array was never allocated, so it can clean up after any
// partial failure in open_emd_index.
void free_decode_info(DecodeInfo *info) {
    if (info == nullptr) return;
    std::free(info->block_crc);
    std::free(info->block_offset);
    std::free(info);
}

// Checks in stages, each failure giving its own check number: file size, fixed header, signature
// and limits, then the whole header and its CRC, then the parsed fields. On success *result owns a
// DecodeInfo for free_decode_info; once the arguments pass, a failure leaves *result null.
int open_emd_index(DecodeInfo **result, FILE *file, int check_blocks) {
    build_crc_table();
    if (result == nullptr || file == nullptr) return emd_error(EMD_BAD_ARGUMENT, CHECK_ARGUMENT);
    *result = nullptr;
    const int64_t size = file_size(file);
    if (size < 0) return emd_error(EMD_READ_ERROR, CHECK_FILE_SIZE);
    uint8_t fixed[EMD_FIXED_HEADER];
    if (std::fread(fixed, 1, EMD_FIXED_HEADER, file) != size_t(EMD_FIXED_HEADER))
        return emd_error(EMD_READ_ERROR, CHECK_SHORT_FIXED_HEADER);
    if (!valid_signature(fixed)) return emd_error(EMD_READ_ERROR, CHECK_SIGNATURE);
    const uint64_t header_length = read_be32(fixed + EMD_OFFSET_HEADER_LENGTH);
    const uint32_t b = fixed[EMD_OFFSET_BLOCK_LOG];
    const uint32_t n = read_be32(fixed + EMD_OFFSET_BLOCK_COUNT);
    if (b > EMD_MAX_BLOCK_LOG) return emd_error(EMD_FILE_BROKEN, CHECK_BLOCK_LOG);
    if (header_length < EMD_MIN_HEADER) return emd_error(EMD_FILE_BROKEN, CHECK_HEADER_LENGTH);
    if (fixed[EMD_OFFSET_PARAM_COUNT] != EMD_PARAM_COUNT) return emd_error(EMD_FILE_BROKEN, CHECK_PARAM_COUNT);
    if (read_be32(fixed + EMD_OFFSET_MAGIC) != EMD_HEADER_MAGIC) return emd_error(EMD_FILE_BROKEN, CHECK_MAGIC);
    // The CRC pairs, the length fields and at least one byte of code lengths
    // must lie before the header's own CRC.
    const uint64_t fields_end = EMD_FIXED_HEADER + uint64_t(EMD_CRC_WORDS_PER_BLOCK) * 4 * n +
                                ((uint64_t(n) + 1 + EMD_PARAM_COUNT) * b + 7) / BYTE_BITS;
    // A block count of zero is refused too; read_compressed_block's block_count - 1 relies on at
    // least one block.
    if (n == 0 || fields_end + 1 + 4 > header_length) return emd_error(EMD_FILE_BROKEN, CHECK_BLOCK_COUNT);
    if (header_length > uint64_t(size)) return emd_error(EMD_READ_ERROR, CHECK_HEADER_BEYOND_FILE);

    // Zeroed and padded so the bit readers can peek five bytes past the header's last byte.
    auto *header = static_cast<uint8_t *>(std::calloc(size_t(header_length) + EMD_INPUT_PADDING, 1));
    if (header == nullptr) return emd_error(EMD_OUT_OF_MEMORY, CHECK_HEADER_MEMORY);
    std::memcpy(header, fixed, EMD_FIXED_HEADER);
    const size_t rest = size_t(header_length) - EMD_FIXED_HEADER;
    int code = EMD_OK;
    DecodeInfo *info = nullptr;
    // The header CRC covers every byte before its own last four.
    if (std::fread(header + EMD_FIXED_HEADER, 1, rest, file) != rest) {
        code = emd_error(EMD_READ_ERROR, CHECK_SHORT_HEADER);
    } else if (emd_crc(0, header, size_t(header_length) - 4) != read_be32(header + header_length - 4)) {
        code = emd_error(EMD_FILE_BROKEN, CHECK_HEADER_CRC);
    } else {
        info = static_cast<DecodeInfo *>(std::calloc(1, sizeof(DecodeInfo)));
        if (info != nullptr) {
            info->block_offset = static_cast<uint64_t *>(std::calloc(size_t(n) + 1, sizeof(uint64_t)));
            // CRC words are kept only when blocks are to be checked; otherwise block_crc stays
            // null from calloc.
            if (check_blocks)
                info->block_crc = static_cast<uint32_t *>(
                    std::calloc(size_t(n) * EMD_CRC_WORDS_PER_BLOCK, sizeof(uint32_t)));
        }
        if (info == nullptr || info->block_offset == nullptr || (check_blocks && info->block_crc == nullptr)) {
            code = emd_error(EMD_OUT_OF_MEMORY, CHECK_INFO_MEMORY);
        } else {
            emd_allocation_total += sizeof(DecodeInfo) + (size_t(n) + 1) * sizeof(uint64_t);
            info->block_log = b;
            info->block_size = uint32_t(1) << b;
            info->block_count = n;
            info->check_blocks = check_blocks ? 1 : 0;
            if (check_blocks)
                for (uint64_t w = 0; w < uint64_t(n) * EMD_CRC_WORDS_PER_BLOCK; ++w)
                    info->block_crc[w] = read_be32(header + EMD_FIXED_HEADER + 4 * w);
            code = parse_header(header, header_length, uint64_t(size), *info);
        }
    }
    // The raw header is not needed once parsed; on error the partly filled DecodeInfo is released
    // here too.
    std::free(header);
    if (code != EMD_OK) {
        free_decode_info(info);
        return code;
    }
    *result = info;
    return EMD_OK;
}

// block_index -1 makes decode_compressed_block refuse the block until read_compressed_block loads
// one, and the tag marks the block as set up for later calls. read_compressed_block and emd_decode
// write up to block_size bytes into output, which the caller owns.
int init_decode_block(DecodeBlock *block, uint8_t *output) {
    if (block == nullptr) return emd_error(EMD_BAD_ARGUMENT, CHECK_ARGUMENT);
    block->output = output;
    block->input = block->buffer;
    block->block_index = -1;
    block->block_size = -1;
    block->compressed_length = -1;
    block->present = -1;
    block->output_position = -1;
    block->bit_position = 0;
    block->pending_distance = -1;
    block->pending_length = 0;
    block->tag = DECODE_BLOCK_TAG;
    return EMD_OK;
}

int read_compressed_block(const DecodeInfo *info, DecodeBlock *block, FILE *file, uint32_t index) {
    if (block == nullptr || block->tag != DECODE_BLOCK_TAG || info == nullptr || file == nullptr ||
        block->output == nullptr)
        return emd_error(EMD_BAD_ARGUMENT, CHECK_ARGUMENT);
    if (index >= info->block_count) return emd_error(EMD_BAD_ARGUMENT, CHECK_BLOCK_INDEX);
    // Only the last block may be shorter; its compressed length is the gap between neighbouring
    // offsets.
    const uint32_t size = index == info->block_count - 1 ? info->last_block_size : info->block_size;
    const uint64_t length = info->block_offset[index + 1] - info->block_offset[index];
    // The buffers hold one block of the size the library reads.
    if (size > uint32_t(EMD_BLOCK_SIZE) || length > uint64_t(EMD_BLOCK_SIZE))
        return emd_error(EMD_BAD_ARGUMENT, CHECK_BLOCK_TOO_LARGE);
    // Cleared before reading so a failed seek, read or CRC leaves no block marked loaded.
    block->block_index = -1;
    if (fseeko(file, off_t(info->block_offset[index]), SEEK_SET) != 0)
        return emd_error(EMD_READ_ERROR, CHECK_SEEK);
    if (std::fread(block->input, 1, size_t(length), file) != size_t(length))
        return emd_error(EMD_READ_ERROR, CHECK_SHORT_BLOCK);
    // Zeroing the padding past the data keeps peek32 from seeing stale bytes of an earlier block.
    std::memset(block->input + length, 0, EMD_INPUT_PADDING);
    // Word 1 of a block's CRC group covers the compressed bytes, word 0 the decoded output.
    if (info->check_blocks &&
        emd_crc(0, block->input, size_t(length)) != info->block_crc[EMD_CRC_WORDS_PER_BLOCK * index + 1])
        return emd_error(EMD_FILE_BROKEN, CHECK_COMPRESSED_CRC);
    block->block_index = index;
    block->block_size = int32_t(size);
    block->compressed_length = int32_t(length);
    block->bit_position = 0;
    block->pending_distance = -1;
    block->pending_length = 0;
    // A compressed length equal to the block size marks a stored block, copied whole at once;
    // otherwise decoding starts at output position 0 and bit 0.
    if (length == size) {
        std::memcpy(block->output, block->input, size);
        block->present = block->output_position = int32_t(size);
    } else {
        block->present = block->output_position = 0;
    }
    return EMD_OK;
}

// Decodes just enough that the first wanted output bytes exist, or all of them with whole_block.
// Later calls continue where the last stopped, since emd_decode resumes from output_position and
// bit_position; a request already covered decodes nothing. The output CRC is checked only for
// whole blocks, on every such call.
int decode_compressed_block(int32_t wanted, int whole_block, DecodeBlock *block, const DecodeInfo *info) {
    if (block == nullptr || block->tag != DECODE_BLOCK_TAG || info == nullptr || block->block_index < 0)
        return emd_error(EMD_BAD_ARGUMENT, CHECK_ARGUMENT);
    if (whole_block) wanted = block->block_size;
    if (wanted <= 0 || wanted > block->block_size) return emd_error(EMD_BAD_ARGUMENT, CHECK_WANTED);
    if (block->present < wanted) {
        int code = emd_decode(info, block, wanted);
        if (code != EMD_OK) return code;
        // emd_decode stops exactly at wanted, so present becomes wanted.
        block->present = block->output_position;
    }
    if (info->check_blocks && whole_block &&
        emd_crc(0, block->output, size_t(block->block_size)) !=
            info->block_crc[EMD_CRC_WORDS_PER_BLOCK * uint64_t(block->block_index)])
        return emd_error(EMD_FILE_BROKEN, CHECK_BLOCK_CRC);
    return EMD_OK;
}

// Decodes from output_position up to end, saving the bit position and any cut copy so the next
// call resumes mid-stream. A symbol below EMD_LITERALS is a byte; any other is a match.
int emd_decode(const DecodeInfo *info, DecodeBlock *block, int32_t end) {
    uint8_t *out = block->output;
    int32_t position = block->output_position;
    // Finish a back-reference that the previous call cut at its end.
    while (block->pending_length > 0 && position < end) {
        out[position] = out[position - block->pending_distance];
        ++position, --block->pending_length;
    }
    // The bound is the compressed length; reading into the zeroed padding beyond it marks an
    // overrun.
    BitReader reader{block->input, uint64_t(block->compressed_length) * BYTE_BITS, block->bit_position, false};
    int code = EMD_OK;
    while (position < end) {
        int s = decode_symbol(info->block_code, reader);
        if (s < 0 || reader.overrun) {
            code = emd_error(EMD_FILE_BROKEN, CHECK_CODE_OVERRUN);
            break;
        }
        if (s < EMD_LITERALS) {
            out[position++] = uint8_t(s);
            continue;
        }
        // The match index's quotient by EMD_LENGTH_CODES picks the distance slot and the remainder
        // the length code.
        const int d = (s - EMD_LITERALS) / EMD_LENGTH_CODES, l = (s - EMD_LITERALS) % EMD_LENGTH_CODES;
        int32_t length = l + 1;
        // Length code l below EMD_SHORT_LENGTH_CODES means length l + 1; higher ones read k extra
        // bits and give 2^k plus those bits plus EMD_LONG_LENGTH_BIAS.
        if (l >= EMD_SHORT_LENGTH_CODES) {
            int k = l - EMD_LONG_LENGTH_BIAS;
            length = (int32_t(1) << k) + int32_t(reader.read(k)) + EMD_LONG_LENGTH_BIAS;
            if (reader.overrun) {
                code = emd_error(EMD_FILE_BROKEN, CHECK_CODE_OVERRUN);
                break;
            }
        }
        const uint32_t distance = info->distance[d];
        // A distance must be nonzero and reach no further back than the start of the block's
        // output.
        if (distance == 0 || distance > uint32_t(position)) {
            code = emd_error(EMD_FILE_BROKEN, CHECK_DISTANCE);
            break;
        }
        // Byte by byte, so that a copy may repeat its own output.
        int32_t copy = length < end - position ? length : end - position;
        for (int32_t i = 0; i < copy; ++i, ++position) out[position] = out[position - distance];
        block->pending_distance = int32_t(distance);
        block->pending_length = length - copy;
    }
    // Saved even on error; decode_compressed_block updates present only on success.
    block->output_position = position;
    block->bit_position = reader.position;
    return code;
}
