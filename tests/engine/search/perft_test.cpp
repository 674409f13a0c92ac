// Perft: the move generator's leaf counts against published counts and an
// independent engine's, and the castling regressions they caught.
#include "child_process.h"
#include "engine_fixture.h"
#include "notation.h"
#include "perft_file.h"
#include "search.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

// The quick run checks every published count up to this many leaves. Under
// the sanitizers a leaf costs tens of times more, so there it stops at two
// million, which leaves out only one position's count (a promotion position
// counted at depth 6 alone); the optimised build checks up to five million.
#ifdef __SANITIZE_ADDRESS__
constexpr uint64_t PERFT_QUICK_MAX_LEAVES = 2000000;
#else
constexpr uint64_t PERFT_QUICK_MAX_LEAVES = 5000000;
#endif

// Leaves at every depth up to depth, through the engine's own perft.
std::vector<uint64_t> perft(int depth) {
    searcher.run_perft(game_board, depth);
    return std::vector<uint64_t>(searcher.perft_counts, searcher.perft_counts + PERFT_COUNTERS);
}

class Perft : public EngineTest {
protected:
    void check_counts(const PerftLine &line, uint64_t min_leaves, uint64_t max_leaves) {
        int deepest = 0;
        for (auto [depth, leaves] : line.counts)
            if (leaves > min_leaves && leaves <= max_leaves) deepest = std::max(deepest, depth);
        if (!deepest) return;
        position(line.fen.c_str());
        auto counts = perft(deepest);
        for (auto [depth, leaves] : line.counts) {
            if (depth > deepest) continue;
            EXPECT_EQ(counts[depth], leaves) << line.fen << " depth " << depth;
        }
    }
};

}  // namespace

TEST_F(Perft, MatchesPublishedCounts) {
    auto lines = read_perft_file(TEST_DATA_DIR "/perft.txt");
    ASSERT_EQ(lines.size(), 21u);
    for (const auto &line : lines) check_counts(line, 0, PERFT_QUICK_MAX_LEAVES);
}

TEST_F(Perft, SlowMatchesPublishedDeepCounts) {
    for (const auto &line : read_perft_file(TEST_DATA_DIR "/perft.txt")) check_counts(line, 5000000, 200000000);
}

// Two rooks on one side once let the nearer one castle in a standard game,
// through the corner rook's own path. Counts from an independent generator.
TEST_F(Perft, StandardCastlingTakesTheCornerRook) {
    for (const char *fen : {"rr2k3/8/8/8/8/8/8/4K3 b q - 0 1", "4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1"}) {
        position(fen);
        const std::vector<uint64_t> counts = perft(4);
        EXPECT_EQ(std::vector<uint64_t>(counts.begin() + 1, counts.begin() + 5),
                  (std::vector<uint64_t>{21, 93, 2576, 14576}))
            << fen;
        position(fen);
        EXPECT_EQ(game_board.parse_move(game_board.side_to_move == SIDE_WHITE ? "e1c1" : "e8c8"), NO_MOVE) << fen;
    }
    // The corner rook alone still castles, and the right goes with it.
    Board &b = position("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    EXPECT_NE(b.parse_move("e1c1"), NO_MOVE);
    EXPECT_NE(b.parse_move("e1g1"), NO_MOVE);
    position("4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1");
    game_board.make_move(game_board.parse_move("a1a2"));
    EXPECT_EQ(game_board.castling & CASTLING_WHITE_QUEEN_SIDE, 0);
}

// Fischer random games checked against an independent engine's perft.
TEST_F(Perft, FischerRandomAgreesWithAnotherEngine) {
    const char *oracle = "/usr/games/stockfish";
    if (access(oracle, X_OK) != 0) GTEST_SKIP() << "no oracle engine installed";
    const char *fens[] = {
        "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9",
        "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1",
        "qrkbbnrn/pppppppp/8/8/8/8/PPPPPPPP/QRKBBNRN w KQkq - 0 1",
        "1rk3r1/pppppppp/8/8/8/8/PPPPPPPP/1RK3R1 w KQkq - 0 1",
        "r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR b KQkq - 0 1",
    };
    constexpr int DEPTH = 4;
    Variant = VARIANT_FRC;
    for (const char *fen : fens) {
        position(fen);
        const uint64_t ours = perft(DEPTH)[DEPTH];
        ChildProcess engine(oracle);
        engine.write_line("uci");
        engine.write_line("setoption name UCI_Chess960 value true");
        engine.write_line(std::string("position fen ") + fen);
        engine.write_line("go perft " + std::to_string(DEPTH));
        std::string theirs;
        while (auto line = engine.read_line(60000)) {
            if (line->rfind("Nodes searched: ", 0) == 0) {
                theirs = line->substr(16);
                break;
            }
        }
        engine.write_line("quit");
        EXPECT_EQ(std::to_string(ours), theirs) << fen;
    }
}

TEST_F(Perft, DepthsBeyondTheCountersAreRefused) {
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_FALSE(searcher.run_perft(game_board, MAX_PERFT_DEPTH + 1));
    int reported = 0;
    EXPECT_FALSE(searcher.run_divide(game_board, MAX_DIVIDE_DEPTH + 1, [&](Move, uint64_t) { ++reported; }));
    EXPECT_EQ(reported, 0);
    EXPECT_TRUE(searcher.run_divide(game_board, 1, [&](Move, uint64_t leaves) { reported += int(leaves); }));
    EXPECT_EQ(reported, 20);
}
