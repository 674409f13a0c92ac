// UCI's "go" read in-process: the search limits, the clocks of the side to
// move and of the other side, the fixed time per move and its shortest
// value, and the words that are passed over.
#include "application.h"
#include "board.h"
#include "time_control.h"
#include "uci_protocol.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string>

namespace {

GoRequest parse_line(const char *line, int32_t side) {
    char **words = Application::split_words(line);
    const GoRequest go = parse_go(words, side);
    Application::free_words(words);
    return go;
}

constexpr int32_t W = SIDE_WHITE;
constexpr int32_t B = SIDE_BLACK;
constexpr uint32_t FIXED = TIME_FIXED_MOVE;
constexpr uint32_t NONE = TIME_NONE;

}  // namespace

TEST(ParseGo, LimitsClocksAndMoveTime) {
    struct Case {
        const char *line;
        int32_t side;
        bool infinite, ponder;
        int32_t depth;
        uint64_t nodes;
        // The clock record, in centiseconds.
        uint32_t mode, own, opponent, own_increment, opponent_increment, moves_to_go, move_time;
    } cases[] = {
        {"go", W, false, false, MAX_ITERATIONS, 0, NONE, 0, 0, 0, 0, 0, 0},
        {"go infinite", W, true, false, MAX_ITERATIONS, 0, NONE, 0, 0, 0, 0, 0, 0},
        {"go ponder wtime 60000 btime 50000", W, false, true, MAX_ITERATIONS, 0, NONE, 6000, 5000, 0, 0, 0, 0},
        // The clocks and increments are the side to move's own, for either colour.
        {"go wtime 60000 btime 30000 winc 1000 binc 500", W, false, false, MAX_ITERATIONS, 0, NONE, 6000, 3000, 100,
         50, 0, 0},
        {"go wtime 60000 btime 30000 winc 1000 binc 500", B, false, false, MAX_ITERATIONS, 0, NONE, 3000, 6000, 50,
         100, 0, 0},
        {"go wtime 60000 btime 60000 movestogo 20", W, false, false, MAX_ITERATIONS, 0, NONE, 6000, 6000, 0, 0, 20, 0},
        // Depth within 1..MAX_ITERATIONS; counts below 1 are no limit.
        {"go depth 7", W, false, false, 7, 0, NONE, 0, 0, 0, 0, 0, 0},
        {"go depth 0", W, false, false, 1, 0, NONE, 0, 0, 0, 0, 0, 0},
        {"go depth 99", W, false, false, MAX_ITERATIONS, 0, NONE, 0, 0, 0, 0, 0, 0},
        {"go nodes 5000", W, false, false, MAX_ITERATIONS, 5000, NONE, 0, 0, 0, 0, 0, 0},
        {"go nodes -3", W, false, false, MAX_ITERATIONS, 0, NONE, 0, 0, 0, 0, 0, 0},
        // A fixed time replaces the clocks, and is never below a centisecond.
        {"go wtime 60000 movetime 2500", W, false, false, MAX_ITERATIONS, 0, FIXED, 0, 0, 0, 0, 0, 250},
        {"go movetime 5", W, false, false, MAX_ITERATIONS, 0, FIXED, 0, 0, 0, 0, 0, 1},
        // A nearly empty own clock would allot nothing, which means no limit.
        {"go wtime 5", W, false, false, MAX_ITERATIONS, 0, FIXED, 0, 0, 0, 0, 0, 1},
        {"go wtime 5", B, false, false, MAX_ITERATIONS, 0, NONE, 0, 0, 0, 0, 0, 0},
        {"go wtime 5 infinite", W, true, false, MAX_ITERATIONS, 0, NONE, 0, 0, 0, 0, 0, 0},
        // Nothing after "infinite" is read.
        {"go infinite depth 3 wtime 60000", W, true, false, MAX_ITERATIONS, 0, NONE, 0, 0, 0, 0, 0, 0},
        // Unknown words and a keyword without its value are passed over.
        {"go searchmoves e2e4 mate 3 depth 4", W, false, false, 4, 0, NONE, 0, 0, 0, 0, 0, 0},
        {"go depth", W, false, false, MAX_ITERATIONS, 0, NONE, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const std::string label = std::string(c.line) + (c.side == W ? " (white)" : " (black)");
        const GoRequest go = parse_line(c.line, c.side);
        EXPECT_EQ(go.infinite, c.infinite) << label;
        EXPECT_EQ(go.ponder, c.ponder) << label;
        EXPECT_EQ(go.max_depth, c.depth) << label;
        EXPECT_EQ(go.node_limit, c.nodes) << label;
        const TimeControl &clock = go.clock;
        EXPECT_EQ(clock.mode, c.mode) << label;
        EXPECT_EQ(clock.own_clock, c.own) << label;
        EXPECT_EQ(clock.opponent_clock, c.opponent) << label;
        EXPECT_EQ(clock.own_increment, c.own_increment) << label;
        EXPECT_EQ(clock.opponent_increment, c.opponent_increment) << label;
        EXPECT_EQ(clock.moves_to_go, c.moves_to_go) << label;
        EXPECT_EQ(clock.own_move_time, c.move_time) << label;
        EXPECT_EQ(clock.opponent_move_time, c.move_time) << label;
    }
}
