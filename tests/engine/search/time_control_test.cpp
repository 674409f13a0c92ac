// Clock settings and the thinking-time allotment.
#include "time_control.h"

#include <gtest/gtest.h>

TEST(TimeControlSetters, FormsAndClocks) {
    TimeControl tc;
    tc.set_conventional(40, 5);
    EXPECT_EQ(tc.mode, TIME_CONVENTIONAL);
    EXPECT_EQ(tc.own_clock, 30000u);
    EXPECT_EQ(tc.opponent_clock, 30000u);
    EXPECT_EQ(tc.moves_per_control, 40u);
    TimeControl reset;
    reset.reset();
    EXPECT_EQ(reset.mode, tc.mode);
    EXPECT_EQ(reset.own_clock, tc.own_clock);
    EXPECT_EQ(reset.moves_per_control, tc.moves_per_control);

    tc.set_incremental(2, 12);
    EXPECT_EQ(tc.mode, TIME_INCREMENTAL);
    EXPECT_EQ(tc.own_clock, 12000u);
    EXPECT_EQ(tc.own_increment, 1200u);
    EXPECT_EQ(tc.moves_per_control, 0u);

    tc.set_sudden_death(5);
    EXPECT_EQ(tc.mode, TIME_SUDDEN_DEATH);
    EXPECT_EQ(tc.own_clock, 30000u);
    EXPECT_EQ(tc.own_increment, 0u);

    tc.set_move_time(500);
    EXPECT_EQ(tc.mode, TIME_FIXED_MOVE);
    EXPECT_EQ(tc.own_move_time, 500u);
    tc.own_clock = 1;
    EXPECT_EQ(tc.allot_time(), 500u);  // a fixed time wins over every clock
}

TEST(TimeControlAllotment, ConventionalAndBaseOnlyCases) {
    TimeControl tc;
    tc.set_conventional(40, 5);
    tc.set_moves_to_go(0);
    EXPECT_EQ(tc.moves_to_go, 40u);
    EXPECT_EQ(tc.allot_time(), 675u);
    tc.set_moves_to_go(2 * 37);
    EXPECT_EQ(tc.moves_to_go, 3u);
    tc.own_clock = 900;  // 900 / 3 * 0.9 = 270, the last moves of the control take 85 % of it
    EXPECT_EQ(tc.allot_time(), 229u);

    struct Case {
        uint32_t own, opponent, expected;
    } cases[] = {{30000, 30000, 1000}, {15000, 20000, 300}, {20000, 15000, 1333}};
    for (const auto &c : cases) {
        tc.set_sudden_death(5);
        tc.own_clock = c.own;
        tc.opponent_clock = c.opponent;
        EXPECT_EQ(tc.allot_time(), c.expected) << c.own << " against " << c.opponent;
    }
    // A minute left without increment: divisor 30 + 30.
    tc.set_sudden_death(5);
    tc.own_clock = tc.opponent_clock = 6000;
    EXPECT_EQ(tc.allot_time(), 100u);
    // An increment is added while the clock can afford it.
    tc.set_incremental(5, 10);
    EXPECT_EQ(tc.allot_time(), 2000u);
}

TEST(TimeControlAllotment, MovesToGoAloneKeepsTheClockAllotment) {
    TimeControl tc;
    tc.clear();
    tc.own_clock = tc.opponent_clock = 30000;
    tc.moves_to_go = 10;
    EXPECT_EQ(tc.allot_time(), 1000u);
}

TEST(TimeControlExtension, DoublesOnlyWhenAffordable) {
    TimeControl tc;
    tc.set_conventional(40, 5);
    tc.allotted = 675;
    tc.moves_to_go = 3;
    tc.own_clock = 2700;
    EXPECT_TRUE(tc.try_extend());
    EXPECT_EQ(tc.allotted, 1350u);
    tc.allotted = 675;
    tc.own_clock = 2500;
    EXPECT_FALSE(tc.try_extend());
    EXPECT_EQ(tc.allotted, 675u);

    tc.set_sudden_death(5);
    tc.allotted = 1000;
    tc.own_clock = 5999;
    EXPECT_FALSE(tc.try_extend());  // below the one-minute floor
    tc.own_clock = 6000;
    EXPECT_TRUE(tc.try_extend());
    EXPECT_EQ(tc.allotted, 2000u);
}

// A clock with less than a move's share left once allotted 0, which the search
// read as no limit at all and so lost on time.
TEST(TimeControlAllotment, AnAlmostEmptyClockGivesTheShortestTimeNotNone) {
    TimeControl tc;
    tc.set_sudden_death(5);
    tc.own_clock = tc.opponent_clock = 50;
    EXPECT_EQ(tc.allot_time(), SHORTEST_ALLOTMENT);
    tc.set_conventional(40, 5);
    tc.own_clock = 0;
    EXPECT_EQ(tc.allot_time(), SHORTEST_ALLOTMENT);
    tc.set_move_time(0);
    EXPECT_EQ(tc.allot_time(), SHORTEST_ALLOTMENT);
    // A cleared record has no clock at all: no limit.
    tc.clear();
    EXPECT_EQ(tc.allot_time(), 0u);
}
