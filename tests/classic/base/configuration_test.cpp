// The configuration file tolvek.ini: defaults, each key, letter case, values
// cut at their buffers, and lines read in 255-character pieces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base_state.h"
#include "configuration.h"
#include "logging.h"
#include "messages.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Each test reads its own tolvek.ini in a fresh working directory.
class ClassicConfiguration : public ClassicBaseTest {
protected:
    void SetUp() override { scratch.enter(); }
    void read(const std::string &text) {
        write_text_file(dir / "tolvek.ini", text);
        read_config();
    }
    ScratchDirectory scratch;
    const fs::path &dir = scratch.path();
};

}  // namespace

TEST_F(ClassicConfiguration, MissingFileGivesTheDefaults) {
    read("HashMB: 64\nResign: false\nLanguage: esp\nLog: true\nOpnBookFile: other.bin\n");
    fs::remove(dir / "tolvek.ini");
    read_config();
    EXPECT_EQ(hash_size_bytes, 16 << 20);
    EXPECT_EQ(egtb_cache_bytes, 2 << 20);
    EXPECT_EQ(resign_on, 1);
    EXPECT_EQ(resign_value, -650);
    EXPECT_EQ(message_language, LANGUAGE_ENGLISH);
    EXPECT_STREQ(piece_letters, "xoxNnKkRrQqBb .");
    EXPECT_EQ(logging, 0);
    EXPECT_EQ(use_book, 1);
    EXPECT_EQ(extra_info, 0);
    EXPECT_STREQ(egtb_directory, "d:\\egtb");
    EXPECT_STREQ(book_file_name, "libro.bin");
    EXPECT_STREQ(book_file_name_as_written, "libro.bin");
}

TEST_F(ClassicConfiguration, SizesInMegabytesWithTheirDefaults) {
    struct Case {
        const char *line;
        int64_t hash, cache;
    };
    const Case cases[] = {
        {"HashMB: 64", 64, 2},       {"hashmb: 0", 16, 2},         {"hashmb: abc", 16, 2},
        {"hashmb: -8", 16, 2},       {"hashmb: 32MB", 32, 2},      {"EGTBCacheMB: 8", 16, 8},
        {"egtbcachemb: 0", 16, 2},   {"egtbcachemb: -1", 16, 2},
        // Sizes are held in 64 bits: 4096 MB does not wrap.
        {"hashmb: 4096", 4096, 2},
    };
    for (const Case &c : cases) {
        read(std::string(c.line) + "\n");
        EXPECT_EQ(hash_size_bytes, c.hash * MEGABYTE) << c.line;
        EXPECT_EQ(egtb_cache_bytes, c.cache * MEGABYTE) << c.line;
    }
}

TEST_F(ClassicConfiguration, KeysAndValuesIgnoreLetterCase) {
    struct Case {
        const char *text;
        int32_t language;
        int resign, resign_value, book, extra, log;
    };
    const Case cases[] = {
        {"Language: ESP\n", LANGUAGE_SPANISH, 1, -650, 1, 0, 0},
        {"language: es\n", LANGUAGE_ENGLISH, 1, -650, 1, 0, 0},
        {"RESIGN: False\nResignValue: -300\n", LANGUAGE_ENGLISH, 0, -300, 1, 0, 0},
        {"resign: yes\n", LANGUAGE_ENGLISH, 0, -650, 1, 0, 0},
        // A key without a value changes nothing, with or without a blank after it.
        {"resignvalue:\nResignValue: \n", LANGUAGE_ENGLISH, 1, -650, 1, 0, 0},
        {"OpeningsBook: no\nExtraInfo: TRUE\nLog: True\n", LANGUAGE_ENGLISH, 1, -650, 0, 1, 1},
        // No comment syntax: the key of this line is the semicolon, which matches nothing.
        {"; Language: esp\nhashmb:64\n", LANGUAGE_ENGLISH, 1, -650, 1, 0, 0},
        // Windows line ends.
        {"language: esp\r\nresign: false\r\n", LANGUAGE_SPANISH, 0, -650, 1, 0, 0},
    };
    for (const Case &c : cases) {
        read(c.text);
        EXPECT_EQ(message_language, c.language) << c.text;
        EXPECT_EQ(resign_on, c.resign) << c.text;
        EXPECT_EQ(resign_value, c.resign_value) << c.text;
        EXPECT_EQ(use_book, c.book) << c.text;
        EXPECT_EQ(extra_info, c.extra) << c.text;
        EXPECT_EQ(logging, c.log) << c.text;
        EXPECT_EQ(hash_size_bytes, DEFAULT_HASH_BYTES) << c.text;
    }
    read("Language: ESP\n");
    EXPECT_STREQ(piece_letters, "xoxCcRrTtDdAa .");
}

TEST_F(ClassicConfiguration, NamesAreShownLowerCasedAndKeptAsWritten) {
    read("OpnBookFile: Libro2.BIN\nEGTBDir: /Tables/Six and more\n");
    EXPECT_STREQ(book_file_name, "libro2.bin");
    EXPECT_STREQ(book_file_name_as_written, "Libro2.BIN");
    EXPECT_STREQ(egtb_directory, "/tables/six");
    EXPECT_STREQ(egtb_directory_as_written, "/Tables/Six");

    // A name is opened as written when it exists, else lower-cased; both separators count.
    EXPECT_EQ(configured_path("Books\\Libro2.BIN", "books\\libro2.bin"), "books/libro2.bin");
    fs::create_directories(dir / "Books");
    std::ofstream(dir / "Books" / "Libro2.BIN") << "x";
    EXPECT_EQ(configured_path("Books\\Libro2.BIN", "books\\libro2.bin"), "Books/Libro2.BIN");
}

TEST_F(ClassicConfiguration, LongLinesAreReadInPiecesAndNamesCutAtTheirLimits) {
    // 300 characters: the first 255 make one line, the other 45 the next.
    std::string line = "EGTBDir: " + std::string(291, 'd');
    read(line + "\nhashmb: 48\n");
    EXPECT_EQ(std::string(egtb_directory), std::string(255 - 9, 'd'));
    EXPECT_EQ(hash_size_bytes, 48 * MEGABYTE);

    // A key that starts at character 256 is read as a line of its own.
    read(std::string(255, 'x') + "hashmb: 40" + std::string(35, ' ') + "\n");
    EXPECT_EQ(hash_size_bytes, 40 * MEGABYTE);

    // The book name holds at most 207 characters.
    read("opnbookfile: " + std::string(240, 'B') + "\n");
    EXPECT_EQ(std::string(book_file_name), std::string(207, 'b'));
    EXPECT_EQ(std::string(book_file_name_as_written), std::string(207, 'B'));
}
