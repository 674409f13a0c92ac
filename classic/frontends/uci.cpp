#include "uci.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <string>

#include "board.h"
#include "configuration.h"
#include "commands.h"
#include "fen.h"
#include "game.h"
#include "hash.h"
#include "input.h"
#include "logging.h"
#include "notation.h"
#include "output.h"
#include "platform.h"
#include "search.h"
#include "search_control.h"
#include "tablebase_glue.h"
#include "think.h"
#include "time_control.h"
#include "version.h"
#include "words.h"

uint8_t uci_go_pending = 0;

const ProtocolCommand UCI_COMMANDS[UCI_COMMAND_ROWS + 1] = {
    {"quit", cmd_quit},
    {"stop", uci_stop},
    {"go", uci_go},
    {"position", uci_position},
    {"setoption", uci_setoption},
    {"isready", uci_isready},
    {"board", cmd_board},
    {"genmoves", cmd_avaimoves},
    {"ponderhit", uci_ponderhit},
    {nullptr, uci_unknown},
};

namespace {

// No command name is this long: a first word cut to it matches no row.
constexpr std::size_t COMMAND_WORD_SIZE = 64;

// What acts on a running search at once, besides "isready" and "quit".
constexpr CommandHandler ACTS_ON_THE_SEARCH[] = {uci_stop, uci_ponderhit};

// Lines that came while a search ran, in order, for the loop to take once it
// has answered. The first lines_held of them were held back by the search
// running now; those after them were left behind the "go" that started it,
// and belong to it: its poll takes them before it reads the input.
std::deque<std::string> kept_lines;
std::size_t lines_held = 0;
// The GUI has stopped the running search: a further "stop" or "ponderhit"
// is for the search that a waiting "go" will start.
bool stop_received = false;

bool is(const char *word, const char *expected) { return word && std::strcmp(word, expected) == 0; }

// The blank-separated words of a line; a line we cannot split for want of
// memory ends the program.
class LineWords {
public:
    explicit LineWords(const char *line) : words_(split_words(line)) {
        if (!words_) {
            print_out("%s", say(uci_messages::SPLITTER_NO_MEMORY));
            exit_engine(1);
        }
        while (words_[count_]) ++count_;
    }
    ~LineWords() { free_words(words_); }
    LineWords(const LineWords &) = delete;
    LineWords &operator=(const LineWords &) = delete;
    // The word at index, null past the last one.
    const char *operator[](int index) const { return index >= 0 && index < count_ ? words_[index] : nullptr; }

private:
    char **words_;
    int count_ = 0;
};

int32_t within(int64_t value, int32_t low, int32_t high) {
    return int32_t(std::min<int64_t>(std::max<int64_t>(value, low), high));
}

const char *true_or_false(bool on) { return on ? "true" : "false"; }

// The identity, the options with the values in force, and "uciok".
void announce() {
    print_out("id name %s %s\n", UCI_ENGINE_NAME, ENGINE_VERSION);
    print_out("id author %s\n", UCI_AUTHOR);
    // The defaults shown stay within the ranges shown, whatever the configuration asked for.
    const int64_t hash_mb = int64_t(hash_entries * HASH_ENTRY_BYTES) / MEGABYTE;
    print_out("option name Hash type spin default %d min %d max %d\n",
              within(hash_mb, UCI_HASH_MIN_MB, UCI_HASH_MAX_MB), UCI_HASH_MIN_MB, UCI_HASH_MAX_MB);
    print_out("option name Ponder type check default true\n");
    print_out("option name OwnBook type check default %s\n", true_or_false(use_book));
    print_out("option name NalimovPath type string default %s\n", egtb_directory);
    print_out("option name NalimovCache type spin default %d min %d max %d\n",
              within(egtb_cache_bytes / MEGABYTE, UCI_CACHE_MIN_MB, UCI_CACHE_MAX_MB), UCI_CACHE_MIN_MB,
              UCI_CACHE_MAX_MB);
    print_out("option name BookFile type string default %s\n", book_file_name);
    print_out("option name Log type check default %s\n", true_or_false(logging));
    print_out("option name ClearHash type button\n");
    print_out("uciok\n");
}

// One line of input; false at its end. A line too long to be a command is
// refused whole and reads as an empty line.
bool read_uci_line(std::string &line) {
    const LongLine found = read_long_line(line, UCI_LINE_LIMIT);
    if (found == LongLine::END) return false;
    if (found == LongLine::TOO_LONG) {
        print_out("info string Error (line longer than %d characters refused)\n", int(UCI_LINE_LIMIT));
        line.clear();
    }
    return true;
}

// The handler of the table row the line's first word names; a line without
// a word has none.
CommandHandler handler_of(const std::string &line) {
    char word[COMMAND_WORD_SIZE];
    if (!first_word(line.c_str(), word, sizeof word)) return nullptr;
    return find_protocol_command(UCI_COMMANDS, word)->handler;
}

// A line while a search runs: "quit" ends the program, "isready" is answered,
// and "stop" and "ponderhit" act on the running search at once, whatever
// lines wait before them; every other line is kept, in order, for the loop
// to take after the answer. Nothing here touches the board, and only a
// ponder hit changes a limit of the search, as a ponder search expects.
void serve_during_search(std::string &line) {
    const CommandHandler handler = handler_of(line);
    if (!handler) return;
    if (handler == cmd_quit) handler(line.c_str());
    const bool acts_on_the_search =
        std::find(std::begin(ACTS_ON_THE_SEARCH), std::end(ACTS_ON_THE_SEARCH), handler) != std::end(ACTS_ON_THE_SEARCH);
    if (handler == uci_isready || (acts_on_the_search && !stop_received)) {
        if (handler == uci_stop) stop_received = true;
        handler(line.c_str());
        return;
    }
    kept_lines.insert(kept_lines.begin() + long(lines_held), std::move(line));
    ++lines_held;
}

// The next line the running search has not seen: one left behind the "go"
// that started it, else one from the input. Without block, false when none
// waits. End of input ends the program, as "quit" does.
bool take_unseen_line(std::string &line, bool block) {
    if (lines_held < kept_lines.size()) {
        line = std::move(kept_lines[lines_held]);
        kept_lines.erase(kept_lines.begin() + long(lines_held));
        return true;
    }
    if (!block && !input_available()) return false;
    if (!read_uci_line(line)) exit_engine(0);
    return true;
}

// The loop's next line: the kept ones first, in order. False at end of input.
bool next_line(std::string &line) {
    if (kept_lines.empty()) return read_uci_line(line);
    line = std::move(kept_lines.front());
    kept_lines.pop_front();
    if (lines_held > 0) --lines_held;
    return true;
}

void dispatch(const std::string &line) {
    if (const CommandHandler handler = handler_of(line)) handler(line.c_str());
}

// The search "go" asked for, and its answer.
void run_search() {
    // Step 1. Search; the poll serves or keeps what arrives meanwhile.
    search_start = read_clock();
    searching = 1;
    lines_held = 0;
    stop_received = false;
    const MoveRecord move = think();
    // Step 2. A search without limit answers only when told: one that ended
    // by itself waits for "stop", a ponder search for "stop" or "ponderhit".
    std::string line;
    while (!stop_received && (analyze_mode || pondering)) {
        take_unseen_line(line, true);
        serve_during_search(line);
    }
    searching = 0;
    uci_go_pending = 0;

    // Step 3. The answer, with the reply we expect unless the ponder search was stopped.
    char best[MOVE_TEXT_SIZE], reply[MOVE_TEXT_SIZE];
    move_text(move, best);
    if (!pondering && ponder_enabled && !is_null_move(ponder_move)) {
        move_text(ponder_move, reply);
        print_out("bestmove %s ponder %s\n", best, reply);
    } else {
        print_out("bestmove %s\n", best);
    }
}

// A move of the "position" list: played into the game when it is legal and
// the game record has room for it. It is played as every front end plays a
// game move, so it lands in the game record too; no UCI command reads the
// record, and the GUI sends the whole game again for every search.
void play_listed_move(const char *word) {
    MoveRecord move;
    if (game_ply < MAX_PLIES - 1 && looks_like_move(word) && parse_move_text(word, &move)) {
        play_game_move(move);
        return;
    }
    print_out("Illegal move: %s\n", word);
}

// Options that take a value: the name and what the value does.

// The bytes a size option asks for: its default for 0 or no number, else
// the megabytes kept within the option's range.
int64_t size_in_bytes(const char *value, int32_t default_mb, int32_t low_mb, int32_t high_mb) {
    const int32_t asked = leading_number(value);
    return int64_t(asked == 0 ? default_mb : within(asked, low_mb, high_mb)) * MEGABYTE;
}

void set_hash(const char *value) {
    hash_size_bytes = size_in_bytes(value, UCI_HASH_DEFAULT_MB, UCI_HASH_MIN_MB, UCI_HASH_MAX_MB);
    tt_allocate();
}

// A check option: "true" and "false" set it, other words change nothing.
void set_check(const char *value, uint8_t &setting) {
    if (is(value, "true")) setting = 1;
    else if (is(value, "false")) setting = 0;
}

void set_ponder(const char *value) { set_check(value, ponder_enabled); }

void set_own_book(const char *value) { set_check(value, use_book); }

// A name too long for its setting is refused rather than cut, which would
// name another directory or file.
bool fits(const char *value, std::size_t size, const char *option) {
    if (std::strlen(value) < size) return true;
    print_out("info string Error (%s longer than %d characters refused)\n", option, int(size - 1));
    return false;
}

// Whether value is name with its capitals lowered.
bool is_lower_cased(const char *value, const char *name) {
    for (; *value && *name; ++value, ++name)
        if (*value != char(std::tolower(static_cast<unsigned char>(*name)))) return false;
    return *value == *name;
}

void set_nalimov_path(const char *value) {
    if (!fits(value, EGTB_DIRECTORY_SIZE, "NalimovPath")) return;
    // The directory is shown lower-cased, and GUIs send the default shown
    // back: any spelling of the directory in force keeps its tables. Only
    // while none are loaded may another spelling (the one the file system
    // knows, say) try again.
    if (is_lower_cased(egtb_directory, value) &&
        (tablebase_men > 0 || std::strcmp(value, egtb_directory_as_written) == 0))
        return;
    std::strcpy(egtb_directory_as_written, value);
    for (std::size_t i = 0; value[i]; ++i)
        egtb_directory[i] = char(std::tolower(static_cast<unsigned char>(value[i])));
    egtb_directory[std::strlen(value)] = '\0';
    tablebase_init();
}

void set_nalimov_cache(const char *value) {
    egtb_cache_bytes = size_in_bytes(value, UCI_CACHE_DEFAULT_MB, UCI_CACHE_MIN_MB, UCI_CACHE_MAX_MB);
    tablebase_allocate_cache();
}

void set_book_file(const char *value) {
    if (!fits(value, BOOK_FILE_NAME_SIZE, "BookFile")) return;
    std::strcpy(book_file_name, value);
    // The name is shown lower-cased, and GUIs send the default shown back:
    // the spelling in force stays, the file it names being tried first.
    if (!is_lower_cased(value, book_file_name_as_written)) std::strcpy(book_file_name_as_written, value);
}

void set_log(const char *value) {
    if (is(value, "true")) {
        logging = 1;
        log_open();
    } else if (is(value, "false")) {
        log_close();
    }
}

struct ValueOption {
    const char *name;
    void (*set)(const char *value);
};
constexpr ValueOption VALUE_OPTIONS[] = {
    {"Hash", set_hash},           {"Ponder", set_ponder},   {"OwnBook", set_own_book}, {"NalimovPath", set_nalimov_path},
    {"NalimovCache", set_nalimov_cache}, {"BookFile", set_book_file}, {"Log", set_log},
};

}  // namespace

void uci_loop() {
    // Start: the searches serve the lines that cannot wait through the poll;
    // no search asked for; the GUI decides on pondering; the console's
    // confirmations stay silent.
    input_poll_hook = uci_search_poll;
    uci_go_pending = 0;
    ponder_enabled = 1;
    extra_info = 0;
    announce();
    std::string line;
    for (;;) {
        if (uci_go_pending) run_search();
        if (!next_line(line)) exit_engine(0);
        dispatch(line);
    }
}

void uci_poll() {
    std::string line;
    if (take_unseen_line(line, false)) serve_during_search(line);
}

bool uci_search_poll(PollPoint point) {
    // A search leaves the lines that wait when it starts to its first poll in the tree.
    if (point != PollPoint::SEARCH_START) uci_poll();
    return false;
}

void uci_isready(const char *) { print_out("readyok\n"); }

// Only a ponder search turns into a timed one; its budget counts from its start.
void uci_ponderhit(const char *) {
    if (!searching || !pondering) return;
    pondering = 0;
    time_budget = time_for_move();
}

void uci_unknown(const char *line) { print_out("info string Error (unknown command): %s\n", line); }

void uci_go(const char *line) {
    const LineWords words(line);
    // Step 1. Nothing of the last search's limits stays.
    ClockSettings &clock = clock_settings;
    engine_colour = side_to_move;
    clock.max_depth = NO_DEPTH_LIMIT;
    clock.fixed_depth = 0;
    clock.fixed_move_time = 0;
    clock.tiempo_disp = clock.opponent_clock = clock.white_clock = clock.black_clock = 0;
    clock.own_increment = clock.opponent_increment = 0;
    node_limit = 0;
    clock.movestogo = 0;
    clock.movs_sct = 0;
    stop_search = 0;
    analyze_mode = 0;
    pondering = 0;
    uci_go_pending = 1;

    // Step 2. The keywords; a keyword whose number is missing is skipped.
    const bool engine_white = engine_colour == WHITE;
    for (int i = 1; words[i]; ++i) {
        const char *word = words[i];
        if (is(word, "searchmoves") || is(word, "mate")) {
            print_out("info string %s don't implemented\n", word);
            uci_go_pending = 0;
            return;
        }
        if (is(word, "infinite")) {
            analyze_mode = 1;
            continue;
        }
        if (is(word, "ponder")) {
            pondering = 1;
            continue;
        }
        const char *value = words[i + 1];
        if (!value) break;
        const int32_t number = leading_number(value);
        const int32_t centiseconds = number / MILLISECONDS_PER_CENTISECOND;
        if (is(word, "wtime")) {
            clock.white_clock = centiseconds;
            (engine_white ? clock.tiempo_disp : clock.opponent_clock) = centiseconds;
        } else if (is(word, "btime")) {
            clock.black_clock = centiseconds;
            (engine_white ? clock.opponent_clock : clock.tiempo_disp) = centiseconds;
        } else if (is(word, "winc")) {
            (engine_white ? clock.own_increment : clock.opponent_increment) = centiseconds;
        } else if (is(word, "binc")) {
            (engine_white ? clock.opponent_increment : clock.own_increment) = centiseconds;
        } else if (is(word, "movestogo")) {
            clock.movestogo = number;
        } else if (is(word, "depth")) {
            // Iterations beyond the search's own limit would find nothing more.
            clock.max_depth = within(number, 1, NO_DEPTH_LIMIT);
            clock.fixed_depth = 1;
        } else if (is(word, "nodes")) {
            node_limit = uint64_t(std::max(number, 0));
        } else if (is(word, "movetime")) {
            clock.fixed_move_time = std::max(centiseconds, 0);
        } else {
            continue;  // a word we do not know: the next one is read as a keyword
        }
        ++i;
    }
}

void uci_position(const char *line) {
    const LineWords words(line);
    // Steps 1 to 3. The position, and where the moves keyword is expected.
    int moves_word = 1;
    if (is(words[1], "startpos")) {
        new_game();
        moves_word = 2;
    } else if (is(words[1], "fen")) {
        std::string fen;
        for (moves_word = 2; words[moves_word] && !is(words[moves_word], "moves"); ++moves_word)
            fen.append(words[moves_word]).append(" ");
        // The moves of a position we did not set up would be played on another one.
        if (fen.empty() || !parse_fen(fen.c_str())) return;
    }
    // Step 4. The moves.
    if (!is(words[moves_word], "moves")) return;
    for (int i = moves_word + 1; words[i]; ++i) play_listed_move(words[i]);
}

void uci_setoption(const char *line) {
    const LineWords words(line);
    const char *name = words[SETOPTION_NAME_WORD];
    if (is(name, "ClearHash")) {
        tt_clear();
        return;
    }
    // Every other option needs its value; a name we do not have is ignored.
    const char *value = words[SETOPTION_VALUE_WORD];
    if (!name || !value) return;
    for (const ValueOption &option : VALUE_OPTIONS)
        if (is(name, option.name)) {
            option.set(value);
            return;
        }
}
