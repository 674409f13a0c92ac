// The lines the search prints while it thinks: UCI info lines, the WinBoard
// thinking and status lines, and the principal-variation text they carry.
#include "egtb_prober.h"
#include "engine_io.h"
#include "hash_tables.h"
#include "notation.h"
#include "search.h"
#include "search_stats.h"
#include "settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Score thresholds of the faces in thinking lines.
struct Face {
    // Any score at or below -500 gets " X-(", any score above 500 gets TOP_FACE.
    int up_to;
    const char *text;
};
// FACES must stay in rising order of up_to, because face_for returns the first entry whose bound
// is at or above the score: -100 passes -500 and -250 and gets " :-(".
constexpr Face FACES[] = {{-500, " X-("}, {-250, ":'-("}, {-50, " :-("}, {50, " :-|"}, {250, " :-)"}, {500, ":-))"}};
constexpr const char *TOP_FACE = " :-D";

const char *face_for(int score) {
    for (const Face &f : FACES)
        if (score <= f.up_to) return f.text;
    return TOP_FACE;
}

// The attribute lets the compiler check each call's arguments against its printf format.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...) {
    char buffer[256];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    // vsnprintf returns the length it wanted, so a result of 300 is cut to the 255 characters the
    // buffer holds before its nul, and a negative result gives an empty string. PV text is
    // therefore appended as std::string and never passed through format.
    return std::string(buffer, n < 0 ? 0 : std::size_t(n) < sizeof buffer ? std::size_t(n) : sizeof buffer - 1);
}

// ply 0 and 1 give move 1, ply 2 gives move 2.
int move_number(const Board &b) { return b.ply / 2 + 1; }

unsigned long long nodes_now() { return (unsigned long long)search_stats.nodes; }

}  // namespace

// Extends a line with the best moves stored in the main hash, at most count - 1 of them. Each made
// move is unmade on the way back out, so board ends where it started.
void pv_from_hash(Board &board, int count, std::string &text, bool brackets, bool coordinate) {
    if (count <= 1) return;
    const Move move = main_hash.best_move(board);
    if (move == NO_MOVE) return;
    const bool white = board.side_to_move == SIDE_WHITE;
    const int number = move_number(board);
    // SAN is taken before the move is made, since it needs the position the move is played from.
    const std::string san = coordinate ? std::string() : move_to_san(board, move);
    // A failed make gets no unmake, the same way pv_to_text treats it.
    if (!board.make_move(move)) return;
    // A made move after which opponent_in_check holds ends the line and is taken back at once.
    if (board.opponent_in_check()) {
        board.unmake_move();
        return;
    }
    if (coordinate) {
        text += move_to_text(move) + " ";
    } else {
        if (white) text += format("%d.", number);
        // The brackets set hash moves apart from the searched line in SAN output.
        if (brackets) text += " <";
        text += san;
        if (brackets) text += "> ";
    }
    pv_from_hash(board, count - 1, text, brackets, coordinate);
    board.unmake_move();
}

std::string pv_to_text(Board &board, int mode) {
    std::string text;
    int made = 0;
    const bool coordinate = mode == PV_TEXT_COORDINATES;
    // pv_length[1] counts from index 1, so a value above 1 means the root line holds at least one
    // move.
    if (coordinate || board.pv_length[1] > 1) {
        for (int c = 1; c < board.pv_length[1]; ++c) {
            const Move move = board.pv_moves[1][c];
            if (coordinate) {
                text += move_to_text(move) + " ";
            } else {
                const bool white = board.side_to_move == SIDE_WHITE;
                // For black only the first move carries a number, written "N. ... ". Later moves
                // are numbered only when white is to move.
                if (c == 1)
                    text += format(white ? "%d. " : "%d. ... ", move_number(board));
                else if (white)
                    text += format("%d. ", move_number(board));
                text += move_to_san(board, move) + " ";
            }
            // Moves are played so that SAN and numbering follow the position. made counts them so
            // that exactly that many are unmade at the end.
            if (!board.make_move(move)) break;
            ++made;
        }
    }
    // count is iteration + 1, so at iteration 3 the hash may add up to 3 more moves after the
    // searched line.
    pv_from_hash(board, searcher.iteration + 1, text, !coordinate, coordinate);
    while (made-- > 0) board.unmake_move();
    return text;
}

void Search::send_uci_info(int score, int kind, int bound) {
    Board &b = *board;
    const unsigned long long nodes = nodes_now();
    // The UCI time field is elapsed() times ten.
    const uint32_t ms = elapsed() * 10;
    // The + 1 keeps the divisor above zero: 500000 nodes at ms 999 give 500000 / 1.0 = 500000. No
    // nodes or no time report 1.
    const unsigned nps = (nodes == 0 || ms == 0) ? 1u : unsigned(nodes / ((ms + 1) * 0.001));
    const unsigned hashfull = unsigned(main_hash.hashfull());
    const unsigned long long tbhits = egtb_prober.hits;
    // The root moves already taken up, reported as currmovenumber.
    const int number = root_moves_total - root_moves_left;
    std::string line;
    switch (kind) {
    case UCI_INFO_PV: {
        line = format("info depth %d seldepth %d time %u hashfull %u score ", iteration, seldepth, ms, hashfull);
        // Scores past SEARCH_MATE_BOUND are shown as halved mate counts, negative for losing
        // scores. Only centipawn scores carry lowerbound or upperbound.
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
        // On a fail high or low with a centipawn score, the pv shows only the first root move.
        const std::string pv = (bound != BOUND_REPORT_NONE && centipawns) ? move_to_text(b.pv_moves[1][1])
                                                                          : pv_to_text(b, PV_TEXT_COORDINATES);
        line += "pv " + pv + "\n";
        break;
    }
    case UCI_INFO_CURRMOVE:
        // Sent with the move's number among the root moves and the counters.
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
    // Every other kind sends the combined current-move line, with depth, time and speed.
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

void Search::send_winboard_thinking(int score, bool end_of_iteration, int bound, bool status_only, bool status_line,
                                    double branching_factor) {
    Board &b = *board;
    const uint32_t t = elapsed();
    const unsigned long long nodes = nodes_now();
    if (!status_only) {
        // The columns are the iteration (with a dot once it has finished), the score, the time as
        // elapsed() returns it, and the nodes.
        std::string line =
            format("%2d%s %5d %7u %10llu ", iteration, end_of_iteration ? "." : " ", score, t, nodes);
        if (ExtraInfo) line += format("%5s ", face_for(score));
        if (bound == BOUND_REPORT_NONE) {
            line += pv_to_text(b, PV_TEXT_SAN);
            if (ExtraInfo) {
                // t is divided in hundredths, so 30000 nodes at t 99 give 30000 / 1.0 = 30000.
                const int nps = nodes == 0 ? 1 : int(nodes / ((t + 1) * 0.01));
                line += format("[nps:%d|depth:%d/%d", nps, iteration, seldepth);
                // The branching factor appears only at the end of an iteration and when it is not
                // 0, which excludes the first iteration.
                if (end_of_iteration && branching_factor != 0.0) line += format("|BF:%.2f", branching_factor);
                if (egtb_prober.hits) line += format("|tbhits:%d", int(egtb_prober.hits));
                line += "]";
            }
        } else {
            // On a fail high or low only the first root move is written, then "++" for a lower
            // bound and "--" otherwise.
            line += format(b.side_to_move == SIDE_WHITE ? "%d. " : "%d. ... ", move_number(b));
            line += move_to_san(b, b.pv_moves[1][1]) + " ";
            line += bound == BOUND_REPORT_LOWER ? "++" : "--";
        }
        line += "\n";
        print_and_log("%s", line.c_str());
    }
    // stat01 carries the time, the nodes, the depth, the moves left and the total. The current
    // move text is added only for a status-only call.
    if (status_line)
        print_and_log("stat01: %u %llu %d %d %d %s\n", t, nodes, iteration, root_moves_left,
                                   root_moves_total, status_only ? current_move_text.c_str() : "");
}

void Search::send_search_output(int score, int kind, int bound, double branching_factor) {
    // Nothing is printed in iterations below OUTPUT_MIN_ITERATION.
    if (iteration < OUTPUT_MIN_ITERATION) return;
    // WinBoard gets thinking only when post is set. A line counts as end of iteration only for a
    // PV report without a bound, and no status line is sent from here.
    if (uci_output())
        send_uci_info(score, kind, bound);
    else if (post)
        send_winboard_thinking(score, kind == UCI_INFO_PV && bound == BOUND_REPORT_NONE, bound, false, false,
                               branching_factor);
}
