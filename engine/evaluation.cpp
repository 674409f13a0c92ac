/*
 * Fills piece_value from the configured values. Each value fills two neighbouring slots, with 0 in
 * slot 0 and KING_VALUE in 5 and 6.
 */
#include "evaluation.h"

#include "configuration.h"

int32_t piece_value[13];

void update_piece_values() {
    piece_value[0] = 0;
    piece_value[1] = piece_value[2] = PawnValue;
    piece_value[3] = piece_value[4] = KnightValue;
    piece_value[5] = piece_value[6] = KING_VALUE;
    piece_value[7] = piece_value[8] = RookValue;
    piece_value[9] = piece_value[10] = QueenValue;
    piece_value[11] = piece_value[12] = BishopValue;
}
