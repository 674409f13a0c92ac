// Endgame tables under UCI, as a GUI sees them: tables written by the tests'
// own solver, in a directory named in tolvek.ini or by "NalimovPath", turn
// into the exact mate distance of the solver, move after move to the mate.
#include "uci_fixture.h"

#include "solver_positions.h"

namespace {

std::string last_score_line(const std::vector<std::string> &lines) {
    std::string last;
    for (const std::string &line : lines)
        if (line.rfind("info score ", 0) == 0) last = line;
    return last;
}

class ClassicUciTablebases : public ClassicUci {
protected:
    // KQK plain and KRK compressed, in a directory named with capitals.
    void write_tables() {
        fs::create_directories(dir / "Tables");
        write_class((dir / "Tables").string(), "kqk", "");
        write_class((dir / "Tables").string(), "krk", "emd");
    }
};

}  // namespace

TEST_F(ClassicUciTablebases, KnownPositionsGetTheExactMateDistanceMoveAfterMove) {
    write_tables();
    write_file("tolvek.ini", "OpeningsBook: false\nEGTBDir: Tables\n");
    auto engine = start_uci();
    // Each game is played by the engine against itself to the mate; every
    // searched position must show the solver's distance, every move keep it.
    for (const std::string start : {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", "8/8/8/3k4/8/8/8/3QK3 b - - 0 1",
                                     "7k/8/6K1/8/8/8/8/R7 w - - 0 1"}) {
        SolverPosition position = solver_position_of(start);
        const int first_distance = mate_distance(solved_value(position));
        ASSERT_NE(first_distance, 0) << start;
        std::string moves;
        int plies = 0;
        for (;; ++plies) {
            const std::string line = "position fen " + start + (moves.empty() ? "" : " moves" + moves);
            StockfishReferee meant = position_of(line);
            if (meant.legal_moves().empty()) break;
            engine->write_line(line);
            engine->write_line("go depth 5");
            auto lines = engine->read_until_prefix("bestmove", ANSWER_TIMEOUT_MS);
            ASSERT_TRUE(lines.has_value()) << line;
            std::string why;
            ASSERT_TRUE(is_lawful_bestmove(meant, engine->last_line(), why)) << why;
            const int distance = mate_distance(solved_value(position));
            // A single legal reply is played without a search, and so without a score.
            const std::string score = last_score_line(*lines);
            if (meant.legal_moves().size() > 1 || !score.empty()) {
                EXPECT_NE(score.find(" score mate " + std::to_string(distance) + " "), std::string::npos)
                    << line << "\n" << score;
                EXPECT_TRUE(contains_pattern(score, " tbhits [1-9]")) << score;
            }
            // The move keeps the distance: the winner's shortens it by one,
            // the loser's keeps the longest defence.
            const std::string move = parse_bestmove(engine->last_line())->move;
            position = after_move(position, move);
            const int next = mate_distance(solved_value(position));
            EXPECT_EQ(next, distance > 0 ? -(distance - 1) : -distance) << line << " " << move;
            moves += " " + move;
            ASSERT_LT(plies, 100) << start;
        }
        StockfishReferee mated = position_of("position fen " + start + " moves" + moves);
        EXPECT_TRUE(mated.in_check()) << start << moves;
        EXPECT_EQ(plies, first_distance > 0 ? 2 * first_distance - 1 : -2 * first_distance) << start << moves;
    }
}

TEST_F(ClassicUciTablebases, NalimovOptionsLoadTheDirectoryAndSizeTheCache) {
    write_tables();
    auto engine = start_uci();
    const std::string using_pattern = "Using 3-men EGTB and [0-9]+KBs for indices and decompression tables";
    engine->write_line("setoption name NalimovPath value Tables");
    engine->write_line("isready");
    auto lines = engine->read_until("readyok");
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0], "Checking for endgame tablebases in tables");
    EXPECT_TRUE(matches_pattern((*lines)[1], using_pattern)) << (*lines)[1];
    EXPECT_EQ((*lines)[2], "Allocated 2097152 bytes for EGTB cache");
    const std::string using_line = (*lines)[1];

    struct Case {
        std::string line;
        std::vector<std::string> replies;
    } cases[] = {
        {"setoption name NalimovCache value 3", {"Allocated 3145728 bytes for EGTB cache"}},
        {"setoption name NalimovCache value 0", {"Allocated 2097152 bytes for EGTB cache"}},
        {"setoption name NalimovCache value 100", {"Allocated 67108864 bytes for EGTB cache"}},
        {"setoption name NalimovCache value -1", {"Allocated 1048576 bytes for EGTB cache"}},
        {"setoption name NalimovCache", {}},
        // The same directory is not loaded again.
        {"setoption name NalimovPath value Tables", {}},
        {"setoption name NalimovPath value " + std::string(256, 't'),
         {"info string Error (NalimovPath longer than 255 characters refused)"}},
        // The directory shown, sent back as GUIs do, keeps the tables it names.
        {"setoption name NalimovPath value tables", {}},
        {"setoption name NalimovCache value 4", {"Allocated 4194304 bytes for EGTB cache"}},
        {"setoption name NalimovPath value nowhere",
         {"Checking for endgame tablebases in nowhere",
          "Using 0-men EGTB and 0KBs for indices and decompression tables"}},
        {"setoption name NalimovCache value 5", {}},
        // The file system tells capitals apart: this spelling names no
        // directory, and while no table is loaded the right one tries again.
        {"setoption name NalimovPath value tables",
         {"Checking for endgame tablebases in tables",
          "Using 0-men EGTB and 0KBs for indices and decompression tables"}},
        {"setoption name NalimovPath value Tables",
         {"Checking for endgame tablebases in tables", using_line, "Allocated 5242880 bytes for EGTB cache"}},
    };
    for (const Case &c : cases) {
        engine->write_line(c.line);
        EXPECT_EQ(lines_until_ready(*engine), c.replies) << c.line;
    }
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}

// The protocol's own texts stay English in Spanish; the table cache's follow
// the language.
TEST_F(ClassicUciTablebases, OnlyTheCacheLinesFollowTheLanguage) {
    write_tables();
    write_file("tolvek.ini", "OpeningsBook: false\nLanguage: ESP\nEGTBDir: Tables\n");
    auto engine = start_uci();
    struct Case {
        const char *line;
        std::vector<std::string> replies;
    } cases[] = {
        {"position startpos moves e2e5", {"Illegal move: e2e5"}},
        {"ucinewgame", {"info string Error (unknown command): ucinewgame"}},
        {"go mate 3", {"info string mate don't implemented"}},
        {"setoption name NalimovCache value 3", {"Alojados 3145728 bytes para el cache de las bases de finales"}},
    };
    for (const Case &c : cases) {
        engine->write_line(c.line);
        EXPECT_EQ(lines_until_ready(*engine), c.replies) << c.line;
    }
}
