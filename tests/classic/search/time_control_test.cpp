// The time budget of one move, by the kind of control.
#include <gtest/gtest.h>

#include "classic_state.h"
#include "time_control.h"

namespace {

struct BudgetCase {
    const char *name;
    ClockSettings clock;  // fields as in ClockSettings
    int32_t budget;
};

ClockSettings control(int32_t movs_sct, int32_t minutes, int32_t increment, int32_t movestogo, int32_t own,
                      int32_t opponent, int32_t fixed = 0) {
    ClockSettings c{};
    c.movs_sct = movs_sct;
    c.minutes = minutes;
    c.own_increment = increment;
    c.movestogo = movestogo;
    c.tiempo_disp = own;
    c.opponent_clock = opponent;
    c.fixed_move_time = fixed;
    return c;
}

// The tests set the engine's one clock; the fixture puts it back.
class ClassicTimeControl : public ClassicTest {};

}  // namespace

TEST_F(ClassicTimeControl, BudgetByKindOfControl) {
    const BudgetCase cases[] = {
        {"40 moves in 5 minutes, 40 to go", control(40, 5, 0, 40, 30000, 30000), (30000 - 150) / 40},
        {"5 minutes, clocks level", control(0, 5, 0, 0, 30000, 30000), 1000},
        {"a minute left each: 30 + 30 moves", control(0, 5, 0, 0, 6000, 6000), 100},
        {"fixed move time", control(40, 5, 0, 40, 30000, 30000, 500), 500},
        {"far behind the opponent", control(0, 5, 0, 0, 20000, 30000), 400},
        {"far ahead of the opponent", control(0, 15, 0, 0, 30000, 20000), 2000},
        {"increment added while the clock allows", control(0, 2, 1200, 0, 15000, 15000), 500 + 1200},
        {"half again the increment when short", control(0, 2, 600, 0, 1110, 1110), 37 + 900},
        // Half again the increment can pass the clock, and the increment only
        // comes after the move: the clock less a second is the most.
        {"half again the increment, never past the clock", control(0, 2, 1200, 0, 1500, 1500), 1400},
        {"moves per control without moves to go", control(40, 5, 0, 0, 30000, 30000), 1},
        // The clock below the reserve would give a negative budget, which ends
        // the search at once; a centisecond is the least.
        {"clock below the reserve", control(40, 5, 0, 3, 100, 30000), 1},
        {"clock empty", control(0, 5, 0, 0, 0, 30000), 1},
        {"less than a centisecond", control(0, 5, 0, 0, 20, 20), 1},
    };
    for (const BudgetCase &c : cases) {
        clock_settings = c.clock;
        EXPECT_EQ(time_for_move(), c.budget) << c.name;
    }
}

TEST_F(ClassicTimeControl, NewGameRestoresTheControlButNotTheClocks) {
    clock_settings = control(0, 2, 300, 7, 1234, 5678, 900);
    clock_settings.max_depth = 9;
    clock_settings.fixed_depth = 1;
    clock_settings.minimum_iterations = 5;
    restore_default_time_control();
    EXPECT_EQ(clock_settings.movs_sct, 40);
    EXPECT_EQ(clock_settings.movestogo, 80);
    EXPECT_EQ(clock_settings.minutes, 15);
    EXPECT_EQ(clock_settings.seconds, 0);
    EXPECT_EQ(clock_settings.max_depth, NO_DEPTH_LIMIT);
    EXPECT_EQ(clock_settings.fixed_depth, 0);
    EXPECT_EQ(clock_settings.minimum_iterations, 3);
    EXPECT_EQ(clock_settings.tiempo_disp, 1234);
    EXPECT_EQ(clock_settings.opponent_clock, 5678);
    EXPECT_EQ(clock_settings.own_increment, 300);
    EXPECT_EQ(clock_settings.fixed_move_time, 900);
}
