/*
 * Turns a running search's events into the text lines each front end expects and writes them
 * through print_and_log. SearchLines is the listener: each event handler picks the UCI info line
 * or the WinBoard and console thinking or status line by its fixed output kind, reading depth,
 * nodes, time and the PV from the shared searcher, search_stats, main_hash and egtb_prober.
 * pv_to_text renders the stored principal variation and extends it from the hash with
 * pv_from_hash. It makes moves on the search's board and unmakes all of them before it returns.
 * The perft and divide tables and the statistics or whisper report use the same printing path.
 */
#include "search_lines.h"

#include "egtb_prober.h"
#include "engine_io.h"
#include "hash_tables.h"
#include "notation.h"
#include "settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Score thresholds of the faces in thinking lines.
struct Face {
    // Highest score, inclusive, that still shows this face; FACES is kept in ascending order so
    // the first match wins.
    int up_to;
    const char *text;
};
constexpr Face FACES[] = {{-500, " X-("}, {-250, ":'-("}, {-50, " :-("}, {50, " :-|"}, {250, " :-)"}, {500, ":-))"}};
constexpr const char *TOP_FACE = " :-D";

// Returns the first face whose bound the score does not exceed. For example, 100 passes -500,
// -250, -50 and 50 and stops at 250, giving " :-)". Any score above 500 gets TOP_FACE.
const char *face_for(int score) {
    for (const Face &f : FACES)
        if (score <= f.up_to) return f.text;
    return TOP_FACE;
}

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed 256-byte buffer, so longer results are cut to 255 characters. vsnprintf
// returns the full length (say 300), and the copy is clamped to sizeof buffer - 1. An encoding
// error (negative n) gives an empty string.
std::string format(const char *fmt, ...) {
    char buffer[256];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return std::string(buffer, n < 0 ? 0 : std::size_t(n) < sizeof buffer ? std::size_t(n) : sizeof buffer - 1);
}

// Full-move number from the ply count: plies 0 and 1 give move 1, and ply 2 gives move 2.
int move_number(const Board &b) { return b.ply / 2 + 1; }

unsigned long long nodes_now() { return (unsigned long long)search_stats.nodes; }

}  // namespace

// Appends up to count - 1 moves taken from main_hash. Each move is made on board, the function
// recurses, and then the move is unmade, so board ends as it started. The line stops at the first
// missing hash move, at a move make_move rejects, or at a move after which opponent_in_check
// reports a check.
void pv_from_hash(Board &board, int count, std::string &text, bool brackets, bool coordinate) {
    if (count <= 1) return;
    const Move move = main_hash.best_move(board);
    if (move == NO_MOVE) return;
    const bool white = board.side_to_move == SIDE_WHITE;
    const int number = move_number(board);
    // SAN needs the position before the move, so it is built before make_move; coordinate text
    // does not need it.
    const std::string san = coordinate ? std::string() : move_to_san(board, move);
    if (!board.make_move(move)) return;
    // The move is taken back before returning, which keeps every make paired with an unmake.
    if (board.opponent_in_check()) {
        board.unmake_move();
        return;
    }
    if (coordinate) {
        text += move_to_text(move) + " ";
    } else {
        // Only White's moves get a number in this continuation. The angle brackets mark moves that
        // came from the hash rather than from the stored PV.
        if (white) text += format("%d.", number);
        if (brackets) text += " <";
        text += san;
        if (brackets) text += "> ";
    }
    pv_from_hash(board, count - 1, text, brackets, coordinate);
    board.unmake_move();
}

// Walks pv_moves[1] from index 1 up to pv_length[1] - 1. Each move is made so that the hash
// continuation begins where the stored line ends, and exactly made moves are unmade at the end.
// SAN gets move numbers, with "N. ... " when the line opens on Black's move.
std::string pv_to_text(Board &board, int mode) {
    std::string text;
    int made = 0;
    const bool coordinate = mode == PV_TEXT_COORDINATES;
    if (coordinate || board.pv_length[1] > 1) {
        for (int c = 1; c < board.pv_length[1]; ++c) {
            const Move move = board.pv_moves[1][c];
            if (coordinate) {
                text += move_to_text(move) + " ";
            } else {
                const bool white = board.side_to_move == SIDE_WHITE;
                if (c == 1)
                    text += format(white ? "%d. " : "%d. ... ", move_number(board));
                else if (white)
                    text += format("%d. ", move_number(board));
                text += move_to_san(board, move) + " ";
            }
            // A rejected move has already been written but is not counted in made, so it is not
            // unmade.
            if (!board.make_move(move)) break;
            ++made;
        }
    }
    // count is iteration + 1 because pv_from_hash appends at most count - 1 moves; brackets are
    // used only in SAN mode.
    pv_from_hash(board, searcher.iteration + 1, text, !coordinate, coordinate);
    while (made-- > 0) board.unmake_move();
    return text;
}

// Thinking lines start switched on.
uint8_t SearchLines::post = 1;

void SearchLines::send_uci_info(int score, int kind, int bound) {
    Board &b = *searcher.board;
    const int iteration = searcher.iteration, seldepth = searcher.seldepth;
    const unsigned long long nodes = nodes_now();
    // elapsed() is in centiseconds, so ms is in milliseconds.
    const uint32_t ms = searcher.elapsed() * 10;
    // nodes / ((ms + 1) * 0.001) gives nodes per second, with the +1 guarding against a zero
    // divisor. For example, 500000 nodes in 999 ms gives 500000. nps is 1 when nothing has been
    // counted yet.
    const unsigned nps = (nodes == 0 || ms == 0) ? 1u : unsigned(nodes / ((ms + 1) * 0.001));
    const unsigned hashfull = unsigned(main_hash.hashfull());
    const unsigned long long tbhits = egtb_prober.hits;
    // Ordinal of the root move in progress: the number of root moves started so far.
    const int number = searcher.root_moves_total - searcher.root_moves_left;
    std::string line;
    switch (kind) {
    case UCI_INFO_PV: {
        line = format("info depth %d seldepth %d time %u hashfull %u score ", iteration, seldepth, ms, hashfull);
        // Scores beyond SEARCH_MATE_BOUND in either direction are reported as mate distances,
        // halving plies into moves. All other scores go out as centipawns with an optional bound
        // keyword.
        const bool centipawns = score >= -SEARCH_MATE_BOUND && score <= SEARCH_MATE_BOUND;
        if (score > SEARCH_MATE_BOUND)
            line += format("mate %d ", (WIDE_WINDOW - score) / 2);
        else if (score < -SEARCH_MATE_BOUND)
            line += format("mate %d ", -((SEARCH_MATE_VALUE - std::abs(score)) / 2));
        else
            line += format("cp %d ", score) + (bound == BOUND_REPORT_LOWER   ? "lowerbound "
                                              : bound == BOUND_REPORT_UPPER ? "upperbound "
                                                                            : "");
        line += format("nodes %llu nps %u hashfull %u ", nodes, nps, hashfull);
        if (tbhits) line += format("tbhits %llu ", tbhits);
        // A bounded centipawn score sends only the first PV move as its pv. Mate scores and exact
        // scores send the full coordinate line.
        const std::string pv = (bound != BOUND_REPORT_NONE && centipawns) ? move_to_text(b.pv_moves[1][1])
                                                                          : pv_to_text(b, PV_TEXT_COORDINATES);
        line += "pv " + pv + "\n";
        break;
    }
    case UCI_INFO_CURRMOVE:
        line = "info currmove " + current_move_text +
               format(" currmovenumber %d nodes %llu hashfull %u ", number, nodes, hashfull);
        if (tbhits) line += format(" tbhits %llu", tbhits);
        line += "\n";
        break;
    case UCI_INFO_NODES:
        line = format("info nodes %llu nps %u hashfull %u ", nodes, nps, hashfull);
        if (tbhits) line += format(" tbhits %llu", tbhits);
        line += "\n";
        break;
    // Reached by UCI_INFO_CURRMOVE_DEPTH: the current move together with depth, time and speed.
    default:
        line = format("info currmovenumber %d currmove ", number) + current_move_text +
               format(" depth %d seldepth %d time %u nodes %llu nps %u hashfull %u ", iteration, seldepth, ms, nodes,
                      nps, hashfull);
        if (tbhits) line += format("tbhits %llu", tbhits);
        line += "\n";
        break;
    }
    print_and_log("%s", line.c_str());
}

void SearchLines::send_winboard_thinking(int score, bool end_of_iteration, int bound, bool status_only,
                                         bool status_line, double branching_factor) {
    Board &b = *searcher.board;
    const int iteration = searcher.iteration, seldepth = searcher.seldepth;
    const uint32_t t = searcher.elapsed();
    const unsigned long long nodes = nodes_now();
    if (!status_only) {
        std::string line =
            format("%2d%s %5d %7u %10llu ", iteration, end_of_iteration ? "." : " ", score, t, nodes);
        if (ExtraInfo) line += format("%5s ", face_for(score));
        if (bound == BOUND_REPORT_NONE) {
            line += pv_to_text(b, PV_TEXT_SAN);
            if (ExtraInfo) {
                // (t + 1) * 0.01 converts centiseconds to seconds with a zero guard; 400000 nodes
                // at t = 199 gives 200000.
                const int nps = nodes == 0 ? 1 : int(nodes / ((t + 1) * 0.01));
                line += format("[nps:%d|depth:%d/%d", nps, iteration, seldepth);
                if (end_of_iteration && branching_factor != 0.0) line += format("|BF:%.2f", branching_factor);
                if (egtb_prober.hits) line += format("|tbhits:%d", int(egtb_prober.hits));
                line += "]";
            }
        } else {
            line += format(b.side_to_move == SIDE_WHITE ? "%d. " : "%d. ... ", move_number(b));
            line += move_to_san(b, b.pv_moves[1][1]) + " ";
            line += bound == BOUND_REPORT_LOWER ? "++" : "--";
        }
        line += "\n";
        print_and_log("%s", line.c_str());
    }
    // The status line gives time, nodes, depth, root moves left and the root move total. It names
    // the current move only in a status-only call.
    if (status_line)
        print_and_log("stat01: %u %llu %d %d %d %s\n", t, nodes, iteration, searcher.root_moves_left,
                      searcher.root_moves_total, status_only ? current_move_text.c_str() : "");
}

// Nothing is written before OUTPUT_MIN_ITERATION. Outside UCI, end_of_iteration is true for any
// unbounded PV line, so new_best and iteration_done both get the '.' mark.
void SearchLines::send_search_output(int score, int kind, int bound, double branching_factor) {
    if (searcher.iteration < OUTPUT_MIN_ITERATION) return;
    if (output == SearchOutput::UCI)
        send_uci_info(score, kind, bound);
    else if (post)
        send_winboard_thinking(score, kind == UCI_INFO_PV && bound == BOUND_REPORT_NONE, bound, false, false,
                               branching_factor);
}

void SearchLines::send_analysis_status() {
    send_winboard_thinking(searcher.last_score, false, BOUND_REPORT_NONE, true, true, 0.0);
}

// The search's events

void SearchLines::book_move(Board &board, Move move) {
    // Only WinBoard gets the book move, shaped as a thinking line with zero figures.
    if (output == SearchOutput::WINBOARD) print_and_log("0 1 0 0 %s (Book move)\n", move_to_san(board, move).c_str());
}

void SearchLines::ponder_hint(Board &board, Move move) {
    print_and_log("Hint: %s\n", move_to_san(board, move).c_str());
}

void SearchLines::root_move_started(Board &root, Move move, bool first_move) {
    // Stored before the iteration check, so a later status or currmove line can name the move even
    // when this call prints nothing.
    current_move_text = output == SearchOutput::WINBOARD ? move_to_san(root, move) : move_to_text(move);
    if (searcher.iteration < OUTPUT_MIN_ITERATION) return;
    if (output == SearchOutput::UCI) {
        const bool analysing = searcher.search_mode == SEARCH_ANALYSING;
        // UCI progress waits UCI_PROGRESS_DELAY centiseconds, or UCI_ANALYSIS_PROGRESS_DELAY while
        // analysing. The first root move of an iteration uses the variant that also carries depth.
        if (searcher.elapsed() >= (analysing ? UCI_ANALYSIS_PROGRESS_DELAY : UCI_PROGRESS_DELAY))
            send_uci_info(0, first_move ? UCI_INFO_CURRMOVE_DEPTH : UCI_INFO_CURRMOVE, BOUND_REPORT_NONE);
    } else if (post && searcher.search_mode == SEARCH_ANALYSING && searcher.iteration >= STATUS_LINE_MIN_ITERATION) {
        // Outside UCI, a status line per root move is sent only with post on, while analysing, and
        // from STATUS_LINE_MIN_ITERATION on.
        send_winboard_thinking(0, false, BOUND_REPORT_NONE, true, true, 0.0);
    }
}

void SearchLines::new_best(int score) { send_search_output(score, UCI_INFO_PV, BOUND_REPORT_NONE, 0.0); }

void SearchLines::bound(int score, int bound) { send_search_output(score, UCI_INFO_PV, bound, 0.0); }

void SearchLines::iteration_done(int score, double branching_factor) {
    send_search_output(score, UCI_INFO_PV, BOUND_REPORT_NONE, branching_factor);
}

void SearchLines::nodes_tick() {
    // A periodic nodes line while analysing under UCI.
    if (output == SearchOutput::UCI && searcher.iteration >= OUTPUT_MIN_ITERATION &&
        searcher.search_mode == SEARCH_ANALYSING)
        send_uci_info(0, UCI_INFO_NODES, BOUND_REPORT_NONE);
}

void SearchLines::finished(Board &board) {
    // The statistics go into the log, except under UCI.
    if (output != SearchOutput::UCI) print_search_stats(search_stats, board, STATS_LOG);
}

// Perft and divide

namespace {

// Prints per-depth counts from searcher.perft_counts, starting at depth 1 and stopping at the
// first zero counter or at PERFT_COUNTERS, with a running total. For example, counts 20, 400 and
// 8902 print totals 20, 420 and 9322.
void print_perft_table(const char *kind, int depth, uint32_t start_ticks) {
    const uint64_t *counts = searcher.perft_counts;
    print_and_log("\n");
    print_and_log("Results for %s %d\n", kind, depth);
    print_and_log("Depth Nodes          Total nodes\n");
    uint64_t total = 0;
    for (int d = 1; d < PERFT_COUNTERS && counts[d]; ++d) {
        total += counts[d];
        print_and_log(" %3d  %-13llu  %llu\n", d, (unsigned long long)counts[d], (unsigned long long)total);
    }
    // The telluser figure is the count at the requested depth, or 0 when depth lies outside the
    // counter array. Ticks are divided by 100 to give seconds.
    const uint64_t at_depth = depth >= 0 && depth < PERFT_COUNTERS ? counts[depth] : 0;
    print_and_log("telluser Nodes: %llu - Time: %f\n", (unsigned long long)at_depth,
                  double(ticks_now() - start_ticks) / 100.0);
}

}  // namespace

void send_perft(const Board &position, int depth) {
    const uint32_t start = ticks_now();
    // run_perft returns false for a depth it will not search; the limit is then reported and no
    // table is printed.
    if (!searcher.run_perft(position, depth)) {
        print_and_log("telluser Perft depth %d is too deep (at most %d)\n", depth, MAX_PERFT_DEPTH);
        return;
    }
    print_perft_table("perft", depth, start);
}

void send_divide(const Board &position, int depth) {
    const uint32_t start = ticks_now();
    // Each root move's leaf count is printed without a line end, so the entries run together on
    // one line until the table's leading newline.
    const bool counted = searcher.run_divide(position, depth, [](Move move, uint64_t leaves) {
        print_and_log("%5s -> %9llu  ", move_to_text(move).c_str(), (unsigned long long)leaves);
    });
    if (!counted) {
        print_and_log("telluser Divide depth %d is too deep (at most %d)\n", depth, MAX_DIVIDE_DEPTH);
        return;
    }
    print_perft_table("divide", depth, start);
}

// Statistics

namespace {

// Adds 1 to whole so a zero denominator yields 0 instead of dividing by zero. For example, 50 of
// 99 gives exactly 50.0.
double percent(uint64_t part, uint64_t whole) { return double(part) * 100.0 / double(whole + 1); }

}  // namespace

void print_search_stats(const SearchStats &stats, Board &board, int mode) {
    // The whisper form is a single line. It gives the score in pawns, the time in seconds from
    // centiseconds, nps with the same +1 guard, and the PV in SAN or "book move".
    if (mode == STATS_WHISPER) {
        const uint32_t cs = searcher.elapsed();
        const uint64_t nodes = stats.nodes;
        print_and_log("tellics whisper depth=%d score=%.2f nodes=%llu time=%.2f nps=%d tbhits=%lld pv=",
                      searcher.iteration, searcher.last_score / 100.0, (unsigned long long)nodes, cs / 100.0,
                      int(nodes / ((cs + 1) * 0.01)), (long long)egtb_prober.hits);
        const std::string pv = searcher.book_move_announced ? "book move" : pv_to_text(board, PV_TEXT_SAN);
        print_and_log("%s\n", pv.c_str());
        return;
    }
    const SearchStats &c = stats;
    auto u = [](uint64_t v) { return (unsigned long long)v; };
    // Every ratio goes through percent, so zero probes or zero nodes print 0%.
    log_print("Nodes: %llu Qnodes: %llu (%3.3f%%) Ordering efficiency: %3.3f%%\n", u(c.nodes), u(c.quiescence_nodes),
              percent(c.quiescence_nodes, c.nodes), percent(c.first_move_cutoffs, c.cutoffs));
    log_print("Transposition Hash: (S/P/H): %llu/%llu/%llu (%3.3f%%)\n", u(c.tt_stores), u(c.tt_probes),
              u(c.tt_hits), percent(c.tt_hits, c.tt_probes));
    log_print("Pawn Hash: (S/P/H): %llu/%llu/%llu (%3.3f%%)\n", u(c.pawn_evaluations), u(c.pawn_probes),
              u(c.pawn_hits), percent(c.pawn_hits, c.pawn_probes));
    log_print("Evaluation Hash: (S/P/H): %llu/%llu/%llu (%3.3f%%)\n", u(c.eval_stores), u(c.eval_probes),
              u(c.eval_hits), percent(c.eval_hits, c.eval_probes));
    log_print("EGTB: (P/H): %lld/%lld (%3.3f%%)\n", (long long)egtb_prober.probes, (long long)egtb_prober.hits,
              percent(egtb_prober.hits, egtb_prober.probes));
    log_print("Null-Move: (TMin/TMax/CMin/CMax): %llu/%llu/%llu/%llu\n", u(c.null_tries_min), u(c.null_tries_max),
              u(c.null_cuts_min), u(c.null_cuts_max));
    log_print("Extensions: (C/OR/RC/T/PP/EC): %llu/%llu/%llu/%llu/%llu/%llu\n", u(c.check_extensions),
              u(c.single_reply_extensions), u(c.recapture_extensions), u(c.mate_threat_extensions),
              u(c.pawn_push_extensions), u(c.ending_capture_extensions));
    log_print("Evaluations: (F/L): %llu/%llu\n", u(c.full_evaluations), u(c.lazy_evaluations));
    // The counters in this table are printed only when non-zero.
    const struct {
        const char *label;
        uint64_t value;
    } optional[] = {{"Re-searchs", c.root_re_searches}, {"IID", c.iid_searches},         {"SEE cuts", c.see_cuts},
                    {"Fut.Cuts", c.futility_cuts},      {"Raz.Reduc", c.razor_reductions}, {"Delta Cuts", c.delta_cuts},
                    {"QSearch checks", c.qsearch_checks}, {"QSearch evasions", c.qsearch_evasions}};
    for (const auto &o : optional)
        if (o.value) log_print("%s: %llu\n", o.label, u(o.value));
}
