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

// Centiseconds per minute and per second
constexpr uint32_t CENTISECONDS_PER_MINUTE = 6000;
constexpr uint32_t CENTISECONDS_PER_SECOND = 100;

// The shortest thinking time, given where a clock leaves less than it: an
// allotment of 0 would read as no time limit.
constexpr uint32_t SHORTEST_ALLOTMENT = 1;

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

    // Setting the clocks; each setter starts from a cleared record.
    void set_conventional(uint32_t moves, uint32_t base_minutes);
    void set_incremental(uint32_t base_minutes, uint32_t increment_seconds);
    void set_sudden_death(uint32_t base_minutes);
    void set_move_time(uint32_t centiseconds);
    // Moves left until the control, from the game's half-move count.
    void set_moves_to_go(uint32_t ply);

    // Thinking time for the current move: never 0 once a time-control form
    // is set; 0 only for a cleared record (no limit).
    uint32_t allot_time();
    // Raises the allotment once when the clock can afford it.
    bool try_extend();

private:
    // The share of the clock for this move, truncated to centiseconds.
    uint32_t clock_allotment() const;
};

extern TimeControl time_control;
