#include "console.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "board_print.h"
#include "book_workshop.h"
#include "epd.h"
#include "configuration.h"
#include "evaluation.h"
#include "fen.h"
#include "game.h"
#include "hash.h"
#include "input.h"
#include "logging.h"
#include "movegen.h"
#include "notation.h"
#include "output.h"
#include "perft.h"
#include "uci.h"
#include "version.h"
#include "winboard.h"
#include "words.h"

namespace {

constexpr char PROMPT_FORMAT[] = "Tolvek %s> ";
constexpr char LANGUAGE_CHOICES[] = "(0=ENG / 1=ESP) : ";
constexpr char HASH_UNIT[] = "(MBs) : ";

// The number after the command word ("divide 5"), 0 when there is none; held
// to the 32-bit range, so an overlong number never wraps round to a small depth.
int depth_of(const char *line) {
    const char *rest = after_first_word(line);
    int32_t depth = 0;
    return scan_number(&rest, &depth) ? depth : 0;
}

}  // namespace

const ConsoleCommand CONSOLE_COMMANDS[CONSOLE_COMMAND_ROWS + 1] = {
    {"avaimoves", {"Shows the available moves for the position",
                   "Muestra los movimientos disponibles para la posici\242n"}, cmd_avaimoves},
    {"ayuda", {"Shows this screen", "Muestra esta pantalla"}, cmd_help},
    {"board", {"Shows the board", "Muestra el tablero"}, cmd_board},
    {"book", {"Starts the Openings Book Edition mode", "Inicia el modo de edici\242n de libros de apertura"}, cmd_book},
    {"bookoff", {"Sets the use of the book off", "Desactiva el libro de aperturas"}, cmd_bookoff},
    {"bookon", {"Sets the use of the book on", "Activa el libro de aperturas"}, cmd_bookon},
    {"divide", {"Calculate the total nodes until a desired depth and divide it",
                "Calcula el total de nodos hasta una profundidad deseada y los divide"}, cmd_divide},
    // The Spanish text of this row is stored in Windows-1252.
    {"eval", {"Shows the static eval for the current position",
              "Muestra la evaluaci\363n est\341tica para la posici\363n actual"}, cmd_eval},
    {"fen", {"Set a FEN position", "Configura la posici\242n desde un FEN"}, cmd_fen},
    {"hash", {"Set the use of hashtables on or off", "Configura si Tolvek usa o no las tablas hash"}, cmd_hash},
    {"help", {"Shows this screen", "Muestra esta pantalla"}, cmd_help},
    {"history", {"Shows a list of played moves", "Muestra una lista de los movimientos jugados"}, wb_history},
    {"idioma", {"Changes the language of Tolvek", "Cambia el idioma de Tolvek"}, cmd_language},
    {"language", {"Changes the language of Tolvek", "Cambia el idioma de Tolvek"}, cmd_language},
    {"libro", {"Starts the Openings Book Edition mode", "Inicia el modo de edici\242n de libros de apertura"}, cmd_book},
    {"log", {"Enable or disable the logging of commands", "Activa o desactiva el logging"}, cmd_log},
    {"new", {"Start a new game", "Empieza una nueva partida"}, cmd_new},
    {"nuevo", {"Start a new game", "Empieza una nueva partida"}, cmd_new},
    {"perf", {"Show the move generation performance", "Muestra la performance del generador de movimientos"}, cmd_perf},
    {"perft", {"Calculate the total nodes until a desired depth",
               "Calcula el total de nodos hasta una profundidad deseada"}, wb_perft},
    {"quit", {"Exit from Tolvek", "Sale del programa"}, cmd_quit},
    {"salir", {"Exit from Tolvek", "Sale del programa"}, cmd_quit},
    {"tablero", {"Shows the board", "Muestra el tablero"}, cmd_board},
    {"test", {"Starts a small test (benchmark) with the LCT2 test suite",
              "Inicia un peque\244o test (benchmark) con el test suite LCT2"}, cmd_test},
    {"testepd", {"Run an EPD test-suite", "Lleva a cabo tests con archivos EPD"}, cmd_testepd},
    {"uci", {"Starts UCI mode", "Inicia el modo UCI"}, cmd_uci},
    {"xboard", {"Starts Winboard mode", "Inicia el modo Winboard"}, cmd_xboard},
    {nullptr, {"For input a move", "Para ingresar un movimiento"}, cmd_move},
};

void console_loop() {
    // Step 1. A new game at the console.
    console_mode = 1;
    new_game();
    print_out("\n");
    char line[LINE_SIZE];
    char word[LINE_SIZE];
    for (;;) {
        // Step 2. The prompt, then one line; end of input ends the program as "quit" does.
        print_out(PROMPT_FORMAT, ENGINE_VERSION);
        line_taken = 0;
        if (!read_line(line, sizeof line)) exit_engine(0);
        // Step 3. A line without a word only brings the prompt back.
        if (!first_word(line, word, sizeof word)) continue;
        // Step 4. The row named by the first word, else the default row.
        const ConsoleCommand *row = find_command(CONSOLE_COMMANDS, word);
        if (row->name) line_taken = 1;
        row->handler(line);
    }
}

void cmd_help(const char *) {
    print_out("\n");
    int listed = 0;
    for (const ConsoleCommand *row = CONSOLE_COMMANDS; row->name; ++row) {
        print_out("%-20s: %s\n", row->name, say(row->help));
        if (++listed % HELP_PAGE_ROWS == 0) {
            print_out("%s", say(command_messages::HELP_PAUSE));
            read_direct_char();
        }
    }
    print_out("\n");
}

void cmd_book(const char *) { book_editor_loop(); }

void cmd_bookon(const char *) {
    use_book = 1;
    print_out("%s", say(console_messages::BOOK_ON));
}

void cmd_bookoff(const char *) {
    use_book = 0;
    print_out("%s", say(console_messages::BOOK_OFF));
}

// The phase is the one the last search set: the score is the one that search saw.
void cmd_eval(const char *) { print_out(say(console_messages::SCORE), long(evaluate())); }

void cmd_language(const char *) {
    print_out("%s", say(console_messages::LANGUAGE_QUESTION));
    print_out("%s", LANGUAGE_CHOICES);
    // The answer comes straight from the input, unlogged; no number at all is a wrong answer.
    int answer = -1;
    if (!read_direct_number(&answer)) answer = -1;
    if (answer != LANGUAGE_ENGLISH && answer != LANGUAGE_SPANISH) {
        print_out("%s", say(console_messages::LANGUAGE_WRONG));
        return;
    }
    set_language(answer);
    print_out("%s", say(console_messages::LANGUAGE_CHOSEN));
    std::fflush(stdout);
}

void cmd_log(const char *) {
    if (logging) {
        log_close();
        print_out("%s", say(console_messages::LOG_DISABLED));
        return;
    }
    logging = 1;
    log_open();
    // A log that could not be opened has said so and turned logging off again.
    if (logging) print_out("%s", say(console_messages::LOG_ENABLED));
}

void cmd_new(const char *) {
    new_game();
    print_out("%s", say(console_messages::NEW_GAME));
}

void cmd_uci(const char *) {
    uci_mode = 1;
    console_mode = 0;
    print_out("\n");
    uci_loop();
}

void cmd_divide(const char *line) {
    if (const int depth = depth_of(line)) divide_report(depth);
}

void cmd_perf(const char *) { move_speed_test(); }

void cmd_testepd(const char *) {
    run_epd_suite();
    new_game();
}

void cmd_xboard(const char *) {
    winboard_mode = 1;
    console_mode = 0;
    print_out("\n");
    winboard_loop();
}

void cmd_fen(const char *line) {
    const char *fen = after_first_word(line);
    if (!*fen) {
        print_out("%s", say(command_messages::NO_FEN));
        return;
    }
    parse_fen(fen);
}

void cmd_hash(const char *) {
    // Step 1. The question; step 2, the answer straight from the input, unlogged.
    print_out("%s", say(console_messages::HASH_QUESTION));
    print_out("%s", HASH_UNIT);
    int answer = 0;
    if (!read_direct_number(&answer)) answer = 0;
    // Step 3. No size at all, or less than none, changes nothing.
    if (answer <= 0) {
        print_out("%s", say(console_messages::HASH_WRONG));
        return;
    }
    // Step 4. The new table, and the megabytes it really takes.
    hash_size_bytes = int64_t(answer) * MEGABYTE;
    tt_allocate();
    print_out(say(console_messages::HASH_SIZE),
              static_cast<long long>(hash_entries * HASH_ENTRY_BYTES / MEGABYTE));
}

// The line is a move: coordinate text when it looks like one, else SAN in the
// current language.
void cmd_move(const char *line) {
    // Step 1.
    line_taken = 1;
    // Steps 2 and 3. The legal move the whole line names; the record's last
    // entry stays free, so a game that has filled it takes no more moves.
    MoveRecord move;
    const bool found = looks_like_move(line) ? parse_move_text(line, &move) : find_san_move(line, &move);
    if (!found || game_ply >= MAX_PLIES - 1) {
        print_out(say(console_messages::ILLEGAL_MOVE), line);
        return;
    }
    // Step 4. Play it into the game record and show the board.
    play_game_move(move);
    print_board(BOARD_STYLE_CONSOLE);
}
