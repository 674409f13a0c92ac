/*
 * Defines the shared clock record and its reset to the default conventional control for both
 * sides.
 */
#include "time_control.h"

TimeControl time_control;

void TimeControl::clear() { *this = TimeControl{}; }

void TimeControl::reset() {
    clear();
    mode = TIME_CONVENTIONAL;
    moves_per_control = DEFAULT_MOVES_PER_CONTROL;
    own_clock = opponent_clock = DEFAULT_CLOCK;
    own_base = opponent_base = DEFAULT_CLOCK;
}
