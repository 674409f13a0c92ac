// Counters the search, the hash tables and the evaluation keep while a think
// runs; the node counter doubles as the search's node count.
#pragma once

#include <cstdint>

struct SearchStats {
    // Transposition table, evaluation cache, pawn cache: stores, probes, hits
    uint64_t tt_stores, tt_probes, tt_hits;
    uint64_t eval_stores, eval_probes, eval_hits;
    uint64_t pawn_evaluations, pawn_probes, pawn_hits;
    // Null move: tries and cut-offs with the minimum and maximum reduction
    uint64_t null_tries_min, null_tries_max, null_cuts_min, null_cuts_max;
    // Pruning and re-searches
    uint64_t see_cuts, root_re_searches, iid_searches, futility_cuts, razor_reductions, delta_cuts;
    uint64_t qsearch_checks, qsearch_evasions;
    // Extensions: check, single reply, mate threat, recapture, pawn push, ending capture
    uint64_t check_extensions, single_reply_extensions, mate_threat_extensions;
    uint64_t recapture_extensions, pawn_push_extensions, ending_capture_extensions;
    // Evaluations: full and lazy
    uint64_t full_evaluations, lazy_evaluations;
    // Move ordering and windows
    uint64_t first_move_cutoffs, cutoffs, zero_window_searches, full_window_re_searches, first_move_searches;
    // Nodes
    uint64_t nodes, quiescence_nodes;
    uint64_t next_poll;  // node count at which the input is polled next

    void clear() { *this = SearchStats{}; }
    // Adds every counter of other but next_poll.
    void accumulate(const SearchStats &other);
};

extern SearchStats search_stats;
