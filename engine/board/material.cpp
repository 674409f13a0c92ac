/*
 * Fills the shared piece-value table from the piece-value settings, giving both colours of a kind
 * the same value and the king a fixed constant.
 */
#include "material.h"

#include "pieces.h"
#include "settings.h"

int32_t piece_value[13];

// The settings are copied into the table, so a later change to a piece-value setting takes effect
// only after another call.
void update_piece_values() {
    piece_value[EMPTY] = 0;
    piece_value[WHITE_PAWN] = piece_value[BLACK_PAWN] = PawnValue;
    piece_value[WHITE_KNIGHT] = piece_value[BLACK_KNIGHT] = KnightValue;
    piece_value[WHITE_KING] = piece_value[BLACK_KING] = KING_VALUE;
    piece_value[WHITE_ROOK] = piece_value[BLACK_ROOK] = RookValue;
    piece_value[WHITE_QUEEN] = piece_value[BLACK_QUEEN] = QueenValue;
    piece_value[WHITE_BISHOP] = piece_value[BLACK_BISHOP] = BishopValue;
}
