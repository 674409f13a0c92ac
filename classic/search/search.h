// The node search of tolvek-classic: alpha-beta below the root (table,
// tablebases, null move, extensions), the capture search, the move ordering,
// and the hooks through which the book and the tablebases answer the search.
#pragma once

#include <cstdint>

#include "board.h"
#include "search_state.h"

// Units and limits
constexpr int32_t PLY_UNITS = 8;         // depth is counted in eighths of a ply
constexpr int32_t QUIESCENCE_DEPTH = 40;  // captures in a row the capture search follows
// A node at this game ply or later makes no move, so that every position the
// search reaches has its place in key_history.
constexpr int32_t LAST_SEARCHED_GAME_PLY = MAX_PLIES - 1;
// What the capture search answers when the move before it left a king to be taken.
constexpr int32_t KING_CAPTURE_SCORE = 50000;

// Null move
constexpr int32_t NULL_VERIFY_REDUCTION = 56;  // the ending's verification search, seven plies shallower
constexpr int32_t NULL_REDUCTION_DEEP = 32;    // four plies above this depth
constexpr int32_t NULL_REDUCTION = 24;         // three plies
constexpr int32_t NULL_DEEP_DEPTH = 48;

// Extensions, in eighths of a ply
constexpr int32_t CHECK_EXTENSION = 8;
constexpr int32_t ROOT_CHECK_EXTENSION = 6;
constexpr int32_t MATE_THREAT_EXTENSION = 6;
constexpr int32_t SINGLE_REPLY_EXTENSION = 6;
constexpr int32_t RECAPTURE_EXTENSION = 6;
constexpr int32_t PAWN_PUSH_EXTENSION = 6;
constexpr int32_t PAWN_ENDING_EXTENSION = 12;
constexpr int32_t MAX_EXTENSION = 8;  // no move is extended by more than a ply

// Ordering keys
constexpr int32_t PV_MOVE_KEY = 128000000;       // the previous PV's move or the table's move
constexpr int32_t GOOD_CAPTURE_KEY = 10000000;   // added to an exchange that does not lose
constexpr int32_t KILLER_KEYS[3] = {7000000, 5000000, 3000000};
constexpr int32_t TAKEN_KEY = -1000000;          // a move already searched at this node
// The node counts of root moves order the root from the second iteration on,
// divided by this and kept below the key of the PV move.
constexpr int32_t ROOT_NODES_DIVISOR = 100;
constexpr int32_t MAX_ROOT_NODES_KEY = PV_MOVE_KEY / 2;
// History counters stop growing here, far below the keys they are added to.
constexpr int32_t HISTORY_LIMIT = 1 << 28;

// Hooks the layers above install at start-up; a null hook is "none".
// The book's move for the current position, NULL_MOVE when it has none.
extern MoveRecord (*book_move_hook)();
// The tablebase score of the current position for the side to move, or
// EGTB_NO_RESULT.
constexpr int32_t EGTB_NO_RESULT = 50000;
extern int (*tablebase_probe_hook)();
// Men in the largest tables loaded (3 to 6), 0 when none are.
extern int32_t tablebase_men;

// Search tables, kept for one think (the principal variation is search_state.h's)
// The move that led to the node at each ply, and whether it gave check.
extern MoveRecord move_stack[SEARCH_PLIES];
extern uint8_t check_flags[SEARCH_PLIES];
// Three killer moves per ply, killer 1 first, with their cutoff counts.
constexpr int KILLERS = 3;
struct KillerMoves {
    MoveRecord moves[KILLERS];
    int32_t counts[KILLERS];
};
extern KillerMoves killer_moves[SEARCH_PLIES];
// Depth / 8 added for each cutoff of a quiet move, by piece code and to-square.
extern int32_t history_table[PIECE_CODES][MAILBOX_SIZE];
// Set by the root search: the next ordering follows the previous principal
// variation while its moves come up.
extern uint8_t follow_pv;

// Clears the principal variations, the history and the killers (think, at its start).
void clear_search_tables();
// Sets the three killer counts of every ply back to 0, keeping the moves.
void clear_killer_counts();

// Searching
// The score of the node at search_ply (already advanced by the move that led
// here) for the side to move, searched depth eighths of a ply deep: at most
// beta on a cutoff, at least the entry alpha otherwise, 0 once stop_search is set.
int search(int alpha, int beta, int depth, bool null_allowed, bool recapture);
// The score of the captures from the current position, the side to move
// standing pat; at most qdepth captures deep.
int quiesce(int alpha, int beta, int qdepth);

// Ordering
// The index of the best key not yet taken, which is then marked as taken;
// equal keys keep their generation order. No list is sorted: a node that cuts
// off early never orders the rest.
inline int take_best(int32_t *keys, int count) {
    // The best key so far stays in a register rather than being read back
    // through its index at each step.
    int best = 0;
    int32_t best_key = keys[0];
    for (int i = 1; i < count; ++i)
        if (keys[i] > best_key) best = i, best_key = keys[i];
    keys[best] = TAKEN_KEY;
    return best;
}
// Fills each move's ordering key and its static exchange value.
void score_moves(const MoveRecord *moves, int32_t *keys, int32_t *exchange, int count, const MoveRecord &hash_move);
// Records a quiet move that caused a cutoff at search_ply.
void update_killers(const MoveRecord &move);
// Adds a cutoff of depth eighths to the move's history (the man on its
// from-square moving to its to-square), before the move is made.
void add_history(const MoveRecord &move, int depth);

