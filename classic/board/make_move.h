// Doing and undoing moves on the one position of tolvek-classic: every
// structure of the board and the position key change incrementally, and the
// legality of a move is decided after it has been made, or for counting
// before it.
#pragma once

#include "board.h"

// Doing and undoing moves
// Plays a move generated for the current position, at search_ply, without
// testing its legality; the caller asks move_was_legal and takes the move
// back with unmake_move on the same record, last made first undone.
void make_move(const MoveRecord &move);
// Restores the position exactly as it was before make_move of this record.
void unmake_move(const MoveRecord &move);
// Right after make_move: whether the mover's king is safe. was_in_check says
// whether the mover was in check before the move.
bool move_was_legal(const MoveRecord &move, bool was_in_check);
// Before the move is made: whether it would leave the mover's king safe, the
// same answer as move_was_legal after it. in_check_now says whether the side
// to move is in check. Counting a node's legal moves this way spares the
// making and taking back of most of them.
bool move_is_legal(const MoveRecord &move, bool in_check_now);

// Legality before making, many moves of one position
// The men of the side to move pinned on its king: their squares and the step
// from the king towards the pinner. At most one per line from the king.
struct PinnedMen {
    int count;
    int32_t squares[8];
    int32_t steps[8];
};
// Fills pins for a side to move that is not in check; false (pins unusable)
// unless exactly one king of that side stands on its king square.
bool find_pinned_men(PinnedMen *pins);
// The answer of move_is_legal for a side not in check, from the pins of the
// position: a king's new square as the board stands, a pinned man along its
// line only, every other man freely.
bool move_is_legal_with_pins(const MoveRecord &move, const PinnedMen &pins);

// The null move: the side to move passes (no en-passant square afterwards).
// The position history and the key move on as for a move.
void make_null_move();
void unmake_null_move();
