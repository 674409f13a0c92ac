/*
 * Formats and prints what a running search reports, choosing by protocol between UCI info lines,
 * thinking lines, the stat01 status line and the ICS whisper. Each line is built in a LineText
 * buffer that silently cuts what does not fit, then printed with one print_out call. Node and
 * tablebase counts come from search_counters. Times come from search_elapsed in centiseconds and
 * are converted for each format. The SAN principal variation is written by making its moves and
 * unmaking them, so the board is unchanged once a report returns.
 */
#include "search_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "evaluation.h"
#include "hash.h"
#include "make_move.h"
#include "movegen.h"
#include "notation.h"
#include "output.h"
#include "time_control.h"

namespace m = search_output_messages;

namespace {

constexpr const char *const ILLEGAL_PONDER_MOVE = "Error: The ponder move was illegal. I will unmake it.\n";

// A line put together in pieces and printed at once; what does not fit is cut.
struct LineText {
    char text[2048];
    std::size_t used = 0;

    LineText() { text[0] = '\0'; }
    void add(const char *format, ...) __attribute__((format(printf, 2, 3))) {
        // Once used reaches 2047, the last index before the terminator, every later add is
        // ignored.
        if (used + 1 >= sizeof text) return;
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text + used, sizeof text - used, format, args);
        va_end(args);
        // vsnprintf returns the length it wanted, not what it wrote, so used is clamped to sizeof
        // text - 1, where the terminator of a cut line sits.
        if (n > 0) used = std::min(used + std::size_t(n), sizeof text - 1);
    }
};

unsigned long long nodes() { return search_counters.nodes; }
unsigned long long tablebase_hits() { return search_counters.tablebase_hits; }

// UCI: nodes per millisecond-based time; 0 before any node or any time.
double uci_nps(int64_t milliseconds) {
    // Example: 50000 nodes in 2000 ms give 50000 / 2.0 = 25000 nodes per second.
    if (nodes() == 0 || milliseconds <= 0) return 0;
    return nodes() / (milliseconds * 0.001);
}

// Thinking lines: whole nodes per second; 0 before any node or any time.
long long thinking_nps(int64_t centiseconds) {
    if (nodes() == 0 || centiseconds <= 0) return 0;
    // Example: 3000 nodes in 150 centiseconds give 3000 / 1.5 = 2000, with the fraction dropped.
    return static_cast<long long>(nodes() / (centiseconds * 0.01));
}

// The PV of ply 1 in coordinates, each move followed by a blank, cut before
// the move that would pass the limit.
void uci_pv_text(char *text, std::size_t size) {
    std::size_t used = 0;
    text[0] = '\0';
    // Ply 1 is the root, so pv_table[1][j] is the move at ply j and the loop starts at 1.
    for (int j = 1; j < pv_length[1]; ++j) {
        char move[MOVE_TEXT_SIZE];
        move_text(pv_table[1][j], move);
        const std::size_t length = std::strlen(move) + 1;
        // Each move costs its length plus a blank. The loop stops at the first move that would
        // pass 255 characters or leave no room for the terminator.
        if (used + length > UCI_PV_TEXT_CHARS || used + length >= size) break;
        std::snprintf(text + used, size - used, "%s ", move);
        used += length;
    }
}

// The PV of ply 1 in SAN with move numbers, then the table's continuation.
// Each move is made after it is written (only while it is legal where it
// stands) and all are taken back at the end.
void add_san_pv(LineText &line) {
    MoveRecord made[SEARCH_PLIES];
    int count = 0;
    for (int j = 1; j < pv_length[1]; ++j) {
        MoveRecord move;
        // The line ends at the first move legal_move_like rejects; the move it fills in is the one
        // written and made.
        if (!legal_move_like(pv_table[1][j], &move)) break;
        char san[SAN_TEXT_SIZE];
        san_text(move, san);
        // Example: White to move at game_ply 20 gives "11. "; Black's first move at game_ply 21
        // gives "11. ... ". Later Black moves carry no number.
        const int number = game_ply / 2 + 1;
        if (j == 1) line.add(side_to_move == WHITE ? "%d. %s " : "%d. ... %s ", number, san);
        else if (side_to_move == WHITE) line.add("%d. %s ", number, san);
        else line.add("%s ", san);
        make_move(move);
        made[count++] = move;
    }
    char continuation[512] = "";
    // The table's continuation is read from the position at the end of the PV, before anything is
    // unmade.
    print_hash_pv(HASH_PV_MOVES + 1, continuation, sizeof continuation, false);
    line.add("%s", continuation);
    while (count > 0) unmake_move(made[--count]);
}

}  // namespace

const char *score_face(int32_t score) {
    int face = 0;
    while (face < SCORE_FACE_COUNT - 1 && score > SCORE_FACE_LIMITS[face]) ++face;
    return SCORE_FACES[face];
}

void print_uci_info(int32_t score, int32_t kind, bool with_move) {
    // search_elapsed counts centiseconds; UCI wants milliseconds.
    const int64_t milliseconds = search_elapsed() * 10;
    const double nps = uci_nps(milliseconds);
    // Example: 30 legal root moves with 28 left give move number 2.
    const int current_number = root_move_count - root_moves_left;
    LineText line;
    switch (kind) {
    case UCI_INFO_SCORE: {
        // Beyond the mate limit a score counts the moves to the mate.
        line.add("info ");
        // Example: MATE_SCORE - 3 gives (3 + 1) / 2 = mate 2; -(MATE_SCORE - 2) gives -(2) / 2 =
        // mate -1.
        if (score > MATE_SCORE_LIMIT) line.add("score mate %d ", (MATE_SCORE + 1 - score) / 2);
        else if (score < -MATE_SCORE_LIMIT) line.add("score mate %d ", -(score + MATE_SCORE) / 2);
        else line.add("score cp %d ", score);
        // One character beyond UCI_PV_TEXT_CHARS holds the terminator.
        char pv[UCI_PV_TEXT_CHARS + 1];
        uci_pv_text(pv, sizeof pv);
        line.add("depth %d time %lld nodes %llu nps %.0f ", iteration, static_cast<long long>(milliseconds), nodes(),
                 nps);
        if (tablebase_hits()) line.add("tbhits %llu ", tablebase_hits());
        line.add("pv %s\n", pv);
        break;
    }
    case UCI_INFO_CURRENT_MOVE:
    case UCI_INFO_NODES:
        // A current-move request without with_move falls back to the plain nodes line.
        if (kind == UCI_INFO_CURRENT_MOVE && with_move)
            line.add("info currmove %s currmovenumber %d nodes %llu nps %.0f", root_move_text, current_number,
                     nodes(), nps);
        else line.add("info nodes %llu nps %.0f", nodes(), nps);
        if (tablebase_hits()) line.add(" tbhits %llu", tablebase_hits());
        line.add("\n");
        break;
    case UCI_INFO_DEPTH_AND_MOVE:
        line.add("info depth %d time %lld nodes %llu nps %.0f", iteration, static_cast<long long>(milliseconds),
                 nodes(), nps);
        if (tablebase_hits()) line.add(" tbhits %llu", tablebase_hits());
        if (with_move) line.add(" currmove %s currmovenumber %d", root_move_text, current_number);
        line.add("\n");
        break;
    default:
        // A kind outside the four prints nothing.
        return;
    }
    print_out("%s", line.text);
}

void print_thinking_line(int32_t score, int32_t format, bool status_only) {
    const int64_t elapsed = search_elapsed();
    if (!status_only) {
        LineText line;
        // Step 1. Depth, score, time, nodes; the face; the PV; the speed.
        line.add(format == THINKING_ITERATION_DONE ? "%2d. %4d %6lld %9llu " : "%2d  %4d %6lld %9llu ", iteration,
                 score, static_cast<long long>(elapsed), nodes());
        if (extra_info) line.add("%s ", score_face(score));
        add_san_pv(line);
        if (extra_info) {
            line.add("[%lld NPS", thinking_nps(elapsed));
            if (tablebase_hits()) line.add(" ; %llu TBHITS]", tablebase_hits());
            else line.add("]");
        }
        line.add("\n");
        print_out("%s", line.text);
    }
    // Step 2. The status line of an analysis.
    if (analyze_mode) {
        // The status-only form also names the root move being searched.
        if (status_only)
            print_out("stat01: %lld %llu %d %d %d %s\n", static_cast<long long>(elapsed), nodes(), iteration,
                      root_moves_left, root_move_count, root_move_text);
        else
            print_out("stat01: %lld %llu %d %d %d\n", static_cast<long long>(elapsed), nodes(), iteration,
                      root_moves_left, root_move_count);
    }
}

void print_analysis_status() {
    const uint8_t saved = analyze_mode;
    // Forcing analyze_mode makes print_thinking_line print the stat01 line even outside an
    // analysis; status_only skips the thinking line, and the mode is restored afterwards.
    analyze_mode = 1;
    print_thinking_line(root_score, THINKING_NEW_BEST, true);
    analyze_mode = saved;
}

void whisper_result() {
    // The whisper is read by people on the server: English letters.
    const int32_t saved_language = message_language;
    // The language is switched for the whisper alone and put back at the end.
    set_language(LANGUAGE_ENGLISH);
    const int64_t elapsed = search_elapsed();
    const double seconds = elapsed * 0.01;
    // With no nodes or no elapsed time the speed is 0 rather than a division by zero.
    const long long nps = nodes() && seconds > 0 ? static_cast<long long>(nodes() / seconds) : 0;
    LineText line;
    line.add("tellics whisper depth=%d score=%.2f nodes=%llu time=%.2f nps=%lld tbhits=%llu pv=", iteration,
             root_score * 0.01, nodes(), seconds, nps, tablebase_hits());
    if (book_move_played) {
        line.add("book move");
    } else {
        add_san_pv(line);
        line.add("\n");
    }
    print_out("%s", line.text);
    set_language(saved_language);
}

void report_book_move(const MoveRecord &move) {
    if (!winboard_mode || !extra_info) return;
    char san[SAN_TEXT_SIZE];
    san_text(move, san);
    print_out(say(m::BOOK_MOVE), san);
}

void report_ponder_move(const MoveRecord &move, bool legal) {
    // SAN shows an illegal move as "xxxx".
    if (winboard_mode) {
        // An illegal ponder move is shown as "xxxx", since san_text is only called for a legal
        // one.
        char san[SAN_TEXT_SIZE] = "xxxx";
        if (legal) san_text(move, san);
        print_out("Hint: %s\n", san);
    }
    if (!legal) print_out("%s", ILLEGAL_PONDER_MOVE);
}

void report_phase() {
    static constexpr const Message *PHASES[] = {&m::PHASE_OPENING, &m::PHASE_MIDDLEGAME, &m::PHASE_ENDING};
    if (!winboard_mode || !extra_info || pondering) return;
    // A phase outside the opening-to-ending range prints nothing.
    if (game_phase >= PHASE_OPENING && game_phase <= PHASE_ENDING) print_out("%s", say(*PHASES[game_phase]));
}

void report_time_budget() {
    const ClockSettings &clock = clock_settings;
    // The clock figures are printed only under WinBoard with extra information, with moves per
    // session set, in a timed search that is neither analysis nor pondering.
    if (winboard_mode && extra_info && clock.movs_sct && !analyze_mode && !clock.fixed_depth &&
        !clock.fixed_move_time && !pondering)
        print_out("movs_sct: %d - movestogo: %d - game_ply: %d - tiempo_disp: %d\n", clock.movs_sct, clock.movestogo,
                  game_ply, clock.tiempo_disp);
    if (time_budget && (uci_mode || (winboard_mode && extra_info)))
        print_out(say(m::THINK_TIME), time_budget * 0.01);
}

void report_time_extension() {
    if (extra_info) print_out(say(m::EXTEND_TIME), time_budget * 0.01);
}

void root_move_name(const MoveRecord &move, char (&text)[ROOT_MOVE_TEXT_SIZE]) {
    if (winboard_mode) san_text(move, text);
    else if (uci_mode) move_text(move, text);
}

void report_root_move(const char (&text)[ROOT_MOVE_TEXT_SIZE], bool first_move) {
    // At the console root_move_text keeps whatever it held before.
    if (uci_mode || winboard_mode) std::memcpy(root_move_text, text, sizeof root_move_text);
    // The first two iterations print no current-move lines. After that, the first move of an
    // iteration gets a depth line, and later moves are shown only while analysing.
    if (uci_mode && iteration >= 3) {
        if (first_move) print_uci_info(0, UCI_INFO_DEPTH_AND_MOVE, true);
        else if (analyze_mode) print_uci_info(0, UCI_INFO_CURRENT_MOVE, true);
    } else if (winboard_mode && analyze_mode && iteration >= 3) {
        print_thinking_line(root_score, THINKING_NEW_BEST, true);
    }
}

void report_new_best() {
    // Iterations 1 and 2 report new best moves only while analysing.
    if (!post_mode || (iteration <= 2 && !analyze_mode)) return;
    if (uci_mode) print_uci_info(root_score, UCI_INFO_SCORE, false);
    else print_thinking_line(root_score, THINKING_NEW_BEST, false);
}

void report_iteration() {
    if (!post_mode || iteration < 3) return;
    if (uci_mode) print_uci_info(root_score, UCI_INFO_SCORE, false);
    else print_thinking_line(root_score, THINKING_ITERATION_DONE, false);
}

void print_nodes_line() {
    // The threshold moves before printing, so report_nodes stays quiet for another interval:
    // 1048576 becomes 2097152.
    next_nodes_line += ANALYSIS_NODES_LINE_INTERVAL;
    print_uci_info(0, UCI_INFO_NODES, false);
}
