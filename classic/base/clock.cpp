/*
 * Reads the platform's millisecond tick count as whole seconds plus a remainder, and measures
 * centiseconds between two readings.
 */
#include "clock.h"

#include "platform.h"

ClockReading read_clock() {
    const uint64_t ms = tick_count_ms();
    return {int64_t(ms / 1000), int32_t(ms % 1000)};
}

int64_t elapsed_centiseconds(const ClockReading &later, const ClockReading &earlier) {
    // A worked case: 3.250 after 1.900 gives 2 x 100 + (250 - 900) / 10 = 200 - 65 = 135
    // centiseconds.
    return (later.seconds - earlier.seconds) * 100 + (later.milliseconds - earlier.milliseconds) / 10;
}
