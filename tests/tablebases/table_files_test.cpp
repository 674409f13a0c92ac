// The file registry and the block cache on small made-up table files: names
// and directories, lengths and messages, cache sizes and order, entries and
// their values, files that break or vanish, offsets beyond 4 GiB.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "emd_writer.h"
#include "table_fixture.h"
#include "tablebase_restorer.h"
#include "tablebase_test_support.h"
#include "tablebases/class_table.h"
#include "tablebases/table_files.h"
#include "tablebases/tablebase.h"

namespace {

constexpr uint64_t GIB = uint64_t(1) << 30;
constexpr int KQK = 5, KPK = 1, KQKR = 19, KPPKP = 36, KBNKNN = 147, KRNKNN = 151, KBNKBN = 180, KRBKBN = 187;

// A file of `size` bytes, each its offset's low byte unless given.
void make_file(const std::string &path, uint64_t size, int fill = -1) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(fill < 0 ? i : fill);
    write_file(path, bytes);
}

// A sparse file of `size` bytes with a few bytes written at an offset.
void make_sparse(const std::string &path, uint64_t size, uint64_t at = 0, std::vector<uint8_t> bytes = {}) {
    { std::ofstream create(path, std::ios::binary); }
    // The extension reads back as zeros, which the tests probe as draws (value 0).
    std::filesystem::resize_file(path, size);
    if (bytes.empty()) return;
    // Opening with in as well as out keeps the length just set; an output-only stream would
    // truncate the file to nothing.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff(at));
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Each test gets its own temporary directory, removed when the test ends.
class TableFiles : public ::testing::Test {
protected:
    TempDir dir;
    TablebaseLibraryRestorer library;  // before the directory goes
};

TEST_F(TableFiles, ManCountFollowsTheHighestRegisteredId) {
    // A null list and a list naming an empty directory both register nothing and report zero men.
    EXPECT_EQ(initialize_tablebases(nullptr), 0);
    EXPECT_EQ(initialize_tablebases(dir.path().c_str()), 0);
    struct Step {
        const char *file;
        uint64_t size;
        int men;
    };
    const Step steps[] = {
        {"kqk.nbw", 100, 3}, {"kqqk.nbb", 100, 4}, {"kppkp.nbw", 84219361, 5},
        {"kqqqk.nbw", 100, 5}, {"knnknn.nbw", 1301488080, 6},
    };
    // Files pile up in one directory and each call rescans it, so the result is the largest man
    // count over all files so far: kqqqk adds five men after kppkp, and the count stays 5.
    for (const Step &s : steps) {
        make_sparse(dir.file(s.file), s.size);
        EXPECT_EQ(initialize_tablebases(dir.path().c_str()), s.men) << s.file;
    }
    EXPECT_TRUE(is_table_registered(35, 1));
    EXPECT_FALSE(is_table_registered(35, 0)) << "a class found only for one side registers that side";
}

TEST_F(TableFiles, EveryNameFormIsFoundInOrder) {
    const std::vector<uint8_t> table(1563735, 0);
    // The same zero table compressed; the plain form "" gets the raw bytes and every other form
    // the compressed ones.
    const std::vector<uint8_t> compressed = assemble_emd(compress_table(table));
    for (const char *form : {"", "emd", "underscore", "underscore_noext", "dos83"}) {
        // A directory per form, so an earlier form's file cannot be found instead.
        TempDir d;
        write_file(d.file(table_file_name("kqkr", 0, form)), form[0] ? compressed : table);
        ASSERT_EQ(initialize_tablebases(d.path().c_str()), 4) << form;
        // file_name keeps the whole path built from the directory list, not the bare name.
        EXPECT_EQ(std::string(tablebase_classes[KQKR].file_name[0][0]), d.file(table_file_name("kqkr", 0, form)));
        // decode_info is set for the compressed forms and stays null for a plain file.
        EXPECT_EQ(tablebase_classes[KQKR].decode_info[0][0] != nullptr, form[0] != '\0');
    }
    // A plain file wins over its compressed twin.
    write_file(dir.file("kqkr.nbw"), table);
    write_file(dir.file("kqkr.nbw.emd"), compressed);
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 4);
    EXPECT_EQ(tablebase_classes[KQKR].decode_info[0][0], nullptr);
    // Six-man classes have no eight-plus-three names.
    TempDir six;
    // This is the dos83 shape of a six-man name, which initialisation does not search for, so
    // nothing registers.
    write_file(six.file("kqrkqrnbw.emd"), compressed);
    EXPECT_EQ(initialize_tablebases(six.path().c_str()), 0);
}

TEST_F(TableFiles, DirectoriesOfTheListAndTheirSeparators) {
    make_file(dir.file("kqk.nbw"), 100);
    // The same directory spelt with backslashes, so a trailing backslash is tried as a separator.
    std::string backslashed = dir.path();
    for (char &c : backslashed)
        if (c == '/') c = '\\';
    struct ListCase {
        std::string list;
        std::string registered;
    };
    const std::string long_name(3000, 'x');
    // ';' and ',' both split the list; a nonexistent directory and a 3000-character entry are
    // passed over and the real directory still found. Every case registers the same path, with '/'
    // separators.
    const std::vector<ListCase> cases = {
        {dir.path(), dir.file("kqk.nbw")},
        {dir.path() + "/", dir.file("kqk.nbw")},
        {backslashed + "\\", dir.file("kqk.nbw")},
        {"/nonexistent;" + long_name + "," + dir.path(), dir.file("kqk.nbw")},
    };
    for (const ListCase &c : cases) {
        ASSERT_EQ(initialize_tablebases(c.list.c_str()), 3) << c.list;
        EXPECT_EQ(std::string(tablebase_classes[KQK].file_name[0][0]), c.registered);
    }
    // An empty entry searches the current directory under the bare file name.
    const auto previous = std::filesystem::current_path();
    // Moving the working directory lets the bare name resolve; the loop uses EXPECT, not ASSERT,
    // so the old directory is restored even when a check fails.
    std::filesystem::current_path(dir.path());
    // An empty list, a lone comma, and a list ending in an empty entry after a missing directory.
    for (const char *list : {"", ",", "/nonexistent;"}) {
        EXPECT_EQ(initialize_tablebases(list), 3) << '"' << list << '"';
        EXPECT_STREQ(tablebase_classes[KQK].file_name[0][0], "kqk.nbw");
    }
    std::filesystem::current_path(previous);
}

TEST_F(TableFiles, ExtentsOfASplitSideMayComeFromSeveralDirectories) {
    const std::string a = dir.subdirectory("a"), b = dir.subdirectory("b");
    // Side 0 is split into extents 0 and 1 in a and extent 2 in b, so one side reads from two
    // directories.
    make_sparse(a + "/krbkbn.0.nbw", TB_EXTENT_BYTES);
    // Byte 3 at offset 5 of extent 1 is entry TB_EXTENT_BYTES + 5 of the side, probed below.
    make_sparse(a + "/krbkbn.1.nbw", TB_EXTENT_BYTES, 5, {3});
    make_sparse(b + "/krbkbn.2.nbw", 100);
    // Side 1 has extents 0 and 2 but no extent 1, so its registration stops after extent 0.
    make_sparse(b + "/krbkbn.0.nbb", 100);
    make_sparse(b + "/krbkbn.2.nbb", 100);
    ASSERT_EQ(initialize_tablebases((a + ";" + b).c_str()), 6);
    const TablebaseDescriptor &d = tablebase_classes[KRBKBN];
    for (int e = 0; e < 3; ++e) EXPECT_NE(d.file_name[0][e], nullptr) << e;
    // Two full extents plus the 100-byte last one.
    EXPECT_EQ(uint64_t(d.count[0]), 2 * TB_EXTENT_BYTES + 100);
    EXPECT_NE(d.file_name[1][0], nullptr);
    EXPECT_EQ(d.file_name[1][2], nullptr) << "a missing extent stops the side";
    give_cache(1);
    EXPECT_EQ(probe_table_entry(KRBKBN, 0, TB_EXTENT_BYTES + 5), value_of_byte(3));
    // The index equal to the count lies past the side's last entry.
    EXPECT_EQ(probe_table_entry(KRBKBN, 0, 2 * TB_EXTENT_BYTES + 100), TB_NO_VALUE);
}

TEST_F(TableFiles, InitialisationForgetsEarlierRegistrationsButNotTheTree) {
    make_file(dir.file("kqk.nbw"), 100);
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 3);
    give_cache(2);
    EXPECT_EQ(probe_table_entry(KQK, 0, 7), value_of_byte(7));
    TempDir empty;
    // An empty list drops the kqk registration, but the name still maps to its id.
    EXPECT_EQ(initialize_tablebases(empty.path().c_str()), 0);
    EXPECT_EQ(find_table_id_by_name("kqk"), KQK);
    EXPECT_FALSE(is_table_registered(KQK, 0));
    EXPECT_EQ(probe_table_entry(KQK, 0, 7), TB_NO_VALUE);
    // Registered again, the cache is let go until it is handed over anew.
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 3);
    EXPECT_EQ(probe_table_entry(KQK, 0, 7), TB_NO_VALUE);
    give_cache(2);
    EXPECT_EQ(probe_table_entry(KQK, 0, 7), value_of_byte(7));
}

struct DamagedFile {
    const char *name;
    std::function<void(const TempDir &)> make;
    std::string message;   // a regular expression for the output
};

TEST_F(TableFiles, DamagedFilesEndTheProgramWithTheirMessage) {
    // A well-formed compressed file of 1000 bytes of 1; each emd case below damages a copy of it.
    const std::vector<uint8_t> good = assemble_emd(compress_table(std::vector<uint8_t>(1000, 1)));
    // good is captured by value, so every case starts from the untouched bytes.
    auto emd_with = [good](const TempDir &d, const std::function<void(std::vector<uint8_t> &)> &damage) {
        std::vector<uint8_t> bytes = good;
        damage(bytes);
        write_file(d.file("kqk.nbw.emd"), bytes);
    };
    const uint64_t kqk_range = 40000;   // far above the numbering of kqk, which is below 40000
    // The broken-header case flips one bit and does not reseal, while the block-size case reseals
    // after its change, so only the size is rejected; the cut file ends at 60 bytes, before the
    // header bytes the other cases change.
    const std::vector<DamagedFile> cases = {
        {"short plain file", [](const TempDir &d) { make_file(d.file("kpk.nbw"), 81663); },
         "\\*\\*\\* /.*/kpk.nbw corrupted 81664 81664 81663\n"},
        {"beyond the numbering", [&](const TempDir &d) { make_file(d.file("kqk.nbw"), kqk_range); },
         "kqk.nbw corrupted [0-9]+ [0-9]+ 40000\n"},
        {"broken header", [&](const TempDir &d) { emd_with(d, [](auto &b) { b[79] ^= 1; }); },
         "\\*\\*\\* .*kqk.nbw.emd - file broken\n"},
        {"cut file", [&](const TempDir &d) { emd_with(d, [](auto &b) { b.resize(60); }); },
         "kqk.nbw.emd - read error\n"},
        {"block size 4096", [&](const TempDir &d) { emd_with(d, [](auto &b) { b[70] = 12, reseal_header(b); }); },
         "\\*\\*\\* .*kqk.nbw.emd: Unsupported block size 4096\n"},
        {"compressed length off", [](const TempDir &d) {
             // The last number of each corrupted message is the length found: 81663 for the short
             // plain file, 84013 decoded from this compressed one.
             write_file(d.file("kpk.nbb.emd"), assemble_emd(compress_table(std::vector<uint8_t>(84013, 0))));
         }, "kpk.nbb.emd corrupted 84012 84012 84013\n"},
    };
    for (const DamagedFile &c : cases) {
        // A fresh directory per case; TempDir's owner check keeps the death test's child from
        // deleting it.
        TempDir d;
        c.make(d);
        EXPECT_EXIT(initialize_seen(d.path()), ::testing::ExitedWithCode(1), c.message) << c.name;
    }
}

TEST_F(TableFiles, CacheSizesDecideTheSlots) {
    // Three blocks, so index TB_BLOCK_BYTES + 2 falls in another block than indices 1 and 3.
    make_file(dir.file("kqk.nbw"), 3 * TB_BLOCK_BYTES);
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 3);
    std::vector<uint8_t> memory(TB_CACHE_SLOT_SIZE);
    // 31 bytes hold no slot: zero is returned and probes answer no value.
    EXPECT_EQ(set_tablebase_cache(memory.data(), 31), 0);
    EXPECT_EQ(probe_table_entry(KQK, 0, 1), TB_NO_VALUE);
    // One byte short of a slot still leaves probes without a value, whatever the call returns.
    EXPECT_EQ(set_tablebase_cache(memory.data(), TB_CACHE_SLOT_SIZE - 1), 1);
    EXPECT_EQ(probe_table_entry(KQK, 0, 1), TB_NO_VALUE);
    EXPECT_EQ(set_tablebase_cache(memory.data(), TB_CACHE_SLOT_SIZE), 1);
    // With one slot the probes go to blocks 0, 1, 0 in every round, so the slot changes block
    // between most probes and each answer must still come from the right block.
    for (int round = 0; round < 3; ++round)
        for (TablebaseIndex index : {TablebaseIndex(1), TablebaseIndex(TB_BLOCK_BYTES + 2), TablebaseIndex(3)})
            EXPECT_EQ(probe_table_entry(KQK, 0, index), value_of_byte(uint8_t(index)));
}

TEST_F(TableFiles, HitsMoveToTheHeadAndAVanishedFileUnregistersAtTheNextMiss) {
    make_file(dir.file("kqk.nbw"), 3 * TB_BLOCK_BYTES);
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 3);
    give_cache(2);
    // a, b and c fall in blocks 0, 1 and 2, and their offsets' low bytes are 10, 11 and 12.
    const TablebaseIndex a = 10, b = TB_BLOCK_BYTES + 11, c = 2 * TB_BLOCK_BYTES + 12;
    EXPECT_EQ(probe_table_entry(KQK, 0, a), value_of_byte(10));
    EXPECT_EQ(probe_table_entry(KQK, 0, b), value_of_byte(11));
    EXPECT_EQ(probe_table_entry(KQK, 0, a), value_of_byte(10));   // a hit: a is the newest now
    EXPECT_EQ(probe_table_entry(KQK, 0, c), value_of_byte(12));   // evicts b, the oldest
    // Closing the handles makes the next miss reopen the file, which by then is removed.
    close_tablebase_files();
    std::filesystem::remove(dir.file("kqk.nbw"));
    // a + 1 lies in a's cached block, so it is answered without the file.
    EXPECT_EQ(probe_table_entry(KQK, 0, a + 1), value_of_byte(11));
    EXPECT_EQ(probe_table_entry(KQK, 0, c), value_of_byte(12));
    EXPECT_TRUE(is_table_registered(KQK, 0));
    // b's block was evicted, so this miss needs the file; the failed read unregisters the side.
    EXPECT_EQ(probe_table_entry(KQK, 0, b), TB_NO_VALUE);
    EXPECT_FALSE(is_table_registered(KQK, 0));
    // The failed miss took the oldest slot (a's); the newest still answers.
    EXPECT_EQ(probe_table_entry(KQK, 0, c), value_of_byte(12)) << "cached blocks still answer";
    EXPECT_EQ(probe_table_entry(KQK, 0, a), TB_NO_VALUE);
}

TEST_F(TableFiles, KppkpFixupNeedsNoRead) {
    // None of this sparse file's content is read by the fixup probes.
    make_sparse(dir.file("kppkp.nbb"), 89391280);
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 5);
    give_cache(1);
    // With the file gone, the fixup indices can answer only without a read.
    std::filesystem::remove(dir.file("kppkp.nbb"));
    for (TablebaseIndex index : KPPKP_FIXUP_INDICES) EXPECT_EQ(probe_table_entry(KPPKP, 1, index), KPPKP_FIXUP_SCORE);
    EXPECT_TRUE(is_table_registered(KPPKP, 1));
    // Any other index needs the file, and the failed read unregisters side 1.
    EXPECT_EQ(probe_table_entry(KPPKP, 1, 56802429), TB_NO_VALUE);
    EXPECT_FALSE(is_table_registered(KPPKP, 1));
}

TEST_F(TableFiles, EntriesOfBothWidthsReadAsValues) {
    const std::vector<uint8_t> narrow = {0, 1, 126, 127, 0xFF, 0x82, 0x81, 0x80};
    // Bytes 1 and 126 read as 32640 plus the byte; 0xFF and 0x82, signed -1 and -126, read as
    // -32640 plus that; 127 is no value, and 0x81 and 0x80 read as -32640 and 32640.
    const std::vector<int> narrow_values = {0, 32641, 32766, TB_NO_VALUE, -32641, -32766, -32640, 32640};
    write_file(dir.file("kbnknn.nbw"), narrow);
    // 16-bit little-endian: mated now, mate in 1, a draw, no value, and a last odd byte.
    write_file(dir.file("krnknn.nbw"), {0x02, 0x80, 0xFE, 0x7F, 0, 0, 0xFF, 0x7F, 0x05});
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 6);
    give_cache(2);
    for (size_t i = 0; i < narrow.size(); ++i) EXPECT_EQ(probe_table_entry(KBNKNN, 0, i), narrow_values[i]) << i;
    const std::vector<int> wide_values = {-32766, 32766, 0, TB_NO_VALUE, TB_NO_VALUE};
    // Two bytes an entry, low byte first: 0x8002 reads -32766, 0x7FFE reads 32766, 0x7FFF no
    // value, and entry 4 has only one of its two bytes.
    for (size_t i = 0; i < wide_values.size(); ++i) EXPECT_EQ(probe_table_entry(KRNKNN, 0, i), wide_values[i]) << i;
    EXPECT_EQ(probe_table_entry(KBNKNN, 0, narrow.size()), TB_NO_VALUE) << "an index at the count";
    EXPECT_EQ(probe_table_entry(KBNKNN, 1, 0), TB_NO_VALUE) << "a side never registered";
}

TEST_F(TableFiles, ShortReadsGiveNoValueNeverAnOlderBlock) {
    // kbnkbn's count is far beyond 2^31 entries, so its length is not checked.
    make_file(dir.file("kbnkbn.nbw"), TB_BLOCK_BYTES + 1000, 9);
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 6);
    give_cache(1);
    // Side 1 answers here from the only file written, kbnkbn.nbw, through the one slot.
    EXPECT_EQ(probe_table_entry(KBNKBN, 1, 5000), value_of_byte(9));
    // The second block holds only 1000 bytes, so offset 5000 in it is past the end; the short read
    // gives no value rather than the first block still in the slot.
    EXPECT_EQ(probe_table_entry(KBNKBN, 0, TB_BLOCK_BYTES + 5000), TB_NO_VALUE);
    // Byte 999 of the second block is the file's last byte.
    EXPECT_EQ(probe_table_entry(KBNKBN, 0, TB_BLOCK_BYTES + 999), value_of_byte(9));
    EXPECT_EQ(probe_table_entry(KBNKBN, 0, 5 * TB_BLOCK_BYTES), TB_NO_VALUE);
    // Reads past the end leave the side registered.
    EXPECT_TRUE(is_table_registered(KBNKBN, 0));
}

TEST_F(TableFiles, OffsetsBeyondFourGibibytes) {
    // 4.5 GiB plus 7, an offset that needs more than 32 bits.
    const uint64_t at = 4 * GIB + GIB / 2 + 7;
    make_sparse(dir.file("kbnkbn.nbw"), 5 * GIB, at, {42});
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 6);
    give_cache(1);
    EXPECT_EQ(probe_table_entry(KBNKBN, 0, at), value_of_byte(42));
    // One block earlier lies in the unwritten part of the sparse file, which reads as zero.
    EXPECT_EQ(probe_table_entry(KBNKBN, 0, at - TB_BLOCK_BYTES), 0);
    // Past the end of the 5 GiB (5368709120-byte) file, so there is no entry.
    EXPECT_EQ(probe_table_entry(KBNKBN, 0, 5489194800), TB_NO_VALUE);
}

TEST_F(TableFiles, DamagedCompressedBlockUnregistersItsFile) {
    // One full block of 4s, then a 50-byte second block built by hand.
    EmdFile file = compress_table(std::vector<uint8_t>(TB_BLOCK_BYTES, 4));
    EmdBlock bad;
    bad.plain.assign(50, 0);
    bad.stored = encode_tokens(file, {literal_token(1), reference_token(15, 3)});   // before the block's start
    file.blocks.push_back(bad);
    write_file(dir.file("kbnknn.nbw.emd"), assemble_emd(file));
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 6);
    // The count is the length of both blocks, so the bad block shows up only when probed.
    EXPECT_EQ(uint64_t(tablebase_classes[KBNKNN].count[0]), TB_BLOCK_BYTES + 50);
    give_cache(2);
    EXPECT_EQ(probe_table_entry(KBNKNN, 0, 100), value_of_byte(4));
    // Decoding the second block fails: no value, and the side is unregistered.
    EXPECT_EQ(probe_table_entry(KBNKNN, 0, TB_BLOCK_BYTES + 1), TB_NO_VALUE);
    EXPECT_FALSE(is_table_registered(KBNKNN, 0));
}

TEST_F(TableFiles, WholeSidesLoadedOrMappedReadLikeTheCache) {
    make_file(dir.file("kqk.nbw"), 2 * TB_BLOCK_BYTES + 17);
    make_file(dir.file("kqk.nbb"), 3 * TB_BLOCK_BYTES + 5);
    write_file(dir.file("krnknn.nbw"), {0x02, 0x80, 0xFE, 0x7F});
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 6);
    give_cache(1);
    // The cache's answer for every index up to two past each side's count, to compare with the
    // whole sides.
    std::vector<int> cached[2];
    for (int side = 0; side < 2; ++side)
        for (TablebaseIndex i = 0; i < tablebase_classes[KQK].count[side] + 2; ++i)
            cached[side].push_back(probe_table_entry(KQK, side, i));
    // Side 0 goes into library memory and side 1 and the 16-bit krnknn side are mapped; each
    // returns 1 on success.
    EXPECT_EQ(load_table_side(KQK, 0, nullptr), 1);
    EXPECT_EQ(map_table_side(KQK, 1), 1);
    EXPECT_EQ(map_table_side(KRNKNN, 0), 1);
    // Zero slots: from here the kqk and krnknn answers can come only from the loaded or mapped
    // sides.
    give_cache(0);
    for (int side = 0; side < 2; ++side)
        for (TablebaseIndex i = 0; i < cached[side].size(); ++i)
            ASSERT_EQ(probe_table_entry(KQK, side, i), cached[side][i]) << side << " " << i;
    EXPECT_EQ(probe_table_entry(KRNKNN, 0, 0), -32766);
    EXPECT_EQ(probe_table_entry(KRNKNN, 0, 1), 32766);
    unmap_table_side(KQK, 1);
    unmap_table_side(KRNKNN, 0);
    // Unmapped and with no cache, side 1 has no source left.
    EXPECT_EQ(probe_table_entry(KQK, 1, 0), TB_NO_VALUE);
    EXPECT_EQ(load_table_side(KPK, 0, nullptr), 0) << "not registered";
}

// A whole side stayed held through every initialisation, with no way to let
// it go, and registered its class for any directory list that came next.
TEST_F(TableFiles, ReleasedWholeSidesLeaveTheNextInitialisation) {
    make_file(dir.file("kqk.nbw"), TB_BLOCK_BYTES);
    make_file(dir.file("kqk.nbb"), TB_BLOCK_BYTES);
    write_file(dir.file("krnknn.nbw"), {0x02, 0x80, 0xFE, 0x7F});
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 6);
    std::vector<uint8_t> own(TB_BLOCK_BYTES, 0xAA);
    ASSERT_EQ(load_table_side(KQK, 0, nullptr), 1);     // library memory
    ASSERT_EQ(load_table_side(KQK, 1, own.data()), 1);  // the caller's memory
    ASSERT_EQ(map_table_side(KRNKNN, 0), 1);
    TempDir empty;
    EXPECT_EQ(initialize_tablebases(empty.path().c_str()), 6) << "held sides outlive an initialisation";
    // Releasing every held side lets the next initialisation drop their classes.
    for (auto [id, side] : {std::pair{KQK, 0}, {KQK, 1}, {KRNKNN, 0}}) release_table_side(id, side);
    EXPECT_EQ(initialize_tablebases(empty.path().c_str()), 0);
    EXPECT_EQ(probe_table_entry(KQK, 0, 0), TB_NO_VALUE);
    EXPECT_EQ(probe_table_entry(KRNKNN, 0, 0), TB_NO_VALUE);
    EXPECT_EQ(own[0], uint8_t(0)) << "the caller's memory holds the side it was given";
}

}  // namespace
