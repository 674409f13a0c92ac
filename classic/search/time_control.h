// The time control of tolvek-classic: the clock and control values the
// protocol loops set (ClockSettings), and the time budget of one move.
#pragma once

#include <cstdint>

// Defaults a new game restores: 40 moves in 15 minutes, 80 plies to go, no
// depth limit, three iterations before the clock may end a search.
constexpr int32_t DEFAULT_MOVES_PER_CONTROL = 40;
constexpr int32_t DEFAULT_PLIES_TO_GO = 80;
constexpr int32_t DEFAULT_MINUTES = 15;
constexpr int32_t NO_DEPTH_LIMIT = 40;
constexpr int32_t DEFAULT_MINIMUM_ITERATIONS = 3;

// The budget's arithmetic, in centiseconds.
constexpr int32_t CONVENTIONAL_RESERVE = 150;  // kept back from the clock before dividing it
constexpr double BASE_DIVISOR = 30;            // the clock is spread over this many moves
constexpr double SHORT_CONTROL_MINUTES = 6;    // below this without increment: watch the opponent
constexpr double LOW_CLOCK_SHARE = 0.8;        // or when our clock fell below this share of the base
constexpr int32_t LOW_CLOCK = 6000;            // one minute or less ...
constexpr int32_t SMALL_INCREMENT = 300;       // ... with less increment than this: more moves left
constexpr double LOW_CLOCK_EXTRA_DIVISOR = 30;
constexpr int32_t INCREMENT_SAFETY = 500;      // the whole increment once the clock keeps this much
constexpr int32_t HALF_INCREMENT_SAFETY = 100;

// Every value is 32-bit signed; times in centiseconds.
struct ClockSettings {
    int32_t movs_sct;        // moves per control, 0 for an incremental or sudden-death game
    int32_t minutes;         // base time of the control
    int32_t seconds;
    int32_t own_increment;
    int32_t opponent_increment;
    int32_t movestogo;       // plies until the control as "level" set them; moves when think sets them
    int32_t tiempo_disp;     // our own clock
    int32_t opponent_clock;
    int32_t white_clock;
    int32_t black_clock;
    int32_t fixed_move_time;  // 0 for none
    int32_t max_depth;        // iterations at most; NO_DEPTH_LIMIT for none
    uint8_t fixed_depth;      // a depth limit was asked for: no time budget
    int32_t minimum_iterations;
};
extern ClockSettings clock_settings;

// What new_game restores: the control of 40 moves in 15 minutes with 80 plies
// to go, no depth limit, three minimum iterations. Clocks, increments and the
// fixed move time stay as they are.
void restore_default_time_control();

// The centiseconds to spend on this move, at least 1: the fixed move time
// when there is one, else a share of the own clock by the kind of control,
// the opponent's clock and the increment.
int32_t time_for_move();
