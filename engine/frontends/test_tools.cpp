// Tools that check the evaluation and the search from outside a game: the
// evaluation test, the EPD suite runner, the generator speed test and the
// debugging printouts.
#include "test_tools.h"

#include "application.h"
#include "board.h"
#include "hash_tables.h"
#include "notation.h"
#include "platform.h"
#include "search.h"
#include "search_lines.h"
#include "search_stats.h"
#include "time_control.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Sizes the output first on a copy of the arguments, since a va_list can be walked only once. It
// then writes into a string of exactly that length; size() + 1 gives vsnprintf room for its
// terminator. A zero or negative length gives an empty string.
std::string format(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(n > 0 ? std::size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&text[0], text.size() + 1, fmt, args);
    va_end(args);
    return text;
}

// Printouts go to standard output alone and never into the log.
void write_out(const std::string &text) {
    write_output(text);
}

// Opens a file for reading; a directory, which the stream would accept and
// then read as empty, counts as a file that cannot be opened.
bool open_for_reading(const std::string &name, std::ifstream &file) {
    std::error_code error;
    // The error_code overload reports a failed status query as "not a directory" instead of
    // throwing.
    if (std::filesystem::is_directory(name, error)) return false;
    file.open(name, std::ios::binary);
    return bool(file);
}

// Takes the line end (LF or CR LF) off a line read from a file.
void strip_line_end(std::string &line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

}  // namespace

// Reads one input line through the application, bounded by max_length, and drops a single trailing
// newline.
std::string read_prompt_line(std::size_t max_length) {
    std::string line;
    application->read_input(line, max_length);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// Evaluation test

namespace {

// Sets game_board from one line of the pair file, prints the line and gives
// the evaluation; false when the reader rejected the text.
bool evaluate_line(const std::string &line, int &score) {
    // The line is printed even when the reader rejects it, so a bad FEN still appears above its
    // INVALID verdict.
    game_board.set_from_fen(line.c_str());
    print_and_log("%s\n", line.c_str());
    if (!fen_was_accepted(game_board, line.c_str())) return false;
    // The evaluation runs with a window of plus or minus EVALTEST_WINDOW.
    score = game_board.evaluate(-EVALTEST_WINDOW, EVALTEST_WINDOW);
    return true;
}

std::string score_text(bool valid, int score) { return valid ? format("%d", score) : std::string("none"); }

}  // namespace

// Reads the file two lines at a time and compares the evaluations of each pair. An odd last line
// is dropped because the second getline fails. Every pair counts once in pairs and once in exactly
// one of invalid, good or wrong.
EvaltestTally run_evaltest_file(const std::string &file_name) {
    EvaltestTally tally;
    std::ifstream file;
    if (!open_for_reading(file_name, file)) {
        print_and_log("I couldn't open the file %s!\n", file_name.c_str());
        return tally;
    }
    // Set only after the file opens, so the caller can tell a missing file from one with no pairs.
    tally.opened = true;
    std::string first, second;
    while (std::getline(file, first) && std::getline(file, second)) {
        strip_line_end(first);
        strip_line_end(second);
        int score1 = 0, score2 = 0;
        const bool valid1 = evaluate_line(first, score1);
        const bool valid2 = evaluate_line(second, score2);
        const char *verdict;
        // Either rejected line makes the pair INVALID before any scores are compared.
        if (!valid1 || !valid2) {
            verdict = "INVALID";
            ++tally.invalid;
        } else if (score1 == score2) {
            verdict = "GOOD";
            ++tally.good;
        } else {
            verdict = "WRONG";
            ++tally.wrong;
        }
        ++tally.pairs;
        print_and_log("Eval1: %s - Eval2: %s - %s\n", score_text(valid1, score1).c_str(),
                                   score_text(valid2, score2).c_str(), verdict);
    }
    print_and_log("\n");
    return tally;
}

// EPD suites

namespace {

// An EPD position: placement, side to move, castling and en-passant square.
constexpr int EPD_POSITION_FIELDS = 4;

// An EPD line's operations after the position's four fields: "bm Qg6 Qh5;",
// "id "WAC.001";" and the like.
std::vector<std::string> epd_operations(const char *line) {
    // Skips the four position fields, each preceded by any blanks, and leaves p at the blank
    // before the first operation.
    const char *p = line;
    for (int field = 0; field < EPD_POSITION_FIELDS; ++field) {
        while (*p == ' ' || *p == '\t') ++p;
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    std::vector<std::string> operations;
    std::string current;
    bool quoted = false;
    // Splits at semicolons outside double quotes, keeping the quotes in the text. For ' bm Qg6; id
    // "WAC.001";' the result is " bm Qg6", ' id "WAC.001"' and a final empty string from after the
    // last semicolon.
    for (; *p && *p != '\n' && *p != '\r'; ++p) {
        if (*p == '"') quoted = !quoted;
        if (*p == ';' && !quoted) {
            operations.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    // Whatever follows the last semicolon is kept, so the vector is never empty.
    operations.push_back(current);
    return operations;
}

std::vector<std::string> words_of(const std::string &text) {
    std::vector<std::string> words;
    std::string word;
    // The appended blank flushes the last word, and runs of blanks produce no empty words.
    for (char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// SAN without its check or mate mark and annotation signs.
std::string bare_san(std::string san) {
    while (!san.empty() && std::strchr("+#!?", san.back())) san.pop_back();
    // "Qxf7+!" comes back as "Qxf7".
    return san;
}

// True for words made only of digits, and also for an empty word.
bool is_number(const std::string &word) {
    return word.find_first_not_of("0123456789") == std::string::npos;
}

// The operands of the first operation with this opcode; false when none.
// Lines that carry FEN's move counters before their operations are read too.
bool epd_operands(const std::vector<std::string> &operations, const char *opcode, std::vector<std::string> &moves) {
    for (const std::string &operation : operations) {
        std::vector<std::string> words = words_of(operation);
        // Leading numeric words such as FEN's halfmove and fullmove counters are skipped, so "0 1
        // bm Qg6" yields opcode bm with operands {Qg6}.
        auto first = std::find_if_not(words.begin(), words.end(), is_number);
        // Only an exact match of the first non-numeric word counts as the opcode.
        if (first == words.end() || *first != opcode) continue;
        moves.assign(first + 1, words.end());
        return true;
    }
    return false;
}

// Each operand is passed through bare_san first, so "Qg6+" in the file matches a move rendered as
// "Qg6".
bool san_listed(const std::vector<std::string> &moves, const std::string &san) {
    for (const std::string &move : moves)
        if (bare_san(move) == san) return true;
    return false;
}

// Rule of EPD_SEPARATOR_WIDTH dashes written between result blocks.
const std::string SEPARATOR(EPD_SEPARATOR_WIDTH, '-');

// The search stops on time only while no depth limit is set.
static_assert(EPD_MAX_DEPTH == MAX_ITERATIONS, "the runner's depth must mean no limit to the search");

// Returns 0 for an empty suite instead of dividing by zero.
double percent_of(int part, int whole) { return whole ? part * 100.0 / whole : 0.0; }

struct FileCloser {
    // Deleter that lets FileHandle close its file on every return path of run_epd_suite.
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// One suite position: search it and report. Returns whether it was solved.
bool run_epd_position(const std::string &line, int number, long seconds, std::FILE *results, std::FILE *not_found,
                      SearchStats &total, double &total_seconds) {
    game_board.set_from_fen(line.c_str());
    const bool readable = fen_was_accepted(game_board, line.c_str());
    // Both tables are cleared so that each position is searched without entries left by the
    // previous one.
    main_hash.clear();
    eval_hash.clear();
    print_and_log("\nPosition N\247 %d:\n", number);
    print_and_log("%s\n", line.c_str());
    // The move time is set in centiseconds, so 10 seconds becomes 10 * CENTISECONDS_PER_SECOND.
    time_control.set_move_time(uint32_t(seconds) * CENTISECONDS_PER_SECOND);
    // The position heads its block in the results file whether or not it can be read.
    std::fprintf(results, "%s\n", line.c_str());

    bool found = false;
    if (readable) {
        // A single legal move is played without a search, which would leave
        // the previous position's depth and score behind.
        searcher.forget_last_answer();
        // The console's thinking lines; the engine ends games by rule.
        SearchLines lines(SearchOutput::CONSOLE);
        // Depth EPD_MAX_DEPTH means no depth cap, so the move time alone ends the search.
        ThinkRequest request;
        request.max_depth = EPD_MAX_DEPTH;
        request.engine_ends_games = true;
        request.listener = &lines;
        const Move move = searcher.think(game_board, request);
        searcher.end_think();
        const double seconds_used = searcher.elapsed() / double(CENTISECONDS_PER_SECOND);
        // search_stats holds this search's counters; they are summed into total for the suite's
        // final statistics.
        total.accumulate(search_stats);
        total_seconds += seconds_used;
        std::fprintf(results, "Tolvek's move: %s Eval: %.2f Depth: %d Time: %.2f Nodes: %llu\n\n",
                     move_to_san(game_board, move).c_str(), searcher.last_score / 100.0, int(searcher.iteration),
                     seconds_used, (unsigned long long)search_stats.nodes);
        // NO_MOVE counts as not found. Any other move is judged against the line's bm or am
        // operation.
        found = move != NO_MOVE && epd_solution_found(game_board, line.c_str(), move);
    } else {
        // An unreadable position is never searched and falls through to NOT FOUND, so it is also
        // written to the not-found file.
        std::fprintf(results, "Tolvek's move: none (the position cannot be read)\n\n");
    }

    if (found) {
        print_and_log("Solution FOUND\n");
        std::fprintf(results, "Result: FOUND\n");
    } else {
        print_and_log("Solution NOT FOUND\n");
        std::fprintf(results, "Result: NOT FOUND\n");
        std::fprintf(not_found, "%s\n", line.c_str());
    }
    std::fprintf(results, "%s\n", SEPARATOR.c_str());
    // A long suite shows its progress in the files, and a stopped run keeps it.
    std::fflush(results);
    std::fflush(not_found);
    return found;
}

}  // namespace

// Cuts the name at the first point after the last path separator. The search starts one past the
// component start, so a leading point is kept. "suites/wac.epd" gives "suites/wac", "dir/.hidden"
// is returned whole, and "a.b.epd" gives "a".
std::string epd_base_name(const std::string &file_name) {
    std::size_t component = 0;
    for (std::size_t i = 0; i < file_name.size(); ++i)
        if (is_path_separator(file_name[i])) component = i + 1;
    // A leading point names a hidden file, not an extension.
    const std::size_t point = file_name.find('.', component + 1);
    return point == std::string::npos ? file_name : file_name.substr(0, point);
}

// A bm operation decides first: the move is solved when its bare SAN is among the operands.
// Without bm, an am operation counts as solved when the move is not listed. With neither
// operation, the move is never solved.
bool epd_solution_found(Board &board, const char *line, Move move) {
    const std::string san = bare_san(move_to_san(board, move));
    const std::vector<std::string> operations = epd_operations(line);
    std::vector<std::string> moves;
    if (epd_operands(operations, "bm", moves)) return san_listed(moves, san);
    if (epd_operands(operations, "am", moves)) return !san_listed(moves, san);
    return false;
}

// Prompts for a file name and a time. The file is checked here, so a bad name fails before the
// time is asked for.
EpdSuiteResult run_epd_suite() {
    print_and_log("EPD Filename: ");
    const std::string name = read_prompt_line(MAX_FILE_NAME_LENGTH);
    std::ifstream suite;
    if (!open_for_reading(name, suite)) {
        print_and_log("I can't open the file %s!\n", name.c_str());
        return {};
    }
    print_and_log("Seconds per position: ");
    const std::string seconds = read_prompt_line(LINE_BUFFER_SIZE);
    // strtol gives 0 for text that is not a number, and the overload then rejects it as below one
    // second.
    return run_epd_suite(name, std::strtol(seconds.c_str(), nullptr, 10));
}

// Checks the time range, then opens <base>-results.txt and <base>-notfound.epd in append mode, so
// earlier runs stay in both files. result.ran is set only after both files have opened.
EpdSuiteResult run_epd_suite(const std::string &file_name, long seconds) {
    EpdSuiteResult result;
    std::ifstream suite;
    if (!open_for_reading(file_name, suite)) {
        print_and_log("I can't open the file %s!\n", file_name.c_str());
        return result;
    }
    if (seconds < 1) {
        print_and_log("The time must be >= 1 sec\n");
        return result;
    }
    if (seconds > EPD_MAX_SECONDS) {
        print_and_log("The time must be <= %ld sec\n", EPD_MAX_SECONDS);
        return result;
    }
    const std::string base = epd_base_name(file_name);
    const std::string results_name = base + "-results.txt";
    const std::string not_found_name = base + "-notfound.epd";
    FileHandle results(std::fopen(results_name.c_str(), "a"));
    if (!results) {
        print_and_log("I couldn't open file %s for printing the results!\n", results_name.c_str());
        return result;
    }
    FileHandle not_found(std::fopen(not_found_name.c_str(), "a"));
    if (!not_found) {
        print_and_log("I couldn't open file %s for store not found positions!\n", not_found_name.c_str());
        return result;
    }
    std::fprintf(results.get(), "%s\n", engine_name);
    std::fprintf(results.get(), "EPD Test-Suite: %s\n", file_name.c_str());
    std::fprintf(results.get(), "Seconds per position: %ld\n", seconds);
    std::fprintf(results.get(), "%s\n", SEPARATOR.c_str());

    result.ran = true;
    SearchStats total{};
    std::string line;
    while (std::getline(suite, line)) {
        strip_line_end(line);
        if (line.find_first_not_of(" \t") == std::string::npos) continue;  // blank lines hold no position
        // Only non-blank lines are counted, so position numbers follow the positions rather than
        // the file's line numbers.
        ++result.positions;
        if (run_epd_position(line, result.positions, seconds, results.get(), not_found.get(), total, result.seconds))
            ++result.found;
        print_and_log("Partial results: %d/%d\n", result.found, result.positions);
    }
    result.nodes = total.nodes;

    // The suite's summed statistics go to the log, using game_board as the last position left it.
    print_search_stats(total, game_board, STATS_LOG);
    const int missed = result.positions - result.found;
    print_and_log("\n");
    print_and_log("FINAL RESULTS:\n");
    print_and_log("---------------\n\n");
    print_and_log("Found positions            -> %d (%f%%)\n", result.found,
                      percent_of(result.found, result.positions));
    print_and_log("Not found positions        -> %d (%f%%)\n", missed, percent_of(missed, result.positions));
    print_and_log("-----------------------------\n");
    print_and_log("Total positions            -> %d (100.00%%)\n", result.positions);
    print_and_log("Total time                 -> %f seg.\n\n", result.seconds);

    // Overall speed comes from the summed nodes and seconds, and is 0 when no time was measured.
    const unsigned long long nps =
        result.seconds > 0 ? (unsigned long long)(double(result.nodes) / result.seconds) : 0ull;
    std::FILE *out = results.get();
    std::fprintf(out, "POSITIONS:      %d\n", result.positions);
    std::fprintf(out, "FOUND:          %d (%.2f%%)\n", result.found, percent_of(result.found, result.positions));
    std::fprintf(out, "NOT FOUND:      %d (%.2f%%)\n", missed, percent_of(missed, result.positions));
    std::fprintf(out, "TOTAL TIME:     %.2f seg\n", result.seconds);
    std::fprintf(out, "TOTAL NODES:    %llu\n", (unsigned long long)result.nodes);
    std::fprintf(out, "NPS:            %llu\n", nps);
    return result;
}

// Speed test

namespace {

// 20000000 as "20.000.000".
std::string dotted(uint64_t value) {
    std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A point goes before each digit that leaves a multiple of three digits after it. For
        // 1234567 that is before the 2 (six digits left) and before the 5 (three left), giving
        // 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += '.';
        text += digits[i];
    }
    return text;
}

// A 64-bit copy of the constant, keeping the moves-per-second product in 64-bit arithmetic.
constexpr uint64_t CENTISECONDS_PER_SECOND_64 = CENTISECONDS_PER_SECOND;

void report_speed(const char *what, uint64_t moves, uint32_t centiseconds) {
    const uint32_t measured = std::max<uint32_t>(centiseconds, 1);  // a run below one tick still divides
    write_out(format("%s %s movs.\n", what, dotted(moves).c_str()));
    write_out(format("Time used: %.2f sec.\n", centiseconds / double(CENTISECONDS_PER_SECOND)));
    // Moves per second from centiseconds, a second being 100 centiseconds. For example, 3000000
    // moves in 150 cs gives 3000000 * 100 / 150 = 2000000.
    write_out(format("movs/sec.: %llu\n", (unsigned long long)(moves * CENTISECONDS_PER_SECOND_64 / measured)));
}

}  // namespace

// Runs both move generators rounds times on the same position, counting board.move_count after
// both calls. A second pass also makes and unmakes each listed move, counting only the moves
// make_move accepts. Zero or negative rounds report zero moves.
void speed_test(Board &board, int rounds) {
    // One buffer of MOVE_LIST_CAPACITY entries is shared by both generator calls.
    std::vector<Move> list(MOVE_LIST_CAPACITY);
    uint64_t moves = 0;
    uint32_t start = ticks_now();
    for (int round = 0; round < rounds; ++round) {
        board.generate_captures(list.data());
        board.generate_noncaptures(list.data());
        moves += uint64_t(board.move_count);
    }
    report_speed("Generated", moves, ticks_now() - start);

    moves = 0;
    start = ticks_now();
    for (int round = 0; round < rounds; ++round) {
        board.generate_captures(list.data());
        board.generate_noncaptures(list.data());
        const int count = board.move_count;
        for (int i = 0; i < count; ++i) {
            // A move make_move refuses is skipped without an unmake and is not counted.
            if (!board.make_move(list[i])) continue;
            board.unmake_move();
            ++moves;
        }
    }
    report_speed("Generated/made/unmade", moves, ticks_now() - start);
}

// Printouts

void dump_move(Move move) {
    // Each field of the move is printed as its raw number, one per line.
    write_out(format("Origen:    %d\n", move_from(move)));
    write_out(format("Destino:   %d\n", move_to(move)));
    write_out(format("Pieza:     %d\n", move_piece(move)));
    write_out(format("Captura:   %d\n", move_captured(move)));
    write_out(format("Promocion: %d\n", move_promotion(move)));
    write_out(format("Enroque:   %d\n", move_castling(move)));
    write_out(format("AlPaso:    %d\n", int(move_is_en_passant(move))));
    write_out(format("MovDobleP: %d\n", int(move_is_double_push(move))));
}

// Prints BOARD_ROWS lines of BOARD_FILES characters, with 'X' for a set bit. Bit row * BOARD_FILES
// + file is used, so bit 0 is the first character of the first line.
void print_bitboard(Bitboard bitboard) {
    std::string text;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int file = 0; file < BOARD_FILES; ++file)
            text += (bitboard >> (row * BOARD_FILES + file)) & 1 ? 'X' : '.';
        text += '\n';
    }
    text += '\n';
    write_out(text);
}

// Prints one line per move: its index, its coordinate text and its score from the parallel scores
// array, which must hold count entries.
void list_scored_moves(const Move *moves, const int *scores, int count) {
    for (int i = 0; i < count; ++i)
        write_out(format("movs[%d] = %sordenado = %d\n", i, move_to_text(moves[i]).c_str(), scores[i]));
}
