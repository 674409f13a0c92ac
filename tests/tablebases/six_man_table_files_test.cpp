// Six-man tables end to end through the public entry points, as an engine's
// glue probes them: sparse table files of several gibibytes (they take no disk
// space), entries beyond 2^32, a split class read from later extents, a
// symmetric class answering both sides from one file, and registration
// refusing a file longer than the class side's numbering.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "table_fixture.h"
#include "tablebase_restorer.h"
#include "tablebase_test_support.h"
#include "tablebases/class_table.h"
#include "tablebases/table_files.h"
#include "tablebases/tablebase.h"

namespace {

constexpr int KQRKQR = 185, KQQPKQ = 440;
constexpr uint64_t KQRKQR_RANGE = 5312272680;   // positions of either side to move

// A sparse file of `size` bytes with single bytes written at some offsets.
void make_sparse(const std::string &path, uint64_t size, const std::vector<std::pair<uint64_t, uint8_t>> &bytes) {
    { std::ofstream create(path, std::ios::binary); }
    std::filesystem::resize_file(path, size);
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto &[at, value] : bytes) {
        out.seekp(std::streamoff(at));
        out.put(char(value));
    }
}

// The probe of an engine's glue for white's and black's men written as text.
int probe(const std::string &white, const std::string &black, bool white_to_move) {
    int32_t counts[TB_MATERIAL_COUNTS] = {};
    const std::string *men[2] = {&white, &black};
    for (int colour = 0; colour < 2; ++colour) {
        std::istringstream in(*men[colour]);
        for (std::string man; in >> man;) {
            const size_t kind = std::string("PNBRQ").find(man[0]);
            if (kind != std::string::npos) ++counts[colour * TB_PIECE_KINDS + int(kind)];
        }
    }
    int id = find_table_id(counts);
    if (id == 0) return TB_NO_VALUE;
    const bool exchanged = id < 0;
    id = exchanged ? -id : id;
    const int side = (white_to_move ? 0 : 1) ^ (exchanged ? 1 : 0);
    if (!is_table_registered(id, side)) return TB_NO_VALUE;
    const TablebasePieceList first = make_list(exchanged ? black : white);
    const TablebasePieceList second = make_list(exchanged ? white : black);
    const TablebaseIndex index = get_index_function(id, side)(first, second, TB_NO_EP_SQUARE, exchanged ? 1 : 0);
    return probe_table_entry(id, side, index);
}

class SixManTableFiles : public ::testing::Test {
protected:
    TempDir dir;
    TablebaseLibraryRestorer library;  // before the directory goes
};

TEST_F(SixManTableFiles, ASymmetricClassAnswersBothSidesBeyondFourGibibytes) {
    // Known indices: 5311023474 with white to move, 2416849612 with black to move.
    const uint64_t length = 5311023474 + TB_BLOCK_BYTES;
    make_sparse(dir.file("kqrkqr.nbw"), length, {{5311023474, 42}, {2416849612, 43}});
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 6);
    give_cache(2);
    EXPECT_EQ(uint64_t(tablebase_classes[KQRKQR].count[0]), length);
    EXPECT_TRUE(is_table_registered(KQRKQR, 1)) << "side 1 reads side 0's file";
    EXPECT_EQ(probe("Kd4 Qa8 Rh1", "Kh8 Qa2 Rb1", true), value_of_byte(42));
    EXPECT_EQ(probe("Kb1 Qh8 Rh7", "Kg2 Qa5 Ra4", false), value_of_byte(43));
    // The first position with the colours exchanged and black to move.
    EXPECT_EQ(probe("Kh8 Qa2 Rb1", "Kd4 Qa8 Rh1", false), value_of_byte(42));
    EXPECT_EQ(probe_table_entry(KQRKQR, 0, length), TB_NO_VALUE);
}

TEST_F(SixManTableFiles, ASplitClassIsReadFromItsLaterExtents) {
    // kqqpkq with black to move: index 8257793013 lies in extent 3; the second
    // position's index, whatever it is, in extent 1.
    const std::string golden_white = "Ke1 Qa4 Qb4 Pc4", golden_black = "Ke8 Qh5";
    const std::string second_white = golden_white, second_black = "Kg4 Qh5";
    const uint64_t golden = 8257793013;
    const uint64_t second = index_of("kqqpkq", 1, second_white, second_black);
    ASSERT_EQ(second >> TB_EXTENT_SHIFT, 1u);
    ASSERT_EQ(golden >> TB_EXTENT_SHIFT, 3u);
    const uint64_t in_extent = TB_EXTENT_BYTES - 1;
    make_sparse(dir.file("kqqpkq.0.nbb"), TB_EXTENT_BYTES, {});
    make_sparse(dir.file("kqqpkq.1.nbb"), TB_EXTENT_BYTES, {{second & in_extent, 45}});
    make_sparse(dir.file("kqqpkq.2.nbb"), TB_EXTENT_BYTES, {});
    make_sparse(dir.file("kqqpkq.3.nbb"), (golden & in_extent) + TB_BLOCK_BYTES, {{golden & in_extent, 44}});
    ASSERT_EQ(initialize_tablebases(dir.path().c_str()), 6);
    give_cache(2);
    EXPECT_TRUE(is_table_registered(KQQPKQ, 1));
    EXPECT_FALSE(is_table_registered(KQQPKQ, 0));
    EXPECT_EQ(uint64_t(tablebase_classes[KQQPKQ].count[1]), 3 * TB_EXTENT_BYTES + (golden & in_extent) + TB_BLOCK_BYTES);
    EXPECT_EQ(probe(golden_white, golden_black, false), value_of_byte(44));
    EXPECT_EQ(probe(second_white, second_black, false), value_of_byte(45));
    // Colours exchanged and the board upside down: a negative id, the invert flag.
    EXPECT_EQ(probe("Ke1 Qh4", "Ke8 Qa5 Qb5 Pc5", true), value_of_byte(44));
    EXPECT_EQ(probe(golden_white, golden_black, true), TB_NO_VALUE) << "side 0 has no file";
}

TEST_F(SixManTableFiles, AFileLongerThanTheNumberingIsRefused) {
    make_sparse(dir.file("kqrkqr.nbw"), KQRKQR_RANGE + 1, {});
    EXPECT_EXIT(initialize_seen(dir.path()), ::testing::ExitedWithCode(1),
                "kqrkqr.nbw corrupted 5312272680 5312272680 5312272681\n");
    std::filesystem::resize_file(dir.file("kqrkqr.nbw"), KQRKQR_RANGE);
    EXPECT_EQ(initialize_tablebases(dir.path().c_str()), 6);
}

}  // namespace
