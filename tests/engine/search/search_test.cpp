// The search: known mates with their distance, results of mated and
// stalemated roots, determinism, the limits and behaviour a request asks
// for, what the listener hears of a think, move ordering helpers, and input
// that arrives while the search runs.
#include "engine_fixture.h"
#include "hash_tables.h"
#include "mate_positions.h"
#include "notation.h"
#include "search.h"
#include "search_stats.h"

#include <string>
#include <vector>

namespace {

constexpr const char *KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Records what a think tells its listener.
class Recorder : public SearchListener {
public:
    void book_move(Board &, Move move) override { heard.push_back("book " + move_to_text(move)); }
    void ponder_hint(Board &, Move move) override { heard.push_back("hint " + move_to_text(move)); }
    void root_move_started(Board &root, Move move, bool first_move) override {
        // The root stands on the board and the move is one of its legal moves.
        root_seen &= root.position_key == root_key && root.is_legal_move(move);
        ++root_moves;
        first_moves += first_move;
    }
    void new_best(int) override { ++new_bests; }
    void bound(int, int bound) override { bound_seen &= bound == BOUND_REPORT_LOWER || bound == BOUND_REPORT_UPPER; }
    void iteration_done(int score, double branching_factor) override {
        iterations.push_back(searcher.iteration);
        last_score = score;
        if (searcher.iteration == 1) first_branching_factor = branching_factor;
        if (searcher.iteration == stop_after_iteration) searcher.stop();
    }
    void finished(Board &) override { heard.push_back("finished"); }

    uint64_t root_key = 0;
    int stop_after_iteration = 0;  // 0: never stops the think

    std::vector<std::string> heard;
    std::vector<int> iterations;
    bool root_seen = true, bound_seen = true;
    int root_moves = 0, first_moves = 0, new_bests = 0, last_score = 0;
    double first_branching_factor = -1;
};

class SearchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        allocate_hash_tables();
        searcher.ponder_move = NO_MOVE;
    }
    // Thinks on fen after the given moves.
    Move think(const char *fen, int depth, SearchListener *listener = nullptr, const char *then = nullptr) {
        position(fen);
        if (then) {
            EXPECT_TRUE(game_board.make_move(game_board.parse_move(then))) << then;
        }
        request.max_depth = depth;
        request.listener = listener;
        const Move move = searcher.think(game_board, request);
        searcher.end_think();
        return move;
    }
    ThinkRequest request;
};

// The ordering helpers alone; the search object they work on is put back.
class MoveOrdering : public EngineTest {};

}  // namespace

TEST_F(SearchTest, FindsMatesWithTheirDistance) {
    for (const MateCase &c : QUICK_MATES) {
        const Move move = think(c.fen, mate_search_depth(c.moves));
        EXPECT_NE(move, NO_MOVE) << c.fen;
        EXPECT_EQ(searcher.last_score, SEARCH_MATE_VALUE - 2 * c.moves) << c.fen;
    }
}

TEST_F(SearchTest, MatedAndStalematedRootsGiveResults) {
    EXPECT_EQ(think("R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", 4), NO_MOVE);
    EXPECT_EQ(searcher.game_result, RESULT_WHITE_MATES);
    EXPECT_EQ(think("4k3/8/8/8/8/8/5PPP/r5K1 w - - 0 1", 4), NO_MOVE);
    EXPECT_EQ(searcher.game_result, RESULT_BLACK_MATES);
    EXPECT_EQ(think("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 4), NO_MOVE);
    EXPECT_EQ(searcher.game_result, RESULT_STALEMATE);
    // One legal reply is played without a search.
    const Move only = think("7k/8/5Q1K/8/8/8/8/8 b - - 0 1", 1);
    EXPECT_EQ(move_to_text(only), "h8g8");
    EXPECT_EQ(search_stats.nodes, 0u);
}

TEST_F(SearchTest, SameSearchTwiceGivesTheSameResult) {
    uint64_t nodes[2];
    int scores[2];
    std::vector<Move> lines[2];
    for (int run = 0; run < 2; ++run) {
        main_hash.clear();
        eval_hash.clear();
        pawn_hash.clear();
        think(KIWIPETE, 5);
        nodes[run] = search_stats.nodes;
        scores[run] = searcher.last_score;
        for (int i = 1; i < game_board.pv_length[1]; ++i) lines[run].push_back(game_board.pv_moves[1][i]);
    }
    EXPECT_EQ(nodes[0], nodes[1]);
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_FALSE(lines[0].empty());
    EXPECT_GT(nodes[0], 1000u);
}

TEST_F(SearchTest, NodeLimitStopsTheSearch) {
    request.node_limit = 5000;
    think(KIWIPETE, 30);
    EXPECT_LT(search_stats.nodes, 5000u + 100u);
    EXPECT_TRUE(searcher.abort_search);
}

TEST_F(SearchTest, ListenerHearsTheIterationsAndTheRootMoves) {
    Recorder recorder;
    position(KIWIPETE);
    recorder.root_key = game_board.position_key;
    const Move move = think(KIWIPETE, 5, &recorder);
    EXPECT_EQ(recorder.iterations, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(recorder.last_score, searcher.last_score);
    EXPECT_EQ(recorder.first_branching_factor, 0.0);
    EXPECT_EQ(move, game_board.pv_moves[1][1]);
    // Every root search takes up its first move once, then the others.
    EXPECT_GE(recorder.first_moves, 5);
    EXPECT_GT(recorder.root_moves, 5 * recorder.first_moves);
    EXPECT_TRUE(recorder.root_seen);
    EXPECT_TRUE(recorder.bound_seen);
    EXPECT_GT(recorder.new_bests, 0);
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"finished"});
}

TEST_F(SearchTest, ThinksWithoutASearchAreNotHeardAsFinished) {
    Recorder recorder;
    think("7k/8/5Q1K/8/8/8/8/8 b - - 0 1", 4, &recorder);  // a single reply
    think("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 4, &recorder);  // stalemate
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(recorder.root_moves, 0);
}

TEST_F(SearchTest, StopEndsTheThinkAndTheLastIterationAnswers) {
    Recorder recorder;
    recorder.stop_after_iteration = 3;
    position(KIWIPETE);
    recorder.root_key = game_board.position_key;
    const Move move = think(KIWIPETE, 30, &recorder);
    EXPECT_EQ(recorder.iterations, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(searcher.abort_search);
    EXPECT_EQ(move, game_board.pv_moves[1][1]);
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"finished"});
}

TEST_F(SearchTest, PonderSearchPlaysTheExpectedReplyWhenGiven) {
    const char *fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
    request.mode = SEARCH_PONDERING;
    struct Case {
        Move reply;
        std::vector<std::string> heard;
        int ply_after;
    } cases[] = {
        {pack_move(E7, E5, BLACK_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH), {"hint e7e5", "finished"}, 1},
        {NO_MOVE, {"finished"}, 0},  // the GUI plays the reply itself
        {pack_move(E2, E4, WHITE_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH), {"finished"}, 0},  // not legal here
    };
    for (const Case &c : cases) {
        Recorder recorder;
        request.expected_reply = c.reply;
        const int ply_before = position(fen).ply;
        think(fen, 2, &recorder);
        EXPECT_EQ(recorder.heard, c.heard) << move_to_text(c.reply);
        EXPECT_EQ(game_board.ply - ply_before, c.ply_after) << move_to_text(c.reply);
    }
}

TEST_F(SearchTest, GamesEndByRuleOnlyWhereTheEngineEndsThem) {
    // A FEN holds at most 100 plies of the fifty-move count: one more move
    // takes it past the rule.
    const char *fifty = "4k3/8/8/8/8/8/4P3/4K3 b - - 100 80";
    const char *bare = "4k3/8/8/8/8/8/8/4K2N w - - 0 1";
    struct Case {
        const char *fen, *then;
        bool engine_ends_games, draws_end_at_root;
        int result;  // RESULT_NONE: a legal move is owed
        uint64_t nodes_at_most;
    } cases[] = {
        // Past the fifty-move rule: ended once the root is searched.
        {fifty, "e8d8", true, false, RESULT_FIFTY_MOVES, UINT64_MAX},
        {fifty, "e8d8", false, false, RESULT_NONE, UINT64_MAX},
        // Bare material: ended before any move is searched, or after.
        {bare, nullptr, true, true, RESULT_INSUFFICIENT_MATERIAL, 0},
        {bare, nullptr, true, false, RESULT_INSUFFICIENT_MATERIAL, UINT64_MAX},
        {bare, nullptr, false, false, RESULT_NONE, UINT64_MAX},
    };
    for (const Case &c : cases) {
        request.engine_ends_games = c.engine_ends_games;
        request.draws_end_at_root = c.draws_end_at_root;
        const Move move = think(c.fen, 3, nullptr, c.then);
        const std::string label = std::string(c.fen) + (c.engine_ends_games ? " ends" : "") +
                                  (c.draws_end_at_root ? " at root" : "");
        EXPECT_EQ(searcher.game_result, c.result) << label;
        EXPECT_EQ(move == NO_MOVE, c.result != RESULT_NONE) << label;
        EXPECT_LE(search_stats.nodes, c.nodes_at_most) << label;
    }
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
