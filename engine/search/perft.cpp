// Perft and divide: leaf counts of the move generator by depth, and the
// counts below each root move; the front ends print them.
#include "search.h"

#include <cstring>

namespace {

// The moves perft walks: the evasions in check, which are legal by
// construction, else every pseudo-legal move. Returns whether in check.
bool generate_perft_moves(Board &b, Move *list) {
    const bool in_check = b.in_check();
    if (in_check)
        b.generate_evasions(list);
    else
        b.generate_all(list);
    return in_check;
}

}  // namespace

// The moves are tested for legality before they are made, so that the last
// level counts its leaves without making them; the counts are those of making
// every move and asking whether the mover's king is attacked.
void Search::perft_count(int level) {
    Board &b = *board;
    if (b.ply >= HISTORY_SIZE) return;  // the history is full: no move can be made
    Move list[MOVE_LIST_CAPACITY];
    const bool in_check = generate_perft_moves(b, list);
    const int count = b.move_count;
    const Bitboard pinned = in_check ? 0 : b.pinned_men();
    const bool last_level = level + 1 >= perft_limit;
    for (int i = 0; i < count; ++i) {
        if (!in_check && !b.is_legal_unmade(list[i], pinned)) continue;
        ++perft_counts[level];
        if (last_level) continue;
        b.make_move(list[i]);
        perft_count(level + 1);
        b.unmake_move();
    }
}

bool Search::run_perft(const Board &position, int depth) {
    if (depth > MAX_PERFT_DEPTH) return false;
    if (&position != board) *board = position;
    std::memset(perft_counts, 0, sizeof perft_counts);
    perft_limit = depth + 1;
    perft_count(1);
    return true;
}

// Divide

uint64_t Search::divide_count(int level) {
    const uint64_t before = perft_counts[perft_limit - 1];
    if (level < perft_limit) perft_count(level);
    return perft_counts[perft_limit - 1] - before;
}

void Search::divide_root(int depth, const DivideReport &report) {
    Board &b = *board;
    std::memset(perft_counts, 0, sizeof perft_counts);
    perft_limit = depth + 1;
    Move list[MOVE_LIST_CAPACITY];
    const bool in_check = generate_perft_moves(b, list);
    const int count = b.move_count;
    for (int i = 0; i < count; ++i) {
        if (!b.make_move(list[i])) continue;
        if (in_check || !b.opponent_in_check()) {
            ++perft_counts[1];
            const uint64_t below = depth <= 1 ? 1 : divide_count(2);
            report(list[i], below);
        }
        b.unmake_move();
    }
}

bool Search::run_divide(const Board &position, int depth, const DivideReport &report) {
    if (depth > MAX_DIVIDE_DEPTH) return false;
    if (&position != board) *board = position;
    divide_root(depth, report);
    return true;
}
