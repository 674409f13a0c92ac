#include "uci_protocol.h"

#include "board.h"
#include "egtb_prober.h"
#include "evaluation.h"
#include "extra_protocol.h"
#include "game.h"
#include "hash_tables.h"
#include "logger.h"
#include "notation.h"
#include "search.h"
#include "settings.h"
#include "time_control.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int DECIMAL_BASE = 10;
// Set in search_mode while a search runs: thinking, pondering or analysing.
constexpr int32_t SEARCH_RUNNING_BIT = 1;

const char *bool_text(bool value) { return value ? "true" : "false"; }

bool is_word(const char *word, const char *name) { return word && std::strcmp(word, name) == 0; }

// Settings in sixteenths of a ply are shown in percent of a ply.
int percent_of_ply(int16_t sixteenths) { return sixteenths * PERCENT_PER_PLY / ONE_PLY; }
int16_t sixteenths_of_ply(int percent) { return int16_t(percent * ONE_PLY / PERCENT_PER_PLY); }

// The leading decimal number of text, 0 when there is none; numbers beyond
// 64 bits read as the nearest 64-bit value, which every range refuses.
int64_t decimal_value(const char *text) { return std::strtoll(text, nullptr, DECIMAL_BASE); }

// The low 16 bits of the decimal value, as the 16-bit settings hold it.
int16_t short_value(const char *text) { return int16_t(uint16_t(uint64_t(decimal_value(text)))); }

bool in_range(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

// Words from first on, joined with one blank between them.
std::string join_words(char **first) {
    std::string text;
    for (char **word = first; *word; ++word) {
        // A blank before the line's end leaves an empty last word: no part of a name.
        if (**word == '\0') continue;
        if (!text.empty()) text += ' ';
        text += *word;
    }
    return text;
}

// A millisecond value from "go" in centiseconds, truncated toward zero and
// kept within the clock's range.
uint32_t centiseconds_from(const char *text) {
    const double centiseconds = std::strtod(text, nullptr) / MILLISECONDS_PER_CENTISECOND;
    if (!(centiseconds > 0)) return 0;
    if (centiseconds >= double(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return uint32_t(centiseconds);
}

// A count from "go", kept within 0 and the largest value of the field.
uint64_t count_from(const char *text, uint64_t largest) {
    const int64_t value = decimal_value(text);
    if (value <= 0) return 0;
    return uint64_t(value) > largest ? largest : uint64_t(value);
}

// Check options: on only for the exact value "true".
struct CheckOption {
    const char *name;
    uint8_t *setting;
};
const CheckOption CHECK_OPTIONS[] = {
    {"OwnBook", &OpeningsBook},
    {"Ponder", &searcher.ponder},
    {"UseLazyEval", &LazyEval},
    {"UseNullMove", &NullMove},
};

// Options held as 16-bit numbers: the value is taken in 16 bits, tested
// against its range and stored, converted from percent of a ply where the
// setting counts sixteenths.
struct ShortOption {
    const char *name;
    int16_t *setting;
    int low, high;
    bool in_percent_of_ply;
    bool piece_value;
};
const ShortOption SHORT_OPTIONS[] = {
    {"QueenValue", &QueenValue, UCI_PIECE_VALUE_MIN, UCI_PIECE_VALUE_MAX, false, true},
    {"RookValue", &RookValue, UCI_PIECE_VALUE_MIN, UCI_PIECE_VALUE_MAX, false, true},
    {"BishopValue", &BishopValue, UCI_PIECE_VALUE_MIN, UCI_PIECE_VALUE_MAX, false, true},
    {"KnightValue", &KnightValue, UCI_PIECE_VALUE_MIN, UCI_PIECE_VALUE_MAX, false, true},
    {"PawnValue", &PawnValue, UCI_PIECE_VALUE_MIN, UCI_PIECE_VALUE_MAX, false, true},
    {"NullMoveMin", &NullMoveMin, UCI_NULL_MOVE_MIN_PERCENT, UCI_NULL_MOVE_MAX_PERCENT, true, false},
    {"NullMoveMax", &NullMoveMax, UCI_NULL_MOVE_MIN_PERCENT, UCI_NULL_MOVE_MAX_PERCENT, true, false},
    {"AspirationWindow", &AspirationWindow, UCI_ASPIRATION_MIN, UCI_ASPIRATION_MAX, false, false},
    {"CheckExtension", &CheckExtension, UCI_EXTENSION_MIN_PERCENT, UCI_EXTENSION_MAX_PERCENT, true, false},
    {"RecaptureExtension", &RecapExtension, UCI_EXTENSION_MIN_PERCENT, UCI_EXTENSION_MAX_PERCENT, true, false},
    {"OneReplyCheckExtension", &SingleRepCheckExtension, UCI_EXTENSION_MIN_PERCENT, UCI_EXTENSION_MAX_PERCENT,
     true, false},
    // Advertised as "MateTheatExtension", but set only under its right name.
    {"MateThreatExtension", &MateThreatExtension, UCI_EXTENSION_MIN_PERCENT, UCI_EXTENSION_MAX_PERCENT, true,
     false},
    {"PawnPushExtension", &PawnPushExtension, UCI_EXTENSION_MIN_PERCENT, UCI_EXTENSION_MAX_PERCENT, true, false},
};

// Hash sizes in megabytes: out of range, the setting keeps its value, and the
// table is allocated anew (and so emptied) either way.
struct HashOption {
    const char *name;
    int32_t *setting;
    int64_t low, high;
    void (*allocate)();
};
const HashOption HASH_OPTIONS[] = {
    {"Hash", &HashMB, UCI_HASH_MIN_MB, UCI_HASH_MAX_MB, [] { main_hash.allocate(); }},
    {"PawnHash", &PHashMB, UCI_PAWN_HASH_MIN_MB, UCI_PAWN_HASH_MAX_MB, [] { pawn_hash.allocate(); }},
    {"EvaluationHash", &EHashMB, UCI_EVAL_HASH_MIN_MB, UCI_EVAL_HASH_MAX_MB, [] { eval_hash.allocate(); }},
};

// Moves of a "position" line stop here, so that the search below the
// position always finds room in the history.
constexpr int POSITION_PLY_LIMIT = HISTORY_SIZE - MAX_SEARCH_PLY;
// A line must hold a FEN and every move the history takes, each move of at
// most five characters and a blank.
constexpr std::size_t LONGEST_MOVE_TEXT = 6;
static_assert(MAX_LINE_LENGTH >= sizeof "position fen " + UCI_FEN_TEXT_LIMIT + sizeof " moves" +
                                     LONGEST_MOVE_TEXT * HISTORY_SIZE,
              "a position line of the longest game must be read whole");

}  // namespace

UciProtocol::UciProtocol(Application *app) : ProtocolHandler(app) {
    prepare_front_end_resources(*app);
    log_print("UCI support started\n");
    log_input_kind();
    send_identity();
    start_new_game();
}

UciProtocol::~UciProtocol() {
    if (owner) log_print("UCI support closed\n");
}

void UciProtocol::send_identity() {
    const Application &app = *owner;
    print_and_log("id name %s\n", engine_name);
    print_and_log("id author Ildaro Vastrelli\n");
    print_and_log("option name Hash type spin default %u min 1 max 1024\n", unsigned(HashMB));
    print_and_log("option name Clear Hash type button\n");
    print_and_log("option name OwnBook type check default %s\n", bool_text(OpeningsBook));
    print_and_log("option name NalimovPath type string default %s\n", EGTBDir.c_str());
    print_and_log("option name NalimovCache type spin default %u min 1 max 64\n",
                      unsigned(EGTBCacheMB) >> UCI_EGTB_CACHE_MB_SHIFT);
    print_and_log("option name Ponder type check default %s\n", bool_text(searcher.ponder));
    print_and_log("option name PlayFRC type check default %s\n", bool_text(Variant == VARIANT_FRC));
    print_and_log("option name UseLazyEval type check default %s\n", bool_text(LazyEval));
    print_and_log("option name UseNullMove type check default %s\n", bool_text(NullMove));
    print_and_log("option name EvaluationHash type spin default %u min 1 max 512\n", unsigned(EHashMB));
    print_and_log("option name PawnHash type spin default %u min 1 max 64\n", unsigned(PHashMB));
    print_and_log("option name QueenValue type spin default %d min -2000 max 2000\n", QueenValue);
    print_and_log("option name RookValue type spin default %d min -2000 max 2000\n", RookValue);
    print_and_log("option name BishopValue type spin default %d min -2000 max 2000\n", BishopValue);
    print_and_log("option name KnightValue type spin default %d min -2000 max 2000\n", KnightValue);
    print_and_log("option name PawnValue type spin default %d min -2000 max 2000\n", PawnValue);
    print_and_log("option name NullMoveMin type spin default %d min 0 max 600\n", percent_of_ply(NullMoveMin));
    print_and_log("option name NullMoveMax type spin default %d min 0 max 600\n", percent_of_ply(NullMoveMax));
    print_and_log("option name AspirationWindow type spin default %d min 0 max 9000\n", AspirationWindow);
    print_and_log("option name CheckExtension type spin default %d min 0 max 500\n", percent_of_ply(CheckExtension));
    print_and_log("option name RecaptureExtension type spin default %d min 0 max 500\n",
                      percent_of_ply(RecapExtension));
    print_and_log("option name OneReplyCheckExtension type spin default %d min 0 max 500\n",
                      percent_of_ply(SingleRepCheckExtension));
    // The option has always been advertised under this spelling.
    print_and_log("option name MateTheatExtension type spin default %d min 0 max 500\n",
                      percent_of_ply(MateThreatExtension));
    print_and_log("option name PawnPushExtension type spin default %d min 0 max 500\n",
                      percent_of_ply(PawnPushExtension));
    print_and_log("option name BookFile type string default %s\n", OPNBookFile.c_str());
    print_and_log("option name CreateLog type check default %s\n", bool_text(app.logger && app.logger->enabled));
    print_and_log("uciok\n");
}

void UciProtocol::run() {
    std::string line;
    while (!leave_loop) {
        owner->read_line(line);
        command(line.c_str());
    }
}

void UciProtocol::command(const char *line) {
    char **words = Application::split_words(line);
    log_print("UCI Received: %s\n", line);
    const char *first = words ? words[0] : nullptr;
    // A blank line is no command: nothing to do, and nothing to hold back.
    if (!first || *first == '\0') {
        Application::free_words(words);
        return;
    }

    if (std::strcmp(first, "quit") == 0) {
        Application::free_words(words);
        exit_program(0);
    }
    if (std::strcmp(first, "isready") == 0) {
        // Answered at once, also while a search runs, which goes on.
        print_and_log("readyok\n");
    } else if (searcher.search_mode & SEARCH_RUNNING_BIT) {
        command_during_search(words, line);
    } else if (std::strcmp(first, "xboard") == 0) {
        owner->requested_protocol = PROTOCOL_WINBOARD;
        leave_loop = 1;
    } else if (std::strcmp(first, "ucinewgame") == 0) {
        // The hash tables keep what they learnt.
        start_new_game();
        log_print("New game ready\n");
    } else if (std::strcmp(first, "setoption") == 0) {
        set_option(words);
    } else if (std::strcmp(first, "position") == 0) {
        set_position(words);
    } else if (std::strcmp(first, "go") == 0) {
        think(parse_go(words, game_board.side_to_move));
    }
    // Everything else, a second "uci" among it, gets no reply.
    Application::free_words(words);
}

// Reached from the search's input poll, or while "go" waits for the word to
// answer: the search is below us on the stack until "go" has answered, so only
// the abort flag and the ponder hit may change here. "stop" and "ponderhit"
// act on the running search at once, whatever lines wait before them; every
// other line waits for the answer, in the order it came, so that "position"
// and "go" sent along with "stop" are done after it. Once the search has been
// stopped, a further "stop" is for the search a waiting "go" will start.
void UciProtocol::command_during_search(char **words, const char *line) {
    if (!stop_received && std::strcmp(words[0], "stop") == 0) {
        stop_received = true;
        searcher.stop();
        log_print("Search stopped\n");
    } else if (!stop_received && std::strcmp(words[0], "ponderhit") == 0) {
        // The search keeps the time it was given when the ponder search began.
        if (searcher.search_mode != SEARCH_PONDERING) return;
        searcher.ponder_hit();
        log_print("Search mode switched to normal\n");
    } else {
        owner->keep_for_later(line);
    }
}

void UciProtocol::set_option(char **words) {
    if (!is_word(words[1], "name") || !words[2]) return;
    const char *name = words[2];

    if (std::strcmp(name, "Clear") == 0) {
        if (is_word(words[3], "Hash")) {
            main_hash.clear();
            eval_hash.clear();
        }
        return;
    }
    if (!is_word(words[3], "value") || !words[4]) return;
    const char *value = words[4];
    const bool on = std::strcmp(value, "true") == 0;

    for (const CheckOption &option : CHECK_OPTIONS)
        if (std::strcmp(name, option.name) == 0) {
            *option.setting = on;
            return;
        }

    for (const ShortOption &option : SHORT_OPTIONS)
        if (std::strcmp(name, option.name) == 0) {
            const int16_t number = short_value(value);
            if (!in_range(number, option.low, option.high)) return;
            *option.setting = option.in_percent_of_ply ? sixteenths_of_ply(number) : number;
            if (option.piece_value) refresh_piece_values();
            return;
        }

    for (const HashOption &option : HASH_OPTIONS)
        if (std::strcmp(name, option.name) == 0) {
            const int64_t megabytes = decimal_value(value);
            if (in_range(megabytes, option.low, option.high)) *option.setting = int32_t(megabytes);
            option.allocate();
            return;
        }

    if (std::strcmp(name, "NalimovPath") == 0) {
        // Paths keep their letter case: the file system tells capitals apart.
        const std::string directories = join_words(words + 4);
        if (directories != EGTBDir) {
            EGTBDir = directories;
            egtb_prober.init(EGTBDir, uint32_t(EGTBCacheMB), false);
        }
    } else if (std::strcmp(name, "NalimovCache") == 0) {
        const int64_t megabytes = decimal_value(value);
        if (in_range(megabytes, UCI_EGTB_CACHE_MIN_MB, UCI_EGTB_CACHE_MAX_MB))
            EGTBCacheMB = int32_t(megabytes << UCI_EGTB_CACHE_MB_SHIFT);
        egtb_prober.allocate_cache(uint32_t(EGTBCacheMB), false);
    } else if (std::strcmp(name, "PlayFRC") == 0) {
        Variant = on ? VARIANT_FRC : VARIANT_NORMAL;
    } else if (std::strcmp(name, "BookFile") == 0) {
        OPNBookFile = join_words(words + 4);
    } else if (std::strcmp(name, "CreateLog") == 0) {
        Logger &logger = *owner->logger;
        if (on && !logger.enabled) {
            CreateLog = 1;
            logger.open();
        } else if (!on && logger.enabled) {
            CreateLog = 0;
            logger.close();
        }
    }
}

void UciProtocol::set_position(char **words) {
    if (!words[1]) return;
    char **moves = nullptr;
    for (char **word = words + 1; *word; ++word)
        if (std::strcmp(*word, "moves") == 0) {
            moves = word;
            break;
        }

    if (std::strcmp(words[1], "startpos") == 0) {
        start_new_game();
    } else if (std::strcmp(words[1], "fen") == 0) {
        std::string fen;
        for (char **word = words + 2; *word && word != moves; ++word) {
            if (word != words + 2) fen += ' ';
            fen += *word;
        }
        if (fen.size() > UCI_FEN_TEXT_LIMIT) fen.resize(UCI_FEN_TEXT_LIMIT);
        game_board.set_from_fen(fen.c_str());
        game_board.print();
    }
    // Any other second word keeps the board as it is; its moves still apply.

    if (!moves) return;
    for (char **word = moves + 1; *word; ++word) {
        // A full history refuses the rest of the list.
        if (game_board.ply >= POSITION_PLY_LIMIT) break;
        const Move move = game_board.parse_move(*word);
        if (move != NO_MOVE) game_board.make_move(move);
    }
    game_board.print();
}

GoRequest parse_go(char **words, int32_t side) {
    GoRequest go;
    TimeControl &clock = go.clock;
    const bool white_to_move = side == SIDE_WHITE;
    const char *move_time = nullptr;
    bool own_clock_given = false;
    for (char **word = words + 1; *word; ++word) {
        const char *keyword = *word;
        if (std::strcmp(keyword, "infinite") == 0) {
            go.infinite = true;
            break;
        }
        if (std::strcmp(keyword, "ponder") == 0) {
            go.ponder = true;
            continue;
        }

        uint32_t *field = nullptr;
        if (std::strcmp(keyword, "wtime") == 0)
            field = white_to_move ? &clock.own_clock : &clock.opponent_clock;
        else if (std::strcmp(keyword, "btime") == 0)
            field = white_to_move ? &clock.opponent_clock : &clock.own_clock;
        else if (std::strcmp(keyword, "winc") == 0)
            field = white_to_move ? &clock.own_increment : &clock.opponent_increment;
        else if (std::strcmp(keyword, "binc") == 0)
            field = white_to_move ? &clock.opponent_increment : &clock.own_increment;
        const bool takes_value = field || std::strcmp(keyword, "movestogo") == 0 ||
                                 std::strcmp(keyword, "depth") == 0 || std::strcmp(keyword, "nodes") == 0 ||
                                 std::strcmp(keyword, "movetime") == 0;
        // Other words ("searchmoves" and its moves, "mate") are passed over.
        if (!takes_value || !word[1]) continue;

        const char *value = *++word;
        if (field) {
            *field = centiseconds_from(value);
            own_clock_given = own_clock_given || field == &clock.own_clock;
        } else if (std::strcmp(keyword, "movestogo") == 0) {
            clock.moves_to_go = uint32_t(count_from(value, std::numeric_limits<uint32_t>::max()));
        } else if (std::strcmp(keyword, "depth") == 0) {
            const int64_t depth = decimal_value(value);
            go.max_depth = int32_t(depth < UCI_MIN_DEPTH    ? UCI_MIN_DEPTH
                                   : depth > MAX_ITERATIONS ? MAX_ITERATIONS
                                                            : depth);
        } else if (std::strcmp(keyword, "nodes") == 0) {
            go.node_limit = count_from(value, std::numeric_limits<uint64_t>::max());
        } else {
            move_time = value;
        }
    }
    // Set last, as the fixed time per move replaces whatever the clocks say.
    // A time below a centisecond, or a nearly empty clock, would allot no
    // time at all, which the search reads as no limit: such a move is played
    // after the shortest fixed time instead.
    if (move_time) {
        clock.set_move_time(std::max(centiseconds_from(move_time), SHORTEST_MOVE_TIME));
    } else if (own_clock_given && !go.infinite && clock.allot_time() == 0) {
        clock.set_move_time(SHORTEST_MOVE_TIME);
    }
    return go;
}

void UciProtocol::think(const GoRequest &go) {
    time_control = go.clock;
    owner->max_depth = go.max_depth;
    owner->node_limit = go.node_limit;
    // Info lines; the GUI ends games, plays the expected reply and keeps
    // the clock.
    ThinkRequest request;
    request.mode = go.infinite ? SEARCH_ANALYSING : go.ponder && searcher.ponder ? SEARCH_PONDERING : SEARCH_THINKING;
    request.max_depth = go.max_depth;
    request.node_limit = go.node_limit;
    request.listener = &lines;
    // An expected reply left by an earlier think would follow a move that
    // has none: a root without legal moves leaves it standing.
    searcher.ponder_move = NO_MOVE;
    stop_received = false;
    owner->search_starts();
    const Move best = searcher.think(game_board, request);

    // A GUI that asked for analysis or pondering waits for "stop" or
    // "ponderhit" before it takes a bestmove, even when the search ended
    // by itself (a mate found, the depth exhausted, no legal move). Lines
    // kept back meanwhile stay behind the answer.
    while (!stop_received && (searcher.search_mode == SEARCH_ANALYSING || searcher.search_mode == SEARCH_PONDERING))
        owner->await_input();
    searcher.end_think();

    std::string reply = "\nbestmove " + move_to_text(best) + " ";
    if (searcher.ponder && searcher.ponder_move != NO_MOVE && best != NO_MOVE)
        reply += "ponder " + move_to_text(searcher.ponder_move);
    print_and_log("%s\n", reply.c_str());
}
