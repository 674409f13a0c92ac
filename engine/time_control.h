// The engine's clock record: the time-control form and both clocks, in
// unsigned centiseconds, filled by the front ends and read by the search.
#pragma once

#include <cstdint>

// Time-control forms
constexpr uint32_t TIME_NONE = 0;
constexpr uint32_t TIME_INCREMENTAL = 1;
constexpr uint32_t TIME_CONVENTIONAL = 2;
constexpr uint32_t TIME_SUDDEN_DEATH = 3;
constexpr uint32_t TIME_FIXED_MOVE = 4;

// Defaults after a new game
constexpr uint32_t DEFAULT_MOVES_PER_CONTROL = 40;
constexpr uint32_t DEFAULT_CLOCK = 30000;

class TimeControl {
public:
    uint32_t mode;
    uint32_t allotted;
    uint32_t moves_to_go;
    uint32_t own_clock;
    uint32_t opponent_clock;
    uint32_t own_base;
    uint32_t opponent_base;
    uint32_t own_increment;
    uint32_t opponent_increment;
    uint32_t moves_per_control;
    uint32_t own_move_time;
    uint32_t opponent_move_time;

    // Zeroes every field.
    void clear();
    // 40 moves in 5 minutes for both sides, everything else zero.
    void reset();
};

extern TimeControl time_control;
