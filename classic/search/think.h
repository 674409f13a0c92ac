// The search driver of tolvek-classic: think, which answers from the book,
// plays a single reply at once, ponders and runs iterative deepening over the
// root search. What the loops set and the output reads is search_state.h's;
// the polls and the time check are search_control.h's.
#pragma once

#include <cstdint>

#include "board.h"
#include "search_state.h"

// Limits of think
constexpr int32_t BOOK_MOVES_LIMIT = 60;  // the book is asked while fewer half-moves were played
constexpr int32_t ROOT_WINDOW = 10000;    // the root is searched with -10000 .. 10000
constexpr int32_t MATE_IN_ONE_SCORE = 9998;  // the move found mates at once
constexpr int32_t SCORE_DROP_FOR_EXTENSION = 40;  // a root score this much below the last iteration's arms the extension
constexpr float PONDER_RESULT_SHARE = 0.8f;  // a ponder search this long (of a budget) is worth playing

// Searching
// The move to play, NULL_MOVE when there is none; sets root_score,
// ponder_move, and game_result when the game is decided.
MoveRecord think();
// One iteration over the root moves with the window and depth (eighths of a
// ply); returns the best move and sets root_score and the principal variation.
MoveRecord search_root(int alpha, int beta, int depth);
