#include "search_stats.h"

#include "board.h"
#include "egtb_prober.h"
#include "engine_io.h"
#include "search.h"

#include <string>

SearchStats search_stats;

void SearchStats::accumulate(const SearchStats &other) {
    const uint64_t poll = next_poll;
    auto *mine = reinterpret_cast<uint64_t *>(this);
    const auto *theirs = reinterpret_cast<const uint64_t *>(&other);
    for (unsigned i = 0; i < sizeof(SearchStats) / sizeof(uint64_t); ++i) mine[i] += theirs[i];
    next_poll = poll;
}

namespace {

double percent(uint64_t part, uint64_t whole) { return double(part) * 100.0 / double(whole + 1); }

}  // namespace

void SearchStats::print(Board &board, int mode) const {
    if (mode == STATS_WHISPER) {
        const uint32_t cs = searcher.elapsed();
        print_and_log("tellics whisper depth=%d score=%.2f nodes=%llu time=%.2f nps=%d tbhits=%lld pv=",
                          searcher.iteration, searcher.last_score / 100.0, (unsigned long long)nodes, cs / 100.0,
                          int(nodes / ((cs + 1) * 0.01)), (long long)egtb_prober.hits);
        const std::string pv = searcher.book_move_announced ? "book move" : pv_to_text(board, PV_TEXT_SAN);
        print_and_log("%s\n", pv.c_str());
        return;
    }
    auto u = [](uint64_t v) { return (unsigned long long)v; };
    log_print("Nodes: %llu Qnodes: %llu (%3.3f%%) Ordering efficiency: %3.3f%%\n", u(nodes), u(quiescence_nodes),
                  percent(quiescence_nodes, nodes), percent(first_move_cutoffs, cutoffs));
    log_print("Transposition Hash: (S/P/H): %llu/%llu/%llu (%3.3f%%)\n", u(tt_stores), u(tt_probes), u(tt_hits),
                  percent(tt_hits, tt_probes));
    log_print("Pawn Hash: (S/P/H): %llu/%llu/%llu (%3.3f%%)\n", u(pawn_evaluations), u(pawn_probes), u(pawn_hits),
                  percent(pawn_hits, pawn_probes));
    log_print("Evaluation Hash: (S/P/H): %llu/%llu/%llu (%3.3f%%)\n", u(eval_stores), u(eval_probes),
                  u(eval_hits), percent(eval_hits, eval_probes));
    log_print("EGTB: (P/H): %lld/%lld (%3.3f%%)\n", (long long)egtb_prober.probes, (long long)egtb_prober.hits,
                  percent(egtb_prober.hits, egtb_prober.probes));
    log_print("Null-Move: (TMin/TMax/CMin/CMax): %llu/%llu/%llu/%llu\n", u(null_tries_min), u(null_tries_max),
                  u(null_cuts_min), u(null_cuts_max));
    log_print("Extensions: (C/OR/RC/T/PP/EC): %llu/%llu/%llu/%llu/%llu/%llu\n", u(check_extensions),
                  u(single_reply_extensions), u(recapture_extensions), u(mate_threat_extensions),
                  u(pawn_push_extensions), u(ending_capture_extensions));
    log_print("Evaluations: (F/L): %llu/%llu\n", u(full_evaluations), u(lazy_evaluations));
    const struct {
        const char *label;
        uint64_t value;
    } optional[] = {{"Re-searchs", root_re_searches}, {"IID", iid_searches},         {"SEE cuts", see_cuts},
                    {"Fut.Cuts", futility_cuts},      {"Raz.Reduc", razor_reductions}, {"Delta Cuts", delta_cuts},
                    {"QSearch checks", qsearch_checks}, {"QSearch evasions", qsearch_evasions}};
    for (const auto &o : optional)
        if (o.value) log_print("%s: %llu\n", o.label, u(o.value));
}
