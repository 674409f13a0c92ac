// The move commands of the real tolvek-classic's console: positions set with
// fen and counted with perft against the published counts, divide, the legal
// move list, moves typed in coordinates or SAN in either language, the
// hash size, and the end of the game record.
#include "console_fixture.h"

#include "perft_file.h"

namespace {

const std::string PERFT_TIME = "Time: [0-9]+\\.[0-9][0-9] sec\\.";

// The output with every perft time replaced by T.
std::string without_times(const std::string &text) {
    return replace_pattern(text, PERFT_TIME, "Time: T sec.");
}

// The perft report as the console prints it, from the counts per ply.
std::string perft_report_text(const std::vector<uint64_t> &counts, const std::string &title,
                              const std::string &nodes) {
    std::string text = "\n" + title + " " + std::to_string(counts.size()) + "\n";
    uint64_t sum = 0;
    for (std::size_t ply = 0; ply < counts.size(); ++ply) {
        sum += counts[ply];
        text += std::to_string(ply + 1) + "  " + std::to_string(counts[ply]) + "  " + std::to_string(sum) + "\n";
    }
    return text + "telluser " + nodes + ": " + std::to_string(counts.back()) + " - Time: T sec.\n";
}

const char *const START_MOVES[] = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                                   "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};

class ClassicConsoleMoves : public ClassicConsole {};

}  // namespace

// Each published position with counts from depth 1, set with fen and counted
// to the deepest depth under 300000 leaves: every ply line byte for byte.
TEST_F(ClassicConsoleMoves, FenAndPerftGiveThePublishedCounts) {
    std::string input, expected;
    for (const PerftLine &line : read_perft_file(TEST_DATA_DIR "/perft.txt")) {
        std::vector<uint64_t> counts;
        for (auto [depth, leaves] : line.counts)
            if (depth == int(counts.size()) + 1 && leaves < 300000) counts.push_back(leaves);
        if (counts.empty()) continue;
        input += "fen " + line.fen + "\nperft " + std::to_string(counts.size()) + "\n";
        expected += P + P + perft_report_text(counts, "Result for perft", "Nodes");
    }
    ASSERT_NE(expected, "");
    const Transcript r = run(input);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(without_times(console_part(r.output)), "\n" + expected + P + "Good bye!\n");
}

TEST_F(ClassicConsoleMoves, DivideAndPerftReportInBothLanguages) {
    std::string divide_line;
    for (const char *move : START_MOVES) divide_line += std::string(move) + " ->          1  ";
    const Transcript r = run("divide 1\nperft 2\nidioma\n1\ndivide 1\nperft 2\n");
    EXPECT_EQ(without_times(console_part(r.output)),
              "\n" + P + divide_line + "\nResult for divide 1\n1  20  20\ntelluser Nodes: 20 - Time: T sec.\n" + P +
                  perft_report_text({20, 400}, "Result for perft", "Nodes") + P +
                  "Choose the new language:\n(0=ENG / 1=ESP) : \255Voy a comunicarme en espa\244ol!\n" + P + P +
                  divide_line + "\nResultados de divide 1\n1  20  20\ntelluser Nodos: 20 - Time: T sec.\n" + P +
                  perft_report_text({20, 400}, "Resultados de perft", "Nodos") + P + "Nos vemos!\n");
}

TEST_F(ClassicConsoleMoves, DepthsThatCannotBeCounted) {
    // 2^32 + 1 is far too deep: it must not wrap round to depth 1.
    const Transcript r = run("perft\nperft 0\nperft x\ndivide\nperft 17\ndivide -2\nperft 4294967297\n"
                             "divide 4294967297\nidioma\n1\nperft 99\n");
    EXPECT_EQ(console_part(r.output),
              "\n" + P + P + P + P + P + "Error: the depth must be from 1 to 16.\n" + P +
                  "Error: the depth must be from 1 to 16.\n" + P + "Error: the depth must be from 1 to 16.\n" + P +
                  "Error: the depth must be from 1 to 16.\n" + P +
                  "Choose the new language:\n(0=ENG / 1=ESP) : \255Voy a comunicarme en espa\244ol!\n" + P + P +
                  "Error: la profundidad debe ser de 1 a 16.\n" + P + "Nos vemos!\n");
}

TEST_F(ClassicConsoleMoves, AvailableMovesAndMovesTypedInCoordinatesOrSan) {
    std::string start_moves;
    for (const char *move : START_MOVES) start_moves += std::string(move) + " ";
    const std::string empty(8, ' ');
    const std::string after_e4 = console_board({"rnbqkbnr", "xxxxxxxx", empty, empty, "    o   ", empty,
                                                "oooo ooo", "RNBQKBNR"});
    const std::string after_nf6 = console_board({"rnbqkb r", "xxxxxxxx", "     n  ", empty, "    o   ", empty,
                                                 "oooo ooo", "RNBQKBNR"});
    const std::string after_cf3 = console_board({"tcadra t", "xxxxxxxx", "     c  ", empty, "    o   ", "     C  ",
                                                 "oooo ooo", "TCADRA T"});
    const std::string after_cc6 = console_board({"t adra t", "xxxxxxxx", "  c  c  ", empty, "    o   ", "     C  ",
                                                 "oooo ooo", "TCADRA T"});
    const Transcript r = run("avaimoves\ne2e5\ne2e4\nNf6\nCf6\ng8f6\nidioma\n1\nCf3\nNc6\nCc6\n");
    EXPECT_EQ(console_part(r.output),
              "\n" + P + start_moves + "\n" + P + "Illegal move: e2e5\n" + P + after_e4 + P + after_nf6 + P +
                  // The knight's SAN is read in the language in force: English N, Spanish C.
                  "Illegal move: Cf6\n" + P + "Illegal move: g8f6\n" + P +
                  "Choose the new language:\n(0=ENG / 1=ESP) : \255Voy a comunicarme en espa\244ol!\n" + P + P +
                  after_cf3 + P + "Movimiento ilegal: Nc6\n" + P + after_cc6 + P + "Nos vemos!\n");
}

// A move that leaves its own king attacked is refused in either notation,
// and the position stays as it was.
TEST_F(ClassicConsoleMoves, MovesIntoCheckAreRefused) {
    const Transcript r = run("fen 4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1\ne2c3\nNc3\nxxxx\navaimoves\nKd1\n");
    const std::string empty(8, ' ');
    EXPECT_EQ(console_part(r.output),
              "\n" + P + P + "Illegal move: e2c3\n" + P + "Illegal move: Nc3\n" + P + "Illegal move: xxxx\n" + P +
                  "e1d1 e1f1 e1d2 e1f2 \n" + P +
                  console_board({"    r k ", empty, empty, empty, empty, empty, "    N   ", "   K    "}) + P +
                  "Good bye!\n");
}

TEST_F(ClassicConsoleMoves, FenErrorsKeepThePosition) {
    const Transcript r = run("fen\nfen   \ne2e4\nfen 4k3/8/8/8/8/8/8/4K3/8 w\nidioma\n1\nfen 4k3/9/8/8/8/8/8/4K3 w\n"
                             "fen 4k3/8/8/8/8/8/8/4X3 w\navaimoves\n");
    const std::string empty(8, ' ');
    std::string after_e4 =
        console_board({"rnbqkbnr", "xxxxxxxx", empty, empty, "    o   ", empty, "oooo ooo", "RNBQKBNR"});
    EXPECT_EQ(console_part(r.output),
              "\n" + P + "Error: not fen in setboard command.\n" + P + "Error: not fen in setboard command.\n" + P +
                  after_e4 + P + "Error: the FEN holds more than eight ranks; the position is unchanged.\n" + P +
                  "Choose the new language:\n(0=ENG / 1=ESP) : \255Voy a comunicarme en espa\244ol!\n" + P + P +
                  "Error: una fila del FEN tiene m\240s de ocho casillas; la posici\242n no ha cambiado.\n" + P +
                  "Error: la letra X del FEN no es ninguna pieza; la posici\242n no ha cambiado.\n" + P +
                  // Black is still to move after 1. e4 (its men listed from a1 on).
                  "a7a6 a7a5 b7b6 b7b5 c7c6 c7c5 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 h7h6 h7h5 "
                  "b8a6 b8c6 g8f6 g8h6 \n" +
                  P + "Nos vemos!\n");
}

// The size asked for, rounded down to whole entries, then to whole megabytes.
TEST_F(ClassicConsoleMoves, HashAsksTheSize) {
    const Transcript r = run("hash\n32\nhash\n0\nhash\n-4\nhash\nx\nidioma\n1\nhash\n1\nhash\n0\n");
    EXPECT_EQ(console_part(r.output),
              "\n" + P + "How much memory for hash tables I should use?\n(MBs) : " +
                  "I'm using 31 MBs for the transposition hash tables\n" + P + P +
                  "How much memory for hash tables I should use?\n(MBs) : Wrong answer!" + P + P +
                  "How much memory for hash tables I should use?\n(MBs) : Wrong answer!" + P + P +
                  // Not a number: a wrong answer, and the rest is a line of its own.
                  "How much memory for hash tables I should use?\n(MBs) : Wrong answer!" + P +
                  "Illegal move: x\n" + P + "Choose the new language:\n(0=ENG / 1=ESP) : " +
                  "\255Voy a comunicarme en espa\244ol!\n" + P + P +
                  "\250Cu\240nta memoria para las tablas hash deber\241a utilizar?\n(MBs) : " +
                  "Estoy usando 0 MBs para las tablas hash de transposiciones\n" + P + P +
                  "\250Cu\240nta memoria para las tablas hash deber\241a utilizar?\n(MBs) : " +
                  "\255Respuesta equivocada!\n" + P + P + "Nos vemos!\n");
}

// A game set up at move 448 has room for 129 more plies; the record's last
// entry stays free, so the next move is refused.
TEST_F(ClassicConsoleMoves, TheGameRecordTakesNoMoveBeyondItsEnd) {
    std::string input = "fen 4k3/8/8/8/8/8/8/4K1N1 w - - 0 448\n";
    const char *cycle[] = {"g1f3", "e8d8", "f3g1", "d8e8"};
    for (int ply = 0; ply < 130; ++ply) input += std::string(cycle[ply % 4]) + "\n";
    const Transcript r = run(input);
    const std::string console = console_part(r.output);
    int boards = 0;
    for (std::size_t at = console.find("a  b  c"); at != std::string::npos; at = console.find("a  b  c", at + 1))
        ++boards;
    EXPECT_EQ(boards, 129);
    const std::string last = P + "Illegal move: " + cycle[129 % 4] + "\n" + P + "Good bye!\n";
    EXPECT_EQ(console.substr(console.size() - last.size()), last);
}

TEST_F(ClassicConsoleMoves, SlowSpeedTestCommand) {
    const Transcript r = run("perf\n");
    EXPECT_TRUE(contains_pattern(
        console_part(r.output),
        "^\n" + P + "Generated 20\\.000\\.000 movs\\.\nTime used: [0-9]+\\.[0-9]{2} sec\\.\nmovs/sec\\.: [0-9]+\n"
        "Generated/made/unmade 20\\.000\\.000 movs\\.\nTime used: [0-9]+\\.[0-9]{2} sec\\.\n"
        "movs/sec\\.: [0-9]+\n" + P + "Good bye!\n$"))
        << r.output;
}
