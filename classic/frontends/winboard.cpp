#include "winboard.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "board.h"
#include "board_print.h"
#include "book.h"
#include "clock.h"
#include "configuration.h"
#include "evaluation.h"
#include "fen.h"
#include "game.h"
#include "hash.h"
#include "input.h"
#include "keys.h"
#include "make_move.h"
#include "notation.h"
#include "output.h"
#include "platform.h"
#include "position.h"
#include "repetition.h"
#include "search_control.h"
#include "search_output.h"
#include "search_stats.h"
#include "think.h"
#include "time_control.h"
#include "version.h"
#include "words.h"

uint8_t force_mode = 0;
uint8_t ics_mode = 0;

namespace {

constexpr char FEATURE_LINE[] =
    "feature setboard=1 playother=0 myname=\"Tolvek %s\" draw=0 analyze=1 usermove=1 ics=1 done=1\n";
constexpr int32_t FEATURE_VERSION = 2;
constexpr int32_t CENTISECONDS_PER_MINUTE = 6000;
constexpr int32_t CENTISECONDS_PER_SECOND = 100;

// Set once a ponder search has run since the engine's last move.
bool ponder_ran = false;

// Whatever a GUI sets before it sends a position: setboard and edit start a
// new game, which must not undo the time control, "hard", "post" or
// "computer" that came first.
struct GuiSettings {
    ClockSettings clock;
    uint8_t ponder;
    uint8_t post;
    uint8_t computer;

    static GuiSettings save() { return {clock_settings, ponder_enabled, post_mode, computer_opponent}; }
    void restore() const {
        clock_settings = clock;
        ponder_enabled = ponder;
        post_mode = post;
        computer_opponent = computer;
    }
};

// A new position: whatever think expected in the old one is gone.
void forget_ponder_state() {
    ponder_move = NULL_MOVE;
    ponder_result_move = NULL_MOVE;
    ponder_result_ready = 0;
}

// The value of a 64-bit computation within the 32-bit fields of the clock.
int32_t clamped(long long value) { return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX)); }

void print_result_line() {
    namespace m = winboard_messages;
    static constexpr const Message *LINES[] = {nullptr,           &m::STALEMATE,  &m::BLACK_MATES,
                                               &m::WHITE_MATES,   &m::FIFTY_MOVES, &m::REPETITION,
                                               &m::INSUFFICIENT_MATERIAL};
    const bool known = game_result >= RESULT_STALEMATE && game_result <= RESULT_INSUFFICIENT_MATERIAL;
    print_out("%s", say(known ? *LINES[game_result] : m::DRAW));
}

// Step 1 of the loop: the engine moves when it is its turn, or in autoplay.
bool engine_on_move() {
    if (autoplay_mode) return true;
    return engine_colour == side_to_move && !force_mode && !analyze_mode && !pondering && game_result == GAME_GOES_ON;
}

// Step 1.6: how the game stands after the engine's move (search_ply still 1,
// so that the repetition test counts the game before it); a mate found by
// think stays.
void test_game_end() {
    if (game_result != GAME_GOES_ON) return;
    if (is_repetition()) game_result = RESULT_REPETITION;
    else if (fifty_counter > FIFTY_MOVES_PLIES) game_result = RESULT_FIFTY_MOVES;
    else if (insufficient_material()) game_result = RESULT_INSUFFICIENT_MATERIAL;
}

void engine_move() {
    // A full game record takes no further move: the game ends as a draw.
    if (game_ply >= MAX_PLIES - 1) {
        game_result = RESULT_RECORD_FULL;
        autoplay_mode = 0;
        print_result_line();
        return;
    }
    // Step 1.1. Think.
    pondering = 0;
    ponder_ran = false;
    search_start = read_clock();
    searching = 1;
    const MoveRecord move = think();
    searching = 0;
    search_ply = 0;
    // Step 1.2. An analysis only looks.
    if (analyze_mode) return;
    // Step 1.3.
    if (resign_on && root_score <= resign_value) ++resign_count;
    // Step 1.4. Decided before any move: the result line alone.
    if (is_null_move(move)) {
        if (game_result != GAME_GOES_ON) {
            autoplay_mode = 0;
            print_result_line();
        }
        return;
    }
    // Steps 1.5 to 1.7. Into the game record, then how the game stands.
    char text[MOVE_TEXT_SIZE];
    move_text(move, text);
    play_game_move(move);
    test_game_end();
    search_ply = 0;
    // Step 1.8. The game goes on: maybe a resignation, the figures, the move.
    if (game_result == GAME_GOES_ON) {
        if (resign_count > RESIGN_AFTER_BAD_MOVES) {
            autoplay_mode = 0;
            // The side now to move is the one that did not resign.
            print_out("%s", say(side_to_move == BLACK ? winboard_messages::WHITE_RESIGNS
                                                      : winboard_messages::BLACK_RESIGNS));
        }
        if (extra_info) print_statistics();
        if (ics_mode && computer_opponent) {
            // The whisper reads the search's line from the position before the move.
            take_back_game_move();
            whisper_result();
            play_game_move(move);
            --moves_played;
            search_ply = 0;
        }
        print_out("\n");
        print_out("move %s\n", text);
        return;
    }
    // Step 1.9. The move ended the game.
    print_out("move %s\n", text);
    autoplay_mode = 0;
    print_result_line();
}

// Step 2: an analysis in every cycle, or one ponder search after the engine's move.
bool wants_background_search() {
    if (game_result != GAME_GOES_ON || autoplay_mode) return false;
    if (analyze_mode) return true;
    // A full record leaves no ply for the expected reply.
    return ponder_enabled && !ponder_ran && !force_mode && game_ply != 0 && game_ply < MAX_PLIES - 1;
}

void background_search() {
    // An analysis looks at the position on the board, never at a reply
    // expected from an earlier move.
    if (analyze_mode) forget_ponder_state();
    search_start = read_clock();
    pondering = 1;
    searching = 1;
    think();
    ponder_ran = true;
    pondering = 0;
    searching = 0;
    search_ply = 0;
}

// Plays move text for the opponent; refused moves get their line. A
// "usermove" whose text is no coordinate move at all is refused the same
// way rather than dropped in silence: the GUI has played it on its board, and
// only the refusal makes it take the move back; in silence both sides would
// wait for the other's move.
void play_opponent_move(const char *text) {
    MoveRecord move;
    if (!looks_like_move(text) || game_ply >= MAX_PLIES - 1 || !parse_move_text(text, &move)) {
        print_out("Illegal move: %s\n", text);
        return;
    }
    play_game_move(move);
    search_ply = 0;
}

// Sets the side to move by the old protocol's "white" and "black". The key
// follows the side, and a double step's square is only good for the side
// that was to move after it.
void set_side_to_move(int32_t side) {
    if (side_to_move == side) return;
    side_to_move = side;
    ep_square = 0;
    position_key = compute_hash_key();
}

// Edit mode
void empty_board() {
    for (int square = FIRST_INNER_SQUARE; square <= LAST_INNER_SQUARE; ++square)
        if (mailbox[square] != OFF_BOARD) mailbox[square] = EMPTY_SQUARE;
}

// One word of the edit mode: a man of the colour, or "x", on a square.
void edit_word(const char *word, int32_t colour) {
    static constexpr char PIECES[] = "PNKRQB";  // the order of the piece codes
    const int square = square_from_text(word + 1);
    if (square < 0) return;
    if (word[0] == 'x') {
        mailbox[square] = EMPTY_SQUARE;
        return;
    }
    const char *piece = word[0] ? std::strchr(PIECES, word[0]) : nullptr;
    if (!piece) return;
    // The board holds no more men than the piece list has slots.
    if (!is_man(mailbox[square]) && count_men_on_mailbox() >= MAX_MEN) return;
    const int code = 2 * int(piece - PIECES) + (colour == WHITE ? 1 : 2);
    mailbox[square] = code;
    if (code == WHITE_KING) white_king_square = square;
    if (code == BLACK_KING) black_king_square = square;
}

// Step 3 of the edit mode: the kings, the castled flags, the derived data and the key.
void finish_edit() {
    white_king_square = black_king_square = 0;
    for (int square = FIRST_INNER_SQUARE; square <= LAST_INNER_SQUARE; ++square) {
        if (mailbox[square] == WHITE_KING && !white_king_square) white_king_square = square;
        if (mailbox[square] == BLACK_KING && !black_king_square) black_king_square = square;
    }
    castled_white = castled_black = 0;
    if (white_king_square == SQ_E1) {
        const bool a_rook = mailbox[SQ_A1] == WHITE_ROOK, h_rook = mailbox[SQ_H1] == WHITE_ROOK;
        if (h_rook && !a_rook) castled_white = WHITE_CASTLES_QUEEN_SIDE;
        else if (a_rook && !h_rook) castled_white = WHITE_CASTLES_KING_SIDE;
    }
    if (black_king_square == SQ_E8) {
        const bool a_rook = mailbox[SQ_A8] == BLACK_ROOK, h_rook = mailbox[SQ_H8] == BLACK_ROOK;
        if (h_rook && !a_rook) castled_black = BLACK_CASTLES_QUEEN_SIDE;
        else if (a_rook && !h_rook) castled_black = BLACK_CASTLES_KING_SIDE;
    }
    fifty_counter = 0;
    game_ply = 0;
    first_game_ply = 0;
    game_result = GAME_GOES_ON;
    rebuild_position();
    position_key = compute_hash_key();
    key_history[0] = position_key;
}

}  // namespace

const ProtocolCommand WINBOARD_COMMANDS[WINBOARD_COMMAND_ROWS + 1] = {
    {"?", uci_stop},
    {".", wb_status},
    {"accepted", ignore_command},
    {"analyze", wb_analyze},
    {"autoplay", wb_autoplay},
    {"avaimoves", cmd_avaimoves},
    {"black", wb_black},
    {"bk", wb_bk},
    {"board", wb_board},
    {"board2", cmd_board},
    {"computer", wb_computer},
    {"easy", wb_easy},
    {"edit", wb_edit},
    {"eval", wb_eval},
    {"exit", wb_exit},
    {"force", wb_force},
    {"go", wb_go},
    {"hard", wb_hard},
    {"help", wb_help},
    {"history", wb_history},
    {"ics", wb_ics},
    {"level", wb_level},
    {"new", wb_new},
    {"name", wb_name},
    {"nopost", wb_nopost},
    {"otim", wb_otim},
    {"perft", wb_perft},
    {"ping", wb_ping},
    {"post", wb_post},
    {"protover", wb_protover},
    {"quit", cmd_quit},
    {"remove", wb_remove},
    {"random", ignore_command},
    {"rejected", ignore_command},
    {"result", wb_result},
    {"sd", wb_sd},
    {"st", wb_st},
    {"setboard", wb_setboard},
    {"time", wb_time},
    {"undo", wb_undo},
    {"usermove", wb_usermove},
    {"white", wb_white},
    {nullptr, wb_move},
};

int input_pending() {
    if (!input_available()) return 0;
    // The first byte tells a stop ("?") and a status request (".") from a
    // command, which stays for the loop to read.
    const int c = read_input_char();
    if (c == '?') return 1;
    if (c == '.') {
        // The byte after the dot is its line end; a CR LF end goes whole.
        if (read_input_char() == '\r') {
            const int next = read_input_char();
            if (next != '\n' && next != -1) unread_input_char();
        }
        print_analysis_status();
        return 0;
    }
    if (c != -1) unread_input_char();
    return 1;
}

bool winboard_poll(PollPoint) { return input_pending() != 0; }

void winboard_loop() {
    // Start: the searches poll through WinBoard's bytes; fresh counters and a
    // new game; every mode off.
    input_poll_hook = winboard_poll;
    reset_statistics();
    std::fflush(stdout);
    new_game();
    analyze_mode = autoplay_mode = ics_mode = ponder_enabled = force_mode = 0;
    resign_count = 0;
    std::memset(&game_record, 0, sizeof game_record);
    ponder_ran = false;

    char line[LINE_SIZE];
    char word[LINE_SIZE];
    for (;;) {
        // Step 1. The engine's move.
        if (engine_on_move()) engine_move();
        // Step 2. Analysis, or pondering on the expected reply.
        if (wants_background_search()) background_search();
        // Step 3. Autoplay goes on while nothing waits: a waiting line (a
        // "force", say) is read first.
        if (autoplay_mode && !input_available()) continue;
        // Step 4. One command; end of input is "quit".
        line_taken = 0;
        if (!read_line(line, sizeof line)) exit_engine(0);
        if (!first_word(line, word, sizeof word)) continue;
        const ProtocolCommand *row = find_protocol_command(WINBOARD_COMMANDS, word);
        if (row->name) line_taken = 1;
        row->handler(line);
        if (!line_taken) print_out("Error (Unknown command): %s\n", line);
    }
}

void wb_status(const char *) { print_analysis_status(); }

void wb_analyze(const char *) { analyze_mode = 1; }

void wb_autoplay(const char *) { autoplay_mode = 1; }

void wb_black(const char *) {
    set_side_to_move(BLACK);
    engine_colour = WHITE;
}

void wb_white(const char *) {
    set_side_to_move(WHITE);
    engine_colour = BLACK;
}

void wb_bk(const char *) {
    namespace m = winboard_messages;
    if (!use_book || analyze_mode) {
        print_out(" \n\n");
        return;
    }
    const MoveRecord move = book_choose_move();
    if (is_null_move(move)) {
        print_out("%s", say(m::NO_BOOK_HINT));
        return;
    }
    char san[SAN_TEXT_SIZE];
    san_text(move, san);
    print_out(say(m::BOOK_HINT), san);
}

void wb_board(const char *) { print_board(BOARD_STYLE_PLAIN); }

void wb_computer(const char *) { computer_opponent = 1; }

void wb_easy(const char *) { ponder_enabled = 0; }

void wb_hard(const char *) { ponder_enabled = 1; }

void wb_post(const char *) { post_mode = 1; }

void wb_nopost(const char *) { post_mode = 0; }

void wb_eval(const char *) {
    set_game_phase();
    print_out(say(winboard_messages::STATIC_EVAL), long(evaluate()));
}

void wb_exit(const char *) {
    stop_search = 1;
    analyze_mode = 0;
    autoplay_mode = 0;
}

void wb_force(const char *) {
    autoplay_mode = 0;
    force_mode = 1;
}

void wb_go(const char *) {
    engine_colour = uint8_t(side_to_move);
    force_mode = 0;
}

void wb_help(const char *) {
    print_out("%s", say(winboard_messages::HELP_TITLE));
    int listed = 0;
    for (const ProtocolCommand *row = WINBOARD_COMMANDS; row->name; ++row) {
        print_out("%-15s", row->name);
        if (++listed % HELP_NAMES_PER_LINE == 0) print_out("\n");
    }
    print_out("\n");
}

void wb_ics(const char *line) {
    const char *host = after_first_word(line);
    if (!*host) return;
    ics_mode = 1;
    if (std::strcmp(host, "-") == 0) ics_mode = 0;
    else if (extra_info) print_out(say(winboard_messages::ICS_HOST), host);
}

void wb_name(const char *line) {
    const char *name = after_first_word(line);
    if (*name && ics_mode && extra_info) print_out(say(winboard_messages::OPPONENT_NAME), name);
}

void wb_level(const char *line) {
    // "level MPS BASE INC", the base in minutes or minutes:seconds; every
    // value must be there, none below 0.
    const char *p = after_first_word(line);
    int32_t moves = 0, minutes = 0, seconds = 0, increment = 0;
    if (!scan_number(&p, &moves) || !scan_number(&p, &minutes)) return;
    if (std::strchr(line, ':')) {
        if (*p != ':') return;
        ++p;
        if (!scan_number(&p, &seconds)) return;
    }
    if (!scan_number(&p, &increment)) return;
    if (moves < 0 || minutes < 0 || seconds < 0 || increment < 0) return;

    ClockSettings &clock = clock_settings;
    clock.movs_sct = moves;
    clock.minutes = minutes;
    clock.seconds = seconds;
    const int32_t base = clamped(1LL * minutes * CENTISECONDS_PER_MINUTE + 1LL * seconds * CENTISECONDS_PER_SECOND);
    clock.tiempo_disp = clock.opponent_clock = clock.white_clock = clock.black_clock = base;
    clock.movestogo = clamped(2LL * moves);
    clock.own_increment = clock.opponent_increment = clamped(1LL * increment * CENTISECONDS_PER_SECOND);
    clock.max_depth = NO_DEPTH_LIMIT;
    clock.minimum_iterations = DEFAULT_MINIMUM_ITERATIONS;
    // No depth limit is left, so no fixed depth either: the clock governs.
    clock.fixed_depth = 0;
    if (!extra_info) return;
    if (moves) print_out(say(winboard_messages::CONVENTIONAL_CONTROL), long(moves), long(minutes), long(seconds));
    else print_out(say(winboard_messages::INCREMENTAL_CONTROL), long(minutes), long(seconds), long(increment));
}

void wb_st(const char *line) {
    int32_t seconds = 0;
    if (!number_after_command(line, &seconds) || seconds < 0) return;
    clock_settings.fixed_move_time = clamped(1LL * seconds * CENTISECONDS_PER_SECOND);
    if (extra_info)
        print_out(say(winboard_messages::FIXED_TIME), int(clock_settings.fixed_move_time * 0.01));
}

void wb_sd(const char *line) {
    int32_t depth = 0;
    if (!number_after_command(line, &depth) || depth < 0) return;
    ClockSettings &clock = clock_settings;
    if (depth == 0) {
        // No depth limit: the clock governs again. A fixed depth kept on
        // would have the engine search to the deepest limit, clock unread.
        clock.max_depth = NO_DEPTH_LIMIT;
        clock.fixed_depth = 0;
    } else {
        // No iteration goes deeper than the search's ply tables reach.
        clock.max_depth = std::min(depth, NO_DEPTH_LIMIT);
        clock.fixed_depth = 1;
    }
    if (extra_info) print_out(say(winboard_messages::MAX_DEPTH), clock.max_depth);
}

void wb_time(const char *line) {
    int32_t centiseconds = 0;
    if (!number_after_command(line, &centiseconds)) return;
    clock_settings.tiempo_disp = centiseconds;
    (engine_colour == WHITE ? clock_settings.white_clock : clock_settings.black_clock) = centiseconds;
}

void wb_otim(const char *line) {
    int32_t centiseconds = 0;
    if (!number_after_command(line, &centiseconds)) return;
    clock_settings.opponent_clock = centiseconds;
    (engine_colour == WHITE ? clock_settings.black_clock : clock_settings.white_clock) = centiseconds;
}

void wb_new(const char *) {
    new_game();
    tt_clear();
    stop_search = 0;
    force_mode = analyze_mode = searching = 0;
    engine_colour = BLACK;
    resign_count = 0;
    forget_ponder_state();
    if (extra_info) print_out("%s", say(winboard_messages::NEW_GAME));
}

void wb_result(const char *) {
    new_game();
    force_mode = 0;
    engine_colour = BLACK;
}

void wb_ping(const char *line) {
    int32_t number = 0;
    if (number_after_command(line, &number)) print_out("pong %d\n", number);
}

void wb_protover(const char *line) {
    int32_t version = 1;
    number_after_command(line, &version);
    if (version == FEATURE_VERSION) print_out(FEATURE_LINE, ENGINE_VERSION);
}

void wb_setboard(const char *line) {
    const char *fen = after_first_word(line);
    if (!*fen) {
        print_out("%s", say(command_messages::NO_FEN));
        return;
    }
    const GuiSettings settings = GuiSettings::save();
    if (parse_fen(fen)) {
        settings.restore();
        forget_ponder_state();
    }
    force_mode = 1;
}

void wb_undo(const char *) {
    if (take_back_game_move()) search_ply = 0;
}

void wb_remove(const char *) {
    if (game_ply - first_game_ply < 2) return;
    take_back_game_move();
    take_back_game_move();
    search_ply = 0;
}

void wb_usermove(const char *line) {
    char text[LINE_SIZE];
    if (!first_word(after_first_word(line), text, sizeof text)) return;
    play_opponent_move(text);
}

void wb_move(const char *line) {
    char text[LINE_SIZE];
    if (!first_word(line, text, sizeof text) || !looks_like_move(text)) return;
    line_taken = 1;
    play_opponent_move(text);
}

void wb_edit(const char *) {
    // Step 1. An empty board in a new game beyond the book; the side to move
    // stays (a GUI sets up a black-on-move position by a move before "edit"),
    // and so does what the GUI set for the game.
    const GuiSettings settings = GuiSettings::save();
    const int32_t side = side_to_move;
    new_game();
    settings.restore();
    forget_ponder_state();
    side_to_move = side;
    empty_board();
    white_king_square = black_king_square = 0;
    home_squares[WHITE_QUEEN_ROOK_HOME] = home_squares[WHITE_KING_ROOK_HOME] = home_squares[BLACK_QUEEN_ROOK_HOME] = 0;
    moves_played = SET_UP_MOVES_PLAYED;

    // Step 2. Words up to ".", read through the line reader; end of input is "quit".
    int32_t colour = WHITE;
    char line[LINE_SIZE];
    for (;;) {
        if (!read_line(line, sizeof line)) exit_engine(0);
        for (const char *p = line; *p;) {
            // The next word, cut to its buffer; the rest of an overlong word is dropped.
            while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
            if (!*p) break;
            char word[EDIT_WORD_SIZE];
            std::size_t length = 0;
            for (; *p && !std::isspace(static_cast<unsigned char>(*p)); ++p)
                if (length < sizeof word - 1) word[length++] = *p;
            word[length] = '\0';
            // Step 3. The end of the edit.
            if (std::strcmp(word, ".") == 0) {
                finish_edit();
                return;
            }
            if (std::strcmp(word, "c") == 0) colour ^= 1;
            else if (std::strcmp(word, "#") == 0) empty_board();
            else edit_word(word, colour);
        }
    }
}
