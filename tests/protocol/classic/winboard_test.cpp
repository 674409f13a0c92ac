// The WinBoard front end of the real tolvek-classic: features, pings and
// unknown commands, the clock commands, moves and take-backs, set-ups, result
// and resignation lines, analysis and pondering, and the bursts of lines GUIs
// send, with every move the engine sends checked for legality.
#include "winboard_fixture.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace {

const std::string FEATURES =
    "feature setboard=1 playother=0 myname=\"Tolvek 3.82\" draw=0 analyze=1 usermove=1 ics=1 done=1";

// The rank lines of the plain board, eighth rank first.
std::vector<std::string> plain_ranks(const std::vector<std::string> &lines) {
    std::vector<std::string> ranks;
    for (const std::string &line : lines)
        if (line.size() > 2 && line[0] >= '1' && line[0] <= '8' && line[1] == ' ' && line[2] == '|')
            ranks.push_back(line);
    return ranks;
}

std::string plain_rank(int rank, const std::string &letters) {
    std::string line = std::to_string(rank) + " |";
    for (char c : letters) line += std::string(" ") + c + " |";
    return line;
}

bool has_line_starting(const std::vector<std::string> &lines, const std::string &prefix) {
    for (const std::string &line : lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// The lines a command answered, without the status lines of an analysis that ran meanwhile.
std::vector<std::string> without_status(std::vector<std::string> lines) {
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string &line) { return line.rfind("stat01: ", 0) == 0; }),
                lines.end());
    return lines;
}

}  // namespace

TEST_F(ClassicWinboard, FeatureLineOnlyAfterProtoverTwo) {
    start_winboard();
    EXPECT_EQ(ask("protover 2"), std::vector<std::string>{FEATURES});
    for (const char *other : {"protover 1", "protover 3", "protover"})
        EXPECT_EQ(ask(other), std::vector<std::string>{}) << other;
}

TEST_F(ClassicWinboard, PingsUnknownCommandsAndCommandsWithoutTheirValue) {
    start_winboard();
    EXPECT_EQ(ask("ping 7"), std::vector<std::string>{"pong 7"});
    EXPECT_EQ(ask("hint"), std::vector<std::string>{"Error (Unknown command): hint"});
    EXPECT_EQ(ask("Quit"), std::vector<std::string>{"Error (Unknown command): Quit"});
    // Nothing is read past the words of a line: a command missing its value does nothing.
    for (const char *bare : {"ping", "sd", "st", "time", "otim", "level 40 5", "level 0 2: 0", "usermove", "ics",
                             "name", "perft", "ping x", "sd -3", "st -1", "level -1 5 0", "accepted", "random",
                             "rejected"})
        EXPECT_EQ(ask(bare), std::vector<std::string>{}) << bare;
    EXPECT_EQ(ask("setboard"), std::vector<std::string>{"Error: not fen in setboard command."});
    EXPECT_EQ(ask("setboard   "), std::vector<std::string>{"Error: not fen in setboard command."});
    // None of them left a clock, a depth or a position that the next move stumbles over.
    StockfishReferee referee;
    send("nopost");
    send("sd 2");
    send("go");
    expect_legal_move(referee, "after the bare commands");
}

// The time budget shows with extra information; "?" then asks for the move at once.
TEST_F(ClassicWinboard, LevelStAndSdSetTheBudgetOfTheNextMoves) {
    struct Case {
        std::vector<std::string> settings;
        std::vector<std::string> confirmations;
        std::string budget;
    } cases[] = {
        {{"level 40 5 0"}, {"Conventional time control: 40 moves in 5 minutes and 0 seconds"},
         "movs_sct: 40 - movestogo: 40 - game_ply: 0 - tiempo_disp: 30000"},
        {{"level 40 5 0"}, {}, "I will think for 7.46 sec."},
        {{"level 0 2:30 12"}, {"Incremental time control: (2':30\")+12\""}, "I will think for 17.00 sec."},
        // The seconds of an earlier control do not stay.
        {{"level 40 2:30 0", "level 0 5 3"}, {}, "I will think for 13.00 sec."},
        {{"st 10"}, {"Fixed time control = 10 sec"}, "I will think for 10.00 sec."},
        // sd 0 lifts the depth limit, and the clock governs again; so does a level after sd.
        {{"time 30000", "sd 4", "sd 0"}, {"Max depth set to 4", "Max depth set to 40"}, "I will think for 7.46 sec."},
        {{"sd 3", "level 40 5 0"}, {}, "I will think for 7.46 sec."},
        // A deeper limit than the search reaches is held to it.
        {{"time 30000", "sd 99", "sd 0"}, {"Max depth set to 40", "Max depth set to 40"}, "I will think for 7.46 sec."},
        // Half a second on the clock still gives the shortest budget, never none.
        {{"level 0 5 0", "time 50", "otim 50"}, {}, "I will think for 0.01 sec."},
    };
    for (const Case &c : cases) {
        start_winboard(EXTRA_INFO_INI);
        ask("nopost");
        std::vector<std::string> confirmations;
        for (const std::string &setting : c.settings)
            for (const std::string &line : ask(setting)) confirmations.push_back(line);
        if (!c.confirmations.empty()) {
            EXPECT_EQ(confirmations, c.confirmations) << c.settings.back();
        }
        StockfishReferee referee;
        send("go");
        EXPECT_EQ(line_starting(c.budget.substr(0, 10)), c.budget) << c.settings.back();
        send("?");
        expect_legal_move(referee, c.settings.back());
        send("quit");
        EXPECT_EQ(engine->wait_exit(), 0);
    }
}

TEST_F(ClassicWinboard, FixedTimeHoldsForEveryLaterMove) {
    start_winboard(EXTRA_INFO_INI);
    ask("nopost");
    ask("st 10");
    StockfishReferee referee;
    for (const char *reply : {"", "e7e5", "b8c6"}) {
        if (*reply) {
            ASSERT_TRUE(referee.play(reply));
            send(std::string("usermove ") + reply);
        } else {
            send("go");
        }
        EXPECT_EQ(line_starting("I will think"), "I will think for 10.00 sec.");
        send("?");
        expect_legal_move(referee, std::string("after ") + reply);
    }
}

// A fixed time from 10,737,419 s up overflowed twice the budget: UBSan ended
// the program, and the optimised build stopped after the third iteration.
TEST_F(ClassicWinboard, AHugeFixedTimeThinksUntilToldToMove) {
    start_winboard(EXTRA_INFO_INI);
    ask("nopost");
    ask("st 21474837");
    send("go");
    EXPECT_EQ(line_starting("I will think"), "I will think for 21474836.47 sec.");
    // Still thinking a second later; "?" then has it move.
    EXPECT_TRUE(engine->silent_for(1000));
    send("?");
    StockfishReferee referee;
    expect_legal_move(referee, "st 21474837");
}

TEST_F(ClassicWinboard, UsermovePromotionsAndRefusedMoves) {
    start_winboard();
    ask("setboard 8/4P2k/8/8/8/8/8/K7 w - - 0 1");
    // A promotion needs its piece; a move the position does not have is refused with its line.
    for (const char *refused : {"e7e8", "e7f8q", "a1a3", "e8d7", "O-O", "e2e5x"})
        EXPECT_EQ(ask(std::string("usermove ") + refused), std::vector<std::string>{std::string("Illegal move: ") + refused});
    EXPECT_EQ(ask("g1g1"), std::vector<std::string>{"Illegal move: g1g1"});
    EXPECT_EQ(ask("usermove e7e8q"), std::vector<std::string>{});
    EXPECT_EQ(plain_ranks(ask("board"))[0], plain_rank(8, "    Q   "));
    ask("undo");
    EXPECT_EQ(ask("e7e8n"), std::vector<std::string>{});
    EXPECT_EQ(plain_ranks(ask("board"))[0], plain_rank(8, "    N   "));
}

TEST_F(ClassicWinboard, EngineTakesBlackAfterNewAndTheSideToMoveAfterGo) {
    start_winboard();
    ask("nopost");
    ask("sd 3");
    StockfishReferee referee;
    ASSERT_TRUE(referee.play("e2e4"));
    send("usermove e2e4");
    expect_legal_move(referee, "as black");
    ask("force");
    ASSERT_TRUE(referee.play("d2d4"));
    ask("usermove d2d4");
    send("go");
    expect_legal_move(referee, "black again after go");
    ask("force");
    for (int i = 0; i < 2; ++i) {
        const std::string move = referee.legal_moves().front();
        ASSERT_TRUE(referee.play(move));
        EXPECT_EQ(ask(move), std::vector<std::string>{});
    }
    send("go");
    expect_legal_move(referee, "white after go");
}

TEST_F(ClassicWinboard, ResultLinesAloneOrAfterTheMove) {
    struct Case {
        std::string ini, fen;
        std::vector<std::string> expected;  // "move" stands for the engine's move line
        std::string before = "";            // the opponent's move before "go"
    } cases[] = {
        {NO_BOOK_INI, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {"1/2-1/2 {Tolvek: Stalemate}"}},
        {NO_BOOK_INI + "language: esp\n", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {"1/2-1/2 {Tolvek: Ahogado}"}},
        // Mated before moving.
        {NO_BOOK_INI, "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", {"1-0 {Tolvek: White mates}"}},
        {NO_BOOK_INI, "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", {"move a1a8", "1-0 {Tolvek: White mates}"}},
        {NO_BOOK_INI, "r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", {"move a8a1", "0-1 {Tolvek: Black mates}"}},
        {NO_BOOK_INI + "language: esp\n", "r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1",
         {"move a8a1", "0-1 {Tolvek: Las negras hacen jaque-mate}"}},
        {NO_BOOK_INI, "8/8/8/4k3/8/8/3rK3/8 w - - 0 1", {"move e2d2", "1/2-1/2 {Tolvek: Draw by insufficient material}"}},
        // The hundred and first quiet ply.
        {NO_BOOK_INI, "7k/8/8/8/8/8/8/R5K1 b - - 99 80", {"move", "1/2-1/2 {Tolvek: Draw by fifty moves rule}"}, "h8g8"},
        {NO_BOOK_INI, "7k/8/8/8/8/8/8/R5K1 w - - 99 80", {"1/2-1/2 {Tolvek: Draw by fifty moves rule}"}, "a1a2 h8g8"},
    };
    for (const Case &c : cases) {
        start_winboard(c.ini);
        ask("nopost");
        ask("sd 4");
        ask("setboard " + c.fen);
        if (!c.before.empty()) {
            EXPECT_EQ(ask(c.before.substr(0, 4)), std::vector<std::string>{});
            if (c.before.size() > 4) {
                EXPECT_EQ(ask(c.before.substr(5)), std::vector<std::string>{});
            }
        }
        send("go");
        // Every move the engine sends is legal where it stands, named or not.
        StockfishReferee referee;
        ASSERT_TRUE(referee.set_position(c.fen));
        std::istringstream before(c.before);
        for (std::string move; before >> move;) ASSERT_TRUE(referee.play(move)) << move;
        EXPECT_EQ(next_lines(referee, c.expected.size(), c.fen, c.expected[0] != "move"), c.expected) << c.fen;
        // Nothing more: the game is over and the engine waits.
        EXPECT_EQ(ask("go"), std::vector<std::string>{}) << c.fen;
        send("quit");
        EXPECT_EQ(engine->wait_exit(), 0);
    }
}

// After a game won by a mate in one, a stalemate (or a mate) with no legal
// move was announced from the last search's mate score: "0-1 {Tolvek: Black
// mates}" for a stalemate with black to move.
TEST_F(ClassicWinboard, AResultNeverComesFromTheLastSearchsScore) {
    struct Case {
        const char *fen;
        std::vector<std::string> expected;
    } cases[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", {"move", "1-0 {Tolvek: White mates}"}},
        {"7k/8/6QK/8/8/8/8/8 b - - 0 1", {"1/2-1/2 {Tolvek: Stalemate}"}},
        {"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", {"move", "1-0 {Tolvek: White mates}"}},
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", {"1-0 {Tolvek: White mates}"}},
    };
    start_winboard(NO_BOOK_INI);
    ask("nopost");
    ask("sd 4");
    for (const Case &c : cases) {
        ask(std::string("setboard ") + c.fen);
        send("go");
        StockfishReferee referee;
        ASSERT_TRUE(referee.set_position(c.fen));
        EXPECT_EQ(next_lines(referee, c.expected.size(), c.fen), c.expected) << c.fen;
    }
    send("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}

TEST_F(ClassicWinboard, ResignsOnTheFourthBadScoreAndStillMoves) {
    start_winboard();
    StockfishReferee referee = set_up("k7/8/8/8/8/q7/8/4K3 w - - 0 1", 2);
    send("go");
    for (const char *reply : {"a8b8", "b8c8", "c8d8", ""}) {
        std::vector<std::string> before;
        expect_legal_move(referee, "lost position", &before);
        const bool fourth = !*reply;
        const std::vector<std::string> expected =
            fourth ? std::vector<std::string>{"0-1 {Tolvek with white resigns}", ""} : std::vector<std::string>{""};
        EXPECT_EQ(before, expected);
        if (fourth) break;
        ASSERT_TRUE(referee.play(reply)) << reply;
        send(std::string("usermove ") + reply);
    }
}

// Autoplay moves for both sides until the game ends; a line that arrives
// meanwhile ("force") is read and stops it.
TEST_F(ClassicWinboard, AutoplayMovesForBothSidesUntilTheResultOrForce) {
    start_winboard();
    StockfishReferee referee = set_up("7k/8/5K2/8/8/8/8/Q7 w - - 0 1", 2);
    send("autoplay");
    std::string result;
    for (int plies = 0; plies < 200 && result.empty(); ++plies) {
        auto line = engine->read_line(SEARCH_TIMEOUT_MS);
        ASSERT_TRUE(line.has_value());
        if (line->rfind("move ", 0) == 0) EXPECT_TRUE(referee.play(line->substr(5))) << *line;
        else if (line->rfind("1-0 ", 0) == 0 || line->rfind("1/2-1/2 ", 0) == 0) result = *line;
    }
    std::string why;
    EXPECT_TRUE(referee.game_over(&why)) << result;
    EXPECT_EQ(result, why == "no legal move" ? "1-0 {Tolvek: White mates}" : result) << why;
    EXPECT_EQ(ask("go"), std::vector<std::string>{});

    ask("new");
    send("autoplay");
    StockfishReferee fresh;
    expect_legal_move(fresh, "autoplay from the start");
    // Read at the next move, long before a game from the start could end.
    for (const std::string &line : ask("force")) {
        EXPECT_EQ(line.find('{'), std::string::npos) << line;
        if (line.rfind("move ", 0) == 0) {
            EXPECT_TRUE(fresh.play(line.substr(5))) << line;
        }
    }
    EXPECT_TRUE(engine->silent_for(500));
}

// A new game, by "new" or by a set-up, starts with autoplay off: the engine
// waits. Were it still on, the loop would start the next move before reading
// another line, and that line's ping would bring the move out first.
TEST_F(ClassicWinboard, NewGameAndSetUpEndAutoplay) {
    start_winboard();
    for (const char *fresh : {"new", "setboard 7k/8/5K2/8/8/8/8/Q7 w - - 0 1"}) {
        ask("sd 2");
        send("autoplay");
        EXPECT_FALSE(line_starting("move ").empty()) << fresh;
        ask(fresh);
        EXPECT_EQ(ask("post"), std::vector<std::string>{}) << fresh;
    }
}

// "white" and "black" set the side to move the old way: the key follows,
// and a double step's square no longer counts for the side now on move.
TEST_F(ClassicWinboard, WhiteAndBlackSetTheSideToMove) {
    start_winboard();
    ask("force");
    ask("e2e4");
    ask("white");
    StockfishReferee referee;
    ASSERT_TRUE(referee.set_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1"));
    std::vector<std::string> listed;
    std::istringstream words(ask("avaimoves").at(0));
    for (std::string move; words >> move;) listed.push_back(move);
    std::vector<std::string> legal = referee.legal_moves();
    std::sort(listed.begin(), listed.end());
    std::sort(legal.begin(), legal.end());
    EXPECT_EQ(listed, legal);
    // Black on move again: "go" has the engine play it.
    ask("nopost");
    ask("sd 2");
    ask("black");
    StockfishReferee black;
    ASSERT_TRUE(black.set_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    send("go");
    expect_legal_move(black, "black after black");
}

TEST_F(ClassicWinboard, UndoRemoveAndHistoryKeepToTheRecordedMoves) {
    start_winboard();
    ask("force");
    ask("e2e4");
    ask("usermove e7e5");
    EXPECT_EQ(ask("history"), (std::vector<std::string>{"1. e2e4  e7e5", ""}));
    ask("remove");
    EXPECT_EQ(ask("history"), std::vector<std::string>{""});
    ask("undo");  // nothing left: nothing happens
    ask("e2e4");
    ask("remove");  // one ply only: nothing happens
    EXPECT_EQ(ask("history"), std::vector<std::string>{"1. e2e4 "});
    ask("undo");
    EXPECT_EQ(plain_ranks(ask("board"))[6], plain_rank(2, "oooooooo"));

    // A set-up position's full-move number skips plies that hold no moves:
    // nothing before the set-up is taken back or listed.
    ask("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 30");
    ask("e2e4");
    ask("e8d7");
    EXPECT_EQ(ask("history"), (std::vector<std::string>{"30. e2e4  e8d7", ""}));
    ask("remove");
    ask("remove");
    ask("undo");
    EXPECT_EQ(plain_ranks(ask("board")), (std::vector<std::string>{
                                             plain_rank(8, "    k   "), plain_rank(7, "        "),
                                             plain_rank(6, "        "), plain_rank(5, "        "),
                                             plain_rank(4, "        "), plain_rank(3, "        "),
                                             plain_rank(2, "    o   "), plain_rank(1, "    K   ")}));
}

TEST_F(ClassicWinboard, SetboardKeepsTheClockAndPonderingTheGuiSentFirst) {
    start_winboard(EXTRA_INFO_INI);
    ask("level 40 5 0");
    ask(std::string("setboard ") + START_POSITION_FEN);
    StockfishReferee referee;
    send("go");
    EXPECT_EQ(line_starting("I will think"), "I will think for 7.46 sec.");
    send("?");
    expect_legal_move(referee, "after setboard");

    // "hard" stays too: after its move the engine ponders, and its thinking
    // lines come without any input.
    for (const char *line : {"new", "sd 3", "hard"}) ask(line);
    ask(std::string("setboard ") + START_POSITION_FEN);
    StockfishReferee again;
    send("go");
    expect_legal_move(again, "after setboard with hard");
    EXPECT_EQ(line_starting("Hint: ").substr(0, 6), "Hint: ");
    EXPECT_NE(line_starting(" 3"), "");
}

TEST_F(ClassicWinboard, EditSetsUpAPositionWithTheSideToMoveKept) {
    start_winboard();
    ask("nopost");
    ask("sd 3");
    ask("new");
    ask("force");
    ask("a2a3");  // the GUI's way to have black on move
    // A word longer than its buffer is cut, and its rest is no word of its own.
    const std::string long_word = std::string(60, 'z') + "Qd4";
    for (const char *word : {"edit", "#", "Ke1", "Ra1", "Pb2", "xb2"}) send(word);
    send(long_word);
    for (const char *word : {"c", "Ke8 Qd8", "."}) send(word);
    EXPECT_EQ(plain_ranks(ask("board")), (std::vector<std::string>{
                                             plain_rank(8, "   qk   "), plain_rank(7, "        "),
                                             plain_rank(6, "        "), plain_rank(5, "        "),
                                             plain_rank(4, "        "), plain_rank(3, "        "),
                                             plain_rank(2, "        "), plain_rank(1, "R   K   ")}));
    StockfishReferee referee;
    ASSERT_TRUE(referee.set_position("3qk3/8/8/8/8/8/8/R3K3 b Q - 0 1"));
    send("go");
    expect_legal_move(referee, "black after edit");
}

TEST_F(ClassicWinboard, AnalysisAnswersTheDotAndEndsOnExit) {
    start_winboard();
    // Outside a search the dot answers the status line alone.
    const std::vector<std::string> idle = ask(".");
    ASSERT_EQ(idle.size(), 1u);
    EXPECT_TRUE(matches_pattern(idle[0], R"(stat01: \d+ 0 \d+ \d+ \d+ ?\S*)")) << idle[0];
    send("analyze");
    EXPECT_NE(line_starting(" 4"), "");
    // The dot is answered inside the analysis, which goes on: no restart from its first iterations.
    send(".");
    std::vector<std::string> after_dot;
    while (auto line = engine->read_line(SEARCH_TIMEOUT_MS)) {
        after_dot.push_back(*line);
        if (line->rfind(" 6", 0) == 0) break;
    }
    EXPECT_FALSE(has_line_starting(after_dot, " 1 ")) << after_dot.size();
    EXPECT_FALSE(has_line_starting(after_dot, "Error"));
    ask("exit");
    ask("nopost");
    ask("sd 2");
    StockfishReferee referee;
    ASSERT_TRUE(referee.play("e2e4"));
    send("usermove e2e4");
    expect_legal_move(referee, "after the analysis");
}

// After a result, and after a game the engine itself ended, "analyze" leaves
// every command working.
TEST_F(ClassicWinboard, AnalysingAFinishedGameKeepsEveryCommandWorking) {
    start_winboard();
    ask("result");
    ask("nopost");
    ask("analyze");
    for (const char *line : {"new", "force", "exit", "usermove e2e4"})
        EXPECT_EQ(without_status(ask(line)), std::vector<std::string>{}) << line;
    ask("setboard k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(ask("go"), std::vector<std::string>{"1-0 {Tolvek: White mates}"});
    ask("analyze");
    for (const char *line : {"exit", "new", "sd 2"}) EXPECT_EQ(ask(line), std::vector<std::string>{}) << line;
    StockfishReferee referee;
    ASSERT_TRUE(referee.play("e2e4"));
    send("usermove e2e4");
    expect_legal_move(referee, "after analysing a finished game");
}

// With "hard" the engine ponders on the reply it expects; that reply is then
// answered from the ponder search, without a new one: no time budget is told.
TEST_F(ClassicWinboard, PonderHitAndMiss) {
    start_winboard(EXTRA_INFO_INI);
    ask("new");
    ask("nopost");
    ask("hard");
    ask("level 0 1 0");
    StockfishReferee referee;
    ASSERT_TRUE(referee.play("e2e4"));
    send("usermove e2e4");
    expect_legal_move(referee, "first move");
    const std::string hint = line_starting("Hint: ").substr(6);
    const std::string expected = referee.from_san(hint);
    ASSERT_NE(expected, "") << hint;
    // Long enough for the ponder search's move to count.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(referee.play(expected));
    send("usermove " + expected);
    std::vector<std::string> before;
    expect_legal_move(referee, "ponder hit", &before);
    EXPECT_FALSE(has_line_starting(before, "I will think")) << before.size();
    // A miss: any other legal move gets a searched, legal answer.
    const std::string next_hint = line_starting("Hint: ").substr(6);
    std::string other;
    for (const std::string &move : referee.legal_moves())
        if (move != referee.from_san(next_hint)) other = move;
    ASSERT_TRUE(referee.play(other));
    send("usermove " + other);
    before.clear();
    expect_legal_move(referee, "ponder miss", &before);
    EXPECT_TRUE(has_line_starting(before, "I will think"));
}

TEST_F(ClassicWinboard, BurstAfterTheEngineMoveIsDoneInOrder) {
    start_winboard();
    for (const char *line : {"new", "nopost", "hard", "st 1"}) ask(line);
    StockfishReferee referee;
    send("go");
    expect_legal_move(referee, "first move");
    // The engine ponders when the GUI starts the next game.
    burst({"force", "new", "hard", "sd 3", "go"});
    StockfishReferee fresh;
    expect_legal_move(fresh, "white from the start after the burst");

    // A result at the end of a pondered game, and the next game at once.
    burst({"result 1-0 {x}", "new", "sd 2", "usermove e2e4"});
    StockfishReferee next;
    ASSERT_TRUE(next.play("e2e4"));
    expect_legal_move(next, "black after the result burst");
}

// "?" right behind the move that puts the engine on move: still a legal move
// of this position, never none and never one of an earlier search.
TEST_F(ClassicWinboard, MoveNowAtOnceStillGetsALegalMove) {
    start_winboard();
    ask("nopost");
    burst({"new", "level 40 0:20 0", "time 79", "otim 79", "usermove h2h3", "?"});
    StockfishReferee referee;
    ASSERT_TRUE(referee.play("h2h3"));
    expect_legal_move(referee, "after h2h3 and ?");
    // With minutes on the clock the "?" still ends the search at once: no
    // iteration gets far enough to print its line.
    burst({"new", "level 40 5 0", "post", "go", "?"});
    StockfishReferee white;
    std::vector<std::string> before;
    expect_legal_move(white, "go and ?", &before);
    EXPECT_EQ(before, std::vector<std::string>{""});
}

// The game record holds 1023 plies: a move beyond them is refused, and the
// engine, on move with a full record, ends the game as a draw.
TEST_F(ClassicWinboard, AFullGameRecordRefusesFurtherMoves) {
    start_winboard();
    ask("nopost");
    ask("setboard n3k3/8/8/8/8/8/8/4K1N1 w - - 0 448");  // ply 894
    const char *cycle[] = {"g1f3", "a8b6", "f3g1", "b6a8"};
    std::vector<std::string> moves;
    for (int ply = 894; ply < 1023; ++ply) moves.push_back(cycle[(ply - 894) % 4]);
    burst(moves);
    EXPECT_EQ(ask("history").size(), 65u);
    EXPECT_EQ(ask(cycle[(1023 - 894) % 4]), std::vector<std::string>{std::string("Illegal move: ") + cycle[1]});
    EXPECT_EQ(ask("go"), std::vector<std::string>{"1/2-1/2 {Tolvek: Draw}"});
    // Taking back makes room again.
    ask("undo");
    EXPECT_EQ(ask(cycle[(1022 - 894) % 4]), std::vector<std::string>{});
}

// The published counts of the start position, as a GUI's user asks for them.
TEST_F(ClassicWinboard, PerftCountsTheStartPosition) {
    start_winboard();
    const std::vector<std::string> report = ask("perft 3");
    ASSERT_EQ(report.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 5),
              (std::vector<std::string>{"", "Result for perft 3", "1  20  20", "2  400  420", "3  8902  9322"}));
    EXPECT_TRUE(matches_pattern(report[5], R"(telluser Nodes: 8902 - Time: \d+\.\d\d sec\.)")) << report[5];
    // The position is as it was: the engine still plays white's first move.
    ask("nopost");
    ask("sd 2");
    StockfishReferee referee;
    send("go");
    expect_legal_move(referee, "after perft");
}

TEST_F(ClassicWinboard, BookHintHelpEvalAndTheServerCommands) {
    start_winboard(EXTRA_INFO_INI);
    EXPECT_EQ(ask("bk"), (std::vector<std::string>{" ", ""}));
    const std::vector<std::string> help = ask("help");
    ASSERT_EQ(help.size(), 12u);
    EXPECT_EQ(help[0], "Available commands:");
    EXPECT_EQ(help[1], "?              .              accepted       analyze        ");
    EXPECT_EQ(help[11], "usermove       white          ");
    EXPECT_TRUE(matches_pattern(ask("eval").at(0), R"(telluser Static eval: -?\d+)"));
    EXPECT_EQ(ask("name Ana"), std::vector<std::string>{});  // not on a server yet
    EXPECT_EQ(ask("ics freechess.org"), std::vector<std::string>{"Great! I'm playing in freechess.org"});
    EXPECT_EQ(ask("name Ana"), std::vector<std::string>{"Ana! Get ready to lose :-)!"});
    EXPECT_EQ(ask("new"), (std::vector<std::string>{"Transposition Hash tables cleaned.", "Ready for a new game."}));
    ask("nopost");
    ask("computer");
    ask("sd 3");
    // Against a computer on a server, the engine whispers its search before the move.
    StockfishReferee referee;
    ASSERT_TRUE(referee.play("e2e4"));
    send("usermove e2e4");
    std::vector<std::string> before;
    expect_legal_move(referee, "on the server", &before);
    bool whispered = false;
    for (const std::string &line : before) whispered |= line.rfind("tellics whisper depth=3 ", 0) == 0;
    EXPECT_TRUE(whispered);
    ask("ics -");
    ask("force");
}

TEST_F(ClassicWinboard, BookHintFromTheConfiguredBook) {
    start_winboard("openingsbook: true\n");
    EXPECT_EQ(ask("bk"), (std::vector<std::string>{"I can't open the file libro.bin!",
                                                    " I don't have moves in the book for this position", ""}));
    ask("nopost");
    ask("analyze");
    EXPECT_EQ(without_status(ask("bk")), (std::vector<std::string>{" ", ""}));
}

TEST_F(ClassicWinboard, EndOfInputIsQuit) {
    start_winboard();
    engine->close_input();
    EXPECT_EQ(engine->read_all(), "Good bye!\n");
    EXPECT_EQ(engine->wait_exit(), 0);
}

// A set-up position met again once is played on: its key stood at ply 0 as
// well as at its own ply, so one repeat counted as two and the engine
// claimed a threefold repetition.
TEST_F(ClassicWinboard, SetUpPositionMetAgainOnceIsNoDraw) {
    start_winboard();
    StockfishReferee referee = set_up("4k1n1/pppppppp/8/8/8/8/PPPPPPPP/4K1N1 w - - 50 21", 3);
    ask("force");
    for (const char *move : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        EXPECT_EQ(ask(std::string("usermove ") + move), std::vector<std::string>{}) << move;
        ASSERT_TRUE(referee.play(move)) << move;
    }
    send("go");
    std::vector<std::string> before;
    expect_legal_move(referee, "the set-up position met again", &before);
    EXPECT_EQ(before, std::vector<std::string>{""});  // no result line before the move
    send("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}
