// The men of an engine board as the test table writer's solver sees them.
#pragma once

#include "board.h"
#include "table_writer.h"

#include <tablebases/tablebase.h>

inline SolverPosition solver_position_of(const Board &b) {
    static constexpr int KINDS[PIECE_CODES] = {0,       TB_PAWN,  TB_PAWN,  TB_KNIGHT, TB_KNIGHT, TB_KING,   TB_KING,
                                               TB_ROOK, TB_ROOK,  TB_QUEEN, TB_QUEEN,  TB_BISHOP, TB_BISHOP, 0};
    SolverPosition p;
    for (int sq = 0; sq < BOARD_SQUARES && p.count < TEST_MAX_MEN; ++sq)
        if (b.squares[sq]) p.man[p.count++] = {KINDS[b.squares[sq]], colour_of(b.squares[sq]), sq ^ 56};
    p.side_to_move = b.side_to_move == SIDE_WHITE ? 0 : 1;
    return p;
}
