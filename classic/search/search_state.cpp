/*
 * Defines the state shared by the protocol loops, the driver and the node search, with its
 * starting values: thinking lines on, the engine playing black, no node limit, no time budget, and
 * the first polls one interval into the search. reset_statistics restores the per-think values at
 * each think's start, and reset_search_polls can also be called alone. search_elapsed measures
 * from search_start, which the loop records.
 */
#include "search_state.h"

#include "notation.h"
#include "search_stats.h"

uint8_t analyze_mode = 0;
uint8_t pondering = 0;
uint8_t ponder_enabled = 0;
uint8_t post_mode = 1;
uint8_t searching = 0;
uint8_t engine_colour = BLACK;
uint8_t stop_search = 0;
uint64_t node_limit = 0;
ClockReading search_start;

MoveRecord ponder_move;
MoveRecord ponder_result_move;
int32_t ponder_result_ready = 0;
uint64_t ponder_key = 0;

int32_t iteration = 0;
int32_t time_budget = 0;
uint8_t time_extension_allowed = 1;
uint8_t time_extension_armed = 0;
int32_t previous_iteration_score = 0;
uint8_t iteration_aborted = 0;
int32_t root_score = 0;
uint8_t book_move_played = 0;
uint64_t root_move_nodes[MAX_MOVES];
int32_t root_move_count = 0;
int32_t root_moves_left = 0;
char root_move_text[ROOT_MOVE_TEXT_SIZE];
// The root writes each move's SAN or coordinates straight into a text of this size.
static_assert(ROOT_MOVE_TEXT_SIZE >= SAN_TEXT_SIZE && ROOT_MOVE_TEXT_SIZE >= MOVE_TEXT_SIZE,
              "the root move's text holds its SAN and its coordinates");

uint64_t next_poll_nodes = POLL_INTERVAL_NODES;
uint64_t next_nodes_line = ANALYSIS_NODES_LINE_INTERVAL;

MoveRecord pv_table[SEARCH_PLIES][SEARCH_PLIES];
int32_t pv_length[SEARCH_PLIES];

// Centiseconds, the unit of time_budget, so check_time can compare the two directly.
int64_t search_elapsed() { return elapsed_centiseconds(read_clock(), search_start); }

void reset_statistics() {
    search_counters = SearchCounters{};
    search_ply = 0;
    // Each think gets its own single chance to extend its time; check_time clears the flag when it
    // uses that chance.
    time_extension_allowed = 1;
    stop_search = 0;
    book_move_played = 0;
    reset_search_polls();
}

void reset_search_polls() {
    next_poll_nodes = POLL_INTERVAL_NODES;
    next_nodes_line = ANALYSIS_NODES_LINE_INTERVAL;
}
