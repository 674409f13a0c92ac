// What a search prints: UCI info lines (mate and centipawn scores, the tbhits
// field), the thinking line's layout and move numbers, the status line, the
// statistics report and the whisper.
#include "search_fixture.h"
#include "text_pattern.h"

#include <functional>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// A search that has run: the counters, the iteration and the PV of ply 1.
void searched(int depth, uint64_t nodes, uint64_t tbhits, const std::vector<const char *> &pv) {
    iteration = depth;
    search_counters.nodes = nodes;
    search_counters.tablebase_hits = tbhits;
    pv_length[1] = 1;
    for (const char *text : pv) {
        MoveRecord move = NULL_MOVE;
        EXPECT_TRUE(parse_move_text(text, &move)) << text;
        pv_table[1][pv_length[1]++] = move;
        make_move(move);
    }
    for (int j = pv_length[1] - 1; j >= 1; --j) unmake_move(pv_table[1][j]);
    search_start = read_clock();
}

std::string printed(const std::function<void()> &print) {
    CapturedOutput out;
    print();
    return out.text();
}

// The lines a think with its lines on prints from the start position,
// searching to the depth from a cleared table.
std::vector<std::string> lines_of_posted_think(int depth) {
    new_game();
    tt_clear();
    post_mode = 1;
    clock_settings.max_depth = depth;
    clock_settings.fixed_depth = 1;
    search_start = read_clock();
    std::istringstream text(printed([] { think(); }));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(ClassicSearch, UciScoreLinesShowMatesAndCentipawns) {
    searched(7, 1234, 0, {"e2e4", "e7e5"});
    struct Case {
        int32_t score;
        const char *text;
    } cases[] = {
        {9999, "score mate 1 "}, {MATE_SCORE - 3, "score mate 2 "}, {9998, "score mate 1 "},
        {-9998, "score mate -1 "}, {-9997, "score mate -1 "}, {-9996, "score mate -2 "},
        {9500, "score cp 9500 "}, {-9500, "score cp -9500 "}, {35, "score cp 35 "},
    };
    for (const Case &c : cases) {
        const std::string line = printed([&] { print_uci_info(c.score, UCI_INFO_SCORE, false); });
        EXPECT_TRUE(matches_pattern(line, std::string("info ") + c.text +
                                          "depth 7 time [0-9]+ nodes 1234 nps [0-9]+ pv e2e4 e7e5 \n"))
            << line;
    }
    // Tablebase hits appear only when there are some.
    searched(7, 1234, 3, {"e2e4"});
    EXPECT_TRUE(matches_pattern(printed([] { print_uci_info(20, UCI_INFO_SCORE, false); }),
                                "info score cp 20 depth 7 time [0-9]+ nodes 1234 nps [0-9]+ tbhits 3 pv e2e4 \n"));
}

TEST_F(ClassicSearch, UciProgressLines) {
    searched(9, 50000, 0, {});
    root_move_count = 20;
    root_moves_left = 17;
    std::snprintf(root_move_text, sizeof root_move_text, "g1f3");
    const std::string time_nps = "time [0-9]+ nodes 50000 nps [0-9]+";
    EXPECT_TRUE(matches_pattern(printed([] { print_uci_info(0, UCI_INFO_CURRENT_MOVE, true); }),
                                "info currmove g1f3 currmovenumber 3 nodes 50000 nps [0-9]+\n"));
    EXPECT_TRUE(matches_pattern(printed([] { print_uci_info(0, UCI_INFO_NODES, false); }),
                                "info nodes 50000 nps [0-9]+\n"));
    EXPECT_TRUE(matches_pattern(printed([] { print_uci_info(0, UCI_INFO_DEPTH_AND_MOVE, true); }),
                                "info depth 9 " + time_nps + " currmove g1f3 currmovenumber 3\n"));
    search_counters.tablebase_hits = 4;
    EXPECT_TRUE(matches_pattern(printed([] { print_uci_info(0, UCI_INFO_DEPTH_AND_MOVE, true); }),
                                "info depth 9 " + time_nps + " tbhits 4 currmove g1f3 currmovenumber 3\n"));
    EXPECT_TRUE(matches_pattern(printed([] { print_uci_info(0, UCI_INFO_NODES, false); }),
                                "info nodes 50000 nps [0-9]+ tbhits 4\n"));
}

TEST_F(ClassicSearch, ThinkingLineLayout) {
    searched(5, 45678, 0, {"e2e4", "e7e5", "g1f3"});
    // 123 centiseconds ago, give or take the few milliseconds the test takes.
    search_start.milliseconds -= 230;
    search_start.seconds -= 1;
    if (search_start.milliseconds < 0) search_start.milliseconds += 1000, search_start.seconds -= 1;
    const std::string done = printed([] { print_thinking_line(35, THINKING_ITERATION_DONE, false); });
    EXPECT_TRUE(matches_pattern(done, " 5\\.   35    1[2-9][0-9]     45678 1\\. e4 e5 2\\. Nf3 \n")) << done;
    const std::string best = printed([] { print_thinking_line(-7, THINKING_NEW_BEST, false); });
    EXPECT_EQ(best.substr(0, 25), " 5    -7    " + best.substr(12, 3) + "     45678");

    // With extra information: the face and the speed; Spanish letters.
    extra_info = 1;
    set_language(LANGUAGE_SPANISH);
    const std::string extra = printed([] { print_thinking_line(300, THINKING_ITERATION_DONE, false); });
    EXPECT_TRUE(matches_pattern(extra, " 5\\.  300 +[0-9]+ +45678 :-\\)\\) 1\\. e4 e5 2\\. Cf3 \\[[0-9]+ NPS\\]\n"))
        << extra;
    search_counters.tablebase_hits = 2;
    EXPECT_NE(printed([] { print_thinking_line(0, THINKING_NEW_BEST, false); }).find(" NPS ; 2 TBHITS]\n"),
              std::string::npos);
}

TEST_F(ClassicSearch, ThinkingLineNumbersBlacksMoves) {
    // Black to move at game ply 11: the PV starts "6. ... ".
    position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 6");
    ASSERT_EQ(game_ply, 11);
    searched(3, 100, 0, {"g8f6", "f1c4", "f8c5"});
    const std::string line = printed([] { print_thinking_line(0, THINKING_ITERATION_DONE, false); });
    EXPECT_NE(line.find(" 6. ... Nf6 7. Bc4 Bc5 \n"), std::string::npos) << line;
}

TEST_F(ClassicSearch, ContinuationFromTheTableFollowsThePv) {
    searched(3, 100, 0, {"e2e4"});
    const MoveRecord e4 = move_of("e2e4");
    make_move(e4);
    tt_store(8, 0, false, move_of("e7e5"), BOUND_EXACT);
    unmake_move(e4);
    EXPECT_NE(printed([] { print_thinking_line(0, THINKING_ITERATION_DONE, false); }).find(" 1. e4 e5 \n"),
              std::string::npos);
}

TEST_F(ClassicSearch, StatusLineWhileAnalysing) {
    // The 7th of 30 root moves at iteration 9.
    searched(9, 4321, 0, {"e2e4"});
    root_move_count = 30;
    root_moves_left = 23;
    std::snprintf(root_move_text, sizeof root_move_text, "Nf3");
    // Outside analysis the answer to "." still shows it; nothing else is printed.
    EXPECT_TRUE(matches_pattern(printed(print_analysis_status), "stat01: [0-9]+ 4321 9 23 30 Nf3\n"));
    EXPECT_EQ(analyze_mode, 0);
    // Analysing, a thinking line is followed by the status without the move.
    analyze_mode = 1;
    const std::string line = printed([] { print_thinking_line(12, THINKING_ITERATION_DONE, false); });
    EXPECT_TRUE(contains_pattern(line, "\nstat01: [0-9]+ 4321 9 23 30\n$")) << line;
}

TEST_F(ClassicSearch, ScoreFacesByRange) {
    const std::pair<int32_t, const char *> faces[] = {
        {-501, "X-( "}, {-500, "X-( "}, {-499, ":-'("}, {-250, ":-'("}, {-249, ":-( "}, {-50, ":-( "},
        {-49, ":-| "},  {50, ":-| "},   {51, ":-) "},   {250, ":-) "},  {251, ":-))"},  {500, ":-))"},
        {501, ":-D "},
    };
    for (const auto &[score, face] : faces) EXPECT_STREQ(score_face(score), face) << score;
}

TEST_F(ClassicSearch, StatisticsReport) {
    search_counters = SearchCounters{4000000000ull * 2, 999, 90, 99, 10, 20, 5, 3, 1, 7, 6, 1, 2, 3, 4, 5};
    EXPECT_EQ(printed(print_statistics),
              "\n"
              "NODES: 8000000000 QNODES: 999 (0.00%) MOVE ORDERING EFFICIENCY: 90.00%\n"
              "HASH: STORES: 10 PROBES: 20 HITS: 5 (23.81%)\n"
              "EGTB: PROBES: 3 HITS: 1 (25.00%)\n"
              "NULLMOVE: TRIES: 7 CUTS: 6 (75.00%)\n"
              "EXTENS: CHECK: 1 SING-REPLY: 2 RECAP: 3 THREAT: 4 PAWN-PUSH: 5\n");
    // Cleared before each search, with the stop request and the book flag.
    stop_search = 1;
    book_move_played = 1;
    search_ply = 7;
    reset_statistics();
    EXPECT_EQ(search_counters.nodes, 0u);
    EXPECT_EQ(search_counters.pawn_push_extensions, 0u);
    EXPECT_EQ(stop_search, 0);
    EXPECT_EQ(book_move_played, 0);
    EXPECT_EQ(search_ply, 0);
    EXPECT_EQ(time_extension_allowed, 1);
}

TEST_F(ClassicSearch, WhisperIsInEnglishLetters) {
    set_language(LANGUAGE_SPANISH);
    searched(6, 1000, 0, {"g1f3", "g8f6"});
    root_score = 25;
    EXPECT_TRUE(matches_pattern(
        printed(whisper_result),
        "tellics whisper depth=6 score=0\\.25 nodes=1000 time=[0-9.]+ nps=[0-9]+ tbhits=0 pv=1\\. Nf3 Nf6 \n"));
    EXPECT_EQ(message_language, LANGUAGE_SPANISH);
    book_move_played = 1;
    EXPECT_TRUE(matches_pattern(printed(whisper_result), "tellics whisper .* pv=book move"));
}

TEST_F(ClassicSearch, UciLinesOfARunningSearchByIterationAndMode) {
    // From the third iteration: the first root move's depth line, the new
    // best moves and each finished iteration; analysing, also the score of
    // every new best from the first iteration and each later root move.
    uci_mode = 1;
    for (const bool analysing : {false, true}) {
        SCOPED_TRACE(analysing ? "analysing" : "thinking");
        analyze_mode = analysing;
        std::vector<std::string> depth_lines, move_numbers;
        int early_scores = 0, late_scores = 0;
        std::optional<std::vector<std::string>> m;
        for (const std::string &line : lines_of_posted_think(4)) {
            if ((m = match_groups(line, "info depth ([0-9]+) time [0-9]+ nodes [0-9]+ nps [0-9]+ "
                                        "currmove ([a-h][1-8][a-h][1-8]) currmovenumber 1"))) {
                depth_lines.push_back((*m)[1]);
            } else if ((m = match_groups(line, "info currmove [a-h][1-8][a-h][1-8] currmovenumber ([0-9]+) "
                                               "nodes [0-9]+ nps [0-9]+"))) {
                move_numbers.push_back((*m)[1]);
            } else if ((m = match_groups(line, "info score cp -?[0-9]+ depth ([0-9]+) time [0-9]+ "
                                               "nodes [0-9]+ nps [0-9]+ pv ([a-h][1-8][a-h][1-8] )+"))) {
                (std::stoi((*m)[1]) < 3 ? early_scores : late_scores) += 1;
            } else {
                ADD_FAILURE() << "unexpected line: " << line;
            }
        }
        EXPECT_EQ(depth_lines, (std::vector<std::string>{"3", "4"}));
        // Two finished iterations and at least the first best move of each.
        EXPECT_GE(late_scores, 4);
        if (analysing) {
            EXPECT_GE(early_scores, 2);
            // The 2nd to the 20th root move of iterations 3 and 4.
            ASSERT_EQ(move_numbers.size(), 38u);
            EXPECT_EQ(move_numbers.front(), "2");
            EXPECT_EQ(move_numbers.back(), "20");
        } else {
            EXPECT_EQ(early_scores, 0);
            EXPECT_TRUE(move_numbers.empty());
        }
    }
    analyze_mode = 0;
}

TEST_F(ClassicSearch, ThinkingLinesOfARunningSearchByIterationAndMode) {
    // From the third iteration: each new best move and each finished
    // iteration. A WinBoard analysis shows every new best from the first
    // iteration, a status line after each thinking line, and one with the
    // move for each root move from the third.
    for (const bool analysing : {false, true}) {
        SCOPED_TRACE(analysing ? "analysing" : "thinking");
        winboard_mode = analysing;
        console_mode = !analysing;
        analyze_mode = analysing;
        std::vector<std::string> done, status_moves;
        int early_best = 0, late_best = 0, status = 0;
        std::optional<std::vector<std::string>> m;
        for (const std::string &line : lines_of_posted_think(4)) {
            if ((m = match_groups(line, R"( ?(\d+)\. [ -]*\d+ +\d+ +\d+ 1\. \S+ .*)"))) {
                done.push_back((*m)[1]);
            } else if ((m = match_groups(line, R"( ?(\d+)  [ -]*\d+ +\d+ +\d+ 1\. \S+ .*)"))) {
                (std::stoi((*m)[1]) < 3 ? early_best : late_best) += 1;
            } else if ((m = match_groups(line, R"(stat01: \d+ \d+ (\d+) (\d+) 20 \S+)"))) {
                status_moves.push_back((*m)[1] + ":" + (*m)[2]);
            } else if (matches_pattern(line, R"(stat01: \d+ \d+ \d+ \d+ 20)")) {
                ++status;
            } else {
                ADD_FAILURE() << "unexpected line: " << line;
            }
        }
        EXPECT_EQ(done, (std::vector<std::string>{"3", "4"}));
        EXPECT_GE(late_best, 2);
        if (analysing) {
            EXPECT_GE(early_best, 2);
            EXPECT_EQ(status, early_best + late_best + 2);
            // Moves left count down from 19 to 0 in iterations 3 and 4.
            ASSERT_EQ(status_moves.size(), 40u);
            EXPECT_EQ(status_moves.front(), "3:19");
            EXPECT_EQ(status_moves.back(), "4:0");
        } else {
            EXPECT_EQ(early_best, 0);
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(status_moves.empty());
        }
    }
    analyze_mode = 0;
}
