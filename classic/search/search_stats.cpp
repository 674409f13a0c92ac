/*
 * Keeps the search's one set of counters and prints them as five report lines covering nodes and
 * move ordering, the hash table, tablebases, null moves and extensions, with each rate from the
 * local percent helper.
 */
#include "search_stats.h"

#include "output.h"

// As a namespace-scope object it starts out zeroed.
SearchCounters search_counters;

namespace {
// Percent of part in whole, the whole counted one more so that nothing divides by 0.
double percent(uint64_t part, uint64_t whole) { return 100.0 * part / (whole + 1.0); }
}  // namespace

// Each counter is cast to unsigned long long so it matches %llu whatever type uint64_t names.
void print_statistics() {
    using ull = unsigned long long;
    const SearchCounters &c = search_counters;
    print_out("\n");
    // Ordering efficiency is first-move cutoffs over all cutoffs: 90 of 100 prints 100*90/101 =
    // 89.11%, so even a perfect ratio shows just under 100%.
    print_out("NODES: %llu QNODES: %llu (%.2f%%) MOVE ORDERING EFFICIENCY: %.2f%%\n", ull(c.nodes),
              ull(c.quiescence_nodes), percent(c.quiescence_nodes, c.nodes), percent(c.fail_highs_first, c.fail_highs_any));
    print_out("HASH: STORES: %llu PROBES: %llu HITS: %llu (%.2f%%)\n", ull(c.hash_stores), ull(c.hash_probes),
              ull(c.hash_hits), percent(c.hash_hits, c.hash_probes));
    print_out("EGTB: PROBES: %llu HITS: %llu (%.2f%%)\n", ull(c.tablebase_probes), ull(c.tablebase_hits),
              percent(c.tablebase_hits, c.tablebase_probes));
    print_out("NULLMOVE: TRIES: %llu CUTS: %llu (%.2f%%)\n", ull(c.null_move_tries), ull(c.null_move_cuts),
              percent(c.null_move_cuts, c.null_move_tries));
    print_out("EXTENS: CHECK: %llu SING-REPLY: %llu RECAP: %llu THREAT: %llu PAWN-PUSH: %llu\n",
              ull(c.check_extensions), ull(c.single_reply_extensions), ull(c.recapture_extensions),
              ull(c.mate_threat_extensions), ull(c.pawn_push_extensions));
}
