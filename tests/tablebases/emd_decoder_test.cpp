// The EMD decoder on files made by the test writer: header checks, prefix
// codes and their exceptions, stored and coded blocks, damaged blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "emd_exercise.h"
#include "emd_writer.h"
#include "tablebases/emd.h"
#include "tablebases/table_files.h"

namespace {

// An EMD file held in memory and read through a stream, as the library reads files.
class EmdReader {
public:
    // fmemopen reads straight from bytes_'s buffer, so that vector stays a member and must outlive
    // file_. init_decode_block ties block_ to output_, where decoded bytes land.
    explicit EmdReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        file_ = fmemopen(bytes_.data(), bytes_.size(), "rb");
        init_decode_block(&block_, output_);
    }
    // The index is freed before the stream it was read from is closed.
    ~EmdReader() {
        free_decode_info(info_);
        if (file_) std::fclose(file_);
    }
    // Tests pass 1 where block CRCs must be checked when blocks are decoded.
    int open(int check_blocks = 0) { return open_emd_index(&info_, file_, check_blocks); }
    // Reads and decodes block i whole; the error code, the bytes in `out`.
    int decode(uint32_t i, std::vector<uint8_t> &out) {
        // The block is read from the stream first; then (0, 1) decodes it to its end, as the
        // partial-decode test shows against (50, 0), which stops after 50 bytes.
        int code = read_compressed_block(info_, &block_, file_, i);
        if (code == EMD_OK) code = decode_compressed_block(0, 1, &block_, info_);
        // Only block_size bytes of output_ belong to this block.
        if (code == EMD_OK) out.assign(output_, output_ + block_.block_size);
        return code;
    }
    const DecodeInfo *info() const { return info_; }
    DecodeBlock &block() { return block_; }
    FILE *file() { return file_; }
    const uint8_t *output() const { return output_; }

private:
    std::vector<uint8_t> bytes_;
    FILE *file_ = nullptr;
    DecodeInfo *info_ = nullptr;
    DecodeBlock block_;
    uint8_t output_[TB_CACHE_BUFFER_SIZE];
};

// Builds runs of 1 to 40 equal bytes, about one run in three of value 127 and the rest 0..39, so
// the data compresses. The seed fixes the whole sequence.
std::vector<uint8_t> table_like_bytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size;) {
        size_t run = 1 + random() % 40;
        uint8_t value = random() % 3 == 0 ? uint8_t(127) : uint8_t(random() % 40);
        // The loop stops at size, so the last run can be cut short.
        for (; run > 0 && i < size; --run) bytes[i++] = value;
    }
    return bytes;
}

// A one-block file whose block is coded from tokens with the file's code.
EmdFile token_file(EmdFile file, const std::vector<EmdToken> &tokens, size_t plain_size) {
    // plain is zeros of the block's length; the decoded content comes from the tokens, and tests
    // compare it with their own expected bytes.
    EmdBlock block;
    block.plain.assign(plain_size, 0);
    block.stored = encode_tokens(file, tokens);
    file.blocks.push_back(block);
    return file;
}

void set_be32(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    // Big-endian, most significant byte first: 83 at offset 64 becomes 0, 0, 0, 83.
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

TEST(EmdCrc, OfAbcIsTheKnownValue) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(emd_crc(0, abc, 3), 0xCADBBEC2u);
}

TEST(EmdFile, RoundTripsTablesOfSeveralBlocksWithBlockChecking) {
    // Three full blocks plus 1234 bytes give four blocks, the last holding 1234.
    const std::vector<uint8_t> table = table_like_bytes(3 * EMD_BLOCK_SIZE + 1234, 7);
    EmdFile file = compress_table(table);
    ASSERT_LT(file.blocks[0].stored.size(), file.blocks[0].plain.size()) << "the writer should code, not store";
    EmdReader reader(assemble_emd(file));
    ASSERT_EQ(reader.open(1), EMD_OK);
    EXPECT_EQ(reader.info()->block_count, 4u);
    EXPECT_EQ(reader.info()->last_block_size, 1234u);
    std::vector<uint8_t> out, all;
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(reader.decode(i, out), EMD_OK) << "block " << i;
        all.insert(all.end(), out.begin(), out.end());
    }
    EXPECT_EQ(all, table);
    // Block 4 is one past the last, so it is refused as a bad argument.
    EXPECT_EQ(emd_error_kind(reader.decode(4, out)), EMD_BAD_ARGUMENT);
}

TEST(EmdFile, HeadersOfMoreThan64KiBAreRead) {
    // Enough blocks that the header length needs its upper bytes.
    constexpr uint32_t BLOCKS = 8300;
    EmdFile file = fixed_code_file();
    EmdBlock block;
    block.plain.assign(EMD_BLOCK_SIZE, 5);
    // The first argument of reference_token is an entry in the file's distance table; the later
    // tests use entry 0 as distance 1, so a literal 5 and a copy of EMD_BLOCK_SIZE-1 bytes fill
    // the block with 5s.
    block.stored = encode_tokens(file, {literal_token(5), reference_token(0, EMD_BLOCK_SIZE - 1)});
    file.blocks.assign(BLOCKS, block);
    const std::vector<uint8_t> bytes = assemble_emd(file);
    ASSERT_GT(header_length_of(bytes), 65536u);
    EmdReader reader(bytes);
    ASSERT_EQ(reader.open(1), EMD_OK);
    std::vector<uint8_t> out;
    // Decoding the very last block needs the header's last block entry, which lies past 64 KiB.
    ASSERT_EQ(reader.decode(BLOCKS - 1, out), EMD_OK);
    EXPECT_EQ(out, block.plain);
}

// Random bytes do not compress, so block 1 is stored at its full size; a last block of exactly
// EMD_BLOCK_SIZE must still read back as that size.
TEST(EmdFile, LastBlockFieldZeroMeansAFullBlockAndIncompressibleBlocksAreStored) {
    std::vector<uint8_t> table(2 * EMD_BLOCK_SIZE);
    std::mt19937 random(3);
    for (uint8_t &b : table) b = uint8_t(random());
    EmdFile file = compress_table(table);
    ASSERT_EQ(file.blocks[1].stored.size(), size_t(EMD_BLOCK_SIZE));
    EmdReader reader(assemble_emd(file));
    ASSERT_EQ(reader.open(1), EMD_OK);
    EXPECT_EQ(reader.info()->last_block_size, uint32_t(EMD_BLOCK_SIZE));
    std::vector<uint8_t> out;
    ASSERT_EQ(reader.decode(1, out), EMD_OK);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), table.begin() + EMD_BLOCK_SIZE));
}

// name labels the failure, damage changes a copy of the file in place, and kind is the error kind
// open must report.
struct HeaderFault {
    const char *name;
    std::function<void(std::vector<uint8_t> &)> damage;
    int kind;
};

TEST(EmdHeader, EveryFaultGivesItsKind) {
    // h, the header length, places the damage aimed at the header CRC and the cuts near its end.
    const std::vector<uint8_t> good = assemble_emd(compress_table(table_like_bytes(20000, 1)));
    const uint32_t h = header_length_of(good);
    const std::vector<HeaderFault> faults = {
        {"carriage return of the signature", [](auto &b) { b[58] = 'x'; }, EMD_READ_ERROR},
        {"zero byte of the signature", [](auto &b) { b[63] = 1; }, EMD_READ_ERROR},
        {"control character in the identification", [](auto &b) { b[5] = 7; }, EMD_READ_ERROR},
        {"another printable identification", [](auto &b) { b[0] = 'Z', reseal_header(b); }, EMD_OK},
        {"block log 17", [](auto &b) { b[70] = 17; }, EMD_FILE_BROKEN},
        {"23 distances", [](auto &b) { b[71] = 23; }, EMD_FILE_BROKEN},
        {"header length 83", [](auto &b) { set_be32(b, 64, 83); }, EMD_FILE_BROKEN},
        {"magic", [](auto &b) { b[79] ^= 1; }, EMD_FILE_BROKEN},
        {"no blocks", [](auto &b) { set_be32(b, 72, 0); }, EMD_FILE_BROKEN},
        {"more blocks than the header holds", [](auto &b) { set_be32(b, 72, 0x10000000); }, EMD_FILE_BROKEN},
        {"header CRC", [h](auto &b) { b[h - 1] ^= 1; }, EMD_FILE_BROKEN},
        {"header longer than the file", [](auto &b) { set_be32(b, 64, uint32_t(b.size() + 100)); }, EMD_READ_ERROR},
        {"file cut in its fixed header", [](auto &b) { b.resize(50); }, EMD_READ_ERROR},
        {"file cut before the header CRC", [h](auto &b) { b.resize(h - 2); }, EMD_READ_ERROR},
        {"file cut in its last block", [](auto &b) { b.pop_back(); }, EMD_READ_ERROR},
        {"a block length beyond the file", [](auto &b) { b[80 + 8 * 3] ^= 0x80; reseal_header(b); }, EMD_READ_ERROR},
    };
    // Each fault damages a fresh copy of the good file.
    for (const HeaderFault &fault : faults) {
        std::vector<uint8_t> bytes = good;
        fault.damage(bytes);
        EmdReader reader(bytes);
        int code = reader.open();
        EXPECT_EQ(emd_error_kind(code), fault.kind) << fault.name;
        // On failure open must leave no DecodeInfo; on success it must set one.
        EXPECT_EQ(reader.info() != nullptr, code == EMD_OK) << fault.name;
    }
}

// An empty lengths list stands for the 31-bit code built inside the test.
struct CodeCase {
    const char *name;
    std::vector<std::pair<int, int>> lengths;   // {symbol, length}
    int kind;
};

// Sums of 2^-length: 1,2,3,3 gives 1/2+1/4+1/8+1/8 = 1, complete; 1,2,2,3 gives 9/8, over-full;
// 1,2 gives 3/4, under-full. A lone symbol of length 1 is the allowed exception, and the 31-bit
// case sums to 1/2+...+1/2^30+2/2^31 = 1.
TEST(EmdCode, CompletenessAndTheOneSymbolExceptions) {
    const std::vector<CodeCase> cases = {
        {"lengths 1 2 3 3", {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 3}}, EMD_OK},
        {"lengths 1 2 2 3", {{'a', 1}, {'b', 2}, {'c', 2}, {'d', 3}}, EMD_FILE_BROKEN},
        {"lengths 1 2 (under-full)", {{'a', 1}, {'b', 2}}, EMD_FILE_BROKEN},
        {"one symbol of length 1", {{'x', 1}}, EMD_OK},
        {"one symbol of length 2", {{'x', 2}}, EMD_FILE_BROKEN},
        {"a code of 31 bits", {}, EMD_OK},
    };
    for (const CodeCase &c : cases) {
        EmdFile file;
        file.code_lengths.assign(EMD_BLOCK_SYMBOLS, 0);
        for (auto [symbol, length] : c.lengths) file.code_lengths[size_t(symbol)] = uint8_t(length);
        if (c.lengths.empty()) {
            // Lengths 1, 2, ..., 30, 31, 31: complete, with the longest codes allowed.
            for (int s = 0; s < 30; ++s) file.code_lengths[size_t(s)] = uint8_t(s + 1);
            file.code_lengths[30] = file.code_lengths[31] = 31;
        }
        EmdBlock block;
        block.plain.assign(100, 0);
        // Only open is tested, so these bytes are never decoded.
        block.stored = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        file.blocks.push_back(block);
        EmdReader reader(assemble_emd(file));
        EXPECT_EQ(emd_error_kind(reader.open()), c.kind) << c.name;
    }
}

TEST(EmdCode, DecodesCanonicalCodesOfEveryLength) {
    EmdFile file;
    file.code_lengths.assign(EMD_BLOCK_SYMBOLS, 0);
    for (int s = 0; s < 30; ++s) file.code_lengths[size_t(s)] = uint8_t(s + 1);
    file.code_lengths[30] = file.code_lengths[31] = 31;
    std::vector<EmdToken> tokens;
    std::vector<uint8_t> plain;
    // Symbols 31 down to 0, each used once, so one block reads codes of every length from 1 to 31.
    for (int s = 31; s >= 0; --s) tokens.push_back(literal_token(uint8_t(s))), plain.push_back(uint8_t(s));
    EmdFile coded = token_file(file, tokens, plain.size());
    EmdReader reader(assemble_emd(coded));
    ASSERT_EQ(reader.open(), EMD_OK);
    std::vector<uint8_t> out;
    ASSERT_EQ(reader.decode(0, out), EMD_OK);
    EXPECT_EQ(out, plain);
}

TEST(EmdCode, SingleSymbolAndEmptyCodesReadNoBits) {
    EmdFile single;
    single.code_lengths.assign(EMD_BLOCK_SYMBOLS, 0);
    single.code_lengths['x'] = 1;
    EmdFile empty;
    empty.all_zero_lengths = true;
    for (auto [file, byte] : {std::pair{single, uint8_t('x')}, std::pair{empty, uint8_t(0)}}) {
        EmdBlock block;
        block.plain.assign(EMD_BLOCK_SIZE, byte);
        // A full block comes out of a single stored byte, so decoding these codes consumes no bits
        // per symbol.
        block.stored = {0x55};   // one byte, far fewer bits than 8192 symbols would need
        file.blocks.push_back(block);
        EmdReader reader(assemble_emd(file));
        ASSERT_EQ(reader.open(), EMD_OK);
        std::vector<uint8_t> out;
        ASSERT_EQ(reader.decode(0, out), EMD_OK);
        EXPECT_EQ(out, block.plain);
    }
}

// Bytes from a text of bits ("0110..."), most significant bit first.
std::vector<uint8_t> bits(const std::string &text) {
    // Example: "1000000001" gives {0x80, 0x40}; bit 9 falls in byte 1 as 0x80 >> 1.
    std::vector<uint8_t> bytes((text.size() + 7) / 8, 0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '1') bytes[i / 8] |= uint8_t(0x80 >> (i % 8));
    return bytes;
}

TEST(EmdCode, PrecodeStreamsMadeByHand) {
    struct StreamCase {
        const char *name;
        std::string stream;
        int kind;
    };
    const std::vector<StreamCase> cases = {
        // Pre-code lengths all zero: code A has no symbol, so all 1024 lengths read as 0.
        {"empty pre-codes", "01", EMD_OK},
        // One-bit pre-code lengths: 127 ones, then a zero whose run of 1 passes length 128.
        {"zero run beyond 128", "00" "00001" + std::string(127, '1') + "0" "0001", EMD_FILE_BROKEN},
        // Stream ends inside the pre-code lengths.
        {"cut stream", "00" "00101" "00110", EMD_FILE_BROKEN},
    };
    for (const StreamCase &c : cases) {
        EmdFile file;
        // The hand-made bit stream takes the place of the writer's code-length section.
        file.raw_code_lengths = bits(c.stream);
        file.blocks.push_back(EmdBlock{std::vector<uint8_t>(10, 0), {7}});
        EmdReader reader(assemble_emd(file));
        EXPECT_EQ(emd_error_kind(reader.open()), c.kind) << c.name;
        std::vector<uint8_t> out;
        // Decoding is checked only where open succeeds: with every length 0 the block decodes to
        // ten zero bytes.
        if (c.kind == EMD_OK) {
            EXPECT_EQ(reader.decode(0, out), EMD_OK) << c.name;
            EXPECT_EQ(out, std::vector<uint8_t>(10, 0)) << c.name;
        }
    }
}

TEST(EmdCode, OverlongRunOfCodeLengthsIsBroken) {
    EmdFile file = fixed_code_file();
    file.code_lengths.resize(EMD_BLOCK_SYMBOLS + 40, 0);   // the last run reaches past symbol 1023
    // The block's contents do not matter, since open must already fail.
    file.blocks.push_back(EmdBlock{std::vector<uint8_t>(10, 0), {1, 2, 3}});
    EmdReader reader(assemble_emd(file));
    EXPECT_EQ(emd_error_kind(reader.open()), EMD_FILE_BROKEN);
}

struct BlockCase {
    const char *name;
    std::vector<EmdToken> tokens;
    std::vector<uint8_t> plain;
    int kind;
};

TEST(EmdBlock, BackReferencesRepeatOverlapAndStayInsideTheBlock) {
    // "distance 2, overlapping" copies while it writes: after a b, five bytes from two back give a
    // b a b a b a. In "reaching before the block" only one byte exists when entry 15 is used. In
    // the last case two literals cannot make 300 bytes before the stored bits run out.
    const std::vector<BlockCase> cases = {
        {"distance 1, length 20", {literal_token('q'), reference_token(0, 20)}, std::vector<uint8_t>(21, 'q'), EMD_OK},
        {"distance 2, overlapping", {literal_token('a'), literal_token('b'), reference_token(1, 5)},
         {'a', 'b', 'a', 'b', 'a', 'b', 'a'}, EMD_OK},
        {"long length code", {literal_token(9), reference_token(0, 5000)}, std::vector<uint8_t>(5001, 9), EMD_OK},
        {"reaching before the block", {literal_token(1), reference_token(15, 3)}, std::vector<uint8_t>(4, 1),
         EMD_FILE_BROKEN},
        {"codes running past the bytes", {literal_token(1), literal_token(2)}, std::vector<uint8_t>(300, 1),
         EMD_FILE_BROKEN},
    };
    for (const BlockCase &c : cases) {
        EmdReader reader(assemble_emd(token_file(fixed_code_file(), c.tokens, c.plain.size())));
        ASSERT_EQ(reader.open(), EMD_OK) << c.name;
        std::vector<uint8_t> out;
        int code = reader.decode(0, out);
        EXPECT_EQ(emd_error_kind(code), c.kind) << c.name;
        if (code == EMD_OK) {
            EXPECT_EQ(out, c.plain) << c.name;
        }
    }
}

TEST(EmdBlock, DistanceZeroIsBroken) {
    EmdFile file = fixed_code_file();
    // A zero distance gets past open and is refused only when a block is decoded.
    file.distance[0] = 0;
    EmdReader reader(assemble_emd(token_file(file, {literal_token(1), reference_token(0, 3)}, 4)));
    ASSERT_EQ(reader.open(), EMD_OK);
    std::vector<uint8_t> out;
    EXPECT_EQ(emd_error_kind(reader.decode(0, out)), EMD_FILE_BROKEN);
}

// The first call stops at 50 bytes, inside the reference, and block().present records that. The
// second call resumes the same reference and completes all 101 bytes.
TEST(EmdBlock, PartialDecodeResumesAnUnfinishedReference) {
    EmdReader reader(assemble_emd(token_file(fixed_code_file(), {literal_token('a'), reference_token(0, 100)}, 101)));
    ASSERT_EQ(reader.open(), EMD_OK);
    ASSERT_EQ(read_compressed_block(reader.info(), &reader.block(), reader.file(), 0), EMD_OK);
    ASSERT_EQ(decode_compressed_block(50, 0, &reader.block(), reader.info()), EMD_OK);
    EXPECT_EQ(reader.block().present, 50);
    ASSERT_EQ(decode_compressed_block(0, 1, &reader.block(), reader.info()), EMD_OK);
    EXPECT_EQ(std::vector<uint8_t>(reader.output(), reader.output() + 101), std::vector<uint8_t>(101, 'a'));
}

TEST(EmdBlock, BlockCrcsAreCheckedWhenAsked) {
    EmdFile file = compress_table(table_like_bytes(EMD_BLOCK_SIZE, 5));
    std::vector<uint8_t> bytes = assemble_emd(file);
    // Flips one bit three bytes past the header, inside the first block's stored data; open still
    // succeeds because the header is untouched.
    bytes[header_length_of(bytes) + 3] ^= 0x10;
    std::vector<uint8_t> out;
    EmdReader checked(bytes);
    ASSERT_EQ(checked.open(1), EMD_OK);
    EXPECT_EQ(emd_error_kind(checked.decode(0, out)), EMD_FILE_BROKEN);
}

TEST(EmdBlock, BadArgumentsAreRefused) {
    EmdReader reader(assemble_emd(compress_table(table_like_bytes(100, 2))));
    ASSERT_EQ(reader.open(), EMD_OK);
    std::vector<uint8_t> out;
    ASSERT_EQ(reader.decode(0, out), EMD_OK);
    // After a 100-byte block, 101 bytes is beyond the block and (0, 0) asks for nothing; both are
    // refused.
    EXPECT_EQ(emd_error_kind(decode_compressed_block(101, 0, &reader.block(), reader.info())), EMD_BAD_ARGUMENT);
    EXPECT_EQ(emd_error_kind(decode_compressed_block(0, 0, &reader.block(), reader.info())), EMD_BAD_ARGUMENT);
    // A zeroed DecodeBlock never went through init_decode_block.
    DecodeBlock untagged{};
    EXPECT_EQ(emd_error_kind(decode_compressed_block(0, 1, &untagged, reader.info())), EMD_BAD_ARGUMENT);
    EXPECT_EQ(emd_error_kind(init_decode_block(nullptr, nullptr)), EMD_BAD_ARGUMENT);
    EXPECT_EQ(emd_error_kind(open_emd_index(nullptr, nullptr, 0)), EMD_BAD_ARGUMENT);
}

}  // namespace

namespace {

// Replays what the fuzzer once found, and damages valid files at random: every
// run must end in error codes or decoded blocks (the sanitizers watch the rest).
TEST(EmdRobustness, FuzzFindingsAndRandomDamageEndInErrorCodes) {
    namespace fs = std::filesystem;
    // Only files named crash-, leak- or timeout- are replayed. The last byte of each file is not
    // data: its low bit chooses block checking, and the bytes before it are decoded.
    for (const fs::directory_entry &entry : fs::directory_iterator(TABLEBASE_TEST_DATA "/emd_crashes")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) != 0 && name.rfind("leak-", 0) != 0 && name.rfind("timeout-", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty file has no last byte to read.
        if (bytes.empty()) continue;
        exercise_emd_bytes(bytes.data(), bytes.size() - 1, (bytes.back() & 1) != 0);
    }
    const std::vector<std::vector<uint8_t>> seeds = {
        assemble_emd(compress_table(table_like_bytes(EMD_BLOCK_SIZE + 700, 11))),
        assemble_emd(token_file(fixed_code_file(), {literal_token('q'), reference_token(0, 20)}, 21)),
    };
    // A fixed seed makes every run damage the files the same way.
    std::mt19937 random(2024);
    constexpr int ROUNDS = 5000;
    for (int round = 0; round < ROUNDS; ++round) {
        std::vector<uint8_t> bytes = seeds[size_t(round) % seeds.size()];
        // One to four changes per round: flip one bit, replace a byte, or cut the file at that
        // point, keeping at least one byte so that the next random() % size stays defined.
        const int changes = 1 + int(random() % 4);
        for (int c = 0; c < changes; ++c) {
            size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
            case 1: bytes[at] = uint8_t(random()); break;
            default: bytes.resize(std::max<size_t>(1, at)); break;
            }
        }
        // Block checking is off every fourth round.
        exercise_emd_bytes(bytes.data(), bytes.size(), round % 4 != 0);
    }
}

}  // namespace
