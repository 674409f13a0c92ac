// Table files in the classic configuration: a separator after every
// directory, no underscore_noext names, short names for every class, counts
// taken from the files, and the shorter corrupted message.
#include <gtest/gtest.h>

#include <unistd.h>

#include "emd_writer.h"
#include "table_fixture.h"
#include "tablebase_restorer.h"
#include "tablebases/class_table.h"
#include "tablebases/tablebase.h"

namespace {

// Class ids in the classic configuration.
constexpr int KQK = 5, KQKR = 19, KBNKNN = 147;

// TempDir is declared first, so the restorer is destroyed first and resets the library while the
// files still exist.
class ClassicTableFiles : public ::testing::Test {
protected:
    TempDir dir;
    TablebaseLibraryRestorer library;  // before the directory goes
};

// The table spans three 8192-byte chunks plus 5 bytes. The directory is given with a trailing
// slash, and the recorded name shows a second separator added after it.
TEST_F(ClassicTableFiles, CountsComeFromTheFilesAndProbesUseThirtyTwoBitIndices) {
    std::vector<uint8_t> bytes(3 * 8192 + 5);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 100);
    write_file(dir.file("kqk.nbw"), bytes);
    ASSERT_EQ(initialize_tablebases((dir.path() + "/").c_str()), 3);
    EXPECT_EQ(std::string(tablebase_classes[KQK].file_name[0][0]), dir.path() + "//kqk.nbw");
    EXPECT_EQ(tablebase_classes[KQK].count[0], bytes.size());
    give_cache(2);
    // Index 2*8192+3 lies in the third chunk; the index equal to the file's length lies past its
    // end and gives TB_NO_VALUE.
    EXPECT_EQ(probe_table_entry(KQK, 0, 2 * 8192 + 3), tablebase_value_from_byte(int8_t(bytes[2 * 8192 + 3])));
    EXPECT_EQ(probe_table_entry(KQK, 0, TablebaseIndex(bytes.size())), TB_NO_VALUE);
}

TEST_F(ClassicTableFiles, NameFormsOfTheClassicConfiguration) {
    // 1563735 zero bytes, the length of kqkr side 0.
    const std::vector<uint8_t> compressed = assemble_emd(compress_table(std::vector<uint8_t>(1563735, 0)));
    write_file(dir.file("kqkr_nbw_emd"), compressed);
    EXPECT_EQ(initialize_tablebases(dir.path().c_str()), 0) << "no underscore_noext form";
    // The short form "kbnknnnbw.emd" registers kbnknn side 0, and initialization then returns 6.
    write_file(dir.file("kbnknnnbw.emd"), compressed);
    EXPECT_EQ(initialize_tablebases(dir.path().c_str()), 6) << "short names for six-man classes too";
    EXPECT_TRUE(is_table_registered(KBNKNN, 0));
    EXPECT_FALSE(is_table_registered(KQKR, 0));
}

TEST_F(ClassicTableFiles, ShortFileEndsTheProgramWithTheShortMessage) {
    // 81663 bytes, one fewer than kpk side 0's count of 81664.
    write_file(dir.file("kpk.nbw"), std::vector<uint8_t>(81663, 0));
    // In the death-test child, dup2 sends stdout to stderr, which is where EXPECT_EXIT matches the
    // message.
    EXPECT_EXIT((dup2(2, 1), initialize_tablebases(dir.path().c_str())), ::testing::ExitedWithCode(1),
                "\\*\\*\\* .*kpk.nbw corrupted\n");
}

}  // namespace
