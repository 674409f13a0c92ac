// Positions of the tests' own tablebase solver written as FEN and moves, so
// that a transcript test can ask the solver what the engine should report.
#pragma once

#include <cctype>
#include <string>

#include "table_fixture.h"
#include "tablebases/tablebase.h"

// The solver's position of a FEN with kings, queens and rooks.
inline SolverPosition solver_position_of(const std::string &fen) {
    SolverPosition p;
    int rank = 7, file = 0;
    std::size_t i = 0;
    for (; i < fen.size() && fen[i] != ' '; ++i) {
        const char c = fen[i];
        if (c == '/') {
            --rank, file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            const int kind = std::string(" pnbrqk").find(char(std::tolower(c)));
            p.man[p.count++] = TestMan{kind, std::isupper(static_cast<unsigned char>(c)) ? 0 : 1, 8 * rank + file++};
        }
    }
    p.side_to_move = fen.compare(i, 2, " w") == 0 ? 0 : 1;
    return p;
}

// The position after a move in coordinate text (no promotions in these classes).
inline SolverPosition after_move(SolverPosition p, const std::string &move) {
    const int from = (move[0] - 'a') + 8 * (move[1] - '1'), to = (move[2] - 'a') + 8 * (move[3] - '1');
    for (int i = 0; i < p.count; ++i)
        if (p.man[i].square == to) p.man[i--] = p.man[--p.count];
    for (int i = 0; i < p.count; ++i)
        if (p.man[i].square == from) p.man[i].square = to;
    p.side_to_move ^= 1;
    return p;
}

// The mate distance a UCI score line gives for the solver's value: moves to
// mate, negative when the side to move is mated.
inline int mate_distance(int value) { return value > 0 ? TEST_MATE - value : -(value - TEST_MATED); }
