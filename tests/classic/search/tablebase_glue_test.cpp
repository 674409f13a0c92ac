// The classic engine's tablebase glue against tables solved by the tests' own
// solver: exact mate scores from the side to move's view at a given ply, the
// classes stored with the colours exchanged, classes the engine never probes,
// the en-passant square, loading and the cache.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "classic_fixture.h"
#include "configuration.h"
#include "search.h"
#include "search_stats.h"
#include "table_fixture.h"
#include "tablebase_glue.h"
#include "tablebases/class_table.h"
#include "tablebases/emd.h"
#include "tablebases/enumeration.h"
#include "tablebases/tablebase.h"

namespace {

// The score a table value must give at this ply: a mate in n moves for the
// side to move 10001 - 2n - ply, being mated in n moves -(10000 - 2n - ply).
int expected_score(int value, int ply) {
    if (value > 0) return 10001 - 2 * (TEST_MATE - value) - ply;
    if (value < 0) return -(10000 - 2 * (value - TEST_MATED) - ply);
    return 0;
}

// The FEN of a solver position.
std::string fen_of(const SolverPosition &p) {
    char board[64] = {};
    for (int i = 0; i < p.count; ++i) {
        const char letter = " PNBRQK"[p.man[i].kind];
        board[p.man[i].square] = p.man[i].colour == 0 ? letter : char(letter - 'A' + 'a');
    }
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const char c = board[8 * rank + file];
            if (c == 0) {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += c;
        }
        if (empty) fen += char('0' + empty);
        if (rank) fen += '/';
    }
    return fen + (p.side_to_move == 0 ? " w - - 0 1" : " b - - 0 1");
}

// The same position with the colours exchanged and the board turned over.
SolverPosition colours_exchanged(SolverPosition p) {
    for (int i = 0; i < p.count; ++i) p.man[i].colour ^= 1, p.man[i].square ^= 56;
    p.side_to_move ^= 1;
    return p;
}

// A table side whose entry i holds a byte that varies with i, 1 to 126
// (wins of different lengths), so that a wrong index reads another value.
std::vector<uint8_t> patterned_bytes(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = uint8_t(1 + (uint32_t(i) * 2654435761u >> 9) % 126);
    return bytes;
}

class TablebaseGlue : public ClassicGame {
protected:
    // The tests compute indices of their own before the library is first loaded.
    static void SetUpTestSuite() { build_enumeration_tables(); }
    void SetUp() override {
        ClassicGame::SetUp();
        search_counters = SearchCounters{};
        search_ply = 0;
    }

    // Loads the tables of a directory list as start-up does; what it printed.
    static std::string load(const std::string &as_written, const std::string &lower_cased) {
        std::snprintf(egtb_directory_as_written, EGTB_DIRECTORY_SIZE, "%s", as_written.c_str());
        std::snprintf(egtb_directory, EGTB_DIRECTORY_SIZE, "%s", lower_cased.c_str());
        ::testing::internal::CaptureStdout();
        tablebase_init();
        return ::testing::internal::GetCapturedStdout();
    }
    static std::string load(const std::string &directory) { return load(directory, directory); }

    static int32_t probe(const std::string &fen, int ply) {
        position(fen);
        search_ply = ply;
        return tablebase_probe();
    }

    // Every stride-th position of a solved class, in both colourings, scores
    // as its solved value says.
    static void check_class(const std::string &name, uint64_t stride) {
        uint64_t n = 0;
        int failures = 0;
        solved(name).for_each_position([&](const SolverPosition &p, int) {
            if (n++ % stride != 0 || failures > 5) return;
            for (const SolverPosition &q : {p, colours_exchanged(p)}) {
                const int ply = int(n % 7);
                const std::string fen = fen_of(q);
                const int32_t score = probe(fen, ply);
                if (score != expected_score(solved_value(q), ply)) {
                    ++failures;
                    ADD_FAILURE() << name << " " << fen << " at ply " << ply << ": " << score;
                }
            }
        });
        EXPECT_GT(n, stride);
    }
};

TEST_F(TablebaseGlue, KnownPositionsScoreTheirMateDistance) {
    load(small_tables().plain_directory);
    ASSERT_EQ(tablebase_men, 3);
    const struct {
        const char *fen;
        int ply;
        int32_t score;
    } cases[] = {
        {"7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 2, 9997},     // Qb8 mates at once
        {"7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 0, 9999},
        {"1Q5k/8/6K1/8/8/8/8/8 b - - 0 1", 3, -9997},    // mated now
        {"1q6/8/8/8/8/6k1/8/7K b - - 0 1", 1, 9998},     // the same with the colours exchanged
        {"1q5K/8/6k1/8/8/8/8/8 w - - 0 1", 0, -10000},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 4, 0},        // stalemate
        {"k7/8/K7/P7/8/8/8/8 w - - 0 1", 2, 0},          // the rook's pawn cannot win
        {"8/8/8/8/p7/k7/8/K7 b - - 0 1", 5, 0},          // nor with the colours exchanged
    };
    for (const auto &c : cases) EXPECT_EQ(probe(c.fen, c.ply), c.score) << c.fen << " at ply " << c.ply;
    EXPECT_EQ(search_counters.tablebase_probes, std::size(cases));
    EXPECT_EQ(search_counters.tablebase_hits, std::size(cases));
}

TEST_F(TablebaseGlue, SolvedClassesScoreAlikeFromPlainAndCompressedFiles) {
    for (const std::string &directory : {small_tables().plain_directory, small_tables().compressed_directory}) {
        SCOPED_TRACE(directory);
        load(directory);
        ASSERT_EQ(tablebase_men, 3);
        for (const char *name : SMALL_CLASSES) {
            // One compressed file has a name form this configuration never looks for.
            if (!is_table_registered(class_id_by_name(name), 0)) continue;
            check_class(name, 97);
        }
    }
}

TEST_F(TablebaseGlue, NoAnswerWithoutAClassOrAFile) {
    TempDir directory;
    write_class(directory.path(), "kqk", "");
    std::remove(directory.file("kqk.nbb").c_str());
    load(directory.path());
    EXPECT_EQ(probe("8/8/8/4k3/8/8/8/4K3 w - - 0 1", 0), EGTB_NO_RESULT);     // bare kings
    EXPECT_EQ(probe("8/8/8/4k3/8/8/8/R3K3 w - - 0 1", 0), EGTB_NO_RESULT);    // no krk file
    EXPECT_EQ(probe("8/8/8/4k3/8/8/8/1Q2K3 b - - 0 1", 0), EGTB_NO_RESULT);   // no file of this side to move
    EXPECT_EQ(probe("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0), EGTB_NO_RESULT);
    EXPECT_NE(probe("8/8/8/4k3/8/8/8/1Q2K3 w - - 0 1", 0), EGTB_NO_RESULT);
    EXPECT_EQ(search_counters.tablebase_probes, 5u);
    EXPECT_EQ(search_counters.tablebase_hits, 1u);
}

// Positions typed in by hand reach the probe too; the king squares must not
// lead the library outside its tables.
TEST_F(TablebaseGlue, PositionsWithoutTheirTwoKingsAreNotLookedUp) {
    load(small_tables().plain_directory);
    for (const char *fen : {"8/8/8/8/8/8/8/1Q6 w - - 0 1", "8/8/8/4k3/8/8/8/1Q6 w - - 0 1",
                            "8/8/8/8/8/8/8/1Q2K3 b - - 0 1", "8/8/8/4k3/8/8/K7/1Q2K3 w - - 0 1"})
        EXPECT_EQ(probe(fen, 0), EGTB_NO_RESULT) << fen;
    // Men where no game puts them are answered or not, but read nothing outside.
    for (const char *fen : {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "P3k3/8/8/8/8/8/8/4K3 b - - 0 1",
                            "8/8/8/8/8/8/3k4/1Q2K3 w - - 0 1", "8/8/8/8/8/8/8/Kk5Q b - - 0 1"})
        probe(fen, 0);
}

// krppk is a class of the library, but three men beside one king are never
// looked up; krpkp is. Each file holds an answer for the position probed.
TEST_F(TablebaseGlue, ThreeMenBesideAKingAreNeverLookedUp) {
    TempDir directory;
    // Writes the class's side 0 up to the entry of the position; its value.
    auto write_answering_file = [&](const char *name, const TablebasePieceList &first,
                                    const TablebasePieceList &second) {
        const int id = class_id_by_name(name);
        const TablebaseIndex index = get_index_function(id, 0)(first, second, TB_NO_EP_SQUARE, 0);
        EXPECT_NE(index, TB_INVALID_INDEX) << name;
        const std::vector<uint8_t> bytes = patterned_bytes(index + 1);
        write_file(directory.file(std::string(name) + ".nbw"), bytes);
        return tablebase_value_from_byte(int8_t(bytes[index]));
    };
    // White: king e1, rook a1, pawns b2 c2; black: king e8 (and a pawn on h7).
    const int krppk_value =
        write_answering_file("krppk", {{TB_KING, TB_ROOK, TB_PAWN, TB_PAWN}, {4, 0, 9, 10}}, {{TB_KING}, {60}});
    const int krpkp_value = write_answering_file("krpkp", {{TB_KING, TB_ROOK, TB_PAWN, 0}, {4, 0, 9, 0}},
                                                 {{TB_KING, TB_PAWN}, {60, 55}});
    load(directory.path());
    ASSERT_EQ(tablebase_men, 5);
    ASSERT_NE(krppk_value, TB_NO_VALUE);

    EXPECT_EQ(probe("4k3/8/8/8/8/8/1PP5/R3K3 w - - 0 1", 1), EGTB_NO_RESULT);
    EXPECT_EQ(search_counters.tablebase_probes, 1u);
    EXPECT_EQ(search_counters.tablebase_hits, 0u);
    EXPECT_EQ(probe("4k3/7p/8/8/8/8/1P6/R3K3 w - - 0 1", 1), expected_score(krpkp_value, 1));
    EXPECT_EQ(search_counters.tablebase_hits, 1u);
}

// kpkp with a pattern in every entry: the en-passant square changes the
// index, so it shows in the score exactly when it is passed.
TEST_F(TablebaseGlue, EnPassantSquareOnlyWhenAPawnCanTake) {
    TempDir directory;
    const int kpkp = class_id_by_name("kpkp");
    for (int side = 0; side < 2; ++side)
        write_file(directory.file(side == 0 ? "kpkp.nbw" : "kpkp.nbb"),
                   patterned_bytes(tablebase_classes[kpkp].count[side]));
    // Black's two pawns against the bare king: kppk with the colours exchanged.
    const int kppk = class_id_by_name("kppk");
    const TablebaseIndex kppk_index = get_index_function(kppk, 1)(
        {{TB_KING, TB_PAWN, TB_PAWN, 0}, {60, 35, 36, 0}}, {{TB_KING}, {4}}, TB_NO_EP_SQUARE, 1);
    ASSERT_NE(kppk_index, TB_INVALID_INDEX);
    write_file(directory.file("kppk.nbb"), patterned_bytes(kppk_index + 1));
    load(directory.path());

    // The exact entry for one case: white king e1, pawn e5; black king e8, pawn d5; d6 is 43.
    // Pawn against pawn reads as the class with the colours exchanged (the
    // exchanged entry of its material is the one the library keeps), so
    // black's list comes first, the board is turned over and white to move is side 1.
    const int32_t one_pawn_each[TB_MATERIAL_COUNTS] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    ASSERT_EQ(find_table_id(one_pawn_each), -kpkp);
    const TablebaseIndex index = get_index_function(kpkp, 1)({{TB_KING, TB_PAWN}, {60, 35}},
                                                              {{TB_KING, TB_PAWN}, {4, 36}}, 43, 1);
    const int value = tablebase_value_from_byte(int8_t(patterned_bytes(index + 1)[index]));
    EXPECT_EQ(probe("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0), expected_score(value, 0));

    const struct {
        const char *with_square, *without;
        bool passed;
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", true},   // pawn on e5
        {"4k3/8/8/2Pp4/8/8/8/4K3 w - d6 0 1", "4k3/8/8/2Pp4/8/8/8/4K3 w - - 0 1", true},   // pawn on c5
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", true},   // black takes from d4
        {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1", "4k3/8/8/8/4Pp2/8/8/4K3 b - - 0 1", true},   // and from f4
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - d6 0 1", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", false},  // e4 is too far
        {"4k3/8/8/3pp3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3pp3/8/8/8/4K3 w - - 0 1", false},  // only black's pawn beside
    };
    for (const auto &c : cases) {
        const int32_t with_square = probe(c.with_square, 3);
        const int32_t without = probe(c.without, 3);
        EXPECT_NE(without, EGTB_NO_RESULT) << c.without;
        EXPECT_EQ(with_square != without, c.passed) << c.with_square;
        EXPECT_NE(with_square, EGTB_NO_RESULT) << c.with_square;
    }
}

TEST_F(TablebaseGlue, LoadingReportsAndHandsOverTheCache) {
    TempDir directory;
    write_class(directory.subdirectory("Small"), "kqk", "");
    write_class(directory.subdirectory("Small"), "krk", "emd");
    egtb_cache_bytes = 3 << 20;
    // Spelled with backslashes and capitals, listed after an empty directory.
    const std::string written = "nothing;" + directory.path() + "\\Small";
    std::string lower_cased = written;
    for (char &c : lower_cased) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string report = load(written, lower_cased);
    ASSERT_EQ(tablebase_men, 3);
    const int kilobytes = int((emd_allocation_total + 1023) / 1024);
    EXPECT_GT(kilobytes, 0);
    EXPECT_EQ(report, "Checking for endgame tablebases in " + lower_cased + "\nUsing 3-men EGTB and " +
                          std::to_string(kilobytes) +
                          "KBs for indices and decompression tables\nAllocated 3145728 bytes for EGTB cache\n");
    ASSERT_NE(tablebase_cache_memory, nullptr);
    EXPECT_NE(probe("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 0), EGTB_NO_RESULT);
    EXPECT_NE(probe("7k/8/6K1/8/8/8/8/1R6 b - - 0 1", 0), EGTB_NO_RESULT);

    // A new size is handed over with the same message.
    egtb_cache_bytes = 1 << 20;
    ::testing::internal::CaptureStdout();
    tablebase_allocate_cache();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Allocated 1048576 bytes for EGTB cache\n");
    EXPECT_NE(probe("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 0), EGTB_NO_RESULT);

    // Spanish, without tables: no cache is handed over, and the memory stays as it was.
    set_language(LANGUAGE_SPANISH);
    void *memory = tablebase_cache_memory;
    TempDir empty;
    EXPECT_EQ(load(empty.path()), "Estoy buscando las bases de finales en " + empty.path() +
                                      "\nUsando bases de finales con 0 piezas\n");
    EXPECT_EQ(tablebase_men, 0);
    EXPECT_EQ(tablebase_cache_memory, memory);
    ::testing::internal::CaptureStdout();
    tablebase_allocate_cache();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// The library counts the cache in 32 bits and the report prints a signed
// number: a configured size beyond both is cut to the largest that fits.
TEST_F(TablebaseGlue, CacheSizeFitsTheLibrary) {
    const struct {
        int64_t configured, used;
    } cases[] = {{2 << 20, 2 << 20}, {int64_t(2047) << 20, int64_t(2047) << 20},
                 {int64_t(2048) << 20, int64_t(2047) << 20}, {int64_t(4096) << 20, int64_t(2047) << 20}};
    for (const auto &c : cases) {
        egtb_cache_bytes = c.configured;
        EXPECT_EQ(tablebase_cache_size(), c.used) << c.configured;
    }
}

TEST_F(TablebaseGlue, CacheTheLibraryRefusesEndsTheProgram) {
    TempDir directory;
    write_file(directory.file("kqk.nbw"), std::vector<uint8_t>(100, 0));
    load(directory.path());
    ASSERT_EQ(tablebase_men, 3);
    egtb_cache_bytes = TB_CACHE_MIN_BYTES - 1;
    EXPECT_EXIT((dup2(2, 1), tablebase_allocate_cache()), ::testing::ExitedWithCode(1),
                "^I can't allocate EGTB cache.\nGood bye!\n$");
    set_language(LANGUAGE_SPANISH);
    EXPECT_EXIT((dup2(2, 1), tablebase_allocate_cache()), ::testing::ExitedWithCode(1),
                "^No puedo alojar el cache para las bases de finales\nNos vemos!\n$");
}

// Memory that cannot be had ends the program with its message, a whole line
// in either language. The address-space limit makes the allocation fail in
// the child; the sanitizers' allocator aborts there instead of failing.
TEST_F(TablebaseGlue, CacheMemoryThatCannotBeHadEndsTheProgram) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' allocator does not fail an allocation";
#endif
    TempDir directory;
    write_file(directory.file("kqk.nbw"), std::vector<uint8_t>(100, 0));
    load(directory.path());
    ASSERT_EQ(tablebase_men, 3);
    egtb_cache_bytes = TABLEBASE_LARGEST_CACHE_BYTES;
    auto allocate_within_limit = [] {
        dup2(2, 1);
        const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
        setrlimit(RLIMIT_AS, &limit);
        tablebase_allocate_cache();
    };
    EXPECT_EXIT(allocate_within_limit(), ::testing::ExitedWithCode(1),
                "^I could not allocate cache for EGTB.\nGood bye!\n$");
    set_language(LANGUAGE_SPANISH);
    EXPECT_EXIT(allocate_within_limit(), ::testing::ExitedWithCode(1),
                "^No podr\355a alojar la memoria para las bases de finales\nNos vemos!\n$");
}

TEST_F(TablebaseGlue, SlowKqkrScoresInBothColouringsFromPlainAndCompressedFiles) {
    TempDir plain, compressed;
    for (const char *name : {"kqk", "krk", "kqkr"}) {
        write_class(plain.path(), name, "");
        write_class(compressed.path(), name, "emd");
    }
    for (const TempDir *directory : {&plain, &compressed}) {
        SCOPED_TRACE(directory->path());
        load(directory->path());
        ASSERT_EQ(tablebase_men, 4);
        check_class("kqkr", 1009);
    }
}

}  // namespace
