// Move generation of tolvek-classic: every pseudo-legal move of the side to
// move by walking the piece list over the mailbox, and the captures and queen
// promotions of the quiescence search from the bitboards. Neither tests
// whether the mover's king is left attacked: move_was_legal does after the move.
#pragma once

#include <cstdint>

#include "attacks.h"
#include "board.h"
#include "make_move.h"

// Generator state, read after each call: the records appended, and whether a
// generated capture would take a king (so the move that led here was illegal).
extern int32_t move_count;
extern uint8_t king_captured;
// While on (the quiescence search), generate_moves appends no move to an
// empty square except promotions.
extern uint8_t captures_only;

// Fills moves from index 0 in the fixed order: the men in piece-list order,
// each by its own ray and step order; stops before the next man once a king
// capture has been appended. moves holds MAX_MOVES records.
void generate_moves(MoveRecord *moves);
// Fills moves with the captures and the queen promotions, targets from a8
// towards h1: pawn promotions, pawn captures, king, knights, rooks, bishops,
// queens. Generation goes on past a king capture.
void generate_captures(MoveRecord *moves);

// Calls visit(move) for each legal move of the position in generation order,
// with the move made on the board; it is taken back after each call.
template <typename Visit>
void for_each_legal_move(Visit visit) {
    MoveRecord moves[MAX_MOVES];
    generate_moves(moves);
    const int count = move_count;
    const bool was_in_check = in_check();
    for (int i = 0; i < count; ++i) {
        make_move(moves[i]);
        if (move_was_legal(moves[i], was_in_check)) visit(moves[i]);
        unmake_move(moves[i]);
    }
}

// The number of legal moves of the position, none of them made unless the
// quick test before making cannot answer (see move_is_legal).
inline int legal_move_count() {
    MoveRecord moves[MAX_MOVES];
    generate_moves(moves);
    const int count = move_count;
    const bool checked = in_check();
    int legal = 0;
    PinnedMen pins;
    if (!checked && find_pinned_men(&pins)) {
        for (int i = 0; i < count; ++i) legal += move_is_legal_with_pins(moves[i], pins);
        return legal;
    }
    for (int i = 0; i < count; ++i) legal += move_is_legal(moves[i], checked);
    return legal;
}

// The move of the current position that matches wanted (from, to,
// promotion) and is legal, as the generator writes it; false when none is.
// Moves kept from an earlier moment (the ponder moves, the table's moves, a
// principal variation being printed) are checked this way before they are made.
bool legal_move_like(const MoveRecord &wanted, MoveRecord *found);
