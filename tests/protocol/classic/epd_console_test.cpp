// The console rows that reach the WinBoard loop and the EPD tools, on the
// real tolvek-classic: history, xboard, the EPD runner with its result file,
// and the LCT II benchmark.
#include "console_fixture.h"

namespace {

// Two positions with a blank line between them, which the runner skips. In the first the listed
// best move is the back-rank mate. In the second the side to move also has a mate, so the engine
// plays it and misses the listed Kf8.
const std::string SUITE = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"back rank\";\n"
                          "\n"
                          "r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - bm Kf8; id \"not the mate\";\n";

// Counts by restarting one character after each hit, so overlapping occurrences count: "aa" in
// "aaa" gives 2.
int count_of(const std::string &text, const std::string &part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

// Coordinate moves typed at the prompt are played. history numbers each full move, white then
// black, and leaves a trailing space on an unfinished row, as after g1f3.
TEST_F(ClassicConsole, HistoryListsTheMovesAndXboardLeavesTheConsole) {
    const Transcript r = run("e2e4\ne7e5\ng1f3\nhistory\nxboard\nhistory\nping 3\n");
    EXPECT_EQ(r.code, 0);
    const std::string console = console_part(r.output);
    const std::string listing = "1. e2e4  e7e5\n2. g1f3 \n";
    ASSERT_NE(console.find(P + listing), std::string::npos) << console;
    // From "xboard" on there is no prompt, and the protocol starts a new game: its history is empty.
    EXPECT_EQ(console.substr(console.find(P + listing) + P.size() + listing.size()), P + "\n\npong 3\nGood bye!\n");
}

// The prompts for the file and the seconds end without a newline and input is not echoed, so both
// run into the line that announces the first position.
TEST_F(ClassicConsole, EpdRunnerReportsOnScreenAndAppendsToTheResultFile) {
    fs::create_directories(dir / "suites");
    write_file("suites/two.epd", SUITE);
    write_file("suites/two-results.txt", "an earlier run\n");
    const Transcript r = run("testepd\nsuites/two.epd\n1\nboard\n");
    EXPECT_EQ(r.code, 0);
    const std::string console = console_part(r.output);
    // The prompts, each position with its verdict and the running score; the blank line is no position.
    for (const std::string &part :
         {"\n" + P + "EPD Filename: Seconds per position: Position # 1:\n" + SUITE.substr(0, SUITE.find('\n') + 1),
          std::string("\nSolution FOUND\nPartial results: 1 / 1\nPosition # 2:\n"),
          std::string("\nSolution NOT FOUND\nPartial results: 1 / 2\n\nFINAL RESULTS:\n---------------\n\n"
                      "Found positions     -> 1 (50.00%)\nNot found positions -> 1 (50.00%)\n"
                      "----------------------\nTotal positions     -> 2 (100.00%)\nTotal time          -> ")})
        EXPECT_NE(console.find(part), std::string::npos) << part << "\n---\n" << console;
    // testepd ends with a new game.
    EXPECT_NE(console.find(P + start_board("RNBQKBNR", "rnbqkbnr")), std::string::npos) << console;

    const std::string rule(80, '-');
    // The result file is named after the EPD file up to its first point, plus -results.txt. The
    // earlier line stays on top and the new report follows it. Times, depths and nodes vary, so
    // the report is a pattern with points and parentheses escaped, and the time per move must fall
    // between 0.00 and 1.99 seconds for 1 second per position.
    const std::string report(
        "an earlier run\n"
        "Tolvek v3\\.82\nEPD Test-Suite: suites/two\\.epd\nSeconds per position: 1\n\n" + rule + "\n"
        "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"back rank\";\n"
        "Tolvek's move: Ra8#   Eval: 99\\.98   Depth: \\d+   Time: [01]\\.\\d\\ds   Nodes: \\d+\n"
        "Result: FOUND\n" + rule + "\n"
        "r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - bm Kf8; id \"not the mate\";\n"
        "Tolvek's move: Ra1#   Eval: 99\\.98   Depth: \\d+   Time: [01]\\.\\d\\ds   Nodes: \\d+\n"
        "Result: NOT FOUND\n" + rule + "\n"
        "\nPOSITIONS:   2\nFOUND:       1 \\(50\\.00%\\)\nNOT FOUND:   1 \\(50\\.00%\\)\n"
        "TOTAL TIME:  \\d+\\.\\d\\d seg\nTOTAL NODES: \\d+\nNPS:         \\d+\n\n" + std::string(80, '=') + "\n");
    const std::string results = read_file("suites/two-results.txt");
    EXPECT_TRUE(matches_pattern(results, report)) << results;
}

// Both 0 and x are refused with the same time message, so it appears twice. A missing file is
// reported only after the seconds were asked, on the seconds prompt's line.
TEST_F(ClassicConsole, EpdRunnerRefusals) {
    write_file("tolvek.ini", "language: esp\n");
    write_file("wac.epd", SUITE);
    const Transcript r = run("testepd\nwac.epd\n0\ntestepd\nnone.epd\n5\ntestepd\nwac.epd\nx\n");
    const std::string console = console_part(r.output);
    EXPECT_EQ(count_of(console, "Nombre del archivo EPD: Segundos por posici\242n: El tiempo debe ser >= 1 seg.\n"), 2)
        << console;
    EXPECT_NE(console.find("Segundos por posici\242n: \255No puedo abrir el archivo none.epd!\n"), std::string::npos);
    // Nothing ran, so no result file was made.
    EXPECT_FALSE(fs::exists(dir / "wac-resultados.txt"));
}

// The result file's name and contents follow the language, though posición is written with a
// different byte in the file than on screen.
TEST_F(ClassicConsole, EpdRunnerNamesTheResultFileInTheLanguage) {
    write_file("tolvek.ini", "language: esp\n");
    write_file("wac.epd", SUITE.substr(0, SUITE.find('\n') + 1));
    const Transcript r = run("testepd\nwac.epd\n1\n");
    EXPECT_NE(console_part(r.output).find("\nSoluci\242n ENCONTRADA\nResultados parciales: 1 / 1\n"), std::string::npos);
    const std::string results = read_file("wac-resultados.txt");
    EXPECT_EQ(results.find("Tolvek v3.82\nEPD Test-Suite: wac.epd\nSegundos por posici\363n: 1\n"), 0u) << results;
    EXPECT_NE(results.find("Mov. Tolvek: Ra8#   Eval: 99.98   Prof: "), std::string::npos) << results;
    EXPECT_NE(results.find("Resultado: ENCONTRADO\n"), std::string::npos);
    EXPECT_NE(results.find("\nPOSICIONES:     1\nENCONTRADAS:    1 (100.00%)\nNO ENCONTRADAS: 0 (0.00%)\n"),
              std::string::npos);
    // The name is cut at its first point, even one of the path before it.
    run("testepd\n./wac.epd\n1\n");
    // ./wac.epd is cut at its leading point, leaving an empty base, so the results go to
    // -resultados.txt in the working directory.
    EXPECT_NE(read_file("-resultados.txt").find("EPD Test-Suite: ./wac.epd\n"), std::string::npos);
}

TEST_F(ClassicConsole, BenchmarkSearchesTheThirtyFivePositions) {
    // Depths 0 and 41 lie outside 1 to 40 and are refused. Depth 2 then runs all 35 positions of
    // the built-in suite, each printed once with its verdict.
    const Transcript r = run("test\n0\ntest\n41\ntest\n2\n");
    EXPECT_EQ(r.code, 0);
    const std::string console = console_part(r.output);
    EXPECT_EQ(count_of(console, "Input the search depth: You must input a valid search depth (1-40)!\n"), 2);
    for (int i = 1; i <= 35; ++i) EXPECT_EQ(count_of(console, "Position #" + std::to_string(i) + "\n"), 1) << i;
    EXPECT_NE(console.find("Position #1\nr3kb1r/3n1pp1/p6p/2pPp2q/Pp2N3/3B2PP/1PQ2P2/R3K2R w KQkq - bm d6; id "
                           "\"LCTII.POS.01\";\n"),
              std::string::npos);
    EXPECT_EQ(count_of(console, "Solution FOUND\n") + count_of(console, "Solution NOT FOUND\n"), 35);
    const std::string summary("\nNODES: \\d+ QNODES: \\d+ \\(\\d+\\.\\d\\d%\\) MOVE ORDERING EFFICIENCY: \\d+\\.\\d\\d%\n"
                              "HASH: STORES: \\d+ PROBES: \\d+ HITS: \\d+ \\(\\d+\\.\\d\\d%\\)\n"
                              "EGTB: PROBES: 0 HITS: 0 \\(0\\.00%\\)\n"
                              "NULLMOVE: TRIES: \\d+ CUTS: \\d+ \\(\\d+\\.\\d\\d%\\)\n"
                              "EXTENS: CHECK: \\d+ SING-REPLY: \\d+ RECAP: \\d+ THREAT: \\d+ PAWN-PUSH: \\d+\n"
                              "Elapsed time: \\d+\\.\\d\\d sec\nFound: (\\d+) of 35\n\n");
    const std::optional<PatternFound> found = search_pattern(console, summary);
    ASSERT_TRUE(found) << console.substr(console.size() - 600);
    // The first group is the Found count, which must equal the number of "Solution FOUND" lines.
    // That string never occurs inside "Solution NOT FOUND".
    EXPECT_EQ(std::stoi(found->groups[1]), count_of(console, "Solution FOUND\n"));
    // A new game afterwards, and the book as it was.
    EXPECT_NE(console.find(found->groups[0] + P + "Good bye!\n"), std::string::npos);
}
