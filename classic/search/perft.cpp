#include "perft.h"

#include <algorithm>
#include <iterator>

#include "attacks.h"
#include "clock.h"
#include "game.h"
#include "make_move.h"
#include "movegen.h"
#include "notation.h"
#include "output.h"

uint64_t ply_counts[MAX_PERFT_DEPTH];

namespace {

// The moves counted by the speed test: 20 in the start position.
constexpr int64_t SPEED_TEST_MOVES = 20000000;
constexpr int64_t CENTISECONDS_PER_SECOND = 100;

// Counts the legal moves at each ply below the current position, which lies
// `depth - remaining` plies below the root. The last ply's moves are only
// counted, not made.
void perft_walk(int remaining, int depth) {
    uint64_t &counter = ply_counts[depth - remaining];
    if (remaining == 1) {
        counter += legal_move_count();
        return;
    }
    for_each_legal_move([&](const MoveRecord &) {
        ++counter;
        perft_walk(remaining - 1, depth);
    });
}

// Below one legal root move: the same walk.
void walk_below_root(int depth) {
    ++ply_counts[0];
    if (depth > 1) perft_walk(depth - 1, depth);
}

bool depth_accepted(int depth) {
    if (depth >= 1 && depth <= MAX_PERFT_DEPTH) return true;
    print_out(say(perft_messages::BAD_DEPTH), MAX_PERFT_DEPTH);
    return false;
}

// The per-ply lines and the leaves with the time since start.
void print_counts(int depth, const ClockReading &start) {
    uint64_t sum = 0;
    for (int ply = 1; ply <= MAX_PERFT_DEPTH && ply_counts[ply - 1] != 0; ++ply) {
        sum += ply_counts[ply - 1];
        print_out("%d  %llu  %llu\n", ply, static_cast<unsigned long long>(ply_counts[ply - 1]),
                  static_cast<unsigned long long>(sum));
    }
    const double seconds = elapsed_centiseconds(read_clock(), start) * 0.01;
    print_out(say(perft_messages::NODES_AND_TIME), static_cast<unsigned long long>(ply_counts[depth - 1]), seconds);
}

// The speed test's rate: moves per second in whole hundreds, from centiseconds;
// a run shorter than one centisecond counts as one.
long long rate(int64_t centiseconds) {
    return static_cast<long long>(SPEED_TEST_MOVES / std::max<int64_t>(centiseconds, 1) * CENTISECONDS_PER_SECOND);
}

}  // namespace

void count_perft(int depth) {
    std::fill(std::begin(ply_counts), std::end(ply_counts), 0);
    for_each_legal_move([&](const MoveRecord &) { walk_below_root(depth); });
}

void perft_report(int depth) {
    if (!depth_accepted(depth)) return;
    // Steps 1 and 2. Clock, then every legal line.
    const ClockReading start = read_clock();
    count_perft(depth);
    // Steps 3 and 4. The report.
    print_out("\n");
    print_out(say(perft_messages::PERFT_RESULT), depth);
    print_counts(depth, start);
}

void divide_report(int depth) {
    if (!depth_accepted(depth)) return;
    std::fill(std::begin(ply_counts), std::end(ply_counts), 0);
    const ClockReading start = read_clock();
    MoveRecord moves[MAX_MOVES];
    generate_moves(moves);
    const int count = move_count;
    const bool was_in_check = in_check();
    uint64_t leaves_before = 0;
    for (int i = 0; i < count; ++i) {
        char text[MOVE_TEXT_SIZE];
        make_move(moves[i]);
        move_text(moves[i], text);
        if (move_was_legal(moves[i], was_in_check)) walk_below_root(depth);
        unmake_move(moves[i]);
        // Illegal root moves stand in the line too, with 0.
        print_out("%s -> %10llu  ", text, static_cast<unsigned long long>(ply_counts[depth - 1] - leaves_before));
        leaves_before = ply_counts[depth - 1];
    }
    print_out("\n");
    print_out(say(perft_messages::DIVIDE_RESULT), depth);
    print_counts(depth, start);
}

void move_speed_test(int32_t rounds) {
    MoveRecord moves[MAX_MOVES];
    // Step 1. Generation alone.
    new_game();
    ClockReading start = read_clock();
    for (int32_t round = 0; round < rounds; ++round) generate_moves(moves);
    int64_t centiseconds = elapsed_centiseconds(read_clock(), start);
    print_out("%s", say(perft_messages::GENERATED));
    print_out(say(perft_messages::TIME_USED), centiseconds * 0.01);
    print_out(say(perft_messages::GENERATION_RATE), rate(centiseconds));

    // Step 2. Generation with every move made and taken back.
    new_game();
    start = read_clock();
    for (int32_t round = 0; round < rounds; ++round) {
        generate_moves(moves);
        const int count = move_count;
        for (int i = 0; i < count; ++i) {
            make_move(moves[i]);
            unmake_move(moves[i]);
        }
    }
    centiseconds = elapsed_centiseconds(read_clock(), start);
    print_out("%s", say(perft_messages::GENERATED_MADE_UNMADE));
    print_out(say(perft_messages::TIME_USED), centiseconds * 0.01);
    print_out(say(perft_messages::MAKE_RATE), rate(centiseconds));

    // Step 3.
    new_game();
}
