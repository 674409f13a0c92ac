// The state of a search of tolvek-classic that reaches beyond the node search:
// the modes and requests the protocol loops set and the search reads, the
// ponder moves kept between searches, the figures of the running think that
// its output shows, the principal variation, and the one reset of all that
// belongs to a single think.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "board.h"
#include "clock.h"

// Plies
constexpr int32_t MAX_SEARCH_PLY = 40;  // a node this deep is not searched further
// Per-ply tables: the root is ply 1 and no node lies beyond MAX_SEARCH_PLY.
constexpr int SEARCH_PLIES = MAX_SEARCH_PLY + 2;
constexpr std::size_t ROOT_MOVE_TEXT_SIZE = 16;

// Modes and requests the protocol loops set
extern uint8_t analyze_mode;    // analysis: searches run until input arrives
extern uint8_t pondering;       // a ponder or analysis search runs
extern uint8_t ponder_enabled;  // think on the opponent's time
extern uint8_t post_mode;       // thinking lines on
extern uint8_t searching;       // a search started by a loop or tool runs
extern uint8_t engine_colour;   // the colour the engine plays, 1 white, 0 black
extern uint8_t stop_search;     // ends the running search at its next node
extern uint64_t node_limit;     // the search stops when the node count reaches it; 0 for none
extern ClockReading search_start;  // the loop's clock reading before think

// Ponder state, kept by think between searches
extern MoveRecord ponder_move;         // the reply think expects
extern MoveRecord ponder_result_move;  // the move the ponder search found
extern int32_t ponder_result_ready;    // 1 when it ran long enough to be played on a hit
extern uint64_t ponder_key;            // the position it was found for

// The running think
extern int32_t iteration;  // the iteration running, 1 up
extern int32_t time_budget;  // centiseconds, 0 for no limit
extern uint8_t time_extension_allowed;
extern uint8_t time_extension_armed;
extern int32_t previous_iteration_score;
extern uint8_t iteration_aborted;  // stopped before the iteration's first root move was searched
extern int32_t root_score;
extern uint8_t book_move_played;  // the move think returned came from the book
// Root moves: nodes under each (by generation index) in the last iteration,
// the legal count and how many are still to be searched, the current move's text.
extern uint64_t root_move_nodes[MAX_MOVES];
extern int32_t root_move_count;
extern int32_t root_moves_left;
extern char root_move_text[ROOT_MOVE_TEXT_SIZE];

// Centiseconds since search_start.
int64_t search_elapsed();

// Where the search next looks at its input and the clock, and where a UCI
// analysis next prints its nodes line: node counts.
constexpr uint64_t POLL_INTERVAL_NODES = 16384;
constexpr uint64_t ANALYSIS_NODES_LINE_INTERVAL = 1 << 20;
extern uint64_t next_poll_nodes;
extern uint64_t next_nodes_line;

// The principal variation
// pv_table[p][p .. pv_length[p] - 1]: the principal variation from ply p.
extern MoveRecord pv_table[SEARCH_PLIES][SEARCH_PLIES];
extern int32_t pv_length[SEARCH_PLIES];

// The principal variation of ply p becomes the move followed by the child's.
inline void update_pv(int p, const MoveRecord &move) {
    const int c = p + 1;
    pv_table[p][p] = move;
    for (int j = c; j < pv_length[c]; ++j) pv_table[p][j] = pv_table[c][j];
    pv_length[p] = std::max(pv_length[c], c);
}

// Resets
// Clears every counter of search_stats.h, the search ply and the stop
// request; makes the time extension available, forgets the book move and
// puts the polls at their first points. At the start of every think and
// when the WinBoard loop starts.
void reset_statistics();
// Puts the first poll and the first analysis nodes line at their intervals.
void reset_search_polls();
