// Perft against the published counts, the report lines of perft and divide
// byte for byte in both languages, the depth limits, and the speed test.
#include "classic_fixture.h"
#include "text_pattern.h"


#include "perft.h"

namespace {

class Perft : public ClassicGame {
protected:
    // Runs perft and gives its report with the time figure replaced by T.
    static std::string report(void (*tool)(int), int depth) {
        ::testing::internal::CaptureStdout();
        tool(depth);
        const std::string text = ::testing::internal::GetCapturedStdout();
        return replace_pattern(text, "Time: [0-9]+\\.[0-9][0-9] sec", "Time: T sec");
    }
    static void expect_counts(uint64_t min_leaves, uint64_t max_leaves) {
        for (const PerftLine &line : read_perft_file()) {
            for (auto [depth, leaves] : line.counts) {
                if (leaves < min_leaves || leaves > max_leaves) continue;
                ASSERT_TRUE(parse_fen(line.fen.c_str()));
                const PositionSnapshot before = PositionSnapshot::take();
                ::testing::internal::CaptureStdout();
                perft_report(depth);
                ::testing::internal::GetCapturedStdout();
                EXPECT_EQ(ply_counts[depth - 1], leaves) << line.fen << " depth " << depth;
                EXPECT_TRUE(before == PositionSnapshot::take());
            }
        }
    }
};

}  // namespace

// Every published count up to a million leaves: 33 counts, 4.4 million leaves in all.
TEST_F(Perft, PublishedCountsShallow) { expect_counts(0, 1000000); }

// Start position to depth 6, Kiwipete to 5 and the rest up to 200 million leaves.
TEST_F(Perft, SlowPublishedCountsDeep) { expect_counts(1000001, 200000000); }

TEST_F(Perft, ReportLinesInBothLanguages) {
    EXPECT_EQ(report(perft_report, 3),
              "\nResult for perft 3\n1  20  20\n2  400  420\n3  8902  9322\ntelluser Nodes: 8902 - Time: T sec.\n");
    EXPECT_EQ(report(perft_report, 1), "\nResult for perft 1\n1  20  20\ntelluser Nodes: 20 - Time: T sec.\n");
    set_language(LANGUAGE_SPANISH);
    EXPECT_EQ(report(perft_report, 2),
              "\nResultados de perft 2\n1  20  20\n2  400  420\ntelluser Nodos: 400 - Time: T sec.\n");
}

TEST_F(Perft, DivideListsEveryRootMove) {
    std::string expected;
    for (const char *move : {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                             "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"})
        expected += std::string(move) + " ->          1  ";
    expected += "\nResult for divide 1\n1  20  20\ntelluser Nodes: 20 - Time: T sec.\n";
    EXPECT_EQ(report(divide_report, 1), expected);
    // Illegal root moves stand in the line with 0 (counts as stockfish gives them); Spanish report lines.
    set_language(LANGUAGE_SPANISH);
    ASSERT_TRUE(parse_fen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"));
    EXPECT_EQ(report(divide_report, 2),
              "e1d1 ->         18  e1f1 ->         18  e1d2 ->          0  e1e2 ->          5  e1f2 ->          0  "
              "\nResultados de divide 2\n1  3  3\n2  41  44\ntelluser Nodos: 41 - Time: T sec.\n");
}

TEST_F(Perft, DepthsOutsideTheCountersAreRefused) {
    for (int depth : {0, -1, 17, 1000000}) {
        EXPECT_EQ(report(perft_report, depth), "Error: the depth must be from 1 to 16.\n") << depth;
        EXPECT_EQ(report(divide_report, depth), "Error: the depth must be from 1 to 16.\n") << depth;
    }
    set_language(LANGUAGE_SPANISH);
    EXPECT_EQ(report(perft_report, 17), "Error: la profundidad debe ser de 1 a 16.\n");
}

// A run shorter than a centisecond gives a rate instead of a division by zero.
TEST_F(Perft, SpeedTestReport) {
    ASSERT_TRUE(parse_fen(KIWIPETE_FEN));
    ::testing::internal::CaptureStdout();
    move_speed_test(1);
    std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text,
              "Generated 20.000.000 movs.\nTime used: 0.00 sec.\nmovs/sec.: 2000000000\n"
              "Generated/made/unmade 20.000.000 movs.\nTime used: 0.00 sec.\nmovs/sec.: 2000000000\n");
    EXPECT_EQ(piece_list.count, 32);  // it ends with a new game
    EXPECT_EQ(moves_played, 0);
    set_language(LANGUAGE_SPANISH);
    ::testing::internal::CaptureStdout();
    move_speed_test(1);
    text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text,
              "Generados 20.000.000 movs\nTiempo utilizado: 0.00 sec.\nmovs/seg.: 2000000000\n"
              "Generados/hechos/deshechos 20.000.000 movs.\nTiempo utilizado: 0.00 sec.\nmovs/seg..: 2000000000\n");
}

// Set-up positions no game reaches (no king, two kings, pawns on the back
// ranks, the side not to move in check, a ring of queens) are walked without
// harm and left exactly as they were.
TEST_F(Perft, OddSetUpPositionsAreWalkedSafely) {
    const char *positions[] = {
        "8/8/8/8/8/8/8/R6r w - - 0 1",
        "4k3/8/8/8/8/8/8/K3K3 w - - 0 1",
        "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1",
        "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
        "4k2R/8/8/8/8/8/8/4K3 w - - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
        "QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQQ w - - 0 1",
        "kq6/qq6/8/8/8/8/8/7K b - - 0 1",
    };
    for (const char *fen : positions) {
        ASSERT_TRUE(parse_fen(fen));
        const PositionSnapshot before = PositionSnapshot::take();
        count_perft(3);
        EXPECT_TRUE(before == PositionSnapshot::take()) << fen;
        char text[SAN_TEXT_SIZE];
        MoveRecord moves[MAX_MOVES];
        generate_moves(moves);
        for (int i = 0, count = move_count; i < count; ++i) san_text(moves[i], text);
        generate_captures(moves);
        EXPECT_TRUE(before == PositionSnapshot::take()) << fen;
    }
}
