// The search driver of tolvek-classic: think, the root search, the time check
// and the input poll every search uses; and the state the protocol loops set
// and the search reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board.h"
#include "clock.h"
#include "messages.h"

// Limits of think
constexpr int32_t BOOK_MOVES_LIMIT = 60;  // the book is asked while fewer half-moves were played
constexpr int32_t ROOT_WINDOW = 10000;    // the root is searched with -10000 .. 10000
constexpr int32_t MATE_IN_ONE_SCORE = 9998;  // the move found mates at once
constexpr int32_t SCORE_DROP_FOR_EXTENSION = 40;  // a root score this much below the last iteration's arms the extension
constexpr int32_t MIN_EXTENSION_CLOCK = 1000;     // the own clock must hold more than this and five budgets
constexpr int32_t EXTENSION_CLOCK_BUDGETS = 5;
constexpr float PONDER_RESULT_SHARE = 0.8f;  // a ponder search this long (of a budget) is worth playing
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

// Search control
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

// Searching
// The move to play, NULL_MOVE when there is none; sets root_score,
// ponder_move, and game_result when the game is decided.
MoveRecord think();
// One iteration over the root moves with the window and depth (eighths of a
// ply); returns the best move and sets root_score and the principal variation.
MoveRecord search_root(int alpha, int beta, int depth);
// The clock check of the poll: sets stop_search when the budget is spent,
// or doubles the budget once when the root score has fallen.
void check_time();
// Centiseconds since search_start.
int64_t search_elapsed();

// Input
// Non-zero when input waits. In WinBoard mode it takes the first byte: "?"
// stops the search, "." (with the byte after it) prints the status line and
// does not, anything else is given back for the loop to read and stops it.
int input_pending();

namespace think_messages {
inline constexpr Message BOOK_MOVE{"0 1 0 0 %s (Book move)\n", "0 1 0 0 %s (Libro)\n"};
inline constexpr Message PHASE_OPENING{"Phase: Opening\n", "Fase: Apertura\n"};
inline constexpr Message PHASE_MIDDLEGAME{"Phase: Middlegame\n", "Fase: Mediojuego\n"};
inline constexpr Message PHASE_ENDING{"Phase: Ending\n", "Fase: Final\n"};
inline constexpr Message THINK_TIME{"I will think for %.2f sec.\n", "Voy a pensar por %.2f seg.\n"};
inline constexpr Message EXTEND_TIME{"I will extend the search time to %.2f sec.\n",
                                     "Voy a extender el tiempo de b\243squeda a %.2f seg.\n"};
inline constexpr const Message *ALL[] = {&BOOK_MOVE, &PHASE_OPENING, &PHASE_MIDDLEGAME, &PHASE_ENDING,
                                         &THINK_TIME, &EXTEND_TIME};
}  // namespace think_messages
