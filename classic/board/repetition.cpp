#include "repetition.h"

#include <algorithm>

#include "board.h"

namespace {
// Plies past the end of the history were never recorded and are skipped.
// A repetition needs at least four reversible plies, and two before the root at least six.
constexpr int FIRST_REPEATABLE_PLY = 4;
constexpr int FIRST_TWICE_REPEATABLE_PLY = 6;
constexpr int TIMES_BEFORE_ROOT = 2;
}  // namespace

bool is_repetition() {
    if (fifty_counter < FIRST_REPEATABLE_PLY) return false;

    // 1. Inside the search: the same side to move two, four ... plies ago.
    const int lowest = std::max({game_ply - fifty_counter, game_ply + 1 - search_ply, 0});
    for (int ply = game_ply - 2; ply >= lowest; ply -= 2)
        if (ply < MAX_PLIES && key_history[ply] == position_key) return true;

    // 2. In the game before the root: two earlier occurrences.
    if (fifty_counter >= FIRST_TWICE_REPEATABLE_PLY) {
        int seen = 0;
        for (int ply = game_ply - search_ply - search_ply % 2; ply >= 0 && ply >= game_ply - fifty_counter; ply -= 2)
            if (ply < MAX_PLIES && key_history[ply] == position_key && ++seen == TIMES_BEFORE_ROOT) return true;
    }
    return false;
}
