/*
 * Builds EMD file images for tests: fixed_code_file sets up a prefix code of 9-bit literals and
 * 10-bit references, compress_table splits a table into blocks and codes each one with greedy
 * back-references, and assemble_emd lays out the header, the per-block CRC pairs, the packed size
 * and distance fields, the code-length stream and the header CRC, followed by the stored block
 * bytes. All bits go through BitWriter most significant first, and block codes are the canonical
 * codes of the file's code lengths, so the token stream and the code-length stream describe the
 * same code. reseal_header lets a test edit header bytes and repair the CRC afterwards.
 */
#include "emd_writer.h"

#include <stdexcept>

namespace {

constexpr int LITERAL_BITS = 9;
constexpr int REFERENCE_BITS = 10;
constexpr int COMPRESSOR_DISTANCES = 16;
// Each pre-code length is written in a field of this many bits.
constexpr int PRECODE_WIDTH = 3;
constexpr int PRECODE_LENGTH = 6;        // 64 symbols of 6 bits: a complete code
// Matches shorter than this are written as literals.
constexpr int MIN_MATCH = 2;
// Runs of 2 to 33 equal lengths fit the short form, run - 2 in one six-bit symbol.
constexpr int MAX_SHORT_RUN = 33;

struct BitWriter {
    std::vector<uint8_t> bytes;
    int used = 0;   // bits used in the last byte
    // Writes the low `bits` bits of value, most significant first, opening a new zero byte
    // whenever the last one is full; used wraps from 7 back to 0.
    void put(uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (used == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> used);
            used = (used + 1) & 7;
        }
    }
};

void put_be32(std::vector<uint8_t> &out, size_t at, uint32_t v) {
    out[at] = uint8_t(v >> 24), out[at + 1] = uint8_t(v >> 16), out[at + 2] = uint8_t(v >> 8), out[at + 3] = uint8_t(v);
}

// Canonical codes of a set of lengths.
std::vector<uint64_t> canonical_codes(const std::vector<uint8_t> &lengths) {
    // count[l] is the number of symbols of length l and next[l] the next free code of that length;
    // count[0] stays 0 because zero lengths are not counted.
    uint64_t count[EMD_MAX_CODE_LENGTH + 2] = {}, next[EMD_MAX_CODE_LENGTH + 2] = {};
    for (uint8_t l : lengths)
        if (l) ++count[l];
    uint64_t code = 0;
    // Worked example: lengths {1, 2, 2} give next[1] = 0 and next[2] = (0 + 1) << 1 = 2, so the
    // codes are 0, 10 and 11.
    for (int l = 1; l <= EMD_MAX_CODE_LENGTH; ++l) next[l] = code = (code + count[l - 1]) << 1;
    std::vector<uint64_t> codes(lengths.size(), 0);
    // Symbols of one length get consecutive codes in symbol order.
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
}

void put_symbol(BitWriter &w, const std::vector<uint8_t> &lengths, const std::vector<uint64_t> &codes, int s) {
    // Throws instead of writing zero bits for a symbol the code cannot express.
    if (lengths[size_t(s)] == 0) throw std::logic_error("symbol without a code");
    w.put(codes[size_t(s)], lengths[size_t(s)]);
}

// The code-length stream: pre-codes A and B of 64 six-bit codes each, then the
// 1024 lengths with runs.
std::vector<uint8_t> code_length_stream(const EmdFile &file) {
    // A raw stream replaces everything below, so a test can supply a malformed stream.
    if (!file.raw_code_lengths.empty()) return file.raw_code_lengths;
    BitWriter w;
    // A single 1 bit marks a file in which every length is zero.
    if (file.all_zero_lengths) {
        w.put(1, 1);
        return w.bytes;
    }
    w.put(0, 1);
    w.put(0, 1);
    w.put(PRECODE_WIDTH, 5);
    // With all pre-code lengths 6, the canonical pre-code gives each symbol its own 6-bit value,
    // so the plain six-bit writes below are valid code words.
    for (int i = 0; i < EMD_PRECODE_LENGTHS; ++i) w.put(PRECODE_LENGTH, PRECODE_WIDTH);
    const std::vector<uint8_t> &lengths = file.code_lengths;
    for (size_t i = 0; i < lengths.size();) {
        size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == lengths[i]) ++run;
        if (run < 2) {
            w.put(lengths[i], PRECODE_LENGTH);
            ++i;
            continue;
        }
        // A symbol of 32 plus the length opens a run of that length.
        w.put(32 + lengths[i], PRECODE_LENGTH);
        if (run <= MAX_SHORT_RUN) {
            w.put(run - 2, PRECODE_LENGTH);
        } else {
            // k ends as floor(log2(run - 33)); for a run of 50, r = 17 gives k = 4, so 36 and then
            // 1 in four bits are written.
            int k = 0;
            while ((uint64_t(2) << k) <= run - MAX_SHORT_RUN) ++k;
            w.put(32 + k, PRECODE_LENGTH);
            w.put(run - MAX_SHORT_RUN - (uint64_t(1) << k), k);
        }
        i += run;
    }
    return w.bytes;
}

}  // namespace

// A literal's symbol is the byte itself, with no extra bits.
EmdToken literal_token(uint8_t byte) { return EmdToken{byte, 0, 0}; }

// Short lengths map straight to a symbol in slot d's group; for longer ones k = floor(log2(length
// - bias)) picks the symbol and length - bias - 2^k goes in k extra bits, so length - bias = 5
// gives k = 2 and extra 1.
EmdToken reference_token(int d, int length) {
    if (length <= EMD_SHORT_LENGTH_CODES)
        return EmdToken{EMD_LITERALS + EMD_LENGTH_CODES * d + length - 1, 0, 0};
    int k = 0;
    while ((2 << k) <= length - EMD_LONG_LENGTH_BIAS) ++k;
    return EmdToken{EMD_LITERALS + EMD_LENGTH_CODES * d + EMD_LONG_LENGTH_BIAS + k,
                    uint32_t(length - EMD_LONG_LENGTH_BIAS - (1 << k)), k};
}

EmdFile fixed_code_file() {
    EmdFile file;
    file.code_lengths.assign(EMD_BLOCK_SYMBOLS, 0);
    for (int s = 0; s < EMD_LITERALS; ++s) file.code_lengths[size_t(s)] = LITERAL_BITS;
    for (int s = EMD_LITERALS; s < EMD_LITERALS + COMPRESSOR_DISTANCES * EMD_LENGTH_CODES; ++s)
        file.code_lengths[size_t(s)] = REFERENCE_BITS;
    // Slots 0 to 15 hold distances 1 to 16, while slot 16 gets 1000, slot 17 gets 2000 and so on;
    // only the reference symbols of slots below 16 get lengths, so put_symbol throws on the
    // others.
    for (int d = 0; d < EMD_PARAM_COUNT; ++d)
        file.distance[d] = d < COMPRESSOR_DISTANCES ? uint32_t(d + 1) : uint32_t(1000 * (d - 15));
    return file;
}

std::vector<uint8_t> encode_tokens(const EmdFile &file, const std::vector<EmdToken> &tokens) {
    const std::vector<uint64_t> codes = canonical_codes(file.code_lengths);
    BitWriter w;
    for (const EmdToken &t : tokens) {
        put_symbol(w, file.code_lengths, codes, t.symbol);
        // Extra bits follow their symbol directly; zero extra_bits writes nothing.
        w.put(t.extra, t.extra_bits);
    }
    return w.bytes;
}

EmdFile compress_table(const std::vector<uint8_t> &table) {
    EmdFile file = fixed_code_file();
    // Each block has EMD_BLOCK_SIZE bytes except the last, which holds the rest, and matching
    // never looks back past a block's start.
    for (size_t start = 0; start < table.size(); start += EMD_BLOCK_SIZE) {
        EmdBlock block;
        block.plain.assign(table.begin() + long(start),
                           table.begin() + long(std::min(table.size(), start + EMD_BLOCK_SIZE)));
        std::vector<EmdToken> tokens;
        const int size = int(block.plain.size());
        for (int at = 0; at < size;) {
            int best = 0, best_d = 0;
            // Slot d means distance d + 1, and d < at keeps the source inside the block; a match
            // may overlap the bytes it produces, so 500 equal bytes become one literal and a
            // 499-byte reference at slot 0.
            for (int d = 0; d < COMPRESSOR_DISTANCES && d < at; ++d) {
                int n = 0;
                while (at + n < size && block.plain[size_t(at + n)] == block.plain[size_t(at + n - d - 1)]) ++n;
                // Only a strictly longer match replaces best, so ties keep the smaller slot.
                if (n > best) best = n, best_d = d;
            }
            if (best >= MIN_MATCH) {
                tokens.push_back(reference_token(best_d, best));
                at += best;
            } else {
                tokens.push_back(literal_token(block.plain[size_t(at)]));
                ++at;
            }
        }
        block.stored = encode_tokens(file, tokens);
        // A coded block as long as its plain bytes would read as stored.
        if (block.stored.size() >= block.plain.size()) block.stored = block.plain;
        file.blocks.push_back(block);
    }
    return file;
}

std::vector<uint8_t> assemble_emd(const EmdFile &file) {
    const uint32_t n = uint32_t(file.blocks.size());
    const int b = file.block_log;
    // Zero-filled fixed header; the signature is cut to EMD_SIGNATURE_TEXT bytes and followed by
    // CR LF.
    std::vector<uint8_t> out(EMD_FIXED_HEADER, 0);
    for (size_t i = 0; i < file.signature.size() && i < size_t(EMD_SIGNATURE_TEXT); ++i) out[i] = uint8_t(file.signature[i]);
    out[EMD_SIGNATURE_TEXT] = '\r';
    out[EMD_SIGNATURE_TEXT + 1] = '\n';
    out[EMD_OFFSET_BLOCK_LOG] = uint8_t(b);
    out[EMD_OFFSET_PARAM_COUNT] = uint8_t(file.param_count);
    put_be32(out, EMD_OFFSET_BLOCK_COUNT, n);
    put_be32(out, EMD_OFFSET_MAGIC, file.magic);
    // Each block gets the CRC of its plain bytes and then of its stored bytes, big-endian, in
    // block order.
    for (const EmdBlock &block : file.blocks) {
        out.resize(out.size() + 8);
        put_be32(out, out.size() - 8, emd_crc(0, block.plain.data(), block.plain.size()));
        put_be32(out, out.size() - 4, emd_crc(0, block.stored.data(), block.stored.size()));
    }
    BitWriter fields;
    // Every size and distance field is b bits wide and masked, so a value of exactly 2^b is
    // written as 0.
    const uint32_t full = uint32_t(1) << b, mask = full - 1;
    for (const EmdBlock &block : file.blocks) fields.put(uint32_t(block.stored.size()) & mask, b);
    // last_block_size 0 stands for the last block's plain size.
    uint32_t last = file.last_block_size;
    if (last == 0 && n > 0) last = uint32_t(file.blocks.back().plain.size());
    fields.put(last & mask, b);
    for (uint32_t d : file.distance) fields.put(d & mask, b);
    out.insert(out.end(), fields.bytes.begin(), fields.bytes.end());
    std::vector<uint8_t> lengths = code_length_stream(file);
    out.insert(out.end(), lengths.begin(), lengths.end());
    // Four bytes for the header CRC, which the header length includes.
    out.resize(out.size() + 4);
    // The header length must be stored before reseal_header, which reads it to find where the CRC
    // goes.
    put_be32(out, EMD_OFFSET_HEADER_LENGTH, uint32_t(out.size()));
    reseal_header(out);
    // Block bytes follow the header back to back, in block order.
    for (const EmdBlock &block : file.blocks) out.insert(out.end(), block.stored.begin(), block.stored.end());
    return out;
}

uint32_t header_length_of(const std::vector<uint8_t> &bytes) {
    return (uint32_t(bytes[64]) << 24) | (uint32_t(bytes[65]) << 16) | (uint32_t(bytes[66]) << 8) | bytes[67];
}

// The CRC of the first h - 4 bytes goes into the last four header bytes, so h must be at least 4
// and within bytes.
void reseal_header(std::vector<uint8_t> &bytes) {
    const uint32_t h = header_length_of(bytes);
    put_be32(bytes, h - 4, emd_crc(0, bytes.data(), h - 4));
}
