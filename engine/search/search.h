// The search: iterative deepening over the root moves, alpha-beta with
// quiescence below them, move ordering, the time check with its input poll,
// and the lines the search prints while it thinks.
#pragma once

#include <cstdint>
#include <string>

#include "board.h"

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

// UCI info line kinds and bounds
constexpr int UCI_INFO_PV = 0;
constexpr int UCI_INFO_CURRMOVE = 1;
constexpr int UCI_INFO_NODES = 2;
constexpr int UCI_INFO_CURRMOVE_DEPTH = 3;
constexpr int BOUND_REPORT_NONE = 0;
constexpr int BOUND_REPORT_LOWER = 1;  // failed high
constexpr int BOUND_REPORT_UPPER = 2;  // failed low
// Thinking and info lines start with this iteration.
constexpr int OUTPUT_MIN_ITERATION = 3;

// The lines a think prints: WinBoard's thinking lines (the console prints
// them too), or UCI's info lines. Under WinBoard the book move is announced
// and the root move in progress is shown in SAN.
enum class SearchOutput : int32_t { CONSOLE, WINBOARD, UCI };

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
    uint64_t ponder_key;
    int32_t last_score;
    uint8_t post;
    uint8_t book_move_announced;
    std::string current_move_text;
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
    uint8_t ponder;
    uint8_t abort_search;
    uint64_t iteration_nodes[MAX_ITERATIONS + 1];
    uint64_t root_move_nodes[MOVE_LIST_CAPACITY];
    uint8_t extension_allowed;
    uint8_t failed_low;
    uint8_t follow_pv;

    // Set by the front end before it thinks.
    SearchOutput output;
    // The root ends the game on a threefold repetition or bare material
    // before it searches (WinBoard).
    uint8_t root_draw_test;
    // The moves left to a conventional time control are counted from the
    // game's plies (WinBoard); otherwise the allotment takes none.
    uint8_t moves_to_go_from_game;

    // Perft and divide: leaf counts by depth (index = depth).
    uint64_t perft_counts[PERFT_COUNTERS];
    int32_t perft_limit;  // requested depth + 1

    // Thinking

    // Finds the move to play on board (NO_MOVE when there is none); leaves
    // ponder_move, last_score, game_result and book_move_announced behind.
    Move think(Board &position);
    int search_root(int alpha, int beta, int depth, int ply);
    int alpha_beta(int alpha, int beta, int depth, int ply, bool allow_null, bool extended);
    int quiescence(int alpha, int beta, int ply, bool repetition_test);
    // True when the search must stop now; reads waiting input.
    bool check_time();
    bool should_resign() const;
    // Under UCI the GUI announces results and plays the expected reply
    // itself before a ponder search.
    bool uci_output() const { return output == SearchOutput::UCI; }

    void start_stopwatch();
    uint32_t elapsed() const;

    // Move ordering
    void score_moves(const Move *list, int *scores, int *exchange, int count, Move hash_move, int ply);
    static Move pick_next_move(int &index, const Move *list, int *scores, int count);
    void scale_reduction(int &value, int ply) const;

    // Output
    void send_uci_info(int score, int kind, int bound);
    void send_winboard_thinking(int score, bool end_of_iteration, int bound, bool status_only, bool status_line,
                                double branching_factor);
    void send_search_output(int score, int kind, int bound, double branching_factor);

    // Perft
    void run_perft(const Board &position, int depth);
    void run_divide(const Board &position, int depth);
    void perft_count(int level);
    void divide_root(int depth);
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
    // The current-move lines while the root moves are searched.
    void report_root_progress(bool first_move);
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

    void print_perft_table(const char *kind, int depth, uint32_t start_ticks);
    void report_bound(int score, int bound);
    bool repetition_score_applies(int ply) const;
};

extern Search searcher;

// The tick count in centiseconds, the stopwatch's unit.
uint32_t ticks_now();

// The principal variation of board's table as text: SAN with move numbers
// (mode 0) or coordinate text (mode 1), continued from the hash table.
constexpr int PV_TEXT_SAN = 0;
constexpr int PV_TEXT_COORDINATES = 1;
std::string pv_to_text(Board &board, int mode);
void pv_from_hash(Board &board, int count, std::string &text, bool brackets, bool coordinate);
