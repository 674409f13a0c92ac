/*
 * Decides when a running search stops. poll_at_interval first moves the next poll point on by
 * POLL_INTERVAL_NODES. It then asks the installed input poll, and checks the clock only if the
 * input did not end the search. The clock check either sets stop_search or doubles the budget once
 * per think.
 */
#include "search_control.h"

#include <algorithm>

#include "search_output.h"
#include "time_control.h"

bool (*input_poll_hook)(PollPoint point) = nullptr;

bool poll_input(PollPoint point) { return input_poll_hook && input_poll_hook(point); }

void check_time() {
    const ClockSettings &clock = clock_settings;
    if (iteration <= clock.minimum_iterations || !time_budget || clock.fixed_depth) return;
    if (search_elapsed() < time_budget) return;
    // Spent. Once per think, after the root score fell, with time on the clock: twice the budget.
    if (time_extension_allowed && time_extension_armed) {
        time_extension_allowed = 0;
        // Example: a budget of 300 may only become 600 when tiempo_disp exceeds max(5 × 300, 1000)
        // = 1500.
        const int64_t needed = std::max<int64_t>(int64_t(EXTENSION_CLOCK_BUDGETS) * time_budget, MIN_EXTENSION_CLOCK);
        if (needed < clock.tiempo_disp) {
            time_budget *= 2;
            report_time_extension();
            return;
        }
    }
    stop_search = 1;
}

void poll_at_interval() {
    next_poll_nodes = search_counters.nodes + POLL_INTERVAL_NODES;
    if (poll_input(PollPoint::IN_TREE)) stop_search = 1;
    if (!stop_search) check_time();
}
