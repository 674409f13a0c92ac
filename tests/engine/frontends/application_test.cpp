// The application shell: word splitting, the console front end, the new game
// every front end starts, and the lines that reach a front end through the
// search's input poll, driven in-process with the output captured.
#include "application.h"
#include "board.h"
#include "core_state.h"
#include "evaluation.h"
#include "extra_protocol.h"
#include "game.h"
#include "hash_tables.h"
#include "logger.h"
#include "search.h"
#include "search_stats.h"
#include "time_control.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The program's loop between the front ends (main.cpp).
[[noreturn]] void run_protocol_loop(Application *app);

namespace {

// Copies the null-terminated array from split_words into strings and frees the array with
// free_words, so each case compares plain vectors.
std::vector<std::string> words_of(const char *line) {
    std::vector<std::string> out;
    char **words = Application::split_words(line);
    for (char **w = words; *w; ++w) out.push_back(*w);
    Application::free_words(words);
    return out;
}

// An Application whose printed text lands in a string.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        application = new Application();
        set_output_sink([this](const char *text, std::size_t n) { output.append(text, n); });
    }
    // The application owns its handler and logger, so both are deleted before it, and the global
    // is cleared for the next test.
    void TearDown() override {
        delete application->handler;
        delete application->logger;
        delete application;
        application = nullptr;
    }
    std::string output;
    CoreStateRestorer core_state;
};

}  // namespace

// As the cases show, a newline ends the line, runs of blanks separate words, leading blanks
// vanish, and a tab stays inside its word. A blank before the newline leaves one empty word, "\n"
// alone gives one empty word, and a line of only blanks or nothing, with no newline, gives none.
TEST(SplitWords, BlankIsTheOnlySeparator) {
    struct Case {
        const char *line;
        std::vector<std::string> words;
    } cases[] = {
        {"go\n", {"go"}},
        {"\n", {""}},
        {"a  b\n", {"a", "b"}},
        {"a  b \n", {"a", "b", ""}},
        {"   xboard   now\n", {"xboard", "now"}},
        {"xboard\t\n", {"xboard\t"}},
        {"   \n", {""}},
        {"   ", {}},
        {"", {}},
        {"usermove e2e4", {"usermove", "e2e4"}},
    };
    for (const auto &c : cases) EXPECT_EQ(words_of(c.line), c.words) << "line: [" << c.line << "]";
}

TEST_F(ShellTest, ConsoleSwitchesOnlyOnItsExactCommands) {
    struct Case {
        const char *line;
        int32_t requested;
    } cases[] = {
        {"xboard\n", PROTOCOL_WINBOARD},
        {"uci\n", PROTOCOL_UCI},
        {" xboard\n", PROTOCOL_WINBOARD},
        {"xboard with more words\n", PROTOCOL_WINBOARD},
        {"XBOARD\n", PROTOCOL_NONE},
        {"xboard\t\n", PROTOCOL_NONE},
        {"\n", PROTOCOL_NONE},
        {"    \n", PROTOCOL_NONE},
        {"", PROTOCOL_NONE},
        {"go\n", PROTOCOL_NONE},
    };
    // A fresh console and a reset request for each case keep one case's switch from carrying into
    // the next.
    for (const auto &c : cases) {
        ExtraProtocol console(application);
        application->requested_protocol = PROTOCOL_NONE;
        console.command(c.line);
        EXPECT_EQ(application->requested_protocol, c.requested) << "line: [" << c.line << "]";
        // leave_loop must be set exactly when a protocol was requested, so the loop only hands
        // over on a real switch.
        EXPECT_EQ(console.leave_loop, c.requested != PROTOCOL_NONE) << "line: [" << c.line << "]";
    }
    EXPECT_EQ(output, "");  // the console never answers
}

// A front end that asks for a protocol that does not exist.
class BadSwitch : public ProtocolHandler {
public:
    using ProtocolHandler::ProtocolHandler;
    void command(const char *) override {}
    void run() override {
        // 7 matches no protocol the loop knows, which the death test below expects to end the
        // program.
        owner->requested_protocol = 7;
        leave_loop = 1;
    }
};

// run_protocol_loop never returns, so it runs in a child process, and the output sink goes to
// stderr so the death test can match the error line exactly.
TEST(ProtocolLoop, UnknownProtocolEndsWithCodeOne) {
    EXPECT_EXIT(
        {
            application = new Application();
            set_output_sink([](const char *text, std::size_t n) { fwrite(text, 1, n, stderr); });
            application->handler = new BadSwitch(application);
            run_protocol_loop(application);
        },
        ::testing::ExitedWithCode(1), "^Error: unknown protocol\n$");
}

TEST_F(ShellTest, ANewGameResetsTheBoardTheResultAndTheClock) {
    // A move played, a finished result and a changed clock give start_new_game something to undo.
    // Afterwards the ply is 0, the key matches a fresh computation, there is no result, and the
    // clock is conventional with 30000.
    game_board.new_game();
    game_board.make_move(game_board.parse_move("e2e4"));
    searcher.game_result = RESULT_REPETITION;
    time_control.own_clock = 1;
    start_new_game();
    EXPECT_EQ(game_board.ply, 0);
    EXPECT_EQ(game_board.position_key, game_board.compute_key());
    EXPECT_EQ(searcher.game_result, RESULT_NONE);
    EXPECT_EQ(time_control.mode, TIME_CONVENTIONAL);
    EXPECT_EQ(time_control.own_clock, 30000u);
}

// A GUI's line waiting during the search reaches the front end through the
// poll, and "stop" ends an endless analysis.
namespace {

class RecordingHandler : public ProtocolHandler {
public:
    using ProtocolHandler::ProtocolHandler;
    void command(const char *line) override {
        seen += line;
        // Stopping from inside the poll is the only thing that ends the endless analysis started
        // below.
        if (std::strncmp(line, "stop", 4) == 0) searcher.stop();
    }
    void run() override {}
    std::string seen;
};

}  // namespace

// Inside the child, a pipe replaces stdin and both lines are written before the search, so the
// first poll already finds them pending. Exit codes 2 and 3 mark set-up failures and 0 success.
// Fewer than three poll intervals of nodes shows the stop took effect within a few polls.
TEST_F(ShellTest, InputDuringTheSearchReachesTheFrontEnd) {
    EXPECT_EXIT(
        {
            int fds[2];
            if (pipe(fds) != 0) std::_Exit(2);
            dup2(fds[0], 0);
            if (write(fds[1], "ping 7\nstop\n", 12) != 12) std::_Exit(3);
            auto *handler = new RecordingHandler(application);
            application->handler = handler;
            main_hash.allocate();
            eval_hash.allocate();
            pawn_hash.allocate();
            game_board.set_from_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
            ThinkRequest request;
            request.mode = SEARCH_ANALYSING;
            const Move move = searcher.think(game_board, request);
            const bool ok = handler->seen == "ping 7\nstop\n" && move != NO_MOVE &&
                            search_stats.nodes < 3 * POLL_INTERVAL_NODES;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
