// The configuration file: key matching, conversions, comments, size ranges,
// and what a missing file leaves alone.
#include "configuration.h"
#include "core_state.h"
#include "evaluation.h"
#include "scratch_directory.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The defaults the program starts with.
void reset_settings() {
    // Puts back every setting the cases touch, so each case starts from the same values;
    // update_piece_values then brings the piece value table in line with the piece settings.
    HashMB = PHashMB = EHashMB = 1;
    OPNBookFile = "libro.bin";
    LogFolder = "logs\\";
    EGTBDir.clear();
    EGTBCacheMB = 1 << 20;
    Resign = 1;
    ResignValue = -850;
    CreateLog = LogInSingleFile = UniqueLogPerGame = 0;
    OpeningsBook = ExtraInfo = NullMove = IID = 1;
    LazyEval = Futility = DeltaPrune = 0;
    AspirationWindow = 35;
    NullMoveMin = 32;
    NullMoveMax = 48;
    CheckExtension = 16;
    RecapExtension = SingleRepCheckExtension = MateThreatExtension = PawnPushExtension = 12;
    PawnValue = 100;
    KnightValue = BishopValue = 300;
    RookValue = 500;
    QueenValue = 900;
    Variant = VARIANT_NORMAL;
    update_piece_values();
}

class Configuration : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty working directory makes the file written by load the only configuration read,
        // and leaves it truly absent when nothing is written.
        scratch.enter();
        reset_settings();
    }
    void load(const std::string &text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before load_configuration reads it.
        std::ofstream(CONFIGURATION_FILE) << text;
        load_configuration();
    }
    ScratchDirectory scratch;
    CoreStateRestorer core_state;
};

}  // namespace

// As the cases show, a key needs a blank or tab before its value and matches case-sensitively.
// Values out of range, such as HashMB 0 or 5000 and PHashMB 65, leave the default. Only "true" in
// any case sets a flag; "on", "yes" and "1" clear it. Only the first word of a value counts, and a
// later line overrides an earlier one. Lines starting ';' or "[Engine]" change nothing.
TEST_F(Configuration, KeysAndConversions) {
    struct Case {
        const char *text;
        // Extensions and null-move sizes are scaled by 16/100: CheckExtension 75 gives 12, -50
        // gives -8, and NullMoveMin 250 gives 40. EGTBCacheMB is taken in megabytes, so 8 becomes
        // 8 x 1048576 = 8388608.
        std::function<bool()> holds;
    } cases[] = {
        {"HashMB: 64\n", [] { return HashMB == 64; }},
        {"HashMB:64\n", [] { return HashMB == 1; }},  // one word: skipped
        {"hashmb: 64\n", [] { return HashMB == 1; }},
        {"HashMB: 0\n", [] { return HashMB == 1; }},
        {"HashMB: 5000\n", [] { return HashMB == 1; }},  // beyond what the table takes
        {"EHashMB: 512\nPHashMB: 65\n", [] { return EHashMB == 512 && PHashMB == 1; }},
        {"EGTBCacheMB: 0\n", [] { return EGTBCacheMB == 1 << 20; }},
        {"EGTBCacheMB: 8\n", [] { return EGTBCacheMB == 8388608; }},
        {"NullMoveMin: 250\n", [] { return NullMoveMin == 40; }},
        {"CheckExtension: 75\n", [] { return CheckExtension == 12; }},
        {"CheckExtension: -50\n", [] { return CheckExtension == -8; }},
        {"Resign: TRUE\n", [] { return Resign == 1; }},
        {"Resign: on\n", [] { return Resign == 0; }},
        {"LazyEval:\ttrue\n", [] { return LazyEval == 1; }},
        {"OPNBookFile: Books/MyBook.BIN\n", [] { return OPNBookFile == "Books/MyBook.BIN"; }},
        {"LogFolder: Logs\\Deep\\\n", [] { return LogFolder == "Logs\\Deep\\"; }},
        {"Variant: FRC\n", [] { return Variant == VARIANT_FRC; }},
        {"Variant: nocastle\n", [] { return Variant == VARIANT_NOCASTLE; }},
        {"Variant: normal\n", [] { return Variant == VARIANT_NORMAL; }},
        {"; HashMB: 8\n[Engine] HashMB: 8\n;HashMB: 8\n", [] { return HashMB == 1; }},
        {"EGTBDir: /tb/one /tb/two\n", [] { return EGTBDir == "/tb/one"; }},
        {"HashMB: 8\nHashMB: 16\n", [] { return HashMB == 16; }},
        {"AspirationWindow: 70000\n", [] { return AspirationWindow == int16_t(70000); }},
        {"ResignValue: -1200 centipawns\n", [] { return ResignValue == -1200; }},
        {"QueenValue: 950\n", [] { return QueenValue == 950 && piece_value[9] == 950; }},
        {"Futility: yes\nIID: 1\n", [] { return Futility == 0 && IID == 0; }},
        // Numbers beyond 64 bits once overflowed the conversion: ignored.
        {"NullMoveMin: 7777777777777777777777777777777\n", [] { return NullMoveMin == 32; }},
        {"CheckExtension: -7777777777777777777777777777777\n", [] { return CheckExtension == 16; }},
        {"QueenValue: 99999999999999999999\nResignValue: 99999999999999999999\n",
         [] { return QueenValue == 900 && ResignValue == -850; }},
        {"HashMB: 18446744073709551617\nAspirationWindow: 18446744073709551617\n",
         [] { return HashMB == 1 && AspirationWindow == 35; }},
        // The largest 64-bit number converts without overflow: 9223372036854775807
        // x 16 / 100 is 1475739525896764129, whose low 16 bits are 31457.
        {"NullMoveMax: 9223372036854775807\n", [] { return NullMoveMax == 31457; }},
        {"OPNBookFile: 99999999999999999999.bin\n", [] { return OPNBookFile == "99999999999999999999.bin"; }},
    };
    for (const auto &c : cases) {
        // load only changes the keys its text names, so each case resets first to be judged alone.
        reset_settings();
        load(c.text);
        EXPECT_TRUE(c.holds()) << c.text;
    }
}

TEST_F(Configuration, MissingFileChangesNothing) {
    HashMB = 7;
    // No file exists in the scratch directory, so the earlier assignment of 7 must survive.
    load_configuration();
    EXPECT_EQ(HashMB, 7);
}

TEST_F(Configuration, LongestLineStillCounts) {
    // 4095 characters with their newline fit the reader's line exactly.
    const std::string longest = "HashMB: 8 " + std::string(4095 - 10, 'x');
    // The final line has no newline and is also 4095 characters, so an unterminated last line at
    // full length is still read.
    load(longest + "\nEHashMB: 4\n" + "PHashMB: 2 " + std::string(4095 - 11, 'y'));
    EXPECT_EQ(HashMB, 8);
    EXPECT_EQ(EHashMB, 4);
    EXPECT_EQ(PHashMB, 2);
}

TEST_F(Configuration, OverlongLineEndsTheReading) {
    // The 5000-character line stops the reading: HashMB before it is taken, EHashMB after it keeps
    // its default of 1.
    load("HashMB: 8\n" + std::string(5000, 'x') + "\nEHashMB: 4\n");
    EXPECT_EQ(HashMB, 8);
    EXPECT_EQ(EHashMB, 1);
}
