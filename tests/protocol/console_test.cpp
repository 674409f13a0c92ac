// The console protocol the program starts in, driven through pipes as a GUI
// drives it: switching, ignoring, and ending.
#include "child_process.h"
#include "engine_process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The whole reply to "uci", line by line up to "uciok"; the test compares it as one string, so any
// added, dropped or reordered option line, or any changed default, min or max, fails it.
const std::string UCI_IDENTITY_BLOCK =
    "id name Tolvek 4.0\n"
    "id author Ildaro Vastrelli\n"
    "option name Hash type spin default 1 min 1 max 1024\n"
    "option name Clear Hash type button\n"
    "option name OwnBook type check default true\n"
    "option name NalimovPath type string default \n"
    "option name NalimovCache type spin default 1 min 1 max 64\n"
    "option name Ponder type check default true\n"
    "option name PlayFRC type check default false\n"
    "option name UseLazyEval type check default false\n"
    "option name UseNullMove type check default true\n"
    "option name EvaluationHash type spin default 1 min 1 max 512\n"
    "option name PawnHash type spin default 1 min 1 max 64\n"
    "option name QueenValue type spin default 900 min -2000 max 2000\n"
    "option name RookValue type spin default 500 min -2000 max 2000\n"
    "option name BishopValue type spin default 300 min -2000 max 2000\n"
    "option name KnightValue type spin default 300 min -2000 max 2000\n"
    "option name PawnValue type spin default 100 min -2000 max 2000\n"
    "option name NullMoveMin type spin default 200 min 0 max 600\n"
    "option name NullMoveMax type spin default 300 min 0 max 600\n"
    "option name AspirationWindow type spin default 35 min 0 max 9000\n"
    "option name CheckExtension type spin default 100 min 0 max 500\n"
    "option name RecaptureExtension type spin default 75 min 0 max 500\n"
    "option name OneReplyCheckExtension type spin default 75 min 0 max 500\n"
    "option name MateTheatExtension type spin default 75 min 0 max 500\n"
    "option name PawnPushExtension type spin default 75 min 0 max 500\n"
    "option name BookFile type string default libro.bin\n"
    "option name CreateLog type check default false\n"
    "uciok\n";

// Each test runs the engine in its own empty working directory.
class Console : public EngineProcessTest {
protected:
    // Each call starts a fresh engine process, so the loops below launch once per input and a
    // switch made for one case never carries into the next.
    std::unique_ptr<ChildProcess> start() { return launch(); }
};

}  // namespace

// In the starting console "quit" must end the process with status 0 and print nothing at all.
TEST_F(Console, QuitEndsWithCodeZero) {
    auto engine = start();
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
    EXPECT_EQ(engine->read_all(), "");
}

// The empty string stands for staying in the console: nothing is written and closing input alone
// must end with status 0; the other two check the same after a switch.
TEST_F(Console, EndOfInputActsAsQuitInEveryProtocol) {
    for (const char *switch_line : {"", "xboard", "uci"}) {
        auto engine = start();
        if (*switch_line) engine->write_line(switch_line);
        engine->close_input();
        EXPECT_EQ(engine->wait_exit(), 0) << switch_line;
    }
}

// Wrong case, a trailing tab, blank or space-only lines, unknown words and a near-miss of a
// command are none of them switches; no output may appear for 300 ms, and the later quit shows the
// process still listens.
TEST_F(Console, IgnoredLinesGetNoReply) {
    auto engine = start();
    for (const char *line : {"XBOARD", "xboard\t", "", "    ", "hello world", "evaltest_not", "Uci"})
        engine->write_line(line);
    EXPECT_TRUE(engine->silent_for(300));
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}

// Leading spaces, extra words and a trailing carriage return still switch, unlike the trailing tab
// above; ping/pong shows the winboard loop answers after "feature done=0".
TEST_F(Console, XboardSwitchesToWinboard) {
    for (const char *line : {"xboard", "  xboard", "xboard extra words", "xboard\r"}) {
        auto engine = start();
        engine->write_line(line);
        EXPECT_EQ(engine->read_line(), "feature done=0") << line;
        engine->write_line("ping 42");
        EXPECT_EQ(engine->read_line(), "pong 42");
        engine->write_line("quit");
        EXPECT_EQ(engine->wait_exit(), 0);
    }
    // Logging is off by default: no folder appears.
    EXPECT_FALSE(std::filesystem::exists(dir / "logs"));
}

TEST_F(Console, UciSendsItsIdentityBlock) {
    auto engine = start();
    engine->write_line("uci");
    std::string block;
    // A failed read ends the loop early and leaves a shorter block, which then fails the
    // comparison.
    while (auto line = engine->read_line()) {
        block += *line + "\n";
        if (*line == "uciok") break;
    }
    EXPECT_EQ(block, UCI_IDENTITY_BLOCK);
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}

// Switching works in both directions and back again: each switch is confirmed by its own first
// reply before the next line is sent.
TEST_F(Console, ProtocolsSwitchBothWays) {
    auto engine = start();
    engine->write_line("uci");
    ASSERT_TRUE(engine->read_until("uciok"));
    engine->write_line("xboard");
    EXPECT_EQ(engine->read_line(), "feature done=0");
    engine->write_line("uci");
    ASSERT_TRUE(engine->read_until("uciok"));
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}
