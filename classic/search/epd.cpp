/*
 * Runs test suites of chess positions written as EPD lines. run_epd_suite asks for a file and a
 * time per position, searches each line with think, and appends each move and a summary to a
 * result file. cmd_test searches the built-in LCT2_SUITE to a depth it asks for and prints the
 * summed search counters. Both judge a move with epd_solution_found, which reads the bm and am
 * operations after the four FEN fields. It compares their moves with the move's English SAN, with
 * check and mate marks removed on both sides.
 */
#include "epd.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "board_print.h"
#include "clock.h"
#include "configuration.h"
#include "fen.h"
#include "game.h"
#include "hash.h"
#include "input.h"
#include "notation.h"
#include "output.h"
#include "platform.h"
#include "search_stats.h"
#include "think.h"
#include "time_control.h"
#include "version.h"
#include "words.h"

// As the runner prints them: the four FEN fields, bm (with "+" where the
// move checks) and the id; LCTII.FIN.04 also names the move to avoid.
const char *const LCT2_SUITE[LCT2_POSITIONS] = {
    "r3kb1r/3n1pp1/p6p/2pPp2q/Pp2N3/3B2PP/1PQ2P2/R3K2R w KQkq - bm d6; id \"LCTII.POS.01\";",
    "1k1r3r/pp2qpp1/3b1n1p/3pNQ2/2pP1P2/2N1P3/PP4PP/1K1RR3 b - - bm Bb4; id \"LCTII.POS.02\";",
    "r6k/pp4p1/2p1b3/3pP3/7q/P2B3r/1PP2Q1P/2K1R1R1 w - - bm Qc5; id \"LCTII.POS.03\";",
    "1nr5/2rbkppp/p3p3/Np6/2PRPP2/8/PKP1B1PP/3R4 b - - bm e5; id \"LCTII.POS.04\";",
    "2r2rk1/1p1bq3/p3p2p/3pPpp1/1P1Q4/P7/2P2PPP/2R1RBK1 b - - bm Bb5; id \"LCTII.POS.05\";",
    "3r1bk1/p4ppp/Qp2p3/8/1P1B4/Pq2P1P1/2r2P1P/R3R1K1 b - - bm e5; id \"LCTII.POS.06\";",
    "r1b2r1k/pp2q1pp/2p2p2/2p1n2N/4P3/1PNP2QP/1PP2RP1/5RK1 w - - bm Nd1; id \"LCTII.POS.07\";",
    "r2qrnk1/pp3ppb/3b1n1p/1Pp1p3/2P1P2N/P5P1/1B1NQPBP/R4RK1 w - - bm Bh3; id \"LCTII.POS.08\";",
    "5nk1/Q4bpp/5p2/8/P1n1PN2/q4P2/6PP/1R4K1 w - - bm Qd4; id \"LCTII.POS.09\";",
    "r3k2r/3bbp1p/p1nppp2/5P2/1p1NP3/5NP1/PPPK3P/3R1B1R b kq - bm Bf8; id \"LCTII.POS.10\";",
    "bn6/1q4n1/1p1p1kp1/2pPp1pp/1PP1P1P1/3N1P1P/4B1K1/2Q2N2 w - - bm h4; id \"LCTII.POS.11\";",
    "3r2k1/pp2npp1/2rqp2p/8/3PQ3/1BR3P1/PP3P1P/3R2K1 b - - bm Rb6; id \"LCTII.POS.12\";",
    "1r2r1k1/4ppbp/B5p1/3P4/pp1qPB2/2n2Q1P/P4PP1/4RRK1 b - - bm Nxa2; id \"LCTII.POS.13\";",
    "r2qkb1r/1b3ppp/p3pn2/1p6/1n1P4/1BN2N2/PP2QPPP/R1BR2K1 w kq - bm d5; id \"LCTII.POS.14\";",
    "1r4k1/1q2bp2/3p2p1/2pP4/p1N4R/2P2QP1/1P3PK1/8 w - - bm Nxd6; id \"LCTII.CMB.01\";",
    "rn3rk1/pbppq1pp/1p2pb2/4N2Q/3PN3/3B4/PPP2PPP/R3K2R w KQ - bm Qxh7+; id \"LCTII.CMB.02\";",
    "4r1k1/3b1p2/5qp1/1BPpn2p/7n/r3P1N1/2Q1RPPP/1R3NK1 b - - bm Qf3; id \"LCTII.CMB.03\";",
    "2k2b1r/1pq3p1/2p1pp2/p1n1PnNp/2P2B2/2N4P/PP2QPP1/3R2K1 w - - bm exf6; id \"LCTII.CMB.04\";",
    "2r2r2/3qbpkp/p3n1p1/2ppP3/6Q1/1P1B3R/PBP3PP/5R1K w - - bm Rxh7+; id \"LCTII.CMB.05\";",
    "2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w q - bm exf6; id \"LCTII.CMB.06\";",
    "2rr2k1/1b3ppp/pb2p3/1p2P3/1P2BPnq/P1N3P1/1B2Q2P/R4R1K b - - bm Rxc3; id \"LCTII.CMB.07\";",
    "2b1r1k1/r4ppp/p7/2pNP3/4Q3/q6P/2P2PP1/3RR1K1 w - - bm Nf6+; id \"LCTII.CMB.08\";",
    "6k1/5p2/3P2p1/7n/3QPP2/7q/r2N3P/6RK b - - bm Rxd2; id \"LCTII.CMB.09\";",
    "rq2rbk1/6p1/p2p2Pp/1p1Rn3/4PB2/6Q1/PPP1B3/2K3R1 w - - bm Bxh6; id \"LCTII.CMB.10\";",
    "rnbq2k1/p1r2p1p/1p1p1Pp1/1BpPn1N1/P7/2P5/6PP/R1B1QRK1 w - - bm Nxh7; id \"LCTII.CMB.11\";",
    "r2qrb1k/1p1b2p1/p2ppn1p/8/3NP3/1BN5/PPP3QP/1K3RR1 w - - bm e5; id \"LCTII.CMB.12\";",
    "8/1p3pp1/7p/5P1P/2k3P1/8/2K2P2/8 w - - bm f6; id \"LCTII.FIN.01\";",
    "8/pp2r1k1/2p1p3/3pP2p/1P1P1P1P/P5KR/8/8 w - - bm f5; id \"LCTII.FIN.02\";",
    "8/3p4/p1bk3p/Pp6/1Kp1PpPp/2P2P1P/2P5/5B2 b - - bm Bxe4; id \"LCTII.FIN.03\";",
    "5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - bm h3; am h5; id \"LCTII.FIN.04\";",
    "6k1/6p1/7p/P1N5/1r3p2/7P/1b3PP1/3bR1K1 w - - bm a6; id \"LCTII.FIN.05\";",
    "8/3b4/5k2/2pPnp2/1pP4N/pP1B2P1/P3K3/8 b - - bm f4; id \"LCTII.FIN.06\";",
    "6k1/4pp1p/3p2p1/P1pPb3/R7/1r2P1PP/3B1P2/6K1 w - - bm Bb4; id \"LCTII.FIN.07\";",
    "2k5/p7/Pp1p1b2/1P1P1p2/2P2P1p/3K3P/5B2/8 w - - bm c5; id \"LCTII.FIN.08\";",
    "8/5Bp1/4P3/6pP/1b1k1P2/5K2/8/8 w - - bm Kg4; id \"LCTII.FIN.09\";",
};

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
// NUL, newline and carriage return all end a line, so a line parses alike with or without its line
// end.
bool ends_line(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// A move text without the check or mate mark at its end.
std::string without_mark(std::string text) {
    while (!text.empty() && (text.back() == '+' || text.back() == '#')) text.pop_back();
    // Every trailing mark goes, e.g. "Qxh7+" gives "Qxh7" and "Nf6#+" gives "Nf6".
    return text;
}

// The operations of an EPD line: after the four FEN fields, texts separated
// by ";", each an opcode and its operands.
struct EpdMoves {
    // has_best and has_avoid record whether any bm or am operation exists; best_named and
    // avoid_named record whether one of its operands equals the move.
    bool has_best = false, best_named = false;
    bool has_avoid = false, avoid_named = false;
};

// The FEN fields are only skipped here, not parsed: four times, blanks and then one non-blank
// word.
EpdMoves read_operations(const char *line, const std::string &san) {
    EpdMoves found;
    const char *p = line;
    // Exactly four fields are skipped, so the first word after them is read as the first opcode.
    for (int field = 0; field < 4; ++field) {
        while (is_blank(*p)) ++p;
        while (!ends_line(*p) && !is_blank(*p)) ++p;
    }
    // Each pass of this loop reads one operation up to its ";" or to the end of the line.
    while (!ends_line(*p)) {
        // One operation: its words up to the ";".
        bool first = true, best = false, avoid = false;
        while (!ends_line(*p) && *p != ';') {
            while (is_blank(*p)) ++p;
            const char *start = p;
            while (!ends_line(*p) && !is_blank(*p) && *p != ';') ++p;
            // An empty word only appears when blanks run into ";" or the line end; continue lets
            // the loop condition end the operation.
            if (p == start) continue;
            const std::string word(start, p);
            // The first word is the opcode. Only "bm" and "am" count, matched case-sensitively, so
            // the operands of any other opcode, such as id, are never compared.
            if (first) {
                best = word == "bm";
                avoid = word == "am";
                found.has_best |= best;
                found.has_avoid |= avoid;
                first = false;
            } else if (without_mark(word) == san) {
                found.best_named |= best;
                found.avoid_named |= avoid;
            }
        }
        // Steps over the ";" so the next operation starts; at the line end the outer loop stops.
        if (*p == ';') ++p;
    }
    return found;
}

// Example: 3 of 4 gives 75.0; a whole of 0 gives 0 instead of dividing by zero.
double percent(int part, int whole) { return whole ? 100.0 * part / whole : 0.0; }

// One answer line of the console, read through the line reader; empty at end of input.
void ask(const Message &question, char *answer, std::size_t size) {
    print_out("%s", say(question));
    // At end of input the answer is empty, so ask_number falls back and callers see a blank reply.
    if (!read_line(answer, size)) answer[0] = '\0';
}

// The number the answer starts with; fallback when it holds none.
int32_t ask_number(const Message &question, int32_t fallback) {
    char answer[LINE_SIZE];
    ask(question, answer, sizeof answer);
    const char *p = answer;
    int32_t value = fallback;
    return scan_number(&p, &value) ? value : fallback;
}

// The whole next line of the suite without its end, cut to the buffer; false at the end of the file.
bool read_suite_line(std::FILE *suite, char *line, std::size_t size) {
    // fgets keeps at most size - 1 characters. When the buffer fills before the newline, the rest
    // of that line is read and dropped so that the next call starts on a new line.
    if (!std::fgets(line, int(size), suite)) return false;
    std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] != '\n') {
        int c;
        while ((c = std::fgetc(suite)) != EOF && c != '\n') {
        }
    }
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
    return true;
}

// A line of nothing but whitespace counts as blank and is skipped by the suite loop.
bool holds_text(const char *line) {
    for (; *line; ++line)
        if (!std::isspace(static_cast<unsigned char>(*line))) return true;
    return false;
}

// The SAN of move in English, whatever language the screen speaks: suites
// and result files are written so.
void english_san(const MoveRecord &move, char *san) {
    // The screen's language is restored after the one san_text call, so only the SAN comes out in
    // English.
    const int32_t language = message_language;
    set_language(LANGUAGE_ENGLISH);
    san_text(move, san);
    set_language(language);
}

// Runs think on the position set up, as the protocol loops do; the SAN of
// its move in English.
MoveRecord search_position(char *san) {
    // The start time and the searching flag are set around think just as the protocol loops set
    // them.
    search_start = read_clock();
    searching = 1;
    const MoveRecord move = think();
    searching = 0;
    english_san(move, san);
    return move;
}

void write_rule(std::FILE *file, char c) {
    for (int i = 0; i < EPD_RULE_WIDTH; ++i) std::fputc(c, file);
    std::fputc('\n', file);
}

// Adds every counter of the last search to the running sums.
void add_counters(SearchCounters &sum) {
    const SearchCounters &c = search_counters;
    sum.nodes += c.nodes;
    sum.quiescence_nodes += c.quiescence_nodes;
    sum.fail_highs_first += c.fail_highs_first;
    sum.fail_highs_any += c.fail_highs_any;
    sum.hash_stores += c.hash_stores;
    sum.hash_probes += c.hash_probes;
    sum.hash_hits += c.hash_hits;
    sum.tablebase_probes += c.tablebase_probes;
    sum.tablebase_hits += c.tablebase_hits;
    sum.null_move_tries += c.null_move_tries;
    sum.null_move_cuts += c.null_move_cuts;
    sum.check_extensions += c.check_extensions;
    sum.single_reply_extensions += c.single_reply_extensions;
    sum.recapture_extensions += c.recapture_extensions;
    sum.mate_threat_extensions += c.mate_threat_extensions;
    sum.pawn_push_extensions += c.pawn_push_extensions;
}

}  // namespace

bool epd_solution_found(const char *line, const MoveRecord &move) {
    char san[SAN_TEXT_SIZE];
    english_san(move, san);
    // The SAN is stripped here as well as in the suite, since san_text may add a check or mate
    // mark.
    const EpdMoves moves = read_operations(line, without_mark(san));
    // bm decides whenever present; e.g. "bm h3; am h5" is solved by h3 alone, and h5 fails only
    // because it is not h3.
    if (moves.has_best) return moves.best_named;
    // With only am, any move except the named ones counts as solved; a line with neither operation
    // never does.
    if (moves.has_avoid) return !moves.avoid_named;
    return false;
}

void run_epd_suite() {
    namespace m = epd_messages;
    // Step 1. The suite and the time per position.
    char name[EPD_FILE_NAME_SIZE];
    ask(m::FILE_NAME_QUESTION, name, sizeof name);
    // A reply without a number gives 0, which this check treats like any other time below the
    // minimum.
    const int32_t seconds = ask_number(m::SECONDS_QUESTION, 0);
    if (seconds < MIN_SECONDS_PER_POSITION) {
        print_out("%s", say(m::TIME_TOO_SHORT));
        return;
    }
    // Seconds become centiseconds, e.g. 10 gives 1000; values over INT32_MAX / 100 are capped at
    // INT32_MAX so the product cannot overflow.
    clock_settings.fixed_move_time = seconds > INT32_MAX / 100 ? INT32_MAX : seconds * 100;

    // Steps 2 and 3. The suite, and the result file named after it up to its first point.
    std::FILE *suite = std::fopen(native_path(name).c_str(), "r");
    if (!suite) {
        print_out(say(m::CANNOT_OPEN_SUITE), name);
        return;
    }
    // The name is cut at its first "." or newline, e.g. "a.b.epd" gives "a" followed by the
    // suffix.
    const std::string results_name = std::string(name, std::strcspn(name, ".\n")) + say(m::RESULTS_SUFFIX);
    // Opened for appending, so earlier runs stay in the file and each run adds its own header.
    std::FILE *results = std::fopen(native_path(results_name).c_str(), "a");
    if (!results) {
        print_out(say(m::CANNOT_OPEN_RESULTS), results_name.c_str());
        std::fclose(suite);
        return;
    }

    // Step 4. The header; the run's clock starts.
    std::fprintf(results, "Tolvek v%s\n", ENGINE_VERSION);
    std::fprintf(results, "EPD Test-Suite: %s\n", name);
    std::fprintf(results, say(m::FILE_SECONDS), seconds);
    std::fputc('\n', results);
    write_rule(results, '-');
    const ClockReading start = read_clock();

    // Step 5. Each position: blank lines and positions the board cannot hold are skipped.
    int positions = 0, found = 0;
    unsigned long long total_nodes = 0;
    char line[EPD_LINE_SIZE];
    while (read_suite_line(suite, line, sizeof line)) {
        // Blank lines and lines parse_fen refuses are not counted as positions.
        if (!holds_text(line) || !parse_fen(line)) continue;
        // Each position starts with an empty table, so one search never profits from another and
        // the node counts stay comparable.
        tt_clear();
        ++positions;
        print_out(say(m::POSITION_HEADER), positions, line);
        std::fprintf(results, "%s\n", line);
        char san[SAN_TEXT_SIZE];
        const MoveRecord move = search_position(san);
        // root_score, iteration, search_elapsed and the node count are read straight after think;
        // score and time are divided by 100 for printing.
        std::fprintf(results, say(m::FILE_MOVE), san, root_score * 0.01, iteration, search_elapsed() * 0.01,
                     static_cast<unsigned long long>(search_counters.nodes));
        print_out("\n");
        // The whole suite line is passed, since epd_solution_found skips its FEN fields itself.
        const bool solved = epd_solution_found(line, move);
        if (solved) ++found;
        print_out("%s", say(solved ? m::SOLUTION_FOUND : m::SOLUTION_NOT_FOUND));
        std::fputs(say(solved ? m::FILE_FOUND : m::FILE_NOT_FOUND), results);
        write_rule(results, '-');
        print_out(say(m::PARTIAL_RESULTS), found, positions);
        total_nodes += search_counters.nodes;
    }

    // Step 6. The summary on the screen.
    const double total_seconds = elapsed_centiseconds(read_clock(), start) * 0.01;
    print_out("%s", say(m::FINAL_TITLE));
    print_out("%s", say(m::FINAL_RULE));
    print_out(say(m::FOUND_POSITIONS), found, percent(found, positions));
    print_out(say(m::NOT_FOUND_POSITIONS), positions - found, percent(positions - found, positions));
    print_out("%s", say(m::TOTAL_RULE));
    print_out(say(m::TOTAL_POSITIONS), positions);
    print_out(say(m::TOTAL_TIME), total_seconds);

    // Step 7. The summary in the result file.
    std::fputc('\n', results);
    std::fprintf(results, say(m::FILE_POSITIONS), positions);
    std::fprintf(results, say(m::FILE_FOUND_COUNT), found, percent(found, positions));
    std::fprintf(results, say(m::FILE_NOT_FOUND_COUNT), positions - found, percent(positions - found, positions));
    std::fprintf(results, say(m::FILE_TOTAL_TIME), total_seconds);
    std::fprintf(results, say(m::FILE_TOTAL_NODES), total_nodes);
    // Example: 5,000,000 nodes in 2.5 seconds gives 2,000,000. A run of zero seconds prints 0
    // rather than dividing by zero.
    std::fprintf(results, say(m::FILE_NPS), total_seconds > 0 ? static_cast<long long>(total_nodes / total_seconds) : 0LL);
    std::fputc('\n', results);
    write_rule(results, '=');
    std::fclose(results);
    std::fclose(suite);
    print_out("\n");
}

void cmd_test(const char *) {
    namespace m = epd_messages;
    // Step 1. The clock runs from here; no book.
    const ClockReading start = read_clock();
    // Saved so that both returns below put the book setting back.
    const uint8_t saved_use_book = use_book;
    use_book = 0;

    // Step 2. The depth.
    const int32_t depth = ask_number(m::DEPTH_QUESTION, 0);
    // A reply without a number gives 0 and is refused like any depth outside 1 to
    // MAX_BENCHMARK_DEPTH.
    if (depth < 1 || depth > MAX_BENCHMARK_DEPTH) {
        print_out(say(m::BAD_DEPTH), MAX_BENCHMARK_DEPTH);
        use_book = saved_use_book;
        return;
    }

    // Steps 3 and 4. Each position to that depth.
    SearchCounters sums{};
    int found = 0;
    for (int i = 0; i < LCT2_POSITIONS; ++i) {
        const char *line = LCT2_SUITE[i];
        // The positions are built in, so the result of parse_fen is not checked.
        parse_fen(line);
        tt_clear();
        clock_settings.max_depth = depth;
        // The depth limit is set again before every position, and the search stops at that depth
        // rather than on time.
        clock_settings.fixed_depth = 1;
        print_board(BOARD_STYLE_CONSOLE);
        print_out(say(m::BENCHMARK_POSITION), i + 1);
        print_out("%s\n", line);
        // The engine takes the side to move in each position.
        engine_colour = uint8_t(side_to_move);
        char san[SAN_TEXT_SIZE];
        const MoveRecord move = search_position(san);
        const bool solved = epd_solution_found(line, move);
        if (solved) ++found;
        print_out("%s", say(solved ? m::SOLUTION_FOUND : m::SOLUTION_NOT_FOUND));
        add_counters(sums);
    }

    // Step 5. The figures of all searches, the time and the score.
    search_counters = sums;
    print_statistics();
    print_out(say(m::ELAPSED_TIME), elapsed_centiseconds(read_clock(), start) * 0.01);
    print_out(say(m::SCORE), found);
    print_out("\n");
    // Ends with new_game, so the console does not continue from the last test position.
    new_game();
    use_book = saved_use_book;
}
