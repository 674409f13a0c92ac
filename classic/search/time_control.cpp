#include "time_control.h"

#include <algorithm>

ClockSettings clock_settings = {DEFAULT_MOVES_PER_CONTROL,  DEFAULT_MINUTES, 0, 0, 0, DEFAULT_PLIES_TO_GO, 0, 0, 0, 0, 0,
                                NO_DEPTH_LIMIT, 0, DEFAULT_MINIMUM_ITERATIONS};

void restore_default_time_control() {
    clock_settings.movs_sct = DEFAULT_MOVES_PER_CONTROL;
    clock_settings.movestogo = DEFAULT_PLIES_TO_GO;
    clock_settings.minutes = DEFAULT_MINUTES;
    clock_settings.seconds = 0;
    clock_settings.max_depth = NO_DEPTH_LIMIT;
    clock_settings.fixed_depth = 0;
    clock_settings.minimum_iterations = DEFAULT_MINIMUM_ITERATIONS;
}

int32_t time_for_move() {
    const ClockSettings &c = clock_settings;
    // Step 1. A fixed time per move.
    if (c.fixed_move_time) return c.fixed_move_time;

    double t;
    const double own = c.tiempo_disp, opponent = c.opponent_clock, increment = c.own_increment;
    if (c.movs_sct) {
        // Step 2. Moves per control: the clock less a reserve, shared by the moves left.
        t = c.movestogo ? (own - CONVENTIONAL_RESERVE) / c.movestogo : 1;
    } else {
        // Step 3. Incremental or sudden death: a share of the clock.
        double divisor = BASE_DIVISOR;
        const double base = c.minutes * 6000.0 + c.seconds * 100.0;
        // 3.1 Behind on the clock in a short game or a spent one: more moves to last.
        if ((c.minutes < SHORT_CONTROL_MINUTES && c.own_increment == 0) || own < LOW_CLOCK_SHARE * base) {
            const double behind = opponent - own;
            if (behind > 0.2 * opponent) divisor = 50;
            else if (behind > 0.1 * opponent) divisor = 40;
            else if (behind > 0.05 * opponent) divisor = 35;
        }
        // 3.2 Ahead on the clock: spend some of the lead.
        const double ahead = own - opponent;
        if (ahead > 0.2 * own) divisor -= 15;
        else if (ahead > 0.1 * own) divisor -= 10;
        else if (ahead > 0.05 * own) divisor -= 5;
        // 3.3 A minute or less with little increment.
        if (c.tiempo_disp <= LOW_CLOCK && c.own_increment < SMALL_INCREMENT) divisor += LOW_CLOCK_EXTRA_DIVISOR;
        // 3.4 and 3.5 The share, and the increment on top while the clock allows.
        t = own / divisor;
        if (c.own_increment) {
            if (own - increment - t > INCREMENT_SAFETY) t += increment;
            else if (own - t - 2 * increment / 3 > HALF_INCREMENT_SAFETY)
                // Half again the increment, but never the clock itself: the
                // increment comes only after the move.
                t = std::min(t + increment * 0.5 * 3.0, own - HALF_INCREMENT_SAFETY);
        }
    }
    // Step 4. Never less than a centisecond: a clock below the reserve gives
    // a negative share, which would end the search at once.
    if (t < 1) t = 1;
    return static_cast<int32_t>(t);
}
