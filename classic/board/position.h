// Setting up the position of tolvek-classic: the initial position, and the
// piece list, king squares, material and bitboards derived from a mailbox
// that a caller wrote.
#pragma once

#include "board.h"

// The initial position with its castling state, counters and rotated
// occupancies; the game-level defaults are new_game's (game.h).
void set_start_position();

// Derives the PieceList, the king squares, material_balance and the
// BitboardSet from mailbox after a caller wrote it. Touches neither the side
// to move, the en-passant square, the castling state, the counters nor the
// key. A board with more than MAX_MEN men must not reach it.
void rebuild_position();

// Men on the mailbox; lets the callers that write the mailbox refuse a board
// the PieceList cannot hold.
int count_men_on_mailbox();
