// The interactive console of tolvek-classic: the prompt the program starts
// at, its bilingual command table, and the handlers of the rows that no other
// area serves. "xboard" and "uci" leave it for good; "book" comes back to it.
#pragma once

#include "commands.h"
#include "messages.h"

// The console
constexpr int CONSOLE_COMMAND_ROWS = 27;  // named rows; the default row follows them
extern const ConsoleCommand CONSOLE_COMMANDS[CONSOLE_COMMAND_ROWS + 1];

// Reads and runs console lines until a command ends the program or hands it
// to a protocol loop; end of input ends it as "quit" does. Never returns.
[[noreturn]] void console_loop();

// Handlers (those the protocol tables share are in commands.h)
// Leaves the console for the UCI loop, for good.
[[noreturn]] void cmd_uci(const char *line);
void cmd_divide(const char *line);
void cmd_fen(const char *line);
void cmd_hash(const char *line);
void cmd_perf(const char *line);
void cmd_help(const char *line);
// The book workshop; the console prompt comes back when it is left.
void cmd_book(const char *line);
void cmd_bookon(const char *line);
void cmd_bookoff(const char *line);
void cmd_eval(const char *line);
void cmd_language(const char *line);
void cmd_log(const char *line);
void cmd_new(const char *line);
// The EPD runner, then a new game.
void cmd_testepd(const char *line);
// Leaves the console for the WinBoard loop, for good.
[[noreturn]] void cmd_xboard(const char *line);
// The default row: the line is a move.
void cmd_move(const char *line);

namespace console_messages {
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
inline constexpr Message HASH_QUESTION{"How much memory for hash tables I should use?\n",
                                       "\250Cu\240nta memoria para las tablas hash deber\241a utilizar?\n"};
// The English text has no newline.
inline constexpr Message HASH_WRONG{"Wrong answer!", "\255Respuesta equivocada!\n"};
inline constexpr Message HASH_SIZE{"I'm using %lld MBs for the transposition hash tables\n",
                                   "Estoy usando %lld MBs para las tablas hash de transposiciones\n"};
inline constexpr const Message *ALL[] = {&BOOK_OFF,       &BOOK_ON,         &NEW_GAME,     &LANGUAGE_QUESTION,
                                         &LANGUAGE_WRONG, &LANGUAGE_CHOSEN, &LOG_DISABLED, &LOG_ENABLED,
                                         &ILLEGAL_MOVE,   &SCORE,           &HASH_QUESTION, &HASH_WRONG, &HASH_SIZE};
}  // namespace console_messages
