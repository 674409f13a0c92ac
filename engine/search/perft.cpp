// Perft and divide: leaf counts of the move generator by depth, the table
// the "perft" command prints, and the per-move counts of divide.
#include "engine_io.h"
#include "notation.h"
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

void Search::perft_count(int level) {
    Board &b = *board;
    Move list[MOVE_LIST_CAPACITY];
    const bool in_check = generate_perft_moves(b, list);
    const int count = b.move_count;
    for (int i = 0; i < count; ++i) {
        if (!b.make_move(list[i])) continue;
        if (in_check || !b.opponent_in_check()) {
            ++perft_counts[level];
            if (level + 1 < perft_limit) perft_count(level + 1);
        }
        b.unmake_move();
    }
}

void Search::print_perft_table(const char *kind, int depth, uint32_t start_ticks) {
    print_and_log("\n");
    print_and_log("Results for %s %d\n", kind, depth);
    print_and_log("Depth Nodes          Total nodes\n");
    uint64_t total = 0;
    for (int d = 1; d < PERFT_COUNTERS && perft_counts[d]; ++d) {
        total += perft_counts[d];
        print_and_log(" %3d  %-13llu  %llu\n", d, (unsigned long long)perft_counts[d], (unsigned long long)total);
    }
    const uint64_t at_depth = depth >= 0 && depth < PERFT_COUNTERS ? perft_counts[depth] : 0;
    print_and_log("telluser Nodes: %llu - Time: %f\n", (unsigned long long)at_depth,
                      double(ticks_now() - start_ticks) / 100.0);
}

void Search::run_perft(const Board &position, int depth) {
    if (depth > MAX_PERFT_DEPTH) {
        print_and_log("telluser Perft depth %d is too deep (at most %d)\n", depth, MAX_PERFT_DEPTH);
        return;
    }
    if (&position != board) *board = position;
    std::memset(perft_counts, 0, sizeof perft_counts);
    perft_limit = depth + 1;
    const uint32_t start = ticks_now();
    perft_count(1);
    print_perft_table("perft", depth, start);
}

// Divide

uint64_t Search::divide_count(int level) {
    const uint64_t before = perft_counts[perft_limit - 1];
    if (level < perft_limit) perft_count(level);
    return perft_counts[perft_limit - 1] - before;
}

void Search::divide_root(int depth) {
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
            print_and_log("%5s -> %9llu  ", move_to_text(list[i]).c_str(), (unsigned long long)below);
        }
        b.unmake_move();
    }
}

void Search::run_divide(const Board &position, int depth) {
    if (depth > MAX_DIVIDE_DEPTH) {
        print_and_log("telluser Divide depth %d is too deep (at most %d)\n", depth, MAX_DIVIDE_DEPTH);
        return;
    }
    if (&position != board) *board = position;
    const uint32_t start = ticks_now();
    divide_root(depth);
    print_perft_table("divide", depth, start);
}
