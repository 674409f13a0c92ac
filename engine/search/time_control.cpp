/*
 * Keeps the shared clock record and turns it into thinking time. Each setter clears the record and
 * fills one time-control form. With a move count per control, set_moves_to_go must run with the
 * game's ply before allot_time. allot_time takes a share of the clock: for a known count, over the
 * moves to go; otherwise over a divisor that it adjusts for the gap to the opponent's clock, a low
 * clock and the increment. try_extend doubles allotted when the clock covers it; allot_time itself
 * never writes allotted.
 */
#include "time_control.h"

#include <algorithm>

TimeControl time_control;

namespace {

// Share of the clock per move when the moves to the control are known.
constexpr double CONVENTIONAL_SHARE = 0.9;
constexpr double LAST_MOVES_SHARE = 0.85;
constexpr uint32_t DEFAULT_DIVISOR = 30;
constexpr uint32_t SHORT_BASE = 6000;        // under a minute
constexpr uint32_t LOW_CLOCK = 6000;         // a minute or less left
constexpr uint32_t SMALL_INCREMENT = 300;
constexpr uint32_t LOW_CLOCK_DIVISOR_ADD = 30;
constexpr uint32_t EXTEND_FLOOR_CONVENTIONAL = 1000;
constexpr uint32_t EXTEND_FLOOR = 6000;

}  // namespace

// Value-initializing zeroes every field, so mode becomes TIME_NONE.
void TimeControl::clear() { *this = TimeControl{}; }

void TimeControl::reset() {
    clear();
    mode = TIME_CONVENTIONAL;
    moves_per_control = DEFAULT_MOVES_PER_CONTROL;
    own_clock = opponent_clock = DEFAULT_CLOCK;
    own_base = opponent_base = DEFAULT_CLOCK;
}

void TimeControl::set_conventional(uint32_t moves, uint32_t base_minutes) {
    clear();
    mode = TIME_CONVENTIONAL;
    moves_per_control = moves;
    own_clock = opponent_clock = own_base = opponent_base = base_minutes * CENTISECONDS_PER_MINUTE;
}

void TimeControl::set_incremental(uint32_t base_minutes, uint32_t increment_seconds) {
    clear();
    mode = TIME_INCREMENTAL;
    own_clock = opponent_clock = own_base = opponent_base = base_minutes * CENTISECONDS_PER_MINUTE;
    own_increment = opponent_increment = increment_seconds * CENTISECONDS_PER_SECOND;
}

void TimeControl::set_sudden_death(uint32_t base_minutes) {
    clear();
    mode = TIME_SUDDEN_DEATH;
    own_clock = opponent_clock = own_base = opponent_base = base_minutes * CENTISECONDS_PER_MINUTE;
}

void TimeControl::set_move_time(uint32_t centiseconds) {
    clear();
    mode = TIME_FIXED_MOVE;
    own_move_time = opponent_move_time = centiseconds;
}

// Counts from the whole moves played within the current control: 40 per control at ply 10 gives 40
// - 5 = 35, and at ply 80 gives 40 again.
void TimeControl::set_moves_to_go(uint32_t ply) {
    // Zero means no count per control, and moves_to_go keeps its old value.
    if (moves_per_control == 0) return;
    moves_to_go = moves_per_control - ((ply / 2) % moves_per_control);
}

uint32_t TimeControl::allot_time() {
    const uint32_t t = clock_allotment();
    return t == 0 && mode != TIME_NONE ? SHORTEST_ALLOTMENT : t;
}

uint32_t TimeControl::clock_allotment() const {
    // A fixed move time overrides every clock.
    if (own_move_time) return own_move_time;
    double t;
    if (moves_per_control) {
        // A zero count would divide by nothing: treat it as the last move.
        const uint32_t to_go = moves_to_go ? moves_to_go : 1;
        t = double(own_clock) / to_go * CONVENTIONAL_SHARE;
        // Near the control a short share is cut further: 2000 over 3 moves gives 600, and since 3
        // is under 0.2 * 40 it becomes 510.
        if (t < 1000 && moves_to_go < 0.2 * moves_per_control) t *= LAST_MOVES_SHARE;
        return uint32_t(t);
    }
    uint32_t d = DEFAULT_DIVISOR;
    const bool behind = own_clock < opponent_clock;
    // Falling behind: own 9000, opponent 12000, base 18000. 9000 is under two thirds of the base
    // and the gap of 3000 exceeds 20% of 12000, so the divisor is 50 and the share 180.
    if (behind && ((own_base < SHORT_BASE && own_increment == 0) || own_clock < 2.0 / 3.0 * own_base)) {
        const double gap = double(opponent_clock) - own_clock;
        if (gap > 0.2 * opponent_clock)
            d = 50;
        else if (gap > 0.1 * opponent_clock)
            d = 40;
        else if (gap > 0.05 * opponent_clock)
            d = 35;
    } else if (own_clock > opponent_clock) {
        const double lead = double(own_clock) - opponent_clock;
        if (lead > 0.2 * own_clock)
            d -= 15;
        else if (lead > 0.1 * own_clock)
            d -= 10;
        else if (lead > 0.05 * own_clock)
            d -= 5;
    }
    // With a minute or less and an increment under 3 seconds, the divisor grows by 30: 6000 with
    // no increment and even clocks gives 6000 / 60 = 100.
    if (own_clock <= LOW_CLOCK && own_increment < SMALL_INCREMENT) d += LOW_CLOCK_DIVISOR_ADD;
    t = double(own_clock) / d;
    if (own_increment) {
        // The increment is added only if enough clock stays: 12000 / 30 is 400, and 12000 - 400 -
        // 200 leaves more than 500, so the share is 600.
        if (own_clock - t - own_increment > 500)
            t += own_increment;
        else if (own_clock - t - 2.0 / 3.0 * own_increment > 100)
            t += 2.0 / 3.0 * own_increment;
    }
    return uint32_t(t);
}

bool TimeControl::try_extend() {
    if (moves_per_control) {
        // Doubling needs the clock to cover the current allotment for every move left plus one,
        // and at least 1000.
        const uint64_t needed = std::max<uint64_t>(uint64_t(allotted) * (moves_to_go + 1), EXTEND_FLOOR_CONVENTIONAL);
        if (own_clock < needed) return false;
        allotted *= 2;
        return true;
    }
    // Otherwise the doubled allotment, and at least 6000, must fit within clock plus increment:
    // 600 doubles to 1200 when 12200 is available.
    const uint64_t doubled = uint64_t(allotted) * 2;
    const uint64_t floor = std::max<uint64_t>(doubled, EXTEND_FLOOR);
    const uint64_t available = uint64_t(own_clock) + (own_increment ? own_increment : 0);
    if (available < floor) return false;
    allotted = uint32_t(doubled);
    return true;
}
