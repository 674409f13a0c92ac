// The interactive console of tolvek-classic: the prompt the program starts
// at, its bilingual command table, and the handlers of the rows that no other
// area serves. "xboard" and "uci" leave it for good; "book" comes back to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "messages.h"

// Command tables
// A row of the console's table and of the book workshop's: the name matched
// exactly against the first word of a line (null in the default row, which
// ends the table and takes every other line), the help text in both
// languages, and the handler, which gets the whole line as read.
using CommandHandler = void (*)(const char *line);
struct ConsoleCommand {
    const char *name;
    Message help;
    CommandHandler handler;
};

// Set when a row took the line; the protocol loops answer a line nobody took.
extern uint8_t line_taken;

// Copies the first word of line (as scanf's "%s" reads it: white space
// skipped, then everything up to the next white space) into word, cut to
// size - 1 characters. False when the line holds no word.
bool first_word(const char *line, char *word, std::size_t size);

// The row whose name equals word exactly, else the default row.
const ConsoleCommand *find_command(const ConsoleCommand *table, const char *word);

// The console
constexpr int CONSOLE_COMMAND_ROWS = 27;  // named rows; the default row follows them
constexpr int HELP_PAGE_ROWS = 24;        // the help listing pauses after every 24 rows
extern const ConsoleCommand CONSOLE_COMMANDS[CONSOLE_COMMAND_ROWS + 1];

// Reads and runs console lines until a command ends the program or hands it
// to a protocol loop; end of input ends it as "quit" does. Never returns.
[[noreturn]] void console_loop();

// Handlers
void cmd_avaimoves(const char *line);
// Leaves the console for the UCI loop, for good.
[[noreturn]] void cmd_uci(const char *line);
void cmd_divide(const char *line);
void cmd_fen(const char *line);
void cmd_hash(const char *line);
void cmd_perf(const char *line);
void cmd_help(const char *line);
void cmd_board(const char *line);
// The book workshop; the console prompt comes back when it is left.
void cmd_book(const char *line);
void cmd_bookon(const char *line);
void cmd_bookoff(const char *line);
void cmd_eval(const char *line);
void cmd_language(const char *line);
void cmd_log(const char *line);
void cmd_new(const char *line);
void cmd_quit(const char *line);
// The EPD runner, then a new game.
void cmd_testepd(const char *line);
// Leaves the console for the WinBoard loop, for good.
[[noreturn]] void cmd_xboard(const char *line);
// The default row: the line is a move.
void cmd_move(const char *line);

namespace console_messages {
inline constexpr Message HELP_PAUSE{"Press ENTER to continue...", "Presione ENTER para continuar..."};
inline constexpr Message BOOK_OFF{"I don't will use the openings book\n", "No voy a usar mi libro de aperturas\n"};
inline constexpr Message BOOK_ON{"I will use the openings book\n", "Voy a usar mi libro de aperturas\n"};
inline constexpr Message NEW_GAME{"Started a new game.\n", "Empezada una nueva partida.\n"};
inline constexpr Message LANGUAGE_QUESTION{"Choose the new language:\n", "Elija el nuevo idioma:\n"};
inline constexpr Message LANGUAGE_WRONG{"Wrong answer!\n", "\255Elecci\242n incorrecta!\n"};
inline constexpr Message LANGUAGE_CHOSEN{"I will communicate in english!\n", "\255Voy a comunicarme en espa\244ol!\n"};
inline constexpr Message LOG_DISABLED{"Logging disabled.\n", "Logging desactivado.\n"};
inline constexpr Message LOG_ENABLED{"Logging enabled.\n", "Logging activado.\n"};
inline constexpr Message ILLEGAL_MOVE{"Illegal move: %s\n", "Movimiento ilegal: %s\n"};
inline constexpr Message SCORE{"Score: %ld\n", "Puntaje: %ld\n"};
inline constexpr Message NO_FEN{"Error: not fen in setboard command.\n", "Error: no se ha escrito ning\243n FEN.\n"};
inline constexpr Message HASH_QUESTION{"How much memory for hash tables I should use?\n",
                                       "\250Cu\240nta memoria para las tablas hash deber\241a utilizar?\n"};
// The English text has no newline.
inline constexpr Message HASH_WRONG{"Wrong answer!", "\255Respuesta equivocada!\n"};
inline constexpr Message HASH_SIZE{"I'm using %lld MBs for the transposition hash tables\n",
                                   "Estoy usando %lld MBs para las tablas hash de transposiciones\n"};
inline constexpr const Message *ALL[] = {&HELP_PAUSE,    &BOOK_OFF,      &BOOK_ON,    &NEW_GAME,   &LANGUAGE_QUESTION,
                                         &LANGUAGE_WRONG, &LANGUAGE_CHOSEN, &LOG_DISABLED, &LOG_ENABLED, &ILLEGAL_MOVE,
                                         &SCORE,         &NO_FEN,        &HASH_QUESTION, &HASH_WRONG, &HASH_SIZE};
}  // namespace console_messages
