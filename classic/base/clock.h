// Clock readings of tolvek-classic: seconds and milliseconds, as the search
// and the tools measure their time in centiseconds.
#pragma once

#include <cstdint>

struct ClockReading {
    int64_t seconds;
    int32_t milliseconds;  // 0..999
};

// A reading of a monotonic clock; only differences mean anything.
ClockReading read_clock();

// Centiseconds from the earlier reading to the later one: the seconds'
// difference x 100 plus the milliseconds' difference / 10, truncated.
int64_t elapsed_centiseconds(const ClockReading &later, const ClockReading &earlier);
