#include "winboard_protocol.h"

#include "board.h"
#include "configuration.h"
#include "extra_protocol.h"
#include "game.h"
#include "hash_tables.h"
#include "logger.h"
#include "notation.h"
#include "search.h"
#include "search_lines.h"
#include "settings.h"
#include "time_control.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is(const char *word, const char *name) { return std::strcmp(word, name) == 0; }

// A move typed by the opponent: "usermove e2e4" or the bare "e2e4".
bool is_move_command(char **words) { return is(words[0], "usermove") || is_move_syntax(words[0]); }
const char *move_text_of(char **words) { return words[1] ? words[1] : words[0]; }

}  // namespace

WinboardProtocol::WinboardProtocol(Application *app)
    : ProtocolHandler(app),
      protocol_version(1),
      engine_colour(SIDE_BLACK),
      resign_counter(0),
      force_mode(0),
      game_over(0),
      pending_move{},
      base_ply(0),
      analysis_mode(0),
      analysis_done(0),
      ponder_key(0),
      lines(SearchOutput::WINBOARD) {
    // First line out: tells the GUI to wait for the feature list.
    print_and_log("feature done=0\n");
    load_configuration();
    owner->logger->open();
    prepare_front_end_resources(*app);
    log_print("WB support started\n");
    log_input_kind();
    start_new_game();
    base_ply = game_board.ply;
}

WinboardProtocol::~WinboardProtocol() {
    if (owner) log_print("WB support closed\n");
}

// Commands

void WinboardProtocol::command(const char *line) {
    char **words = Application::split_words(line);
    log_print("WB Received: %s\n", line);
    if (!words) return;
    // A blank line during a search is no command: it is passed over, never
    // held back in front of the lines behind it.
    const bool blank_during_search = words[0] && *words[0] == '\0' && searcher.search_mode != SEARCH_IDLE;
    if (words[0] && !blank_during_search) {
        switch (searcher.search_mode) {
        case SEARCH_ANALYSING: command_while_analysing(words, line); break;
        case SEARCH_PONDERING: command_while_pondering(words, line); break;
        case SEARCH_THINKING: command_while_thinking(words, line); break;
        default:
            // Whatever a line changed deserves a fresh analysis.
            analysis_done = 0;
            command_while_idle(words, line);
            break;
        }
    }
    Application::free_words(words);
}

// While a search runs it is below us on the stack: a line may end it, answer,
// or store a clock or the opponent's move, but never touch the board. Every
// other line is kept for the run loop, which takes it once the search has
// returned; lines behind a kept one wait too, so that they keep their order.

void WinboardProtocol::keep_and_stop(const char *line) {
    owner->keep_for_later(line);
    searcher.stop();
}

void WinboardProtocol::command_while_analysing(char **words, const char *line) {
    const bool behind = owner->has_kept_lines();
    if (is(words[0], "exit")) {
        analysis_mode = 0;
        searcher.stop();
    } else if (is(words[0], "quit")) {
        Application::free_words(words);
        exit_program(0);
    } else if (is(words[0], ".")) {
        lines.send_analysis_status();
    } else if (is(words[0], "?")) {
        // There is no move to make in analysis.
    } else if (is(words[0], "ping") && !behind) {
        if (words[1]) print_and_log("pong %s\n", words[1]);
    } else {
        // A move, a new position or a take-back: the analysis starts again
        // on what the line leaves.
        keep_and_stop(line);
    }
}

void WinboardProtocol::command_while_pondering(char **words, const char *line) {
    const bool behind = owner->has_kept_lines();
    if (is(words[0], "quit")) {
        Application::free_words(words);
        exit_program(0);
    } else if (is(words[0], "time") && !behind) {
        if (words[1]) time_control.own_clock = uint32_t(std::atol(words[1]));
    } else if (is(words[0], "otim") && !behind) {
        if (words[1]) time_control.opponent_clock = uint32_t(std::atol(words[1]));
    } else if (is(words[0], "ping") && !behind) {
        if (words[1]) print_and_log("pong %s\n", words[1]);
    } else if (is(words[0], "force")) {
        force_mode = 1;
        searcher.stop();
        if (behind) owner->keep_for_later(line);
    } else if (is(words[0], "?") || is(words[0], ".")) {
        // Nothing to move or to report while the opponent is on move.
    } else if (is_move_command(words) && !behind) {
        ponder_reply(move_text_of(words));
    } else {
        // The game or the settings change under the ponder search: end it
        // and let the run loop take the line.
        keep_and_stop(line);
    }
}

void WinboardProtocol::ponder_reply(const char *text) {
    // A word too long to keep is cut, and then matches no move.
    std::snprintf(pending_move, sizeof pending_move, "%s", text);
    if (searcher.ponder_move != NO_MOVE && move_to_text(searcher.ponder_move) == pending_move) {
        log_print("Search mode switched to normal\n");
        time_control.allotted = time_control.allot_time();
        log_print("Left time: %d Thinking time: %d\n", int(time_control.own_clock), int(time_control.allotted));
        searcher.ponder_hit();
        pending_move[0] = '\0';
    } else {
        searcher.stop();
    }
}

void WinboardProtocol::command_while_thinking(char **words, const char *line) {
    const bool behind = owner->has_kept_lines();
    if (is(words[0], "?")) {
        searcher.stop();
    } else if (is(words[0], "quit")) {
        Application::free_words(words);
        exit_program(0);
    } else if (is(words[0], ".")) {
        lines.send_analysis_status();
    } else if (is(words[0], "force")) {
        force_mode = 1;
        searcher.stop();
        if (behind) owner->keep_for_later(line);
    } else if (is(words[0], "ping") && !behind) {
        if (words[1]) print_and_log("pong %s\n", words[1]);
    } else {
        // The search goes on to its move; the line is done after it.
        owner->keep_for_later(line);
    }
}

void WinboardProtocol::command_while_idle(char **words, const char *line) {
    const char *w = words[0];
    const char *value = words[1];
    if (is(w, "uci")) {
        owner->requested_protocol = PROTOCOL_UCI;
        leave_loop = 1;
    } else if (is(w, "clearh")) {
        main_hash.clear();
        eval_hash.clear();
    } else if (is(w, "eval")) {
        print_and_log("Eval: %d\n", game_board.evaluate(-SEARCH_MATE_VALUE, SEARCH_MATE_VALUE));
    } else if (is(w, "protover")) {
        if (!value) return;
        protocol_version = std::atoi(value);
        if (protocol_version == 2) send_features();
    } else if (is(w, "time")) {
        if (value) time_control.own_clock = uint32_t(std::atol(value));
    } else if (is(w, "otim")) {
        if (value) time_control.opponent_clock = uint32_t(std::atol(value));
    } else if (is(w, "accepted") || is(w, "rejected") || is(w, "random")) {
        // Nothing to do.
    } else if (is(w, "variant")) {
        if (value && is(value, "nocastle")) Variant = VARIANT_NOCASTLE;
        if (value && is(value, "fischerandom")) Variant = VARIANT_FRC;
    } else if (is(w, "level")) {
        set_level(words);
    } else if (is(w, "st")) {
        if (!value) return;
        owner->node_limit = 0;
        owner->max_depth = MAX_ITERATIONS;
        time_control.set_move_time(uint32_t(std::atol(value)) * CENTISECONDS_PER_SECOND);
    } else if (is(w, "sd")) {
        if (!value) return;
        const int depth = std::atoi(value);
        owner->node_limit = 0;
        owner->max_depth = depth < 1 ? 1 : depth > MAX_ITERATIONS ? MAX_ITERATIONS : depth;
    } else if (is(w, "setboard")) {
        set_board(words);
    } else if (is(w, "hard")) {
        searcher.ponder = 1;
    } else if (is(w, "easy")) {
        searcher.ponder = 0;
    } else if (is(w, "post")) {
        SearchLines::post = 1;
    } else if (is(w, "nopost")) {
        SearchLines::post = 0;
    } else if (is(w, "undo")) {
        take_back(1);
    } else if (is(w, "remove")) {
        take_back(2);
    } else if (is(w, "white")) {
        engine_colour = SIDE_BLACK;
    } else if (is(w, "black")) {
        engine_colour = SIDE_WHITE;
    } else if (is(w, "board")) {
        game_board.print();
    } else if (is(w, "go")) {
        force_mode = 0;
        engine_colour = game_board.side_to_move;
    } else if (is(w, "analyze")) {
        force_mode = 0;
        owner->max_depth = MAX_ITERATIONS;
        analysis_mode = 1;
    } else if (is(w, "exit") && analysis_mode) {
        // Analysis that is not running now, as in a finished game, ends too.
        analysis_mode = 0;
    } else if (is(w, "result")) {
        game_over = 1;
    } else if (is(w, "new")) {
        game_over = 0;
        force_mode = 0;
        resign_counter = 0;
        owner->max_depth = MAX_ITERATIONS;
        engine_colour = SIDE_BLACK;
        start_new_game();
        base_ply = game_board.ply;
    } else if (is(w, "quit")) {
        Application::free_words(words);
        exit_program(0);
    } else if (is(w, "force")) {
        force_mode = 1;
    } else if (is(w, "ping")) {
        if (value) print_and_log("pong %s\n", value);
    } else if (is_move_command(words)) {
        play_opponent_move(move_text_of(words));
    } else if (is(w, "perft")) {
        if (value) send_perft(game_board, std::atoi(value));
    } else {
        print_and_log("Error (Unknown command): %s\n", line);
    }
}

bool WinboardProtocol::history_has_room() const { return game_board.ply < HISTORY_SIZE - MAX_SEARCH_PLY; }

void WinboardProtocol::play_opponent_move(const char *text) {
    const Move move = game_board.parse_move(text);
    // A game too long for the history cannot go on: its moves are refused.
    if (history_has_room() && game_board.is_legal_move(move) && game_board.make_move(move)) return;
    print_and_log("Illegal move: %s\n", text);
}

void WinboardProtocol::set_level(char **words) {
    if (!words[1] || !words[2] || !words[3]) return;
    const uint32_t moves = uint32_t(std::atol(words[1]));
    const uint32_t minutes = uint32_t(std::atol(words[2]));
    const char *colon = std::strchr(words[2], ':');
    const uint32_t seconds = colon ? uint32_t(std::atol(colon + 1)) : 0;
    const uint32_t increment = uint32_t(std::atol(words[3]));
    owner->node_limit = 0;
    owner->max_depth = MAX_ITERATIONS;
    if (moves)
        time_control.set_conventional(moves, minutes);
    else if (increment)
        time_control.set_incremental(minutes, increment);
    else
        time_control.set_sudden_death(minutes);
    const uint32_t extra = seconds * CENTISECONDS_PER_SECOND;
    time_control.own_clock += extra;
    time_control.opponent_clock += extra;
    time_control.own_base += extra;
    time_control.opponent_base += extra;
}

void WinboardProtocol::set_board(char **words) {
    // A new position, not a new game: GUIs send "level" before "setboard",
    // and the clock it set stays.
    std::string fen;
    for (char **w = words + 1; *w && fen.size() < LINE_BUFFER_SIZE; ++w) fen += std::string(*w) + " ";
    if (fen.size() >= LINE_BUFFER_SIZE) fen.resize(LINE_BUFFER_SIZE - 1);
    game_board.set_from_fen(fen.c_str());
    base_ply = game_board.ply;
    force_mode = 1;
}

void WinboardProtocol::take_back(int moves) {
    for (int i = 0; i < moves && game_board.ply > base_ply; ++i) game_board.unmake_move();
}

void WinboardProtocol::send_features() {
    print_and_log("feature ping=1 setboard=1 usermove=1 draw=0 ics=1 name=1 sigint=0 sigterm=0 myname=\"%s\"",
                         engine_name);
    print_and_log(" variants=\"%s\"", "normal,fischerandom,nocastle");
    print_and_log(" done=1\n");
}

// The play loop

void WinboardProtocol::run() {
    std::string line;
    while (!leave_loop) {
        const bool engine_to_move = engine_colour == game_board.side_to_move;
        const bool can_ponder = searcher.ponder && searcher.ponder_move != NO_MOVE && game_board.ply != 0;
        // In analysis the engine analyses, whoever is on move.
        const bool wants_search = analysis_mode ? !analysis_done : engine_to_move || can_ponder;
        // Lines kept back during the last search come before the next one.
        const bool may_search =
            !force_mode && !game_over && history_has_room() && !owner->has_kept_lines() && wants_search;
        if (!may_search) {
            owner->read_line(line);
            command(line.c_str());
            continue;
        }
        search_once();
        searcher.end_think();
    }
}

void WinboardProtocol::search_once() {
    // WinBoard's lines; the engine ends games by rule itself, also on a
    // drawn root, plays the expected reply before it ponders and counts the
    // moves to a conventional control.
    ThinkRequest request;
    request.max_depth = owner->max_depth;
    request.node_limit = owner->node_limit;
    request.engine_ends_games = true;
    request.draws_end_at_root = true;
    request.moves_to_go_from_game = true;
    request.listener = &lines;
    const bool engine_to_move = engine_colour == game_board.side_to_move;
    if (analysis_mode) {
        request.mode = SEARCH_ANALYSING;
        log_print("Starting analysis\n");
    } else if (!searcher.ponder || engine_to_move) {
        request.mode = SEARCH_THINKING;
    } else {
        request.mode = SEARCH_PONDERING;
        request.expected_reply = searcher.ponder_move;
        log_print("Starting pondering -> Hint: %s\n", move_to_text(searcher.ponder_move).c_str());
        ponder_key = game_board.position_key;
    }
    owner->search_starts();
    const Move move = searcher.think(game_board, request);

    if (searcher.search_mode == SEARCH_PONDERING) {
        finish_pondering();
        return;
    }
    if (searcher.search_mode == SEARCH_ANALYSING) {
        // One that ended by itself is not run again until a line comes.
        analysis_done = !searcher.abort_search;
        return;
    }
    if (move == NO_MOVE && searcher.game_result == RESULT_NONE) return;

    // A search ended by "force": the engine makes no move of its own.
    if (force_mode) return;
    if (move != NO_MOVE) {
        print_and_log("\nmove %s\n\n", move_to_text(move).c_str());
        game_board.make_move(move);
        if (Resign && searcher.should_resign()) {
            ++resign_counter;
            log_print("Increased resign counter (%d)\n", searcher.last_score);
        }
    }
    check_game_end();
}

void WinboardProtocol::check_game_end() {
    // The think's result, unless the move just made ends the game by rule.
    int result = searcher.game_result;
    int in_search = 0, in_game = 0;
    game_board.repetition_count(0, in_search, in_game);
    if (in_game >= 3)
        result = RESULT_REPETITION;
    else if (game_board.fifty_counter > 100)
        result = RESULT_FIFTY_MOVES;
    else if (game_board.insufficient_material())
        result = RESULT_INSUFFICIENT_MATERIAL;
    else if (result == RESULT_NONE && resign_counter >= RESIGN_COUNT) {
        game_over = 1;
        print_and_log(engine_colour == SIDE_WHITE ? "0-1 {White resigns}\n" : "1-0 {Black resigns}\n");
        return;
    }
    static const char *const RESULT_LINES[] = {
        "",
        "1/2-1/2 {Stalemate}\n",
        "0-1 {Black mates}\n",
        "1-0 {White mates}\n",
        "1/2-1/2 {Fifty moves rule}\n",
        "1/2-1/2 {Three fold repetition}\n",
        "1/2-1/2 {Insufficient material}\n",
    };
    if (result > RESULT_NONE && result <= RESULT_INSUFFICIENT_MATERIAL) {
        game_over = 1;
        print_and_log("%s", RESULT_LINES[result]);
    }
}

void WinboardProtocol::finish_pondering() {
    if (game_board.position_key != ponder_key) {
        game_board.unmake_move();
        if (game_board.position_key != ponder_key) log_print("Problem with hashPonder\n");
    }
    log_print("strMovDuranteBusqueda: %s\n", pending_move);
    if (pending_move[0]) {
        const Move move = game_board.parse_move(pending_move);
        if (history_has_room() && game_board.is_legal_move(move)) {
            game_board.make_move(move);
        } else {
            log_print("Illegal move (ponder): %s\n", pending_move);
            // The GUI must hear of it as of any refused move.
            print_and_log("Illegal move: %s\n", pending_move);
        }
        pending_move[0] = '\0';
    }
}
