// The opening book's store and its move choice: records written through the
// real Berkeley DB and read back byte for byte, the scores and NAG factors,
// and book_choose_move on books the tests build.
#include "classic_fixture.h"

#include <db.h>

#include <filesystem>
#include <map>

#include "book.h"
#include "configuration.h"
#include "foreign_record.h"
#include "game.h"
#include "make_move.h"
#include "position.h"
#include "runtime_random.h"
#include "scratch_directory.h"

namespace fs = std::filesystem;

namespace {

uint32_t fixed_seed_value = 1;
uint32_t fixed_seed() { return fixed_seed_value; }

// The runtime library's published sequence from seed 1 starts 41, 18467.
constexpr int FIRST_DRAW_OF_SEED_1 = 41;
constexpr int SECOND_DRAW_OF_SEED_1 = 18467;

class ClassicBook : public ClassicGame {
protected:
    void SetUp() override {
        ClassicGame::SetUp();
        use_book_file(dir / "libro.bin");
        book_seed_source = fixed_seed;
        fixed_seed_value = 1;
        extra_info = 0;
    }

    static void use_book_file(const fs::path &path) {
        std::snprintf(book_file_name, sizeof book_file_name, "%s", path.c_str());
        std::snprintf(book_file_name_as_written, sizeof book_file_name_as_written, "%s", path.c_str());
    }

    // The key of the position after a move of the current position.
    static BookKey key_after(const char *move_text) {
        MoveRecord move;
        EXPECT_TRUE(parse_move_text(move_text, &move)) << move_text;
        make_move(move);
        const BookKey key = book_key();
        unmake_move(move);
        return key;
    }

    // Writes one record per move of the current position into the book.
    void store(const std::map<std::string, BookStats> &records) {
        ASSERT_TRUE(book_create_handle());
        ASSERT_EQ(book_open((dir / "libro.bin").c_str(), BookOpenMode::CREATE), 0);
        for (const auto &[move, stats] : records) EXPECT_EQ(book_put(key_after(move.c_str()), stats, true), 0);
        book_close();
    }

    // Plays a move into the game as the console does.
    static void play(const char *text) {
        MoveRecord move;
        ASSERT_TRUE(parse_move_text(text, &move)) << text;
        search_ply = 0;
        make_move(move);
        rebuild_position();
        ++moves_played;
    }

    static std::string chosen_text(const MoveRecord &move) {
        char text[MOVE_TEXT_SIZE];
        move_text(move, text);
        return is_null_move(move) ? "none" : text;
    }

    // The move chosen and everything printed while choosing it.
    static std::pair<std::string, std::string> choose() {
        ::testing::internal::CaptureStdout();
        const MoveRecord move = book_choose_move();
        return {chosen_text(move), ::testing::internal::GetCapturedStdout()};
    }

    ScratchDirectory scratch;
    const fs::path &dir = scratch.path();
};

}  // namespace

TEST_F(ClassicBook, RecordsAreLittleEndianWithOnlyTheNagByteKept) {
    uint8_t key[BOOK_KEY_BYTES];
    encode_book_key({0x04030201, 0x08070605}, key);
    EXPECT_EQ(std::vector<uint8_t>(key, key + 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    uint8_t data[BOOK_STATS_BYTES];
    encode_book_stats({10, 0x0102, 0x01020304, 0x1203}, data);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 16),
              (std::vector<uint8_t>{10, 0, 0, 0, 2, 1, 0, 0, 4, 3, 2, 1, 3, 0, 0, 0}));
    // A reader ignores the three bytes above the NAG.
    const uint8_t foreign[BOOK_STATS_BYTES] = {5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 4, 0xAA, 0xBB, 0xCC};
    const BookStats stats = decode_book_stats(foreign);
    EXPECT_EQ(stats.white_wins, 5u);
    EXPECT_EQ(stats.black_wins, 6u);
    EXPECT_EQ(stats.draws, 7u);
    EXPECT_EQ(stats.nag, 4u);
}

TEST_F(ClassicBook, KeyIsThePositionAfterTheMoveMarkedWhenBlackIsToMove) {
    play("e2e4");
    EXPECT_EQ(book_key().low, static_cast<uint32_t>(position_key) ^ 1u);
    EXPECT_EQ(book_key().high, static_cast<uint32_t>(position_key >> 32));
    play("e7e5");
    EXPECT_EQ(book_key().low, static_cast<uint32_t>(position_key));
}

// The file itself, read with Berkeley DB's own calls: one 8-byte key and one
// 16-byte record per position, as the layout says.
TEST_F(ClassicBook, RecordsOnDiskHoldTheLayoutByteForByte) {
    store({{"e2e4", {10, 2, 5, NAG_GOOD}}});
    MoveRecord e4;
    ASSERT_TRUE(parse_move_text("e2e4", &e4));
    make_move(e4);
    const uint64_t key = position_key ^ 1;
    unmake_move(e4);

    DB *db = nullptr;
    ASSERT_EQ(db_create(&db, nullptr, 0), 0);
    ASSERT_EQ(db->open(db, nullptr, (dir / "libro.bin").c_str(), nullptr, DB_BTREE, DB_RDONLY, 0), 0);
    DBC *cursor = nullptr;
    ASSERT_EQ(db->cursor(db, nullptr, &cursor, 0), 0);
    DBT k{}, d{};
    ASSERT_EQ(cursor->c_get(cursor, &k, &d, DB_NEXT), 0);
    ASSERT_EQ(k.size, 8u);
    ASSERT_EQ(d.size, 16u);
    const uint8_t *kb = static_cast<const uint8_t *>(k.data);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(kb[i], uint8_t(key >> (8 * i))) << i;
    const uint8_t *db_bytes = static_cast<const uint8_t *>(d.data);
    EXPECT_EQ(std::vector<uint8_t>(db_bytes, db_bytes + 16),
              (std::vector<uint8_t>{10, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_NE(cursor->c_get(cursor, &k, &d, DB_NEXT), 0);
    cursor->c_close(cursor);
    db->close(db, 0);
}

TEST_F(ClassicBook, StoreGetOverwriteDeleteAndCount) {
    ASSERT_TRUE(book_create_handle());
    secondary_cache_size = 0;  // Berkeley DB's own minimum
    ASSERT_TRUE(book_set_cache());
    // Extending a book that does not exist fails; so does any book without a
    // name (Berkeley DB would make a temporary one); creating it works.
    EXPECT_NE(book_open((dir / "libro.bin").c_str(), BookOpenMode::EXTEND), 0);
    book_close();
    ASSERT_TRUE(book_create_handle());
    EXPECT_NE(book_open("", BookOpenMode::CREATE), 0);
    book_close();
    ASSERT_TRUE(book_create_handle());
    ASSERT_EQ(book_open((dir / "libro.bin").c_str(), BookOpenMode::CREATE), 0);
    uint64_t count = 99;
    EXPECT_EQ(count_book_records(&count), 0);
    EXPECT_EQ(count, 0u);

    const BookKey a{1, 2}, b{3, 4};
    EXPECT_EQ(book_put(a, {1, 2, 3, 4}, true), BOOK_OK);
    EXPECT_EQ(book_put(a, {9, 9, 9, 0}, true), BOOK_KEY_EXISTS);
    BookStats s{};
    ASSERT_EQ(book_get(a, &s), BOOK_OK);
    EXPECT_EQ(s.white_wins, 1u);
    EXPECT_EQ(s.nag, 4u);
    EXPECT_EQ(book_put(a, {9, 9, 9, 0}, false), BOOK_OK);
    ASSERT_EQ(book_get(a, &s), BOOK_OK);
    EXPECT_EQ(s.white_wins, 9u);
    EXPECT_EQ(book_get(b, &s), BOOK_NOT_FOUND);
    EXPECT_EQ(book_put(b, {0, 0, 0, 0}, true), BOOK_OK);
    EXPECT_EQ(count_book_records(&count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(book_delete(b), BOOK_OK);
    EXPECT_EQ(book_delete(b), BOOK_NOT_FOUND);
    EXPECT_EQ(count_book_records(&count), 0);
    EXPECT_EQ(count, 1u);
    book_close();
    EXPECT_EQ(book_db, nullptr);
}

TEST_F(ClassicBook, NagTextAndScoreFactors) {
    const char *const texts[] = {"  ", "?", "??", "!", "!!", "  ", "  "};
    for (uint32_t nag = 0; nag < 7; ++nag) EXPECT_STREQ(nag_text(nag), texts[nag]) << nag;

    struct Case {
        BookStats stats;
        int32_t side;
        int64_t score;
    };
    const Case cases[] = {
        {{10, 2, 5, NAG_NONE}, WHITE, 10},  // 10 - 2 + 5 / 2
        {{10, 2, 5, NAG_GOOD}, WHITE, 20},
        {{10, 2, 5, NAG_GOOD}, BLACK, -3},  // 2 - 10 + 2 = -6, halved
        {{10, 2, 5, NAG_NONE}, BLACK, -6},
        {{10, 2, 5, NAG_DUBIOUS}, WHITE, 5},
        {{10, 2, 5, NAG_DUBIOUS}, BLACK, -12},
        {{10, 2, 5, NAG_BLUNDER}, WHITE, 2},
        {{10, 2, 5, NAG_BLUNDER}, BLACK, -30},
        {{10, 2, 5, NAG_BRILLIANT}, WHITE, 50},
        {{10, 2, 5, NAG_BRILLIANT}, BLACK, -1},  // -6 / 5 truncates toward zero
        {{10, 2, 5, 5}, WHITE, 10},             // no such NAG: unscaled
        {{0, 0, 0, NAG_GOOD}, WHITE, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(book_score(c.stats, c.side), c.score)
            << c.stats.white_wins << "/" << c.stats.black_wins << "/" << c.stats.draws << " nag " << c.stats.nag;
}

TEST_F(ClassicBook, MissingBookSaysSoAndGivesNoMove) {
    const auto [move, output] = choose();
    EXPECT_EQ(move, "none");
    EXPECT_EQ(output, "I can't open the file " + (dir / "libro.bin").string() + "!\n");
    set_language(LANGUAGE_SPANISH);
    EXPECT_EQ(choose().second, "\255No puedo abrir el archivo " + (dir / "libro.bin").string() + "!\n");
}

TEST_F(ClassicBook, ExtraInfoListsEveryBookMoveInGenerationOrder) {
    store({{"e2e4", {10, 2, 5, NAG_GOOD}},
           {"d2d4", {3, 1, 0, 7}},  // a NAG past 4 shows as blanks and scales nothing
           {"g1f3", {1, 0, 0, NAG_NONE}},
           {"c2c4", {0, 0, 1, NAG_BLUNDER}}});
    extra_info = 1;
    // Knights come before pawns; each line follows its move's lookup.
    const auto [move, output] = choose();
    EXPECT_EQ(output,
              "This position has been played 23 times\n"
              "S = NA\n"
              "S = NA\n"
              "[  d4  ] -> (+    3 -    1 =    0) ->     4 times played (17.39%) S = 2\n"
              "[  e4 !] -> (+   10 -    2 =    5) ->    17 times played (73.91%) S = 20\n");
    EXPECT_EQ(move, "e2e4");

    set_language(LANGUAGE_SPANISH);
    EXPECT_EQ(choose().second,
              "Esta posici\242n ha sido jugada 23 veces\n"
              "P = ND\n"
              "P = ND\n"
              "[  d4  ] -> (+    3 -    1 =    0) ->     4 veces jugado (17.39%) P = 2\n"
              "[  e4 !] -> (+   10 -    2 =    5) ->    17 veces jugado (73.91%) P = 20\n");
}

TEST_F(ClassicBook, SanOfTheListingFollowsTheLanguageAndBlackScoresItsOwnWins) {
    play("e2e4");
    store({{"g8f6", {10, 2, 5, NAG_GOOD}}, {"e7e5", {2, 2, 2, NAG_NONE}}});
    extra_info = 1;
    set_language(LANGUAGE_SPANISH);
    const auto [move, output] = choose();
    EXPECT_EQ(output,
              "Esta posici\242n ha sido jugada 23 veces\n"
              "[  e5  ] -> (+    2 -    2 =    2) ->     6 veces jugado (26.09%) P = 1\n"
              "[ Cf6 !] -> (+   10 -    2 =    5) ->    17 veces jugado (73.91%) P = -3\n");
    EXPECT_EQ(move, "e7e5");
}

TEST_F(ClassicBook, OnlyMovesPlayedTwiceAreCandidates) {
    store({{"e2e4", {1, 0, 0, NAG_BRILLIANT}}, {"d2d4", {0, 0, 1, NAG_NONE}}, {"c2c4", {0, 0, 0, NAG_NONE}}});
    extra_info = 1;
    const auto [move, output] = choose();
    EXPECT_EQ(move, "none");
    EXPECT_EQ(output, "This position has been played 2 times\nS = NA\nS = NA\nS = NA\n");
}

TEST_F(ClassicBook, ChoiceFollowsTheRuntimeSequenceOfItsSeed) {
    // Seed 1 draws 41 for the first candidate and 18467 for the second: with
    // a best score of 10, 0 and 7 points (18467 / 32767 x 13.5), so the move
    // scored 5 overtakes the one scored 10.
    runtime_srand(1);
    ASSERT_EQ(runtime_rand(), FIRST_DRAW_OF_SEED_1);
    ASSERT_EQ(runtime_rand(), SECOND_DRAW_OF_SEED_1);
    store({{"d2d4", {10, 0, 0, NAG_NONE}}, {"e2e4", {5, 0, 0, NAG_NONE}}});
    EXPECT_EQ(choose().first, "e2e4");
    // The same seed (the same second in play) gives the same move.
    EXPECT_EQ(choose().first, "e2e4");
    // A seed whose second draw is small keeps the better move.
    fixed_seed_value = 0;  // draws 38, 7719: +0 and +3 points
    EXPECT_EQ(choose().first, "d2d4");
}

TEST_F(ClassicBook, EqualScoresGoToTheFirstGeneratedMove) {
    // A best score of 0 adds nothing to anyone.
    store({{"e2e4", {1, 1, 0, NAG_NONE}}, {"d2d4", {1, 1, 0, NAG_NONE}}, {"g1f3", {2, 2, 0, NAG_NONE}}});
    for (uint32_t seed : {1u, 2u, 12345u}) {
        fixed_seed_value = seed;
        EXPECT_EQ(choose().first, "g1f3") << seed;
    }
}

TEST_F(ClassicBook, SingleCandidateIsChosenWhateverItsScoreAboveTheFloor) {
    store({{"a2a3", {0, 50, 0, NAG_BLUNDER}}});  // -250, lowered further by the random term
    EXPECT_EQ(choose().first, "a2a3");
    // Scores that the random term pushes to the floor or below choose nothing.
    fs::remove(dir / "libro.bin");
    store({{"a2a3", {0, 20000, 0, NAG_NONE}}});
    EXPECT_EQ(choose().first, "none");
}

TEST_F(ClassicBook, MoveIntoARepeatedPositionEndsBookPlayForTheGame) {
    store({{"e2e4", {5, 0, 0, NAG_NONE}}, {"g1f3", {5, 0, 0, NAG_NONE}}});
    for (int round = 0; round < 2; ++round)
        for (const char *move : {"g1f3", "g8f6", "f3g1", "f6g8"}) play(move);
    // Nf3 would reach its position a third time.
    const PositionSnapshot before = PositionSnapshot::take();
    EXPECT_EQ(choose().first, "none");
    EXPECT_EQ(moves_played, SET_UP_MOVES_PLAYED);
    EXPECT_TRUE(PositionSnapshot::take() == before);
    new_game();
    EXPECT_EQ(moves_played, 0);
    EXPECT_EQ(choose().first, "e2e4");
}

TEST_F(ClassicBook, ChoiceLeavesThePositionAsItFoundIt) {
    parse_fen(KIWIPETE_FEN);
    store({{"e2a6", {3, 0, 0, NAG_NONE}}, {"e1g1", {2, 0, 0, NAG_NONE}}, {"d5e6", {40, 0, 0, NAG_GOOD}}});
    const PositionSnapshot before = PositionSnapshot::take();
    EXPECT_EQ(choose().first, "d5e6");
    EXPECT_TRUE(PositionSnapshot::take() == before);
}

TEST_F(ClassicBook, RecordOfAnotherSizeIsAReadErrorNotAMove) {
    store({{"e2e4", {5, 0, 0, NAG_NONE}}});
    // A twelve-byte record under d2d4's key, as no book of ours holds.
    put_twelve_byte_record((dir / "libro.bin").string(), key_after("d2d4"));

    const auto [move, output] = choose();
    EXPECT_EQ(output, "Error: I can't read the book!\n");
    EXPECT_EQ(move, "e2e4");
}
