// The test tools: the evaluation symmetry test over mirrored positions from
// perft walks, the EPD runner's verdicts and result files, the speed test's
// counts and the printouts' exact formats.
#include "engine_fixture.h"
#include "fen_mirror.h"
#include "hash_tables.h"
#include "notation.h"
#include "search.h"
#include "test_tools.h"
#include "scratch_directory.h"
#include "text_pattern.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each walk records the position before each of up to 24 plies, so one start position gives at
// most 24 FENs. A walk stops sooner when it reaches a position with no legal move.
constexpr int WALK_PLIES = 24;  // positions taken from each perft start position
// A fixed seed gives the same walks, and so the same positions, on every run, so a failing pair
// shows up again on the next run.
constexpr uint32_t WALK_SEED = 20261214;
// One second per position: the shortest time the runner accepts.
constexpr long ONE_SECOND = 1;
// WAC positions of the slow test and how many at least must be solved.
constexpr int WAC_SUBSET_SIZE = 10;
// At least 7 of the 10 positions must be solved; the count may vary with machine speed, because
// each position gets only a second.
constexpr int WAC_SUBSET_MIN_SOLVED = 7;

// Too large for the stack.
Board walker;

// Counts matches that do not overlap: each new search starts after the end of the last match. For
// example, "aaaa" with "aa" counts 2, not 3.
int count_of(const std::string &text, const std::string &part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The FEN of every start position in the perft data file.
std::vector<std::string> perft_start_positions() {
    // Each non-blank line's text before its first ';' is taken as the FEN; a line without ';' is
    // taken whole. If the file cannot be opened, the loop reads nothing and the list is empty.
    std::ifstream in(TEST_DATA_DIR "/perft.txt");
    std::vector<std::string> fens;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) fens.push_back(line.substr(0, line.find(';')));
    return fens;
}

// Positions met on random legal walks from the perft start positions.
std::vector<std::string> walked_positions() {
    // The walk draws each move as random() modulo the number of legal moves, from the seeded
    // generator.
    std::mt19937 random(WALK_SEED);
    std::vector<std::string> positions;
    // Generation writes into this buffer and sets walker.move_count, which the legality loop below
    // reads.
    Move list[MOVE_LIST_CAPACITY];
    for (const std::string &start : perft_start_positions()) {
        // The shared board is reset from each start FEN, so walks never carry over into each
        // other.
        walker.set_from_fen(start.c_str());
        for (int ply = 0; ply < WALK_PLIES; ++ply) {
            // The FEN is taken before the move, so each start position is itself one of the tested
            // positions.
            positions.push_back(walker.to_fen());
            // In check, only evasions are generated; otherwise every generated move is tried.
            // Either way, the loop below keeps only the moves that leave the mover's king safe.
            if (walker.in_check())
                walker.generate_evasions(list);
            else
                walker.generate_all(list);
            std::vector<Move> legal;
            for (int i = 0; i < walker.move_count; ++i) {
                // A move that make_move refuses was never made, so it is skipped without an
                // unmake.
                if (!walker.make_move(list[i])) continue;
                // After the move the mover is the opponent, so opponent_in_check means the move
                // left its own king attacked.
                if (!walker.opponent_in_check()) legal.push_back(list[i]);
                walker.unmake_move();
            }
            // Mate or stalemate: no move can be drawn, so this walk ends early.
            if (legal.empty()) break;
            // The chosen move stays made, and the next ply starts from it.
            walker.make_move(legal[random() % legal.size()]);
        }
    }
    return positions;
}

// Gives each test a scratch directory for its input and result files, plus hash tables allocated
// after the base fixture's setup, ahead of any test body.
class Tools : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        allocate_hash_tables();
    }
    // Joins a bare file name onto the scratch directory.
    std::string path(const std::string &name) const { return (dir / name).string(); }
    ScratchDirectory scratch;
    // This reference binds to scratch's path while the object is built, so scratch must stay
    // declared above it: members are initialised in declaration order.
    const fs::path &dir = scratch.path();
};

}  // namespace

// Evaluation test

TEST_F(Tools, EvaltestFindsMirroredPairsFromPerftWalksGood) {
    // The file alternates each position with its colour-mirrored FEN, so every two lines form one
    // pair.
    std::string pairs;
    const std::vector<std::string> positions = walked_positions();
    for (const std::string &fen : positions) pairs += fen + "\n" + mirror_fen(fen) + "\n";
    write_text_file(path("pairs.txt"), pairs);

    // Every pair must be read and judged GOOD. No line may raise a FEN error, and the printout
    // must show one " - GOOD" line per pair.
    const EvaltestTally tally = run_evaltest_file(path("pairs.txt"));
    EXPECT_EQ(tally.pairs, int(positions.size()));
    EXPECT_EQ(tally.good, tally.pairs);
    EXPECT_EQ(output.find("FEN error"), std::string::npos);
    EXPECT_EQ(count_of(output, " - GOOD\n"), tally.pairs);
}

// The tally counts a pair as good, wrong or invalid. A lone last line is no pair, a blank partner
// line makes the pair invalid, and an empty file yields no pairs at all.
TEST_F(Tools, EvaltestVerdictsAndTallies) {
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const std::string lost_queen = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const std::string no_kings = "8/8/8/8/8/8/8/8 w - - 0 1";
    struct Case {
        const char *name;
        std::string file;
        int pairs, good, wrong, invalid;
    } cases[] = {
        {"mirrored", start + "\n" + mirror_fen(start) + "\n", 1, 1, 0, 0},
        {"not mirrored", start + "\n" + lost_queen + "\n", 1, 0, 1, 0},
        {"first unreadable", no_kings + "\n" + start + "\n", 1, 0, 0, 1},
        {"second unreadable", start + "\n" + no_kings + "\n", 1, 0, 0, 1},
        {"blank line", start + "\n\n", 1, 0, 0, 1},
        {"odd line ignored", start + "\n" + mirror_fen(start) + "\n" + lost_queen + "\n", 1, 1, 0, 0},
        {"CR LF endings", start + "\r\n" + mirror_fen(start) + "\r\n", 1, 1, 0, 0},
        {"no last newline", start + "\n" + mirror_fen(start), 1, 1, 0, 0},
        {"empty file", "", 0, 0, 0, 0},
    };
    // Output is cleared before each case, so each check sees only that run. Even the empty file
    // must print something ending in a newline, and CR LF input must leave no carriage return in
    // the printout.
    for (const Case &c : cases) {
        write_text_file(path("pairs.txt"), c.file);
        output.clear();
        const EvaltestTally tally = run_evaltest_file(path("pairs.txt"));
        EXPECT_TRUE(tally.opened) << c.name;
        EXPECT_EQ(tally.pairs, c.pairs) << c.name;
        EXPECT_EQ(tally.good, c.good) << c.name;
        EXPECT_EQ(tally.wrong, c.wrong) << c.name;
        EXPECT_EQ(tally.invalid, c.invalid) << c.name;
        EXPECT_EQ(output.find('\r'), std::string::npos) << c.name;
        EXPECT_EQ(output.back(), '\n') << c.name;
    }
    // The unreadable text shows no score and the board is left as read.
    write_text_file(path("pairs.txt"), start + "\n" + no_kings + "\n");
    output.clear();
    run_evaltest_file(path("pairs.txt"));
    // When the second FEN of a pair is unreadable, its score is printed as "none" and the pair is
    // counted invalid.
    EXPECT_NE(output.find(" - Eval2: none - INVALID\n"), std::string::npos) << output;

    // Both a missing file and a directory fail to open. Each reports opened as false and prints
    // exactly one line naming the path.
    for (const std::string &unreadable : {path("missing.txt"), dir.string()}) {
        output.clear();
        EXPECT_FALSE(run_evaltest_file(unreadable).opened);
        EXPECT_EQ(output, "I couldn't open the file " + unreadable + "!\n");
    }
}

// EPD suites

TEST_F(Tools, EpdSolutionRules) {
    // White to move: Ra8 mates, e4 and Ke2 are quiet.
    const std::string fen = "6k1/5ppp/8/8/8/8/4P3/R5K1 w - - ";
    // The operations text follows the FEN; the move is given in coordinate form and must be legal
    // in the position.
    struct Case {
        const char *operations;
        const char *move;
        bool found;
    } cases[] = {
        {"bm Ra8#;", "a1a8", true},
        {"bm Ra8;", "a1a8", true},           // the mate mark is no part of the match
        {"bm Ra8+;", "a1a8", true},
        {"bm Ra7 Ra8#;", "a1a8", true},      // any of several
        {"bm Ra7;", "a1a8", false},
        {"bm e3;", "e2e4", false},
        {"bm Re4;", "e2e4", false},          // e4 is only part of Re4
        {"am Ra8;", "e2e4", true},
        {"am Ra8#;", "a1a8", false},
        {"bm Ra8; am Ra8;", "a1a8", true},   // bm decides when both are given
        {"am e4; bm Ra8;", "e2e4", false},
        {"id \"bm e4\";", "e2e4", false},    // neither operation: never solved
        {"", "e2e4", false},
        {"bm Ra8 e4; id \"WAC\";", "e2e4", true},
        {"0 1 bm Ra8;", "a1a8", true},       // FEN's move counters before the operations
    };
    // The board is set up from the FEN with move counters added, while the line given to the
    // matcher has no counters unless the case supplies them. So "0 1 bm Ra8;" checks that the
    // counters are skipped before the operations are read.
    for (const Case &c : cases) {
        Board &b = position((fen + "0 1").c_str());
        const Move move = b.parse_move(c.move);
        // A move that fails to parse would make the found flag meaningless, so the case stops
        // here.
        ASSERT_NE(move, NO_MOVE) << c.move;
        const std::string line = fen + c.operations;
        EXPECT_EQ(epd_solution_found(b, line.c_str(), move), c.found) << line << " / " << c.move;
    }
    // A move whose text appears inside the FEN is no solution of a line without it.
    Board &b = position("1b3nbN/8/8/8/8/8/1P6/K6k w - - 0 1");
    // Here the pawn move's text "b3" occurs in the FEN's first rank, "1b3nbN", yet the bm list
    // names only Kb1, so the matcher must look only at the operations.
    EXPECT_FALSE(epd_solution_found(b, "1b3nbN/8/8/8/8/8/1P6/K6k w - - bm Kb1;", b.parse_move("b2b3")));
}

TEST_F(Tools, EpdResultFileNames) {
    struct Case {
        const char *name, *base;
    } cases[] = {
        {"wac.epd", "wac"},
        {"wac", "wac"},
        {"suite.v2.epd", "suite"},
        {"dir.v2/wac.epd", "dir.v2/wac"},
        {"../data/wac.epd", "../data/wac"},
        {"dir\\wac.epd", "dir\\wac"},
        {".hidden", ".hidden"},
        {"dir/.x.epd", "dir/.x"},
        {"my suite.epd", "my suite"},
    };
    // Only the last path part loses its extension, cut at its first dot after a leading one. So
    // "suite.v2.epd" gives "suite", "dir.v2/wac.epd" keeps its directory's dot, and ".hidden" is
    // left whole.
    for (const Case &c : cases) EXPECT_EQ(epd_base_name(c.name), c.base) << c.name;
}

TEST_F(Tools, EpdSuiteReportsAndAppendsItsResultFiles) {
    // Positions that end at once: a mate in one (solved), a single legal
    // move (played without a search; the "am" names it), an unreadable line.
    const std::string mate = "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"mate\";";
    const std::string forced = "7k/8/8/8/8/8/6q1/7K w - - am Kxg2; id \"forced\";";
    const std::string broken = "8/8/8/8/8/8/8/8 w - - bm e4;";
    // The blank line is skipped and the CR LF ending is accepted, so three positions are read.
    write_text_file(path("quick"), mate + "\n\n" + forced + "\r\n" + broken + "\n");

    // Of the three, only the mate counts as found; the forced move is the one "am" forbids, and
    // the unreadable line cannot be solved.
    const EpdSuiteResult result = run_epd_suite(path("quick"), ONE_SECOND);
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.positions, 3);
    EXPECT_EQ(result.found, 1);

    // Positions are numbered 1 to 3, so the blank line takes no number.
    for (int n = 1; n <= 3; ++n) EXPECT_NE(output.find("\nPosition N\247 " + std::to_string(n) + ":\n"), std::string::npos);
    EXPECT_NE(output.find(mate + "\n"), std::string::npos);
    EXPECT_EQ(count_of(output, "Solution FOUND\n"), 1);
    EXPECT_EQ(count_of(output, "Solution NOT FOUND\n"), 2);
    // A running tally follows each position: 1/1 after the mate, 1/2 after the forced move.
    EXPECT_NE(output.find("Partial results: 1/1\n"), std::string::npos);
    EXPECT_NE(output.find("Partial results: 1/2\n"), std::string::npos);
    // The screen summary prints percentages with six decimals, so 1 of 3 shows as 33.333333%. The
    // results file below rounds the same figure to two decimals, 33.33%.
    EXPECT_NE(output.find("Partial results: 1/3\n"
                          "\n"
                          "FINAL RESULTS:\n"
                          "---------------\n\n"
                          "Found positions            -> 1 (33.333333%)\n"
                          "Not found positions        -> 2 (66.666667%)\n"
                          "-----------------------------\n"
                          "Total positions            -> 3 (100.00%)\n"
                          "Total time                 -> "),
              std::string::npos)
        << output;
    // The printout ends with the total time's unit and a blank line.
    EXPECT_EQ(output.substr(output.size() - 7), " seg.\n\n");

    const std::string separator(EPD_SEPARATOR_WIDTH, '-');
    const std::string results = read_text_file(path("quick-results.txt"));
    // The suite path is escaped with a backslash before each regex metacharacter ("$&" puts the
    // matched character back), so it matches literally. The forced move shows depth 0, 0 nodes and
    // eval 0.00 because it was played without a search.
    const std::string layout("Tolvek 4\\.0\n"
                             "EPD Test-Suite: " + replace_pattern(path("quick"), "[.^$|()\\[\\]{}*+?\\\\]", "\\$&") + "\n"
                             "Seconds per position: 1\n" + separator + "\n" +
                             "6k1[^\n]*\n"
                             "Tolvek's move: Ra8# Eval: 327\\.\\d\\d Depth: \\d+ Time: \\d+\\.\\d\\d Nodes: \\d+\n\n"
                             "Result: FOUND\n" + separator + "\n" +
                             "7k[^\n]*\n"
                             "Tolvek's move: Kxg2 Eval: 0\\.00 Depth: 0 Time: \\d+\\.\\d\\d Nodes: 0\n\n"
                             "Result: NOT FOUND\n" + separator + "\n" +
                             "8/8[^\n]*\n"
                             "Tolvek's move: none \\(the position cannot be read\\)\n\n"
                             "Result: NOT FOUND\n" + separator + "\n" +
                             "POSITIONS:      3\n"
                             "FOUND:          1 \\(33\\.33%\\)\n"
                             "NOT FOUND:      2 \\(66\\.67%\\)\n"
                             "TOTAL TIME:     \\d+\\.\\d\\d seg\n"
                             "TOTAL NODES:    \\d+\n"
                             "NPS:            \\d+\n");
    EXPECT_TRUE(matches_pattern(results, layout)) << results;
    // Unsolved lines are copied as read but end in a plain "\n", so the forced line's CR LF is not
    // kept.
    EXPECT_EQ(read_text_file(path("quick-notfound.epd")), forced + "\n" + broken + "\n");

    // A second run adds to both files.
    ASSERT_TRUE(run_epd_suite(path("quick"), ONE_SECOND).ran);
    EXPECT_EQ(count_of(read_text_file(path("quick-results.txt")), "Tolvek 4.0\n"), 2);
    EXPECT_EQ(read_text_file(path("quick-notfound.epd")), forced + "\n" + broken + "\n" + forced + "\n" + broken + "\n");
}

// Directories are created under the result-file names, so opening those names for writing fails.
TEST_F(Tools, EpdSuiteRefusals) {
    write_text_file(path("suite.epd"), "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;\n");
    fs::create_directory(path("blocked-results.txt"));
    write_text_file(path("blocked.epd"), "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;\n");
    fs::create_directory(path("stuck-notfound.epd"));
    write_text_file(path("stuck.epd"), "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;\n");
    struct Case {
        std::string file;
        long seconds;
        std::string message;
    } cases[] = {
        {path("missing.epd"), ONE_SECOND, "I can't open the file " + path("missing.epd") + "!\n"},
        {dir.string(), ONE_SECOND, "I can't open the file " + dir.string() + "!\n"},
        {path("suite.epd"), 0, "The time must be >= 1 sec\n"},
        {path("suite.epd"), -5, "The time must be >= 1 sec\n"},
        {path("suite.epd"), EPD_MAX_SECONDS + 1, "The time must be <= 1000000 sec\n"},
        {path("blocked.epd"), ONE_SECOND,
         "I couldn't open file " + path("blocked-results.txt") + " for printing the results!\n"},
        {path("stuck.epd"), ONE_SECOND,
         "I couldn't open file " + path("stuck-notfound.epd") + " for store not found positions!\n"},
    };
    for (const Case &c : cases) {
        output.clear();
        EXPECT_FALSE(run_epd_suite(c.file, c.seconds).ran) << c.message;
        EXPECT_EQ(output, c.message);
    }
    // The time refusals come before any result file is opened, so none is created for suite.epd.
    EXPECT_FALSE(fs::exists(path("suite-results.txt")));
}

TEST_F(Tools, SlowWacSubsetAtOneSecond) {
    // The suite is copied into the scratch directory so its result files are written there.
    fs::copy_file(TEST_DATA_DIR "/wac10.epd", path("wac10.epd"));
    const EpdSuiteResult result = run_epd_suite(path("wac10.epd"), ONE_SECOND);
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.positions, WAC_SUBSET_SIZE);
    EXPECT_GE(result.found, WAC_SUBSET_MIN_SOLVED);
    RecordProperty("solved", result.found);
    RecordProperty("nodes", std::to_string(result.nodes));
    const std::string results = read_text_file(path("wac10-results.txt"));
    // The results file must agree with the returned count, and the not-found file must hold one
    // line per unsolved position.
    EXPECT_EQ(count_of(results, "Result: FOUND\n"), result.found);
    EXPECT_EQ(count_of(results, "Result: NOT FOUND\n"), WAC_SUBSET_SIZE - result.found);
    EXPECT_EQ(count_of(read_text_file(path("wac10-notfound.epd")), "\n"), WAC_SUBSET_SIZE - result.found);
}

// Speed test

TEST_F(Tools, SpeedTestCountsTheMovesItHandles) {
    // The printed count is moves per round times 1000, with '.' grouping the thousands: 20 moves
    // give "20.000" and 48 give "48.000".
    constexpr int ROUNDS = 1000;
    struct Case {
        const char *fen;
        const char *generated;  // moves per round times the rounds
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "20.000"},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "48.000"},
    };
    for (const Case &c : cases) {
        Board &b = position(c.fen);
        output.clear();
        speed_test(b, ROUNDS);
        // Both passes, generating only and generating with make and unmake, must report the same
        // count.
        const std::string layout(std::string("Generated ") + c.generated +
                                 " movs\\.\nTime used: \\d+\\.\\d\\d sec\\.\nmovs/sec\\.: \\d+\n"
                                 "Generated/made/unmade " + c.generated +
                                 " movs\\.\nTime used: \\d+\\.\\d\\d sec\\.\nmovs/sec\\.: \\d+\n");
        EXPECT_TRUE(matches_pattern(output, layout)) << output;
        // The first ten FEN characters must be unchanged after the test, so making and unmaking
        // left that part of the board as it was.
        EXPECT_EQ(b.to_fen().substr(0, 10), std::string(c.fen).substr(0, 10));
    }
}

// Printouts

TEST_F(Tools, MoveAndBitboardPrintouts) {
    // Squares are printed as indexes counted from a8 = 0, row by row. For example, E7 is 1*8+4 =
    // 12, E1 is 60 and D5 is 27.
    dump_move(pack_move(E7, E8, WHITE_PAWN, BLACK_ROOK, WHITE_QUEEN));
    dump_move(pack_move(E1, G1, WHITE_KING, EMPTY, EMPTY, MOVE_CASTLE_KING_SIDE));
    dump_move(pack_move(D5, E6, WHITE_PAWN, BLACK_PAWN, EMPTY, MOVE_EN_PASSANT));
    EXPECT_EQ(output,
              "Origen:    12\nDestino:   4\nPieza:     1\nCaptura:   8\nPromocion: 9\nEnroque:   0\nAlPaso:    0\n"
              "MovDobleP: 0\n"
              "Origen:    60\nDestino:   62\nPieza:     5\nCaptura:   0\nPromocion: 0\nEnroque:   1\nAlPaso:    0\n"
              "MovDobleP: 0\n"
              "Origen:    27\nDestino:   20\nPieza:     1\nCaptura:   2\nPromocion: 0\nEnroque:   0\nAlPaso:    1\n"
              "MovDobleP: 0\n");

    output.clear();
    // Rank 8 prints first with the a-file on the left, so A8 is the top-left X and H1 the
    // bottom-right one. Each board ends with a blank line, and an empty set prints all dots.
    print_bitboard((Bitboard(1) << A8) | (Bitboard(1) << H8) | (Bitboard(1) << E4) | (Bitboard(1) << H1));
    print_bitboard(0);
    EXPECT_EQ(output,
              "X......X\n........\n........\n........\n....X...\n........\n........\n.......X\n\n"
              "........\n........\n........\n........\n........\n........\n........\n........\n\n");

    output.clear();
    const Move moves[] = {pack_move(E2, E4, WHITE_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH), pack_move(G1, F3, WHITE_KNIGHT)};
    const int scores[] = {120, -7};
    // No space separates the move from "ordenado", and a count of 0 prints nothing.
    list_scored_moves(moves, scores, 2);
    list_scored_moves(moves, scores, 0);
    EXPECT_EQ(output, "movs[0] = e2e4ordenado = 120\nmovs[1] = g1f3ordenado = -7\n");
}

TEST_F(Tools, MoveListPrintouts) {
    struct Case {
        const char *fen;
        const char *moves, *checks, *evasions;  // expected legal moves, as sorted sets
    } cases[] = {
        // In check from the queen: only the king moves, and the capture.
        {"4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", "e1d2 e1f1", "", "e1d2 e1f1"},
        // One quiet rook check; castling is a move but no listed check.
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
         "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1 a1d1 e1c1 e1d1 e1d2 e1e2 e1f1 e1f2", "a1a8", ""},
        // Both knights give quiet checks; black to move.
        {"4k3/8/8/8/1n6/8/3n4/3QK3 b - - 0 1",
         "b4a2 b4a6 b4c2 b4c6 b4d3 b4d5 d2b1 d2b3 d2c4 d2e4 d2f1 d2f3 e8d7 e8d8 e8e7 e8f7 e8f8",
         "b4c2 b4d3 d2f3", ""},
    };
    // Sorting the words makes the comparison independent of the order in which moves are
    // generated.
    auto sorted_words = [](const std::string &text) {
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        std::sort(words.begin(), words.end());
        std::string joined;
        for (const std::string &w : words) joined += (joined.empty() ? "" : " ") + w;
        return joined;
    };
    // A listing is either just "\n", or words each followed by exactly one space, then a newline,
    // with no leading space.
    auto listing_ok = [](const std::string &text) {
        return text == "\n" || (text.size() > 2 && text.substr(text.size() - 2) == " \n" &&
                                text.find("  ") == std::string::npos && text[0] != ' ');
    };
    // In the first position the king may take the queen on d2 or step to f1. Castling e1c1 is
    // listed as a move but not as a check, and with no check on the board the evasion list is
    // empty.
    for (const Case &c : cases) {
        Board &b = position(c.fen);
        const std::string before = b.to_fen();
        output.clear();
        b.list_moves();
        EXPECT_TRUE(listing_ok(output)) << output;
        EXPECT_EQ(sorted_words(output), c.moves) << c.fen;
        output.clear();
        b.list_checks();
        EXPECT_TRUE(listing_ok(output)) << output;
        EXPECT_EQ(sorted_words(output), c.checks) << c.fen;
        output.clear();
        b.list_evasions();
        EXPECT_TRUE(listing_ok(output)) << output;
        EXPECT_EQ(sorted_words(output), c.evasions) << c.fen;
        // None of the three listings may change the board.
        EXPECT_EQ(b.to_fen(), before);
    }
}

TEST_F(Tools, HistoryPrintout) {
    Board &b = position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 10");
    output.clear();
    // The FEN's move number 10 implies earlier plies, but none of them holds a move to print.
    b.list_history();
    EXPECT_EQ(output, "\n");  // the plies before a FEN start hold no move

    for (const char *text : {"e2e4", "e7e5", "g1f3"}) ASSERT_TRUE(b.make_move(b.parse_move(text))) << text;
    // The null move is made in the history, yet the printout below leaves it out.
    ASSERT_TRUE(b.make_null_move());
    ASSERT_TRUE(b.make_move(b.parse_move("b1c3")));
    output.clear();
    b.list_history();
    EXPECT_EQ(output, "e2e4 e7e5 g1f3 b1c3 \n");
}
