// The counters a search of tolvek-classic keeps (nodes, ordering, table,
// tablebases, null moves, extensions; 64-bit, since a long analysis passes
// 2^32 nodes) and their report after a move; reset_statistics
// (search_state.h) clears them before a search.
#pragma once

#include <cstdint>

struct SearchCounters {
    uint64_t nodes;
    uint64_t quiescence_nodes;
    uint64_t fail_highs_first;  // cutoffs on the first move searched
    uint64_t fail_highs_any;    // cutoffs on any move
    uint64_t hash_stores;
    uint64_t hash_probes;
    uint64_t hash_hits;
    uint64_t tablebase_probes;
    uint64_t tablebase_hits;
    uint64_t null_move_tries;
    uint64_t null_move_cuts;
    uint64_t check_extensions;
    uint64_t single_reply_extensions;
    uint64_t recapture_extensions;
    uint64_t mate_threat_extensions;
    uint64_t pawn_push_extensions;
};

extern SearchCounters search_counters;

// The report after an engine move with extra information: nodes, ordering,
// table, tablebase, null-move and extension figures.
void print_statistics();
