// The opening book: the random generator it draws from, reading the record
// file, the scores and their marks, the random choice among candidates, and
// the repetition that ends book play.
#include "book_builder.h"
#include "engine_fixture.h"
#include "notation.h"
#include "opening_book.h"
#include "runtime_random.h"
#include "scratch_directory.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace book_builder;

namespace {

constexpr const char *START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Probes per case when a choice is said to happen never, sometimes or always.
constexpr uint32_t CHOICE_PROBES = 400;

// The sequence is the whole program's: the fixture starts it afresh afterwards.
class OpeningBookRandom : public EngineTest {};

TEST_F(OpeningBookRandom, FollowsTheRuntimeLibrarySequence) {
    runtime_srand(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}) EXPECT_EQ(runtime_rand(), expected);
    // Seeding starts the sequence again.
    runtime_srand(1);
    EXPECT_EQ(runtime_rand(), 41);
    runtime_srand(0);
    EXPECT_EQ(runtime_rand(), 38);
    // A seed with the top bits set: only bits 16 to 30 of the state come out.
    runtime_srand(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        const int r = runtime_rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RUNTIME_RAND_MAX);
    }
}

// Each test has its own directory for book files, a fresh game on
// game_board, and the log captured.
class OpeningBookTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        book_path = (dir / "book.bin").string();
        game_board.new_game();
    }
    // Everything logged since the last call.
    std::string take_log() {
        std::string text;
        text.swap(logged);
        return text;
    }
    // Plays coordinate moves on game_board as game moves.
    void play(std::initializer_list<const char *> moves) {
        for (const char *text : moves) {
            const Move move = game_board.parse_move(text);
            ASSERT_NE(move, NO_MOVE) << text;
            ASSERT_TRUE(game_board.make_move(move));
        }
    }
    // The book's choice on game_board, as coordinate text ("" for none).
    std::string choose(std::optional<uint32_t> seed = 0) {
        OpeningBook book(book_path);
        book.fixed_seed = seed;
        const Move move = book.choose_move(game_board);
        return move == NO_MOVE ? "" : move_to_text(move);
    }
    // The legal moves of game_board in generation order.
    std::vector<std::string> legal_moves() {
        Move list[MOVE_LIST_CAPACITY];
        game_board.generate_captures(list);
        game_board.generate_noncaptures(list);
        const int count = game_board.move_count;
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            if (!game_board.make_move(list[i])) continue;
            if (!game_board.opponent_in_check()) texts.push_back(move_to_text(list[i]));
            game_board.unmake_move();
        }
        return texts;
    }
    ScratchDirectory scratch;
    const fs::path &dir = scratch.path();
    std::string book_path;
};

TEST_F(OpeningBookTest, NoMoveWithoutAUsableBook) {
    const BookRecord unrelated = entry_for_key(0x0123456789ABCDEFull, 10, 0, 0);
    struct Case {
        const char *what;
        std::vector<BookRecord> records;
        std::size_t trailing_bytes;
        bool write;
    } cases[] = {
        {"empty file", {}, 0, true},
        {"shorter than a record", {}, BOOK_RECORD_SIZE - 1, true},
        {"no record for the position", {unrelated}, 0, true},
    };
    for (const Case &c : cases) {
        write_book(book_path, c.records, c.trailing_bytes);
        EXPECT_EQ(choose(), "") << c.what;
        EXPECT_EQ(take_log(), "## This position don't have moves in the book\n") << c.what;
        EXPECT_EQ(game_board.game_ply, 0) << c.what;
    }
    fs::remove(book_path);
    EXPECT_EQ(choose(), "");
    EXPECT_EQ(take_log(), "## I can't open file " + book_path + "!\n");
}

TEST_F(OpeningBookTest, OneRecordGivesItsMove) {
    // Its only record last in the file, followed by a partial record.
    for (std::size_t trailing : {std::size_t(0), BOOK_RECORD_SIZE - 1}) {
        write_book(book_path, {entry(game_board, "e2e4", 5, 3, 2)}, trailing);
        EXPECT_EQ(choose(), "e2e4");
        EXPECT_EQ(take_log(),
                  "## This position has been played 10 times\n"
                  "## and there are 1 possible moves in the book\n"
                  "## (e2e4 ) +     5 -     3 =     2 score     3\n");
    }
    // Black's move: a record lost by black still plays when it is alone.
    play({"e2e4"});
    write_book(book_path, {entry(game_board, "c7c5", 7, 2, 0)});
    EXPECT_EQ(choose(), "c7c5");
    EXPECT_NE(take_log().find("## (c7c5 ) +     7 -     2 =     0 score    -5\n"), std::string::npos);
}

TEST_F(OpeningBookTest, BinarySearchFindsEveryKeyAndNothingElse) {
    // Keys whose low words order against the whole key, and keys with the top
    // bit set, catch a signed or half-key comparison.
    const std::vector<uint64_t> keys = {
        0x0000000000000005ull, 0x00000000FFFFFFFFull, 0x0000000100000000ull, 0x0000000180000000ull,
        0x00000002000000FFull, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0x8000000100000001ull,
        0xC3A5C85C97CB3127ull, 0xFFFFFFFF00000000ull, 0xFFFFFFFFFFFFFFF0ull,
    };
    const std::vector<uint64_t> absent = {
        0, 4, 6, 0x00000000FFFFFFFEull, 0x00000000FFFFFFFFull + 2, 0x0000000080000000ull, 0x0000000200000000ull,
        0x7FFFFFFFFFFFFFFEull, 0x8000000000000001ull, 0xFFFFFFFFFFFFFFEFull, 0xFFFFFFFFFFFFFFFFull,
    };
    for (std::size_t n = 1; n <= keys.size(); ++n) {
        std::vector<BookRecord> records;
        for (std::size_t i = 0; i < n; ++i) records.push_back(entry_for_key(keys[i], uint32_t(i), 2, 3, 4));
        // Trailing bytes of 0xFF: read as a record they would hold the key 2^64 - 1.
        write_book(book_path, records, BOOK_RECORD_SIZE - 1);
        OpeningBook book(book_path);
        ASSERT_TRUE(book.open());
        BookRecord found{};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            game_board.position_key = keys[i];
            const bool in_book = i < n;
            ASSERT_EQ(book.find_record(game_board, found), in_book) << n << " records, key " << i;
            if (in_book) {
                EXPECT_EQ(found.key(), keys[i]);
                EXPECT_EQ(found.white_wins, i);
                EXPECT_EQ(found.nag, 4u);
            }
        }
        for (uint64_t key : absent) {
            game_board.position_key = key;
            EXPECT_FALSE(book.find_record(game_board, found)) << n << " records, key " << std::hex << key;
        }
    }
    // A reader whose file is not open finds nothing.
    OpeningBook closed(book_path);
    game_board.position_key = keys[0];
    BookRecord found{};
    EXPECT_FALSE(closed.find_record(game_board, found));
}

TEST_F(OpeningBookTest, ScoresWithTheirMarks) {
    struct Case {
        bool black_moves;
        uint32_t white_wins, black_wins, draws, nag;
        const char *line;
    } cases[] = {
        {false, 100, 50, 30, 0, "(e2e4 ) +   100 -    50 =    30 score    65"},
        {false, 100, 50, 30, NAG_BRILLIANT, "(e2e4!!) +   100 -    50 =    30 score   260"},
        {false, 100, 50, 30, NAG_GOOD, "(e2e4!) +   100 -    50 =    30 score   195"},
        {false, 100, 50, 30, NAG_INTERESTING, "(e2e4!?) +   100 -    50 =    30 score   130"},
        {false, 100, 50, 30, NAG_DUBIOUS, "(e2e4?!) +   100 -    50 =    30 score    32"},
        {false, 100, 50, 30, NAG_MISTAKE, "(e2e4?) +   100 -    50 =    30 score    21"},
        {false, 100, 50, 30, NAG_BLUNDER, "(e2e4?" "?) +   100 -    50 =    30 score    16"},
        // Combined flags and unknown values are no mark.
        {false, 100, 50, 30, NAG_BRILLIANT | NAG_GOOD, "(e2e4 ) +   100 -    50 =    30 score    65"},
        {false, 100, 50, 30, 64, "(e2e4 ) +   100 -    50 =    30 score    65"},
        {false, 0, 0, 40, NAG_BLUNDER, "(e2e4?" "?) +     0 -     0 =    40 score     5"},
        {false, 0, 0, 40, NAG_BRILLIANT, "(e2e4!!) +     0 -     0 =    40 score    80"},
        // Black's wins count for black; a negative score divides toward zero.
        {true, 100, 50, 31, NAG_MISTAKE, "(e7e5?) +   100 -    50 =    31 score   -11"},
        {true, 100, 50, 31, NAG_INTERESTING, "(e7e5!?) +   100 -    50 =    31 score   -70"},
        // Counts beyond 2^31 neither wrap nor overflow the score.
        {false, 4000000000u, 0, 0, NAG_BRILLIANT, "(e2e4!!) + 4000000000 -     0 =     0 score 16000000000"},
        {true, 4000000000u, 0, 4000000000u, 0, "(e7e5 ) + 4000000000 -     0 = 4000000000 score -2000000000"},
    };
    for (const Case &c : cases) {
        game_board.new_game();
        if (c.black_moves) play({"e2e4"});
        const char *move = c.black_moves ? "e7e5" : "e2e4";
        write_book(book_path, {entry(game_board, move, c.white_wins, c.black_wins, c.draws, c.nag)});
        EXPECT_EQ(choose(), move) << c.line;
        const std::string log = take_log();
        EXPECT_NE(log.find(std::string("\n## ") + c.line + "\n"), std::string::npos) << log;
    }
    EXPECT_STREQ(OpeningBook::nag_text(0), " ");
    EXPECT_STREQ(OpeningBook::nag_text(NAG_DUBIOUS), "?!");
}

TEST_F(OpeningBookTest, ChoiceBetweenTwoCandidates) {
    enum Outcome { LATER_NEVER, LATER_SOMETIMES, LATER_ALWAYS };
    struct Scored {
        uint32_t white_wins, black_wins, draws, nag;
    };
    struct Case {
        const char *what;
        Scored earlier, later;  // in move-generation order
        Outcome outcome;
    } cases[] = {
        {"100 and 5: 15 x 5 is not above 100", {100, 0, 0, 0}, {5, 0, 0, 0}, LATER_NEVER},
        {"100 and 7: 15 x 7 is above 100", {100, 0, 0, 0}, {7, 0, 0, 0}, LATER_SOMETIMES},
        {"105 and 7: 15 x 7 is not above 105", {105, 0, 0, 0}, {7, 0, 0, 0}, LATER_NEVER},
        {"5 and 100", {5, 0, 0, 0}, {100, 0, 0, 0}, LATER_ALWAYS},
        {"equal scores", {100, 0, 0, 0}, {100, 0, 0, 0}, LATER_SOMETIMES},
        {"a blunder mark drops 40 draws to 5", {100, 0, 0, 0}, {0, 0, 40, NAG_BLUNDER}, LATER_NEVER},
        {"a brilliant mark lifts 40 draws to 80", {100, 0, 0, 0}, {0, 0, 40, NAG_BRILLIANT}, LATER_SOMETIMES},
        {"0 and 0", {0, 0, 1, 0}, {0, 0, 0, 0}, LATER_NEVER},
        {"-10 and 0", {0, 10, 0, 0}, {0, 0, 1, 0}, LATER_NEVER},
        {"-5 and -1: the better negative score does not count", {0, 5, 0, 0}, {0, 1, 0, 0}, LATER_NEVER},
    };
    const std::vector<std::string> order = legal_moves();
    const auto position_of = [&order](const char *move) { return std::find(order.begin(), order.end(), move); };
    ASSERT_NE(position_of("d2d4"), position_of("e2e4"));
    const bool d4_first = position_of("d2d4") < position_of("e2e4");
    const char *earlier = d4_first ? "d2d4" : "e2e4";
    const char *later = d4_first ? "e2e4" : "d2d4";

    for (const Case &c : cases) {
        write_book(book_path,
                   {entry(game_board, earlier, c.earlier.white_wins, c.earlier.black_wins, c.earlier.draws,
                          c.earlier.nag),
                    entry(game_board, later, c.later.white_wins, c.later.black_wins, c.later.draws, c.later.nag)});
        uint32_t later_chosen = 0;
        for (uint32_t seed = 0; seed < CHOICE_PROBES; ++seed) {
            const std::string move = choose(seed);
            ASSERT_TRUE(move == earlier || move == later) << c.what << ": " << move;
            later_chosen += move == later;
        }
        take_log();
        switch (c.outcome) {
        case LATER_NEVER: EXPECT_EQ(later_chosen, 0u) << c.what; break;
        case LATER_SOMETIMES:
            EXPECT_GT(later_chosen, 0u) << c.what;
            EXPECT_LT(later_chosen, CHOICE_PROBES) << c.what;
            break;
        case LATER_ALWAYS: EXPECT_EQ(later_chosen, CHOICE_PROBES) << c.what; break;
        }
    }
}

TEST_F(OpeningBookTest, BonusFromTheDrawsInCandidateOrder) {
    // Seed 1 draws 41, then 18467. With a best score of 100 the bonus is
    // 41 / 32767 x 120 = 0.15, truncated to 0, for the earlier move, and
    // 18467 / 32767 x 120 = 67.6, truncated to 67, for the later one.
    const std::vector<std::string> order = legal_moves();
    const bool d4_first = std::find(order.begin(), order.end(), "d2d4") < std::find(order.begin(), order.end(), "e2e4");
    const char *earlier = d4_first ? "d2d4" : "e2e4";
    const char *later = d4_first ? "e2e4" : "d2d4";
    struct Case {
        uint32_t later_wins;
        const char *expected;
    } cases[] = {{33, earlier}, {34, later}};  // 33 + 67 ties with 100 + 0: the earlier move stays
    for (const Case &c : cases) {
        write_book(book_path, {entry(game_board, earlier, 100, 0, 0), entry(game_board, later, c.later_wins, 0, 0)});
        EXPECT_EQ(choose(1), c.expected) << c.later_wins;
    }
}

TEST_F(OpeningBookTest, EveryProbeSeedsFromTheClock) {
    // Four equal candidates: the choice depends on the draws alone.
    write_book(book_path, {entry(game_board, "e2e4", 100, 0, 0), entry(game_board, "d2d4", 100, 0, 0),
                           entry(game_board, "c2c4", 100, 0, 0), entry(game_board, "g1f3", 100, 0, 0)});
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const std::string expected = choose(uint32_t(before));
        std::vector<std::string> chosen;
        for (int probe = 0; probe < 5; ++probe) chosen.push_back(choose(std::nullopt));
        if (std::time(nullptr) != before) continue;  // the second changed: the draws may differ
        for (const std::string &move : chosen) EXPECT_EQ(move, expected);
        return;
    }
    FAIL() << "the clock kept changing its second";
}

TEST_F(OpeningBookTest, IllegalMovesAreNoBookMoves) {
    // The knight on e2 is pinned: its moves lead to positions that are in the
    // book, but only the king's move is legal.
    position("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    game_board.game_ply = 0;
    Move list[MOVE_LIST_CAPACITY];
    game_board.generate_captures(list);
    game_board.generate_noncaptures(list);
    std::vector<BookRecord> records = {entry(game_board, "e1d1", 0, 0, 0)};
    for (int i = 0; i < game_board.move_count; ++i) {
        if (move_piece(list[i]) != WHITE_KNIGHT) continue;
        ASSERT_TRUE(game_board.make_move(list[i]));
        records.push_back(entry_for_key(game_board.position_key, 1000, 0, 0, NAG_BRILLIANT));
        game_board.unmake_move();
    }
    ASSERT_GT(records.size(), 1u);
    write_book(book_path, records);
    EXPECT_EQ(choose(), "e1d1");
    EXPECT_NE(take_log().find("and there are 1 possible moves in the book"), std::string::npos);
}

TEST_F(OpeningBookTest, ARepetitionEndsBookPlay) {
    // Each ...Ng8 brings the start position back.
    const std::initializer_list<const char *> round = {"g1f3", "g8f6", "f3g1"};
    struct Case {
        const char *what;
        int rounds;              // times the knights go out; the last ...Ng8 is left to the book
        bool book_has_e5;        // besides the record for ...Ng8
        const char *expected;
        int32_t game_ply_after;
    } cases[] = {
        {"a second occurrence is allowed", 1, true, "e7e5", 0},
        {"a third occurrence stops the book", 2, true, "", GAME_PLY_NO_BOOK},
        {"a third occurrence is no book move", 2, false, "", 0},
    };
    for (const Case &c : cases) {
        game_board.new_game();
        for (int r = 0; r < c.rounds; ++r) {
            if (r > 0) play({"f6g8"});
            play(round);
        }
        std::vector<BookRecord> records = {entry(game_board, "f6g8", 1000, 1000, 0)};
        if (c.book_has_e5) records.push_back(entry(game_board, "e7e5", 10, 20, 0));
        write_book(book_path, records);
        EXPECT_EQ(choose(), c.expected) << c.what;
        EXPECT_EQ(game_board.game_ply, c.game_ply_after) << c.what;
        take_log();
    }
}

}  // namespace
