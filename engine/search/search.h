// The search: iterative deepening over the root moves, alpha-beta with
// quiescence below them, move ordering, and the time check with its input
// poll. A front end asks for a think with a ThinkRequest, stops it with
// stop(), and hears how it goes through its SearchListener.
#pragma once

#include <cstdint>
#include <functional>

#include "board.h"
#include "search_listener.h"

// Search modes; the lowest bit is set while a search runs.
constexpr int32_t SEARCH_IDLE = 0;
constexpr int32_t SEARCH_THINKING = 1;
constexpr int32_t SEARCH_PONDERING = 3;
constexpr int32_t SEARCH_ANALYSING = 5;

// Game results
constexpr int32_t RESULT_NONE = 0;
constexpr int32_t RESULT_STALEMATE = 1;
constexpr int32_t RESULT_BLACK_MATES = 2;
constexpr int32_t RESULT_WHITE_MATES = 3;
constexpr int32_t RESULT_FIFTY_MOVES = 4;
constexpr int32_t RESULT_REPETITION = 5;
constexpr int32_t RESULT_INSUFFICIENT_MATERIAL = 6;

// Depth is counted in sixteenths of a ply.
constexpr int ONE_PLY = 16;
// Iterations run up to max_depth; this value means "no depth limit".
constexpr int MAX_ITERATIONS = 40;
// Alpha-beta stops recursing at this ply, quiescence at the next.
constexpr int MAX_ALPHA_BETA_PLY = 40;
constexpr int MAX_QUIESCENCE_PLY = 64;

// Scores: a mate at ply n scores MATE_VALUE - n.
constexpr int SEARCH_MATE_VALUE = 32767;
constexpr int SEARCH_MATE_BOUND = 32267;
constexpr int WIDE_WINDOW = 32768;  // the re-search windows reach one past mate

// Input polls: every this many nodes, fewer while pondering, and by the clock
// at least every POLL_INTERVAL_MS, so that a stop is answered at once also
// where nodes are slow; the clock is read every POLL_CLOCK_NODES nodes.
constexpr uint32_t POLL_INTERVAL_NODES = 20000;
constexpr uint32_t PONDER_POLL_INTERVAL_NODES = 5000;
constexpr uint64_t POLL_INTERVAL_MS = 5;
constexpr uint64_t POLL_CLOCK_NODES = 64;

// Move ordering
constexpr int PICK_NONE = -1000000;
constexpr int CAPTURE_ORDER_BONUS = 10000000;
constexpr int PV_ORDER_BONUS = 128000000;
constexpr int KILLER1_BONUS = 7000000;
constexpr int KILLER2_BONUS = 5000000;

// The book is asked only while the game is younger than this.
constexpr int BOOK_GAME_PLY_LIMIT = 60;

// Perft
constexpr int PERFT_COUNTERS = 16;
constexpr int MAX_PERFT_DEPTH = PERFT_COUNTERS - 1;
constexpr int MAX_DIVIDE_DEPTH = PERFT_COUNTERS - 2;

// Bounds of a root score the listener hears of
constexpr int BOUND_REPORT_NONE = 0;
constexpr int BOUND_REPORT_LOWER = 1;  // failed high
constexpr int BOUND_REPORT_UPPER = 2;  // failed low
// Lines about a think start with this iteration; the clock ends no
// iteration before it, and a first move failing low counts from it.
constexpr int OUTPUT_MIN_ITERATION = 3;
// The listener hears of the node count every this many nodes (a power of two).
constexpr uint64_t NODES_TICK_INTERVAL = uint64_t(1) << 20;

// What a front end asks of a think: its mode and limits, and the behaviour
// that differs between the front ends, named for what it does.
struct ThinkRequest {
    int32_t mode = SEARCH_THINKING;      // SEARCH_THINKING, SEARCH_PONDERING or SEARCH_ANALYSING
    int32_t max_depth = MAX_ITERATIONS;  // the last iteration; MAX_ITERATIONS means no limit
    uint64_t node_limit = 0;             // 0: none
    // The opponent's expected reply, which a ponder search plays itself
    // before it searches; NO_MOVE where the GUI plays it.
    Move expected_reply = NO_MOVE;
    // The engine ends games by rule: a root past the fifty-move rule or with
    // bare material ends the game once it is searched. Where the GUI ends
    // games, a legal move is owed while one exists.
    bool engine_ends_games = false;
    // A root repeated for the third time, or with bare material, ends the
    // game before any move is searched.
    bool draws_end_at_root = false;
    // The moves left to a conventional time control are counted from the
    // game's plies; otherwise the allotment counts none.
    bool moves_to_go_from_game = false;
    // Hears how the think goes; none: the think reports nothing.
    SearchListener *listener = nullptr;
};

class Search {
public:
    Search();

    Move root_moves[MOVE_LIST_CAPACITY];
    int32_t search_mode;  // one of SEARCH_*
    int32_t root_move_count;
    int32_t seldepth;
    int32_t iteration;
    int32_t max_depth;    // MAX_ITERATIONS means no limit
    int32_t game_result;  // one of RESULT_*
    Move ponder_move;
    int32_t last_score;
    uint8_t book_move_announced;
    uint64_t node_limit;  // 0: none
    uint32_t stopwatch;   // centiseconds at the start of the think
    Board *board;
    Move best_root_move;
    // The first legal root move this think has searched: the answer when no
    // iteration finished.
    Move first_legal_root_move;
    int32_t legal_root_moves;
    int32_t root_moves_total;
    int32_t root_moves_left;
    // Whether a think offers an expected reply to ponder on: a setting the
    // front ends keep.
    uint8_t ponder;
    uint8_t abort_search;
    uint64_t iteration_nodes[MAX_ITERATIONS + 1];
    uint64_t root_move_nodes[MOVE_LIST_CAPACITY];
    uint8_t extension_allowed;
    uint8_t failed_low;
    uint8_t follow_pv;

    // What the running think was asked.
    ThinkRequest request;

    // Perft and divide: leaf counts by depth (index = depth).
    uint64_t perft_counts[PERFT_COUNTERS];
    int32_t perft_limit;  // requested depth + 1

    // Thinking

    // Finds the move to play on board (NO_MOVE when there is none); leaves
    // ponder_move, last_score, game_result and book_move_announced behind,
    // and the request's mode in search_mode until end_think.
    Move think(Board &position, const ThinkRequest &think_request);
    // Ends the running think at its next node; its answer stands.
    void stop() { abort_search = 1; }
    // The expected reply came: the ponder search goes on as a normal think,
    // keeping the time it was given when it began.
    void ponder_hit() { search_mode = SEARCH_THINKING; }
    // The front end has taken the answer: no search runs any more. Until
    // then lines are handled as during the think.
    void end_think() { search_mode = SEARCH_IDLE; }
    // Forgets the depth and score of the last think, which a think answered
    // without a search (book, single reply) leaves standing.
    void forget_last_answer() {
        iteration = 0;
        last_score = 0;
    }
    int search_root(int alpha, int beta, int depth, int ply);
    int alpha_beta(int alpha, int beta, int depth, int ply, bool allow_null, bool extended);
    int quiescence(int alpha, int beta, int ply, bool repetition_test);
    // True when the search must stop now; reads waiting input.
    bool check_time();
    bool should_resign() const;

    void start_stopwatch();
    uint32_t elapsed() const;

    // Move ordering
    void score_moves(const Move *list, int *scores, int *exchange, int count, Move hash_move, int ply);
    static Move pick_next_move(int &index, const Move *list, int *scores, int count);
    void scale_reduction(int &value, int ply) const;

    // Perft
    // Leaf counts by depth into perft_counts; false, with nothing counted,
    // for a depth beyond MAX_PERFT_DEPTH.
    bool run_perft(const Board &position, int depth);
    // The same per legal root move, each handed to report with the leaves
    // below it at the depth; false for a depth beyond MAX_DIVIDE_DEPTH.
    using DivideReport = std::function<void(Move move, uint64_t leaves)>;
    bool run_divide(const Board &position, int depth, const DivideReport &report);
    void perft_count(int level);
    void divide_root(int depth, const DivideReport &report);
    uint64_t divide_count(int level);

private:
    uint64_t last_poll_ms = 0;  // when check_time last polled the input

    // The steps of think
    // True, with the move, when the book answers (never while analysing or
    // pondering, nor late in the game).
    bool answer_from_book(Board &b, Move &move);
    // Fills root_moves and legal_root_moves; last_legal is the index of the
    // last legal move.
    int generate_root_moves(Board &b, int &last_legal);
    // The allotted time: none while analysing or with a depth limit.
    void allot_time(const Board &b);
    void clear_search_tables(Board &b);
    // The iterations up to max_depth; returns the answer.
    Move iterate();
    // One iteration with its aspiration window and the re-searches a score
    // outside it asks for; a move that fails high becomes the answer at once.
    int search_iteration(int depth, Move &answer);
    // A mate within reach, a stop or the clock ends the iterations.
    bool iterations_done() const;
    // The expected reply to the answer, taken from the hash table.
    void choose_ponder_move(Board &b, Move answer);

    // The steps of search_root
    // A threefold repetition or bare material at the root: sets the result
    // (unless pondering) and empties the line.
    bool root_is_drawn(Board &b, int ply);
    // Whether the picked root move is legal; it is not left on the board.
    bool root_move_is_legal(Board &b, Move move, bool root_in_check);
    // The score of the root move just made: the full window for the first
    // move and in iteration 1, a zero window with a re-search otherwise.
    int search_root_move(int alpha, int beta, int new_depth, int ply, bool first_move);
    // The fifty-move rule or bare material after the search sets the result.
    bool root_ends_by_rule(Board &b, int ply);

    // The steps of alpha_beta
    // The tables' score of the position, probed near the root or right
    // after a capture or promotion; false when none answers.
    bool tablebase_score(Board &b, int ply, int &score);
    // A shallower search of a node without a hash move, which leaves its
    // best line for the move ordering; false when the search was stopped.
    bool internal_deepening(int alpha, int beta, int depth, int ply);

    void report_bound(int score, int bound);
    bool repetition_score_applies(int ply) const;
};

extern Search searcher;

// The tick count in centiseconds, the stopwatch's unit.
uint32_t ticks_now();
