// The UCI front end of the real tolvek-classic, driven through pipes as GUIs
// drive it: the identity block, the commands and options, the searches and
// their limits, and the bursts GUIs send on a ponder miss or a "move now".
// Every answer is checked against the legal moves of the position meant.
#include "uci_fixture.h"

#include "book.h"

#include <algorithm>
#include <random>
#include <set>
#include <thread>

namespace {

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The block "uci" prints, from the identity to "uciok", as it follows the prompt.
std::string identity_block(const std::string &hash, const std::string &own_book, const std::string &path,
                           const std::string &cache, const std::string &book, const std::string &log) {
    return "\nid name Tolvek 3.82\nid author Ildaro Vastrelli\n"
           "option name Hash type spin default " + hash + " min 1 max 512\n"
           "option name Ponder type check default true\n"
           "option name OwnBook type check default " + own_book + "\n"
           "option name NalimovPath type string default " + path + "\n"
           "option name NalimovCache type spin default " + cache + " min 1 max 64\n"
           "option name BookFile type string default " + book + "\n"
           "option name Log type check default " + log + "\n"
           "option name ClearHash type button\n"
           "uciok\n";
}

// The moves "genmoves" lists, as a set.
std::set<std::string> listed_moves(ChildProcess &engine) {
    engine.write_line("genmoves");
    const std::vector<std::string> lines = lines_until_ready(engine);
    std::set<std::string> moves;
    for (const std::string &line : lines) {
        std::istringstream words(line);
        for (std::string move; words >> move;) moves.insert(move);
    }
    return moves;
}

std::set<std::string> as_set(const std::vector<std::string> &moves) { return {moves.begin(), moves.end()}; }

// The lines an engine prints for "go" up to its bestmove line, which is
// last, and is checked against the position meant.
std::vector<std::string> search_lines(ChildProcess &engine, const std::string &go, StockfishReferee &meant) {
    engine.write_line(go);
    auto lines = engine.read_until_prefix("bestmove", ANSWER_TIMEOUT_MS);
    EXPECT_TRUE(lines.has_value()) << go;
    std::vector<std::string> all = lines.value_or(std::vector<std::string>{});
    all.push_back(engine.last_line());
    std::string why;
    EXPECT_TRUE(is_lawful_bestmove(meant, all.back(), why)) << go << ": " << why;
    return all;
}

bool has_line(const std::vector<std::string> &lines, const std::string &wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The largest depth of the score lines.
int deepest_score_line(const std::vector<std::string> &lines) {
    int deepest = 0;
    for (const std::string &line : lines)
        if (const auto depth = search_pattern(line, "^info score .* depth ([0-9]+) "))
            deepest = std::max(deepest, std::stoi(depth->groups[1]));
    return deepest;
}

// The lines that tell a search's time budget.
std::vector<std::string> think_time_lines(const std::vector<std::string> &lines) {
    std::vector<std::string> found;
    for (const std::string &line : lines)
        if (line.rfind("I will think for ", 0) == 0) found.push_back(line);
    return found;
}

}  // namespace

TEST_F(ClassicUci, IdentityBlockFollowsThePromptWithTheSettingsInForce) {
    struct Case {
        const char *ini;
        std::string block;
    } cases[] = {
        // A 16 MB table holds whole entries only: 15 MB and a little.
        {"OpeningsBook: false\n", identity_block("15", "false", "d:\\egtb", "2", "libro.bin", "false")},
        {"HashMB: 64\nEGTBDir: /Tables/Six\nEGTBCacheMB: 4\nOpnBookFile: Libro2.BIN\nLog: true\n",
         identity_block("63", "true", "/tables/six", "4", "libro2.bin", "true")},
        // Defaults beyond the ranges shown are shown at their ends.
        {"HashMB: 1\nEGTBCacheMB: 128\n", identity_block("1", "true", "d:\\egtb", "64", "libro.bin", "false")},
    };
    for (const Case &c : cases) {
        write_file("tolvek.ini", c.ini);
        const Transcript r = run("uci\nquit\n");
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(console_part(r.output), "\n" + P + c.block + "Deallocating the hash table memory.\nGood bye!\n");
    }
}

TEST_F(ClassicUci, LinesNoRowNamesAndRefusedGoesAreAnsweredWithoutASearch) {
    auto engine = start_uci();
    for (const char *line : {"ucinewgame", "debug on", "Stop", "uci", "go mate 3", "go searchmoves e2e4 d2d4",
                             "go depth 2 mate 3", "", "   "})
        engine->write_line(line);
    EXPECT_EQ(lines_until_ready(*engine),
              (std::vector<std::string>{"info string Error (unknown command): ucinewgame",
                                        "info string Error (unknown command): debug on",
                                        "info string Error (unknown command): Stop",
                                        "info string Error (unknown command): uci", "info string mate don't implemented",
                                        "info string searchmoves don't implemented",
                                        "info string mate don't implemented"}));
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}

TEST_F(ClassicUci, PositionListPlaysTheLegalMovesAndRefusesTheOthers) {
    auto engine = start_uci();
    struct Case {
        const char *line;
        std::vector<std::string> replies;
        const char *meant;  // the position the engine must then hold
    } cases[] = {
        {"position startpos moves e2e4 e7e5 e2e5 g1f3 xyz b8c6 e1 E7E5",
         {"Illegal move: e2e5", "Illegal move: xyz", "Illegal move: e1", "Illegal move: E7E5"},
         "position startpos moves e2e4 e7e5 g1f3 b8c6"},
        // Without a position word the moves go on from the position held.
        {"position moves f1b5 a7a6", {}, "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"},
        {"position", {}, "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"},
        {"position fen", {}, "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"},
        // A refused FEN keeps the position, and its moves are not played on it.
        {"position fen 9/8/8/8/8/8/8/8 w - - 0 1 moves a7a5",
         {"Error: a rank of the FEN holds more than eight squares; the position is unchanged."},
         "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"},
        {"position fen 4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1 moves e1c1 e8e7", {},
         "position fen 4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1 moves e1c1 e8e7"},
        // In standard chess the queen-side right names the corner rook, whose way b8 blocks.
        {"position fen rr2k3/8/8/8/8/8/8/4K3 b q - 0 1 moves e8c8", {"Illegal move: e8c8"},
         "position fen rr2k3/8/8/8/8/8/8/4K3 b q - 0 1"},
        {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8 b7b8n", {"Illegal move: b7b8"},
         "position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8n"},
        {"position startpos moves", {}, "position startpos"},
    };
    for (const Case &c : cases) {
        engine->write_line(c.line);
        EXPECT_EQ(lines_until_ready(*engine), c.replies) << c.line;
        StockfishReferee meant = position_of(c.meant);
        EXPECT_EQ(listed_moves(*engine), as_set(meant.legal_moves())) << c.line;
    }
}

TEST_F(ClassicUci, GameRecordTakesNoMoveBeyondItsLastSlotAndOverlongLinesAreRefusedWhole) {
    // 1023 plies fill the record but its last slot: g1f3 g8f6 f3g1, black to move.
    const std::string shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string line = "position startpos moves";
    for (int ply = 0; ply < 1024; ++ply) line += " " + shuffle[ply % 4];
    ASSERT_GT(line.size(), 4095u);
    auto engine = start_uci();
    engine->write_line(line);
    EXPECT_EQ(lines_until_ready(*engine), std::vector<std::string>{"Illegal move: f6g8"});
    StockfishReferee meant = position_of("position startpos moves g1f3 g8f6 f3g1");
    EXPECT_EQ(listed_moves(*engine), as_set(meant.legal_moves()));
    for (const char *go : {"go depth 3", "go wtime 1000 btime 1000"}) {
        engine->write_line(go);
        expect_lawful_bestmove(*engine, meant);
    }

    // A line longer than any position line is refused whole.
    engine->write_line("position startpos moves e2e4" + std::string(9000, ' ') + "e7e5");
    EXPECT_EQ(lines_until_ready(*engine),
              std::vector<std::string>{"info string Error (line longer than 8191 characters refused)"});
    EXPECT_EQ(listed_moves(*engine), as_set(meant.legal_moves()));
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}

TEST_F(ClassicUci, HashSizesStayWithinTheOptionsRange) {
    auto engine = start_uci();
    const std::string freed = "Deallocating the hash table memory.", cleaned = "Transposition Hash tables cleaned.";
    struct Case {
        const char *line;
        std::vector<std::string> replies;
    } cases[] = {
        {"setoption name Hash value 0", {freed, "Allocated 349525 hash entries = 16777200 bytes", cleaned}},
        {"setoption name Hash value 2", {freed, "Allocated 43690 hash entries = 2097120 bytes", cleaned}},
        {"setoption name Hash value many", {freed, "Allocated 349525 hash entries = 16777200 bytes", cleaned}},
        {"setoption name Hash value -3", {freed, "Allocated 21845 hash entries = 1048560 bytes", cleaned}},
        // Without its value nothing is read past the line.
        {"setoption name Hash value", {}},
        {"setoption name Hash", {}},
        {"setoption name", {}},
        {"setoption", {}},
        {"setoption name ClearHash", {cleaned}},
        {"setoption name Skill Level value 0", {}},
    };
    for (const Case &c : cases) {
        engine->write_line(c.line);
        EXPECT_EQ(lines_until_ready(*engine), c.replies) << c.line;
    }
}

TEST_F(ClassicUci, OptionsChangeTheSettingsTheyName) {
    auto engine = start_uci();
    engine->write_line("position startpos moves e2e4");
    StockfishReferee meant = position_of("position startpos moves e2e4");
    // Ponder off: no expected reply; on again: one.
    engine->write_line("setoption name Ponder value false");
    EXPECT_FALSE(parse_bestmove(search_lines(*engine, "go depth 4", meant).back())->ponder.size());
    engine->write_line("setoption name Ponder value maybe");
    EXPECT_FALSE(parse_bestmove(search_lines(*engine, "go depth 4", meant).back())->ponder.size());
    engine->write_line("setoption name Ponder value true");
    EXPECT_TRUE(parse_bestmove(search_lines(*engine, "go depth 4", meant).back())->ponder.size());

    // The book, by the name as written.
    engine->write_line("setoption name OwnBook value true");
    engine->write_line("setoption name BookFile value Libro2.BIN");
    EXPECT_TRUE(has_line(search_lines(*engine, "go depth 1", meant), "I can't open the file Libro2.BIN!"));
    engine->write_line("setoption name OwnBook value false");
    EXPECT_FALSE(has_line(search_lines(*engine, "go depth 1", meant), "I can't open the file Libro2.BIN!"));
    engine->write_line("setoption name BookFile value " + std::string(300, 'b'));
    EXPECT_EQ(lines_until_ready(*engine),
              std::vector<std::string>{"info string Error (BookFile longer than 207 characters refused)"});

    // The log: opened with the next free name, closed again.
    write_file("tolvek000.log", "");
    engine->write_line("setoption name Log value true");
    engine->write_line("genmoves");
    lines_until_ready(*engine);
    engine->write_line("setoption name Log value false");
    lines_until_ready(*engine);
    const std::string log = read_file("tolvek001.log");
    EXPECT_NE(log.find("genmoves\n"), std::string::npos) << log;
    EXPECT_NE(log.find("isready\nreadyok\nsetoption name Log value false\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("readyok\nreadyok"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir / "tolvek002.log"));
}

// GUIs send every option back with the default shown, which is lower-cased.
TEST_F(ClassicUci, BookFileSentBackAsShownStillNamesTheBookInForce) {
    ASSERT_TRUE(book_create_handle());
    ASSERT_EQ(book_open((dir / "Libro2.BIN").c_str(), BookOpenMode::CREATE), 0);
    book_close();
    write_file("tolvek.ini", "OpnBookFile: Libro2.BIN\n");
    auto engine = start_uci();
    engine->write_line("position startpos");
    StockfishReferee meant = position_of("position startpos");
    struct Case {
        const char *value;  // nullptr: the name from tolvek.ini
        bool opens;
    } cases[] = {{nullptr, true}, {"libro2.bin", true}, {"LIBRO2.BIN", false}, {"Libro2.BIN", true}};
    for (const Case &c : cases) {
        if (c.value) engine->write_line(std::string("setoption name BookFile value ") + c.value);
        bool refused = false;
        for (const std::string &line : search_lines(*engine, "go depth 1", meant))
            refused = refused || line.rfind("I can't open the file", 0) == 0;
        EXPECT_EQ(refused, !c.opens) << (c.value ? c.value : "tolvek.ini");
    }
}

TEST_F(ClassicUci, UnlimitedSearchesAnswerOnlyWhenTold) {
    struct Case {
        const char *position;
        const char *go;
        const char *release;  // what lets the answer out
        bool ponder_move_allowed;
    } cases[] = {
        // A single legal move: the search ends at once, the answer waits.
        {"position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1", "go infinite", "stop", true},
        {"position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1", "go ponder wtime 1000 btime 1000", "ponderhit", true},
        {"position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1", "go ponder wtime 1000 btime 1000", "stop", false},
        // Mated and stalemated: no move, still only when told.
        {"position fen 7k/8/8/8/8/8/6q1/6qK w - - 0 1", "go infinite", "stop", false},
        {"position fen 7k/8/8/8/8/6q1/8/7K w - - 0 1", "go ponder", "stop", false},
        {"position startpos moves d2d4 g8f6", "go infinite", "stop", true},
        {"position startpos moves d2d4 g8f6", "go ponder wtime 3000 btime 3000", "stop", false},
    };
    auto engine = start_uci();
    for (const Case &c : cases) {
        engine->write_line(c.position);
        engine->write_line(c.go);
        // Only a ponder search turns into a timed one on "ponderhit".
        if (std::string(c.go) == "go infinite") engine->write_line("ponderhit");
        EXPECT_FALSE(engine->read_until_prefix("bestmove", 700).has_value()) << c.position << " " << c.go;
        engine->write_line(c.release);
        StockfishReferee meant = position_of(c.position);
        const std::string answer = expect_lawful_bestmove(*engine, meant, 5000);
        if (!c.ponder_move_allowed) {
            EXPECT_EQ(answer.find(" ponder "), std::string::npos) << answer;
        }
    }
}

TEST_F(ClassicUci, PonderhitTurnsThePonderSearchIntoATimedOne) {
    auto engine = start_uci();
    const std::string position = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5";
    engine->write_line(position);
    engine->write_line("go ponder wtime 4000 btime 4000");
    EXPECT_FALSE(engine->read_until_prefix("bestmove", 500).has_value());
    engine->write_line("ponderhit");
    StockfishReferee meant = position_of(position);
    const std::string answer = expect_lawful_bestmove(*engine, meant, 5000);
    EXPECT_NE(answer.find(" ponder "), std::string::npos) << answer;
    // A stray ponderhit changes nothing.
    engine->write_line("ponderhit");
    EXPECT_TRUE(lines_until_ready(*engine).empty());
}

TEST_F(ClassicUci, TimeLimitsOfOneGoDoNotOutliveIt) {
    auto engine = start_uci();
    const std::string start = "position startpos", after_e4 = "position startpos moves e2e4",
                      after_nc6 = "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    // Ten seconds each, no increment, and a minute or less left to spread: a sixtieth.
    const std::string sixtieth = "I will think for 0.16 sec.";
    struct Case {
        const std::string &position;
        const char *go;
        std::vector<std::string> think_time;
        int deepest;  // of the score lines; 0 when not checked
    } cases[] = {
        {after_e4, "go movetime 1000", {"I will think for 1.00 sec."}, 0},
        {after_e4, "go wtime 10000 btime 10000", {sixtieth}, 0},
        {after_e4, "go depth 5", {}, 5},
        // The clock and increment of the side to move are the engine's own:
        // a tenth of the opponent's time, spread thinly; an increment on top.
        {after_e4, "go wtime 100000 btime 10000", {"I will think for 0.12 sec."}, 0},
        {start, "go wtime 10000 btime 100000", {"I will think for 0.12 sec."}, 0},
        {after_e4, "go wtime 10000 btime 10000 winc 0 binc 2000", {"I will think for 2.16 sec."}, 0},
        {start, "go wtime 10000 btime 10000 winc 2000 binc 0", {"I will think for 2.16 sec."}, 0},
        {after_nc6, "go wtime 10000 btime 10000 winc 0 binc 0 movestogo 30", {sixtieth}, 0},
        // The clocks of the last go are gone; a node limit ends the search
        // at once, at any depth asked for.
        {after_nc6, "go nodes 1", {"I will think for 0.01 sec."}, 0},
        {after_nc6, "go depth 1000 nodes 20000", {}, 0},
        // Too shallow a depth still searches one iteration, which finds a move.
        {after_nc6, "go depth 0", {}, 0},
        {after_nc6, "go depth -5", {}, 0},
        // A keyword without its number is skipped: no clock at all, the shortest budget.
        {after_nc6, "go movetime", {"I will think for 0.01 sec."}, 0},
    };
    for (const Case &c : cases) {
        engine->write_line(c.position);
        StockfishReferee meant = position_of(c.position);
        const std::vector<std::string> lines = search_lines(*engine, c.go, meant);
        EXPECT_EQ(think_time_lines(lines), c.think_time) << c.go;
        if (c.deepest) {
            EXPECT_EQ(deepest_score_line(lines), c.deepest) << c.go;
        }
    }
}

TEST_F(ClassicUci, StopAndPositionAndGoInOneBurstAnswerTheOldSearchThenTheNewOne) {
    struct Case {
        const char *position;
        const char *go;
        int stop_after_ms;
        const char *next_position;
        const char *next_go;
    } cases[] = {
        {"position fen 1n2kb1r/5pp1/2pp4/1p1n2qp/1p1PpRbP/rNN2P2/R1P1P1P1/2BQKB2 b k - 0 14", "go movetime 5000", 450,
         "position startpos moves b2b4 f7f6 g2g4 e7e5 a2a3 f8b4 h2h4 b4c5 f2f3 g7g6 c2c4 d7d5", "go depth 3"},
        {"position fen 8/PPPPPPPP/8/8/8/8/pppppppp/K6k w - - 0 1", "go ponder", 500,
         "position startpos moves b2b4 c7c5 f2f3 f7f6", "go depth 1"},
        // A ponder miss: the expected reply was b8c6, the opponent played g8f6.
        {"position startpos moves e2e4 e7e5 g1f3 b8c6", "go ponder wtime 5000 btime 5000", 300,
         "position startpos moves e2e4 e7e5 g1f3 g8f6", "go wtime 5000 btime 5000"},
        // "Move now" at once: stopped before any iteration finished.
        {"position startpos moves e2e4", "go infinite", 0, "position startpos moves e2e4 c7c5", "go depth 2"},
    };
    auto engine = start_uci();
    for (const Case &c : cases) {
        engine->write_line(c.position);
        if (c.stop_after_ms) {
            engine->write_line(c.go);
            pause_ms(c.stop_after_ms);
            engine->write_raw(std::string("stop\n") + c.next_position + "\n" + c.next_go + "\n");
        } else {
            engine->write_raw(std::string(c.go) + "\nstop\n" + c.next_position + "\n" + c.next_go + "\n");
        }
        StockfishReferee old_position = position_of(c.position), new_position = position_of(c.next_position);
        expect_lawful_bestmove(*engine, old_position);
        expect_lawful_bestmove(*engine, new_position);
    }

    // The "stop" behind a waiting "go" belongs to the search that "go" starts.
    engine->write_line("position startpos");
    engine->write_line("go infinite");
    pause_ms(300);
    engine->write_raw("stop\nposition startpos moves d2d4\ngo infinite\nisready\nstop\n");
    StockfishReferee start_position = position_of("position startpos"),
                after_d4 = position_of("position startpos moves d2d4");
    expect_lawful_bestmove(*engine, start_position);
    auto between = engine->read_until_prefix("bestmove", ANSWER_TIMEOUT_MS);
    ASSERT_TRUE(between.has_value());
    EXPECT_TRUE(has_line(*between, "readyok"));
    std::string why;
    EXPECT_TRUE(is_lawful_bestmove(after_d4, engine->last_line(), why)) << why;
}

// A "go" that came during a search once held the "stop" and "isready" behind
// it, and nothing but "quit" was answered again. "stop", "ponderhit" and
// "isready" act on the running search whatever waits before them; the waiting
// "go" then starts its own search and answers for itself.
TEST_F(ClassicUci, AGoDuringASearchHoldsNothingBack) {
    auto engine = start_uci();
    StockfishReferee start_position = position_of("position startpos");
    for (const char *go : {"go infinite", "go ponder", "go ponder wtime 60000 btime 60000"}) {
        engine->write_line("position startpos");
        engine->write_line(go);
        pause_ms(300);
        engine->write_raw(std::string(go).find("ponder") != std::string::npos ? "go depth 1\nponderhit\nstop\nisready\n"
                                                                               : "go depth 1\nstop\nisready\n");
        auto first = engine->read_until_prefix("bestmove", ANSWER_TIMEOUT_MS);
        ASSERT_TRUE(first.has_value()) << go;
        std::string why;
        EXPECT_TRUE(is_lawful_bestmove(start_position, engine->last_line(), why)) << go << ": " << why;
        auto second = engine->read_until_prefix("bestmove", ANSWER_TIMEOUT_MS);
        ASSERT_TRUE(second.has_value()) << go << ": the waiting go";
        EXPECT_TRUE(is_lawful_bestmove(start_position, engine->last_line(), why)) << go << ": " << why;
        // The burst's isready may be answered after either answer: a second
        // one makes sure it has come, and then comes itself.
        first->insert(first->end(), second->begin(), second->end());
        engine->write_line("isready");
        int readies = int(std::count(first->begin(), first->end(), "readyok"));
        for (; readies < 2 && engine->read_until("readyok", ANSWER_TIMEOUT_MS).has_value(); ++readies) {
        }
        EXPECT_EQ(readies, 2) << go;
    }
}

// isready is answered while the search goes on. Regression: lines read by the
// poll deep inside a search replaced the board and the table under it.
TEST_F(ClassicUci, IsreadyIsAnsweredDuringASearchAndLinesThatChangeTheBoardWaitForItsAnswer) {
    auto engine = start_uci();
    engine->write_line("position startpos moves d2d4 d7d5 c2c4");
    engine->write_line("go infinite");
    pause_ms(300);
    engine->write_raw("setoption name Hash value 2\nposition startpos moves e2e4\nboard\nucinewgame\nisready\n");
    auto lines = engine->read_until("readyok", 5000);
    ASSERT_TRUE(lines.has_value());
    for (const std::string &line : *lines) EXPECT_EQ(line.rfind("info", 0), 0u) << line;
    EXPECT_FALSE(engine->read_until_prefix("bestmove", 500).has_value());
    engine->write_line("stop");
    StockfishReferee meant = position_of("position startpos moves d2d4 d7d5 c2c4");
    expect_lawful_bestmove(*engine, meant);
    // Then the kept lines, in order.
    auto kept = engine->read_until("info string Error (unknown command): ucinewgame");
    ASSERT_TRUE(kept.has_value());
    ASSERT_GE(kept->size(), 3u);
    EXPECT_EQ((*kept)[0], "Deallocating the hash table memory.");
    EXPECT_EQ((*kept)[1], "Allocated 43690 hash entries = 2097120 bytes");
    EXPECT_EQ((*kept)[3], "");
    meant = position_of("position startpos moves e2e4");
    engine->write_line("go depth 3");
    expect_lawful_bestmove(*engine, meant);
}

TEST_F(ClassicUci, PositionsFullOfQueensStillGetALegalMove) {
    struct Case {
        const char *position;
        const char *go;
        int stop_after_ms;  // 0: the search ends by its own limits
    } cases[] = {
        {"position fen 1QQQQQQK/Q7/8/8/8/8/q7/1qqqqqqk w - - 0 1", "go wtime 5000 btime 5000", 0},
        {"position fen 1QQQQQQK/Q7/8/8/8/8/q7/1qqqqqqk w - - 0 1", "go infinite", 300},
        {"position fen QQQQQQQK/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk w - - 0 1", "go depth 1", 100},
        {"position fen QQQQQQQK/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk w - - 0 1", "go depth 1", 100},
        {"position fen qqqqqqqk/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQQQQK b - - 0 1", "go infinite", 1},
    };
    auto engine = start_uci();
    for (const Case &c : cases) {
        engine->write_line(c.position);
        engine->write_line(c.go);
        if (c.stop_after_ms) {
            pause_ms(c.stop_after_ms);
            engine->write_line("stop");
        }
        StockfishReferee meant = position_of(c.position);
        expect_lawful_bestmove(*engine, meant);
    }
}

TEST_F(ClassicUci, DrawsByTheRulesStillGetALegalMoveAndOnlyMateOrStalemateNone) {
    struct Case {
        const char *position;
        const char *answer;  // nullptr: any legal move
    } cases[] = {
        {"position fen r1r5/3k4/8/8/R7/8/8/3K3R w - - 103 3", nullptr},
        {"position fen 8/4k3/8/8/8/8/8/5K2 w - - 2 2", nullptr},
        {"position fen 8/4k3/8/8/8/8/8/5KB1 b - - 2 2", nullptr},
        {"position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", nullptr},
        {"position fen 7k/8/8/8/8/8/6q1/6qK w - - 0 1", "bestmove xxxx"},
        {"position fen 7k/8/8/8/8/6q1/8/7K w - - 0 1", "bestmove xxxx"},
    };
    auto engine = start_uci();
    for (const Case &c : cases) {
        for (const char *go : {"go depth 1", "go depth 3", "go wtime 2000 btime 2000"}) {
            engine->write_line(c.position);
            engine->write_line(go);
            StockfishReferee meant = position_of(c.position);
            const std::string answer = expect_lawful_bestmove(*engine, meant);
            if (c.answer) {
                EXPECT_EQ(answer, c.answer) << c.position;
            }
        }
    }
}

TEST_F(ClassicUci, EndOfInputEndsTheProgramAsQuitDoes) {
    for (const char *input : {"uci\n", "uci\nposition startpos\ngo infinite\n", "uci\ngo ponder\nquit\n"}) {
        const Transcript r = run(input);
        EXPECT_EQ(r.code, 0) << input;
        EXPECT_TRUE(r.output.size() > 10 && r.output.substr(r.output.size() - 10) == "Good bye!\n") << r.output;
    }
}

// Random bursts as GUIs send them, from a fixed seed: searches of every
// kind, stopped or hit at random moments, "stop", a new position and "go" in
// one write, isready among them. Every search gets exactly one answer, legal
// in the position it was started for, and every isready its readyok.
TEST_F(ClassicUci, SlowRandomBurstsAlwaysGetOneLegalAnswerPerSearch) {
    const char *positions[] = {
        "position startpos",
        "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "position fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "position fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3 moves e5f6",
        "position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1",
        "position fen 7k/8/8/8/8/6q1/8/7K w - - 0 1",
        "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
        "position fen r1r5/3k4/8/8/R7/8/8/3K3R w - - 103 3",
        "position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1",
    };
    std::mt19937 random(20261215);
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    auto any_position = [&] { return std::string(positions[below(int(std::size(positions)))]); };
    auto finite_go = [&]() -> std::string {
        switch (below(5)) {
        case 0: return "go depth " + std::to_string(1 + below(3));
        case 1: return "go movetime " + std::to_string(5 + below(200));
        case 2: return "go wtime " + std::to_string(100 + below(3000)) + " btime " + std::to_string(100 + below(3000));
        case 3: return "go nodes " + std::to_string(1 + below(100000));
        default: return "go";
        }
    };
    const char *unlimited_goes[] = {"go infinite", "go ponder", "go ponder wtime 2000 btime 2000"};

    auto engine = start_uci();
    std::vector<std::string> unanswered;  // the position of each search not yet answered, in order
    int readies_sent = 0, readies_seen = 0;
    auto answers = [&] {
        for (const std::string &position : unanswered) {
            auto lines = engine->read_until_prefix("bestmove", ANSWER_TIMEOUT_MS);
            ASSERT_TRUE(lines.has_value()) << position;
            readies_seen += int(std::count(lines->begin(), lines->end(), "readyok"));
            std::string why;
            StockfishReferee meant = position_of(position);
            EXPECT_TRUE(is_lawful_bestmove(meant, engine->last_line(), why)) << position << ": " << why;
        }
        unanswered.clear();
    };
    for (int round = 0; round < 60; ++round) {
        const std::string position = any_position();
        const bool unlimited = below(2) == 0;
        const std::string go = unlimited ? unlimited_goes[below(3)] : finite_go();
        unanswered.push_back(position);
        if (unlimited && below(4) == 0) {
            // "Move now" before the search could start.
            const std::string next = any_position();
            unanswered.push_back(next);
            engine->write_raw(position + "\n" + go + "\nstop\n" + next + "\ngo depth 2\n");
        } else {
            engine->write_raw(position + "\n" + go + "\n");
            pause_ms(below(300));
            if (below(3) == 0) {
                engine->write_line("isready");
                ++readies_sent;
            }
            if (go.rfind("go ponder", 0) == 0 && below(2) == 0) {
                engine->write_line("ponderhit");
            } else if (unlimited || below(3) == 0) {
                // A stop, with the next search in the same write or alone.
                if (below(2) == 0) {
                    const std::string next = any_position(), next_go = finite_go();
                    unanswered.push_back(next);
                    engine->write_raw("stop\n" + next + "\n" + next_go + "\n");
                } else {
                    engine->write_line("stop");
                }
            }
        }
        answers();
        if (HasFatalFailure()) return;
    }
    // Every search has answered: the readyoks still due come at once.
    engine->write_line("isready");
    ++readies_sent;
    while (readies_seen < readies_sent) {
        ASSERT_TRUE(engine->read_until("readyok", ANSWER_TIMEOUT_MS).has_value())
            << readies_seen << " of " << readies_sent << " isready answered";
        ++readies_seen;
    }
    EXPECT_TRUE(engine->silent_for(300));
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}
