// Endgames with tablebases, as a GUI sees them: the tables of a directory
// given by "NalimovPath" or tolvek.ini turn into exact mate scores and moves.
#include "board.h"
#include "child_process.h"
#include "engine_io.h"
#include "evaluation.h"
#include "solver_position.h"
#include "table_fixture.h"
#include "engine_process.h"
#include "text_pattern.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// KRK: white king e1, rook a1; black king e5.
constexpr const char *KRK_FEN = "8/8/8/4k3/8/8/8/R3K3 w - - 0 1";

// The tables are written once for the whole suite and shared by every test, while each test still
// gets its own working directory.
class Tablebases : public EngineProcessTest {
protected:
    static void SetUpTestSuite() {
        // A function-local static, so the directory lives past each test until the program ends.
        static TempDir dir;
        write_class(dir.path(), "krk", "");
        write_class(dir.path(), "kqk", "");
        tables = dir.path();
    }

    // The solver's value of a position given as FEN.
    static int value_of(const char *fen) {
        // game_board is shared state: every call overwrites it with the given position before
        // solving.
        game_board.set_from_fen(fen);
        return solved_value(solver_position_of(game_board));
    }
    // The value after the engine's move in the KRK position.
    static int value_after(const std::string &move) {
        game_board.set_from_fen(KRK_FEN);
        // The engine's move is applied to a fresh KRK board and re-read through FEN, so the value
        // is from black's side to move.
        game_board.make_move(game_board.parse_move(move.c_str()));
        return value_of(game_board.to_fen().c_str());
    }

    static std::string tables;
};

std::string Tablebases::tables;

}  // namespace

TEST_F(Tablebases, UciReportsTheTablesMate) {
    // Distance to mate from the solver: a value of 32752 gives 15 moves; more than one is
    // required.
    const int moves = 32767 - value_of(KRK_FEN);
    ASSERT_GT(moves, 1);
    ChildProcess engine(TOLVEK_BINARY, {}, dir.string());
    engine.write_line("uci");
    ASSERT_TRUE(engine.read_until("uciok"));
    // The path is set before "position" and "go" so the search can probe the tables.
    engine.write_line("setoption name NalimovPath value " + tables);
    engine.write_line(std::string("position fen ") + KRK_FEN);
    engine.write_line("go depth 4");
    auto lines = engine.read_until_prefix("bestmove ", 30000);
    ASSERT_TRUE(lines.has_value());
    std::string last_info;
    for (const auto &line : *lines)
        if (line.find(" score ") != std::string::npos) last_info = line;
    EXPECT_NE(last_info.find(" score mate " + std::to_string(moves) + " "), std::string::npos) << last_info;
    EXPECT_TRUE(contains_pattern(last_info, " tbhits [1-9]")) << last_info;
    // "bestmove " is nine characters, so the next four are the move, as "a1a4".
    const std::string move = engine.last_line().substr(9, 4);
    // After a best move black is lost in one move fewer: for 15 moves, 14 - 32766 = -32752.
    EXPECT_EQ(value_after(move), (moves - 1) - 32766) << move;
    engine.write_line("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

TEST_F(Tablebases, WinboardReadsTheDirectoryFromTheConfigurationOnce) {
    const int moves = 32767 - value_of(KRK_FEN);
    // The configuration names the table directory and writes one log file, read back at the end.
    std::ofstream(dir / "tolvek.ini") << "EGTBDir: " << tables << "\nCreateLog: true\nLogInSingleFile: true\n";
    ChildProcess engine(TOLVEK_BINARY, {}, dir.string());
    engine.write_line("xboard");
    engine.write_line("new");
    engine.write_line("easy");
    engine.write_line("sd 4");
    engine.write_line(std::string("setboard ") + KRK_FEN);
    engine.write_line("go");
    auto lines = engine.read_until_prefix("move ", 30000);
    ASSERT_TRUE(lines.has_value());
    std::string last_iteration;
    for (const auto &line : *lines)
        if (contains_pattern(line, "^ ?\\d+\\. ")) last_iteration = line;
    const std::optional<PatternFound> score = search_pattern(last_iteration, "^ ?\\d+\\. +(-?\\d+) ");
    ASSERT_TRUE(score) << last_iteration;
    // Winboard shows the same mate as 32767 - 2 * moves: 15 moves gives 32737.
    EXPECT_EQ(std::stoi(score->groups[1]), 32767 - 2 * moves);
    EXPECT_NE(last_iteration.find("|tbhits:"), std::string::npos) << last_iteration;
    // "move " is five characters; the rest is the move itself.
    EXPECT_EQ(value_after(engine.last_line().substr(5)), (moves - 1) - 32766);

    // A new front end with the same list does not load the tables again.
    engine.write_line("uci");
    ASSERT_TRUE(engine.read_until("uciok"));
    engine.write_line("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
    std::ifstream in(dir / "tolveklog.txt");
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    const std::string checking = "## Checking for endgame tablebases in " + tables + "\n";
    const auto first = text.find(checking);
    ASSERT_NE(first, std::string::npos) << text;
    // Searching again from just past the first match must find nothing.
    EXPECT_EQ(text.find(checking, first + 1), std::string::npos);
    EXPECT_NE(text.find("## Using 3-men Endgame Tablebases\n## Allocated 1048576 bytes for EGTB cache\n"),
              std::string::npos);
}
