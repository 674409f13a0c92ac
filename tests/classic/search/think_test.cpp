// The search driver: think's steps (book, single reply, ponder moves, draws
// and mates at the root, the move after an early stop), known forced mates
// found at their exact distance, the time checks and the polls.
#include "search_fixture.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct KnownMate {
    std::string fen;
    int moves;
    std::string first_move;
    std::string id;
};

// tests/data/classic_mates.epd: "<four FEN fields> dm N; bm <move>; id "...";"
std::vector<KnownMate> read_known_mates() {
    std::vector<KnownMate> mates;
    std::ifstream in(TEST_DATA_DIR "/classic_mates.epd");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string placement, side, castling, ep, dm, moves, bm, first, id;
        fields >> placement >> side >> castling >> ep >> dm >> moves >> bm >> first;
        std::getline(fields, id);
        first.pop_back();  // the ";"
        mates.push_back({placement + " " + side + " " + castling + " " + ep + " 0 1", std::stoi(moves), first, id});
    }
    return mates;
}

MoveRecord book_e2e4() {
    MoveRecord move = NULL_MOVE;
    parse_move_text("e2e4", &move);
    return move;
}

}  // namespace

TEST_F(ClassicSearch, KnownMatesAreFoundAtTheirExactDistance) {
    const std::vector<KnownMate> mates = read_known_mates();
    ASSERT_GE(mates.size(), 12u);
    for (const KnownMate &mate : mates) {
        SCOPED_TRACE(mate.id);
        position(mate.fen);
        const int side = side_to_move;
        const MoveRecord move = think_to_depth(2 * mate.moves - 1);
        // Mated at ply 2n below a root at ply 1: 10000 - 2n for the root.
        EXPECT_EQ(root_score, MATE_SCORE - 2 * mate.moves);
        if (mate.moves == 1) {
            EXPECT_EQ(text_of(move), mate.first_move);
            EXPECT_EQ(game_result, side == WHITE ? RESULT_WHITE_MATES : RESULT_BLACK_MATES);
        } else {
            EXPECT_EQ(game_result, GAME_GOES_ON);
        }
    }
}

TEST_F(ClassicSearch, SingleLegalMoveIsPlayedWithoutSearchOrOutput) {
    winboard_mode = 1;
    extra_info = 1;
    // The black king has no square; the h-pawn's step is the only move.
    position("k7/2Q5/1K5p/8/8/8/8/8 b - - 0 1");
    CapturedOutput out;
    const MoveRecord move = think_to_depth(6);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(text_of(move), "h6h5");
    EXPECT_EQ(search_counters.nodes, 0u);
    EXPECT_TRUE(is_null_move(ponder_move));
}

TEST_F(ClassicSearch, StalemateAndDrawsAtTheRootEndTheGameOutsideUci) {
    struct Case {
        const char *fen;
        int fifty;
        int32_t result;
    } cases[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, RESULT_STALEMATE},
        {"7k/8/8/8/8/8/8/K4R2 w - - 0 1", 101, RESULT_FIFTY_MOVES},
        {"7k/8/6K1/8/8/8/8/5N2 w - - 0 1", 0, RESULT_INSUFFICIENT_MATERIAL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        position(c.fen);
        fifty_counter = c.fifty;
        EXPECT_TRUE(is_null_move(think_to_depth(3)));
        EXPECT_EQ(game_result, c.result);
        if (c.result == RESULT_STALEMATE) continue;
        // Under UCI the GUI ends such games: a legal move comes back.
        position(c.fen);
        fifty_counter = c.fifty;
        uci_mode = 1;
        post_mode = 0;
        MoveRecord legal;
        EXPECT_TRUE(legal_move_like(think_to_depth(3), &legal));
        EXPECT_EQ(game_result, GAME_GOES_ON);
        uci_mode = 0;
    }
    // Nor does a result an earlier UCI search left behind stop the next one.
    position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    game_result = RESULT_WHITE_MATES;
    uci_mode = 1;
    MoveRecord legal;
    EXPECT_TRUE(legal_move_like(think_to_depth(3), &legal));
    EXPECT_EQ(iteration, 3);
}

TEST_F(ClassicSearch, RepetitionTwiceBeforeTheRootOnceInsideTheSearch) {
    // The knights go out and back: the start position comes again at plies 4 and 8.
    const char *dance[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    auto play = [&](int times) {
        new_game();
        for (int i = 0; i < times; ++i) {
            const MoveRecord move = move_of(dance[i % 4]);
            make_move(move);
            search_ply = 0;
        }
    };
    // Seen once before: the game goes on.
    play(4);
    EXPECT_FALSE(is_null_move(think_to_depth(3)));
    EXPECT_EQ(game_result, GAME_GOES_ON);
    // Seen twice before: a draw, no move.
    play(8);
    EXPECT_TRUE(is_null_move(think_to_depth(3)));
    EXPECT_EQ(game_result, RESULT_REPETITION);

    // A queen down, white draws by perpetual check: the search sees the
    // position come back once below the root and scores it 0.
    position("q4r1k/5p1p/8/8/3Q4/8/8/2K5 w - - 0 1");
    const MoveRecord move = think_to_depth(7);
    EXPECT_EQ(root_score, 0);
    EXPECT_TRUE(text_of(move) == "d4f6" || text_of(move) == "d4h4") << text_of(move);
}

TEST_F(ClassicSearch, StoppedBeforeAnyIterationPlaysTheFirstRootMoveInOrder) {
    // A full search first, so that nothing of it may leak into the next.
    position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    think_to_depth(4);
    // The black queen hangs: the capture leads the root's order.
    position("rnb1kbnr/pppp1ppp/8/4p1q1/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3");
    node_limit = 1;
    const MoveRecord move = think_to_depth(5);
    EXPECT_EQ(text_of(move), "f3g5");
    EXPECT_EQ(iteration_aborted, 1);
    EXPECT_EQ(game_result, GAME_GOES_ON);
}

TEST_F(ClassicSearch, StopIsNoticedInTheCaptureSearchAtThePollPoint) {
    // Every poll of a UCI search calls the loop's hook; this one stops the
    // search at the first poll point in the tree.
    static std::vector<uint64_t> polls;
    polls.clear();
    input_poll_hook = [](PollPoint) {
        polls.push_back(search_counters.nodes);
        if (search_counters.nodes >= POLL_INTERVAL_NODES) stop_search = 1;
        return false;
    };
    uci_mode = 1;
    post_mode = 0;
    position("r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 8");
    const MoveRecord move = think_to_depth(30);
    ASSERT_FALSE(polls.empty());
    EXPECT_EQ(polls.back(), POLL_INTERVAL_NODES);
    EXPECT_EQ(search_counters.nodes, POLL_INTERVAL_NODES);
    MoveRecord legal;
    EXPECT_TRUE(legal_move_like(move, &legal));
}

TEST_F(ClassicSearch, NodeLimitEndsTheSearchExactly) {
    position("r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 8");
    node_limit = 5000;
    const MoveRecord move = think_to_depth(30);
    EXPECT_EQ(search_counters.nodes, 5000u);
    EXPECT_FALSE(is_null_move(move));
}

TEST_F(ClassicSearch, TheGameRecordsEndIsNeverPassed) {
    // Game plies near and beyond the record: the search still answers a
    // legal move and writes nothing past key_history (the sanitizers watch).
    for (int ply : {MAX_PLIES - 8, MAX_PLIES - 1, MAX_PLIES + 5}) {
        SCOPED_TRACE(ply);
        position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
        game_ply = ply;
        MoveRecord legal;
        EXPECT_TRUE(legal_move_like(think_to_depth(4), &legal));
        EXPECT_EQ(game_ply, ply);
    }
}

TEST_F(ClassicSearch, WinBoardThinkNamesThePhaseWithExtraInformation) {
    // At a fixed depth no budget is printed: the phase line is all there is.
    struct Case {
        const char *fen;
        int32_t language;
        bool extra;
        bool ponder;
        const char *printed;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", LANGUAGE_ENGLISH, true, false, "Phase: Opening\n"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", LANGUAGE_SPANISH, true, false, "Fase: Apertura\n"},
        // Eleven men other than pawns: past the opening, with the queens on.
        {"r2qk2r/pppp1ppp/2n5/8/8/2N5/PPPP1PPP/R1BQK2R w KQkq - 0 1", LANGUAGE_ENGLISH, true, false,
         "Phase: Middlegame\n"},
        {"r2qk2r/pppp1ppp/2n5/8/8/2N5/PPPP1PPP/R1BQK2R w KQkq - 0 1", LANGUAGE_SPANISH, true, false,
         "Fase: Mediojuego\n"},
        {"4k3/pppp4/8/8/8/8/PPPP4/4K2R w - - 0 1", LANGUAGE_ENGLISH, true, false, "Phase: Ending\n"},
        {"4k3/pppp4/8/8/8/8/PPPP4/4K2R w - - 0 1", LANGUAGE_SPANISH, true, false, "Fase: Final\n"},
        // Without extra information, or while pondering, nothing.
        {"4k3/pppp4/8/8/8/8/PPPP4/4K2R w - - 0 1", LANGUAGE_ENGLISH, false, false, ""},
        {"4k3/pppp4/8/8/8/8/PPPP4/4K2R w - - 0 1", LANGUAGE_ENGLISH, true, true, ""},
    };
    winboard_mode = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printed);
        position(c.fen);
        set_language(c.language);
        extra_info = c.extra;
        pondering = c.ponder;
        CapturedOutput out;
        think_to_depth(2);
        EXPECT_EQ(out.text(), c.printed);
    }
    pondering = 0;
}

TEST_F(ClassicSearch, BookMoveComesFirstWhileTheGameIsYoung) {
    book_move_hook = book_e2e4;
    use_book = 1;
    winboard_mode = 1;
    extra_info = 1;
    for (int32_t language : {LANGUAGE_ENGLISH, LANGUAGE_SPANISH}) {
        set_language(language);
        new_game();
        root_score = 55;
        CapturedOutput out;
        const MoveRecord move = think_to_depth(4);
        EXPECT_EQ(out.text(), language == LANGUAGE_ENGLISH ? "0 1 0 0 e4 (Book move)\n" : "0 1 0 0 e4 (Libro)\n");
        EXPECT_EQ(text_of(move), "e2e4");
        EXPECT_EQ(root_score, 0);
        EXPECT_EQ(book_move_played, 1);
    }
    // Past the book's depth, or without a book, the search decides.
    winboard_mode = 0;
    moves_played = BOOK_MOVES_LIMIT;
    think_to_depth(2);
    EXPECT_EQ(book_move_played, 0);
    EXPECT_GT(search_counters.nodes, 0u);
}

TEST_F(ClassicSearch, PonderSearchRunsOnTheExpectedReplyAndAHitPlaysItsMove) {
    winboard_mode = 1;
    // The engine played 1. e4 and expects 1... e5.
    new_game();
    ponder_enabled = 1;
    clock_settings.fixed_move_time = 1;
    clock_settings.max_depth = 3;
    clock_settings.fixed_depth = 1;
    post_mode = 0;
    make_move(move_of("e2e4"));
    search_ply = 0;
    const uint64_t before = position_key;
    ponder_move = move_of("e7e5");
    pondering = 1;
    search_start = read_clock();
    search_start.seconds -= 10;  // a ponder search long enough to be kept
    CapturedOutput out;
    const MoveRecord found = think();
    EXPECT_EQ(out.text().substr(0, 9), "Hint: e5\n");
    EXPECT_EQ(position_key, before);
    // The status line counts white's 29 moves after 1... e5, not black's 20 before it.
    EXPECT_EQ(root_move_count, 29);
    EXPECT_EQ(root_moves_left, 0);
    ASSERT_EQ(ponder_result_ready, 1);
    EXPECT_TRUE(same_move(ponder_result_move, found));

    // The opponent plays it: the ponder search's move comes back at once.
    pondering = 0;
    make_move(move_of("e7e5"));
    search_ply = 0;
    EXPECT_EQ(ponder_key, position_key);
    const MoveRecord hit = think();
    EXPECT_TRUE(same_move(hit, found));
    EXPECT_EQ(search_counters.nodes, 0u);
    EXPECT_EQ(ponder_result_ready, 0);

    // A ponder move that is not a move of the position is refused, not made.
    pondering = 1;
    ponder_move = move_of("g1f3");
    ponder_move.from = SQ_A8;  // no white man stands there
    CapturedOutput refused;
    think();
    const std::string expected = "Hint: xxxx\nError: The ponder move was illegal. I will unmake it.\n";
    EXPECT_EQ(refused.text().substr(0, expected.size()), expected);
    EXPECT_TRUE(is_null_move(ponder_move) || ponder_result_ready == 0);
}

TEST_F(ClassicSearch, TimeCheckExtendsOnceAfterAFall) {
    iteration = 4;
    time_budget = 100;
    clock_settings.tiempo_disp = 100000;
    clock_settings.fixed_depth = 0;
    search_start = read_clock();
    search_start.seconds -= 2;  // 200 centiseconds spent
    // Not armed: the budget is spent, the search stops.
    time_extension_allowed = 1;
    time_extension_armed = 0;
    stop_search = 0;
    check_time();
    EXPECT_EQ(stop_search, 1);
    // Armed, with time on the clock: twice the budget, once.
    extra_info = 1;
    time_extension_armed = 1;
    stop_search = 0;
    CapturedOutput out;
    check_time();
    EXPECT_EQ(out.text(), "I will extend the search time to 2.00 sec.\n");
    EXPECT_EQ(time_budget, 200);
    EXPECT_EQ(stop_search, 0);
    EXPECT_EQ(time_extension_allowed, 0);
    search_start.seconds -= 2;
    check_time();
    EXPECT_EQ(stop_search, 1);
    // Too little on the clock for five budgets: no extension.
    time_budget = 100;
    time_extension_allowed = 1;
    clock_settings.tiempo_disp = 400;
    stop_search = 0;
    check_time();
    EXPECT_EQ(stop_search, 1);
    EXPECT_EQ(time_budget, 100);
    // Within the first iterations, or at a fixed depth, the clock is not looked at.
    stop_search = 0;
    iteration = 3;
    check_time();
    EXPECT_EQ(stop_search, 0);
    iteration = 5;
    clock_settings.fixed_depth = 1;
    check_time();
    EXPECT_EQ(stop_search, 0);
}
