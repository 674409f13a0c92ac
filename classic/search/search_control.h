// The control of a running search of tolvek-classic: the polls at which it
// hands waiting input to the front end in charge, the node limit, and the
// clock check that ends it or extends its time once.
#pragma once

#include <cstdint>

#include "search_state.h"
#include "search_stats.h"

// Time extension: the own clock must hold more than this and five budgets.
constexpr int32_t MIN_EXTENSION_CLOCK = 1000;
constexpr int32_t EXTENSION_CLOCK_BUDGETS = 5;

// Where a search looks at its input: once before it starts, after each
// iteration, and every POLL_INTERVAL_NODES nodes inside the tree.
enum class PollPoint { SEARCH_START, ITERATION_END, IN_TREE };

// The poll of the front end whose loop starts the searches, installed when
// that loop begins: it reads, serves or keeps what waits as its protocol
// says, and returns true when the input ends the search. None at the
// console, which reads nothing while a search runs. Must not block.
extern bool (*input_poll_hook)(PollPoint point);

// The installed poll's answer at point; false without one.
bool poll_input(PollPoint point);

// The clock check of the poll: sets stop_search when the budget is spent,
// or doubles the budget once when the root score has fallen.
void check_time();

// The look at the input and the clock at a poll point, which then moves on.
void poll_at_interval();

// The check at every node: at the poll points the input and the clock, at
// every node the node limit. True when the search must stop.
inline bool poll_search() {
    // The count is compared with the next poll point rather than tested for
    // a multiple: the capture search counts nodes too, and would step over
    // the multiples for long stretches.
    if (search_counters.nodes >= next_poll_nodes) poll_at_interval();
    if (node_limit && search_counters.nodes >= node_limit) stop_search = 1;
    return stop_search;
}
