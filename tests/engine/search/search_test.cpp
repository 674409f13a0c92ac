// The search: known mates with their reported distance, results of mated and
// stalemated roots, determinism, move ordering helpers, the output lines and
// input that arrives while the search runs.
#include "engine_fixture.h"
#include "hash_tables.h"
#include "notation.h"
#include "search.h"
#include "search_stats.h"
#include "time_control.h"

#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

class SearchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        allocate_hash_tables();
        searcher.search_mode = SEARCH_THINKING;
        searcher.ponder_move = NO_MOVE;
        searcher.node_limit = 0;
        searcher.game_result = RESULT_NONE;
        searcher.post = 1;
        ExtraInfo = 1;
    }
    Move think(const char *fen, int depth, SearchOutput front_end) {
        position(fen);
        use_output(front_end);
        searcher.max_depth = depth;
        searcher.game_result = RESULT_NONE;
        searcher.start_stopwatch();
        return searcher.think(game_board);
    }
    // The score text of the last UCI line that carries one.
    std::string last_uci_score() {
        std::string found;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            auto at = line.find(" score ");
            if (at != std::string::npos) found = line.substr(at + 7, line.find(" nodes") - at - 7);
        }
        return found;
    }
};

struct MateCase {
    const char *fen;
    int moves;  // mate in this many moves for the side to move
};

// Mates confirmed by an independent engine.
const MateCase QUICK_MATES[] = {
    {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", 1},
    {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 2},
    {"5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1", 2},
    {"r3r2k/2R3pp/pp1q1p2/8/3P3R/7P/PP3PP1/3Q2K1 w - - 0 1", 4},
};
const MateCase SLOW_MATES[] = {
    {"k4r2/1R4pb/1pQp1n1p/3P4/5p1P/3P2P1/r1q1R2K/8 w - - 0 1", 3},
    {"r2rb1k1/pp1q1p1p/2n1p1p1/2bp4/5P2/PP1BPR1Q/1BPN2PP/R5K1 w - - 0 1", 4},
    {"3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - - 0 1", 5},
};

// The ordering helpers alone; the search object they work on is put back.
class MoveOrdering : public EngineTest {};

}  // namespace

TEST_F(SearchTest, FindsMatesWithTheirDistance) {
    for (const MateCase &c : QUICK_MATES) {
        output.clear();
        const Move move = think(c.fen, 2 * c.moves + 4, SearchOutput::UCI);
        EXPECT_NE(move, NO_MOVE) << c.fen;
        EXPECT_EQ(searcher.last_score, SEARCH_MATE_VALUE - 2 * c.moves) << c.fen;
        if (c.moves > 1) {
            EXPECT_EQ(last_uci_score(), "mate " + std::to_string(c.moves)) << c.fen;
        }
    }
}

TEST_F(SearchTest, SlowFindsDeeperMates) {
    for (const MateCase &c : SLOW_MATES) {
        output.clear();
        think(c.fen, 2 * c.moves + 4, SearchOutput::UCI);
        EXPECT_EQ(searcher.last_score, SEARCH_MATE_VALUE - 2 * c.moves) << c.fen;
        EXPECT_EQ(last_uci_score(), "mate " + std::to_string(c.moves)) << c.fen;
    }
}

TEST_F(SearchTest, WinboardShowsTheMateScore) {
    output.clear();
    think(QUICK_MATES[1].fen, 8, SearchOutput::WINBOARD);
    // The last end-of-iteration line: " N.  32763 ..."
    std::smatch m;
    std::string last;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, m, std::regex("^ ?\\d+\\. +(-?\\d+) "))) last = m[1];
    EXPECT_EQ(last, "32763");
}

TEST_F(SearchTest, MatedAndStalematedRootsGiveResults) {
    EXPECT_EQ(think("R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", 4, SearchOutput::UCI), NO_MOVE);
    EXPECT_EQ(searcher.game_result, RESULT_WHITE_MATES);
    EXPECT_EQ(think("4k3/8/8/8/8/8/5PPP/r5K1 w - - 0 1", 4, SearchOutput::UCI), NO_MOVE);
    EXPECT_EQ(searcher.game_result, RESULT_BLACK_MATES);
    EXPECT_EQ(think("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 4, SearchOutput::UCI), NO_MOVE);
    EXPECT_EQ(searcher.game_result, RESULT_STALEMATE);
    // One legal reply is played without a search.
    output.clear();
    const Move only = think("7k/8/5Q1K/8/8/8/8/8 b - - 0 1", 1, SearchOutput::UCI);
    EXPECT_EQ(move_to_text(only), "h8g8");
    EXPECT_EQ(search_stats.nodes, 0u);
}

TEST_F(SearchTest, SameSearchTwiceGivesTheSameResult) {
    const char *fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    std::string lines[2];
    uint64_t nodes[2];
    int scores[2];
    for (int run = 0; run < 2; ++run) {
        main_hash.clear();
        eval_hash.clear();
        pawn_hash.clear();
        output.clear();
        think(fen, 5, SearchOutput::UCI);
        nodes[run] = search_stats.nodes;
        scores[run] = searcher.last_score;
        lines[run] = output.substr(output.rfind(" pv "));
    }
    EXPECT_EQ(nodes[0], nodes[1]);
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_GT(nodes[0], 1000u);
}

TEST_F(SearchTest, NodeLimitStopsTheSearch) {
    position("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    searcher.node_limit = 5000;
    think("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 30, SearchOutput::UCI);
    EXPECT_LT(search_stats.nodes, 5000u + 100u);
    EXPECT_TRUE(searcher.abort_search);
}

TEST_F(MoveOrdering, PickTakesTheFirstOfTheBest) {
    Move list[3] = {11, 22, 33};
    int scores[3] = {5, 9, 9};
    int index = -1;
    EXPECT_EQ(Search::pick_next_move(index, list, scores, 3), 22);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Search::pick_next_move(index, list, scores, 3), 33);
    EXPECT_EQ(Search::pick_next_move(index, list, scores, 3), 11);
    EXPECT_EQ(Search::pick_next_move(index, list, scores, 3), NO_MOVE);
    int low[2] = {PICK_NONE, PICK_NONE - 5};
    EXPECT_EQ(Search::pick_next_move(index, list, low, 2), NO_MOVE);
}

TEST_F(MoveOrdering, ExtensionsFadeWithDistance) {
    struct Case {
        int iteration, value, ply, expected;
    } cases[] = {
        {4, 40, 3, 16},  // capped at one ply
        {4, 12, 8, 12},  // up to twice the iteration unchanged
        {4, 12, 12, 6},  // 12 * (16 - 12) / 8
        {4, 16, 16, 0},  // four times the iteration: nothing left
        {4, 16, 17, 0},
    };
    for (const auto &c : cases) {
        searcher.iteration = c.iteration;
        int value = c.value;
        searcher.scale_reduction(value, c.ply);
        EXPECT_EQ(value, c.expected) << c.iteration << " " << c.value << " " << c.ply;
    }
}

TEST_F(SearchTest, UciScoreTexts) {
    position("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    use_output(SearchOutput::UCI);
    main_hash.clear();
    searcher.iteration = 5;
    searcher.seldepth = 7;
    search_stats.clear();
    game_board.pv_length[1] = 3;
    game_board.pv_moves[1][1] = game_board.parse_move("h1h7");
    game_board.make_move(game_board.pv_moves[1][1]);
    game_board.pv_moves[1][2] = game_board.parse_move("e8d8");
    game_board.unmake_move();
    struct Case {
        int score, bound;
        const char *text;
    } cases[] = {
        {32765, 0, "score mate 1 nodes 0 nps 1 hashfull 0 pv h1h7 e8d8 \n"},
        {3 - 32767, 0, "score mate -1 nodes 0 nps 1 hashfull 0 pv h1h7 e8d8 \n"},
        {32267, 0, "score cp 32267 nodes 0 nps 1 hashfull 0 pv h1h7 e8d8 \n"},
        {120, 1, "score cp 120 lowerbound nodes 0 nps 1 hashfull 0 pv h1h7\n"},
        {-40, 2, "score cp -40 upperbound nodes 0 nps 1 hashfull 0 pv h1h7\n"},
    };
    for (const auto &c : cases) {
        output.clear();
        searcher.send_uci_info(c.score, UCI_INFO_PV, c.bound);
        EXPECT_EQ(output.rfind("info depth 5 seldepth 7 time ", 0), 0u) << output;
        EXPECT_EQ(output.substr(output.find("score ")), c.text);
    }
    output.clear();
    searcher.current_move_text = "h1h7";
    searcher.root_moves_total = 20;
    searcher.root_moves_left = 17;
    searcher.send_uci_info(0, UCI_INFO_CURRMOVE, 0);
    EXPECT_EQ(output, "info currmove h1h7 currmovenumber 3 nodes 0 hashfull 0 \n");
}

TEST_F(SearchTest, WinboardFacesAndBoundLines) {
    position("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    use_output(SearchOutput::WINBOARD);
    main_hash.clear();
    searcher.iteration = 5;
    search_stats.clear();
    game_board.pv_length[1] = 2;
    game_board.pv_moves[1][1] = game_board.parse_move("h1h7");
    struct Case {
        int score;
        const char *face;
    } faces[] = {{50, "  :-| "}, {51, "  :-) "}, {-500, "  X-( "}, {-499, " :'-( "}, {501, "  :-D "}, {251, " :-)) "}};
    for (const auto &c : faces) {
        output.clear();
        searcher.send_winboard_thinking(c.score, false, 0, false, false, 0.0);
        EXPECT_NE(output.find(c.face), std::string::npos) << c.score << ": " << output;
        EXPECT_NE(output.find("1. Rh7 [nps:1|depth:5/"), std::string::npos) << output;
    }
    output.clear();
    searcher.send_winboard_thinking(35, false, 1, false, false, 0.0);
    EXPECT_EQ(output.substr(output.find("1. ")), "1. Rh7 ++\n");
    ExtraInfo = 0;
    output.clear();
    searcher.send_winboard_thinking(35, true, 0, false, false, 2.5);
    EXPECT_EQ(output.find('['), std::string::npos);
    EXPECT_EQ(output.find(":-"), std::string::npos);
}
