// The WinBoard front end driven as a GUI drives it: features, pings, moves,
// time controls, results, and commands that arrive during a search.
#include "child_process.h"
#include "engine_process.h"
#include "move_referee.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class Winboard : public EngineProcessTest {
protected:
    void SetUp() override {
        engine = launch();
        engine->write_line("xboard");
        EXPECT_EQ(engine->read_line(), "feature done=0");
    }
    // Sends a line, then a ping, and returns what came before the pong.
    std::vector<std::string> ask(const std::string &line) {
        engine->write_line(line);
        engine->write_line("ping 99");
        auto lines = engine->read_until("pong 99", 20000);
        EXPECT_TRUE(lines.has_value()) << line;
        return lines.value_or(std::vector<std::string>{});
    }
    // Reads until the engine's move line, returning the move.
    std::string next_move(int timeout_ms = 20000) {
        while (auto line = engine->read_line(timeout_ms))
            if (line->rfind("move ", 0) == 0) return line->substr(5);
        return "";
    }
    // Reads until the engine's move line and expects the move to be legal in
    // the referee's position, where it is then played; no line on the way may
    // refuse a move or a command.
    std::string expect_legal_move(MoveReferee &referee, const std::string &what, int timeout_ms = 20000) {
        while (auto line = engine->read_line(timeout_ms)) {
            EXPECT_EQ(line->find("Illegal"), std::string::npos) << what << ": " << *line;
            EXPECT_NE(line->rfind("Error", 0), 0u) << what << ": " << *line;
            if (line->rfind("move ", 0) != 0) continue;
            const std::string move = line->substr(5);
            EXPECT_TRUE(referee.play(move)) << what << ": the engine played " << move;
            return move;
        }
        ADD_FAILURE() << what << ": no move";
        return "";
    }
    // Reads until a line that begins with prefix; returns it.
    std::string line_starting(const std::string &prefix, int timeout_ms = 20000) {
        while (auto line = engine->read_line(timeout_ms))
            if (line->rfind(prefix, 0) == 0) return *line;
        return "";
    }
    // Reads until a result or resignation line.
    std::string result_line(int timeout_ms = 20000) {
        while (auto line = engine->read_line(timeout_ms))
            for (const char *start : {"1-0 ", "0-1 ", "1/2-1/2 "})
                if (line->rfind(start, 0) == 0) return *line;
        return "";
    }
    std::unique_ptr<ChildProcess> engine;
};

}  // namespace

TEST_F(Winboard, FeaturesOnlyForVersionTwo) {
    EXPECT_EQ(ask("protover 3"), std::vector<std::string>{});
    EXPECT_EQ(ask("protover 2"),
              std::vector<std::string>{"feature ping=1 setboard=1 usermove=1 draw=0 ics=1 name=1 sigint=0 sigterm=0 "
                                       "myname=\"Tolvek 4.0\" variants=\"normal,fischerandom,nocastle\" done=1"});
}

TEST_F(Winboard, MovesUnknownCommandsAndMissingValues) {
    ask("force");
    EXPECT_EQ(ask("usermove e2e4"), std::vector<std::string>{});
    EXPECT_EQ(ask("e7e5"), std::vector<std::string>{});
    EXPECT_EQ(ask("usermove e2e4"), std::vector<std::string>{"Illegal move: e2e4"});
    EXPECT_EQ(ask("usermove"), std::vector<std::string>{"Illegal move: usermove"});
    EXPECT_EQ(ask("g1g1"), std::vector<std::string>{"Illegal move: g1g1"});
    // The whole line is echoed, its newline included.
    EXPECT_EQ(ask("hint"), (std::vector<std::string>{"Error (Unknown command): hint", ""}));
    EXPECT_EQ(ask("?"), (std::vector<std::string>{"Error (Unknown command): ?", ""}));
    EXPECT_EQ(ask(""), (std::vector<std::string>{"Error (Unknown command): ", ""}));
    for (const char *bare : {"time", "otim", "sd", "st", "level 40 5", "protover", "variant", "perft", "ping"})
        EXPECT_EQ(ask(bare), std::vector<std::string>{}) << bare;
    EXPECT_EQ(ask("eval").size(), 1u);
}

TEST_F(Winboard, BoardAndTakeBacksStopAtTheSetUpPosition) {
    ask("force");
    ask("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    ask("e2e4");
    ask("e8d7");
    ask("remove");
    ask("undo");  // nothing left to take back: the set-up position stays
    std::vector<std::string> ranks;
    for (const auto &line : ask("board"))
        if (line.size() > 3 && line[0] == ' ' && line[2] == ' ' && line[3] == '|') ranks.push_back(line);
    ASSERT_EQ(ranks.size(), 8u);
    EXPECT_EQ(ranks[0], " 8 |   | . |   | . |=K=| . |   | . | 8");
    EXPECT_EQ(ranks[6], " 2 |   | . |   | . | P | . |   | . | 2   #");
}

TEST_F(Winboard, LevelAndStSetTheClock) {
    struct Case {
        const char *setting, *expected;
    } cases[] = {
        {"level 40 5 0", "## (Think) Left time: 30000 Thinking time: 675"},
        {"level 0 2 12", "## (Think) Left time: 12000 Thinking time: 1600"},
        {"level 0 1:30 0", "## (Think) Left time: 9000 Thinking time: 300"},
        {"st 10", "## (Think) Left time: 0 Thinking time: 1000"},
    };
    ask("easy");
    ask("nopost");
    MoveReferee referee;
    for (const auto &c : cases) {
        ask("new");
        ask(c.setting);
        engine->write_line("go");
        EXPECT_EQ(line_starting("## (Think)"), c.expected) << c.setting;
        engine->write_line("?");  // move now
        referee.set_position("startpos");
        expect_legal_move(referee, c.setting);
    }
    // The clock survives a set-up position.
    ask("new");
    ask("level 0 1:30 0");
    const std::string fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
    ask("setboard " + fen);
    engine->write_line("go");
    EXPECT_EQ(line_starting("## (Think)"), "## (Think) Left time: 9000 Thinking time: 300");
    engine->write_line("?");
    referee.set_position(fen);
    expect_legal_move(referee, "after setboard");
}

TEST_F(Winboard, PlaysBlackAfterAMove) {
    ask("new");
    ask("easy");
    ask("sd 4");
    engine->write_line("usermove e2e4");
    MoveReferee referee;
    referee.play("e2e4");
    const std::string reply = expect_legal_move(referee, "reply to e2e4");
    // The move line is followed by an empty line.
    EXPECT_EQ(ask("usermove " + reply), (std::vector<std::string>{"", "Illegal move: " + reply}));
}

TEST_F(Winboard, CommandsDuringTheSearch) {
    ask("new");
    ask("easy");
    ask("st 30");
    engine->write_line("go");
    EXPECT_EQ(engine->read_until("## (Think) Left time: 0 Thinking time: 3000").has_value(), true);
    // Answered while thinking, not after; a blank line before it once held
    // the ping back until the move.
    engine->write_raw("\n");
    engine->write_line("ping 5");
    const auto before_pong_5 = engine->read_until("pong 5", 5000);
    ASSERT_TRUE(before_pong_5);
    for (const auto &line : *before_pong_5) EXPECT_NE(line.rfind("move ", 0), 0u) << line;
    engine->write_line("?");
    MoveReferee referee;
    expect_legal_move(referee, "move now", 5000);

    // "force" ends a search without a move; the engine then waits.
    engine->write_line("go");
    EXPECT_TRUE(engine->read_until("## (Think) Left time: 0 Thinking time: 3000"));
    engine->write_line("force");
    auto before_pong = ask("board");
    for (const auto &line : before_pong) EXPECT_EQ(line.rfind("move ", 0), std::string::npos) << line;

    // An endless analysis ends on "exit".
    engine->write_line("analyze");
    engine->write_raw("\n");
    engine->write_line("ping 6");
    EXPECT_TRUE(engine->read_until("pong 6", 5000));
    engine->write_line("exit");
    ask("force");

    // "quit" during a search ends the program at once.
    engine->write_line("go");
    EXPECT_TRUE(engine->read_until("## (Think) Left time: 0 Thinking time: 3000"));
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(5000), 0);
}

// A castling letter whose rook has left its corner (LCT II's CMB.06) once
// set up the start position instead, and the engine answered b1c3.
TEST_F(Winboard, ACastlingLetterWithoutItsRookKeepsThePosition) {
    const std::string fen = "2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w q - 0 1";
    ask("st 1");
    const auto said = ask("setboard " + fen);
    EXPECT_EQ(said, std::vector<std::string>{"FEN error: BCQ flag is set, but there isn't black queenside rook"});
    engine->write_line("go");
    MoveReferee referee;
    // The same game without the letter.
    referee.set_position("2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w - - 0 1");
    expect_legal_move(referee, "go after setboard");
}

TEST_F(Winboard, ResultLines) {
    struct Case {
        const char *fen, *result;
    } cases[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "1/2-1/2 {Stalemate}"},
        {"R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", "1-0 {White mates}"},
        {"4k3/8/8/8/8/8/5PPP/r5K1 w - - 0 1", "0-1 {Black mates}"},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", "1/2-1/2 {Insufficient material}"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 100 80", "1/2-1/2 {Fifty moves rule}"},
    };
    ask("easy");
    for (const auto &c : cases) {
        ask("new");
        ask("sd 3");
        ask(std::string("setboard ") + c.fen);
        engine->write_line("go");
        EXPECT_EQ(result_line(), c.result) << c.fen;
        // Game over: no thinking even though the engine is on move.
        EXPECT_EQ(ask("ping 1"), std::vector<std::string>{"pong 1"});
    }
}

// Pondering: the expected reply turns the ponder search into the engine's
// own; another reply is played after the ponder move is taken back.
TEST_F(Winboard, PonderHitAndMiss) {
    MoveReferee referee;
    ask("new");
    ask("hard");
    ask("st 1");
    engine->write_line("usermove e2e4");
    referee.play("e2e4");
    expect_legal_move(referee, "reply to e2e4");

    // The hint names the move the engine ponders on.
    std::string hint = line_starting("Hint: ").substr(6);
    std::string expected = referee.from_san(hint);
    ASSERT_FALSE(expected.empty()) << hint;
    engine->write_line("usermove " + expected);
    referee.play(expected);
    expect_legal_move(referee, "after the ponder hit", 10000);

    // A different reply: the engine answers in the position after it.
    hint = line_starting("Hint: ").substr(6);
    expected = referee.from_san(hint);
    ASSERT_FALSE(expected.empty()) << hint;
    std::string other;
    for (const std::string &move : referee.legal_moves())
        if (move != expected && other.empty()) other = move;
    engine->write_line("usermove " + other);
    referee.play(other);
    expect_legal_move(referee, "after the ponder miss " + other, 10000);

    // "force" ends the pondering for good.
    line_starting("Hint: ");
    engine->write_line("force");
    for (const auto &line : ask("ping 3")) EXPECT_EQ(line.rfind("Hint", 0), std::string::npos) << line;
    EXPECT_TRUE(engine->silent_for(300));
}

// A game too long for the move history: moves past it are refused, never
// written beyond it.
TEST_F(Winboard, GameBeyondTheHistoryIsRefusedCleanly) {
    ask("force");
    ask("setboard 4k3/8/8/8/8/8/8/4K1N1 w - - 0 448");
    const char *moves[] = {"g1f3", "e8d8", "f3g1", "d8e8"};
    int refused = 0;
    for (int round = 0; round < 2; ++round)
        for (const char *m : moves) refused += !ask(m).empty();
    EXPECT_GT(refused, 0);
    EXPECT_EQ(ask("g1f3"), std::vector<std::string>{"Illegal move: g1f3"});
    // The engine does not think either, and still answers.
    ask("go");
    EXPECT_EQ(ask("ping 4"), std::vector<std::string>{"pong 4"});
}

// A GUI writes its lines in bursts: after the engine's move, "force", "new",
// "sd 3" and "go" at once, or at the end of a game "result", "new", "sd 2"
// and the next game's first move. Lines behind the one that ended the ponder
// search were once handled inside it, swallowed or done on its board; they
// are done after it, in order.
TEST_F(Winboard, BurstsWhileTheEnginePondersAreDoneInOrder) {
    ask("protover 2");
    ask("new");
    ask("hard");
    ask("nopost");
    MoveReferee referee;
    for (const int delay_ms : {0, 300}) {
        ask("new");
        ask("st 1");
        engine->write_line("black");
        referee.set_position("startpos");
        expect_legal_move(referee, "the first move as white");
        line_starting("Hint: ");
        engine->silent_for(delay_ms);
        engine->write_raw("force\nnew\nsd 3\ngo\n");
        referee.set_position("startpos");
        expect_legal_move(referee, "force, new, sd 3, go");

        // Pondering on the next move: the game ends and another begins.
        line_starting("Hint: ");
        engine->silent_for(delay_ms);
        engine->write_raw("result 1-0 {x}\nnew\nsd 2\nusermove e2e4\n");
        referee.set_position("startpos", {"e2e4"});
        expect_legal_move(referee, "result, new, sd 2, usermove e2e4");
        ask("force");
    }
}

// "?" right after the engine began to think found no finished iteration: it
// sent no move, or the move of an earlier search.
TEST_F(Winboard, MoveNowBeforeAnIterationEndsSendsALegalMove) {
    ask("easy");
    ask("nopost");
    MoveReferee referee;
    ask("new");
    ask("level 40 0:20 0");
    ask("time 79");
    ask("otim 79");
    engine->write_raw("usermove h2h3\n?\n");
    referee.set_position("startpos", {"h2h3"});
    expect_legal_move(referee, "? after h2h3");

    // A think of several seconds cut short: the move comes at once, and an
    // earlier search's move would not fit the new position.
    constexpr int MOVE_NOW_MS = 3000;
    ask("level 40 5 0");
    engine->write_raw("usermove e2e4\n?\n");
    referee.play("e2e4");
    expect_legal_move(referee, "? after e2e4", MOVE_NOW_MS);
    for (const char *fen : {"1QQQQQQK/Q7/8/8/8/8/q7/1qqqqqqk w - - 0 1", "4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1"}) {
        ask("force");
        ask(std::string("setboard ") + fen);
        engine->write_raw("go\n?\n");
        referee.set_position(fen);
        expect_legal_move(referee, std::string("go, ? in ") + fen, MOVE_NOW_MS);
    }
}

// Less than about 0.7 s on the clock allotted no time, which the search read
// as no limit: the engine lost on time.
TEST_F(Winboard, AnAlmostEmptyClockStillGivesAMoveAtOnce) {
    ask("easy");
    ask("nopost");
    ask("new");
    ask("level 0 5 0");
    ask("time 50");
    ask("otim 50");
    engine->write_line("go");
    EXPECT_EQ(line_starting("## (Think)"), "## (Think) Left time: 50 Thinking time: 1");
    MoveReferee referee;
    expect_legal_move(referee, "half a second left", 3000);
}

// "analyze" after the game had ended set the analysis mode without a search,
// and every command but "ping", "." and "quit" was then ignored.
TEST_F(Winboard, AnalysingAFinishedGameKeepsEveryCommandWorking) {
    ask("easy");
    ask("nopost");
    // Ended by the GUI, and by the engine's own claim.
    for (const char *end : {"result 1-0 {resigns}", "setboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        ask("new");
        ask("sd 3");
        if (std::string(end).rfind("setboard", 0) == 0) {
            ask(end);
            engine->write_line("go");
            EXPECT_EQ(result_line(), "1/2-1/2 {Stalemate}");
        } else {
            ask(end);
        }
        ask("analyze");
        EXPECT_FALSE(ask("board").empty()) << end;
        EXPECT_EQ(ask("new"), std::vector<std::string>{}) << end;
        // A new game is analysed: the moves arrive while the analysis runs.
        EXPECT_EQ(ask("usermove e2e4"), std::vector<std::string>{}) << end;
        EXPECT_EQ(ask("usermove e2e4"), std::vector<std::string>{"Illegal move: e2e4"}) << end;
        EXPECT_EQ(ask("force"), std::vector<std::string>{}) << end;
        EXPECT_EQ(ask("exit"), std::vector<std::string>{}) << end;
        // Out of analysis: "exit" is no command any more; moves still are.
        EXPECT_EQ(ask("exit"), (std::vector<std::string>{"Error (Unknown command): exit", ""})) << end;
        EXPECT_EQ(ask("usermove e7e5"), std::vector<std::string>{}) << end;
    }
    // An analysis that ends at once, with the engine on move, waits for the
    // next line rather than starting again and again.
    ask("new");
    ask("setboard 8/4k3/8/8/8/8/8/5K2 b - - 2 2");
    ask("analyze");
    EXPECT_EQ(ask("ping 2"), std::vector<std::string>{"pong 2"});
    // Out of analysis the engine on move would think: it ends the game.
    const std::vector<std::string> after_exit = ask("exit");
    ASSERT_FALSE(after_exit.empty());
    EXPECT_EQ(after_exit.back(), "1/2-1/2 {Insufficient material}");
}

// Some refused moves got no "Illegal move" line: moves sent during analysis of
// a finished game, and an impossible opponent move while the engine pondered.
TEST_F(Winboard, EveryRefusedMoveGetsItsLine) {
    ask("protover 2");
    ask("sd 2");
    MoveReferee referee;
    engine->write_line("usermove h2h4");
    referee.play("h2h4");
    expect_legal_move(referee, "reply to h2h4");
    ask("force");
    ask("setboard 3k4/8/8/8/8/8/8/R3K2R w KQ - 100 80");
    EXPECT_EQ(ask("usermove a1a2"), std::vector<std::string>{});
    engine->write_line("go");
    EXPECT_EQ(result_line(), "1/2-1/2 {Fifty moves rule}");
    ask("force");
    ask("analyze");
    ask("force");
    EXPECT_EQ(ask("usermove e8d7"), std::vector<std::string>{"Illegal move: e8d7"});

    // An impossible reply while the engine ponders.
    ask("exit");
    ask("new");
    ask("sd 3");
    ask("hard");
    ask("nopost");
    engine->write_line("usermove e2e4");
    referee.set_position("startpos", {"e2e4"});
    expect_legal_move(referee, "reply to e2e4");
    line_starting("Hint: ");
    EXPECT_EQ(ask("usermove e2e5"), std::vector<std::string>{"Illegal move: e2e5"});
    // The engine still waits for a legal one.
    engine->write_line("usermove " + referee.legal_moves().front());
    referee.play(referee.legal_moves().front());
    expect_legal_move(referee, "after the refused reply");
    ask("force");
}

// A line longer than the 4095-character buffer was cut, and its rest taken as
// a line of its own.
TEST_F(Winboard, LongLinesAreReadWholeAndOverlongOnesRefused) {
    ask("force");
    EXPECT_EQ(ask("usermove" + std::string(5000, ' ') + "e2e4"), std::vector<std::string>{});
    EXPECT_EQ(ask("usermove e7e5"), std::vector<std::string>{});
    EXPECT_EQ(ask(std::string(20000, 'x') + " usermove g1f3"), std::vector<std::string>{});
    EXPECT_EQ(ask("usermove g1f3"), std::vector<std::string>{});
}
