// What the loops of tolvek-classic share: the rows of their command tables
// and the search for the row a line names, the handlers that several tables
// hold, and the prompt-and-answer helpers of the console and the book workshop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "messages.h"

// Command tables
using CommandHandler = void (*)(const char *line);

// A row of the console's table and of the book workshop's: the name matched
// exactly against the first word of a line (null in the default row, which
// ends the table and takes every other line), the help text in both
// languages, and the handler, which gets the whole line as read.
struct ConsoleCommand {
    const char *name;
    Message help;
    CommandHandler handler;
};

// A row of WINBOARD_COMMANDS or UCI_COMMANDS: the name matched exactly (case
// counts) against the first word of a line, null in the default row that
// ends the table; the handler gets the whole line as read.
struct ProtocolCommand {
    const char *name;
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

// The row whose name equals word, else the table's default row.
inline const ProtocolCommand *find_protocol_command(const ProtocolCommand *table, const char *word) {
    while (table->name && std::strcmp(table->name, word) != 0) ++table;
    return table;
}

// The number after the command word ("%*s%d"); false when there is none.
bool number_after_command(const char *line, int32_t *value);

// Help listings pause after every 24 rows.
constexpr int HELP_PAGE_ROWS = 24;

// Handlers that several tables hold (the whole line as read)
// WinBoard "?" and UCI "stop": the running search ends at its next node;
// outside a search the next search clears the request.
void uci_stop(const char *line);
// Ends the program with code 0.
void cmd_quit(const char *line);
// The board in the console's style.
void cmd_board(const char *line);
// The legal moves in coordinate text.
void cmd_avaimoves(const char *line);
// The moves of the game in coordinates, two a line (WinBoard's and the console's "history").
void wb_history(const char *line);
// "perft n": the perft report to depth n; no number, or 0, does nothing.
void wb_perft(const char *line);
// Does nothing with the line.
void ignore_command(const char *line);

// Prompts
constexpr std::size_t ANSWER_SIZE = 256;  // file names and numbers: 255 characters
// Prints a prompt and reads the answer (at most 255 characters).
void ask(const Message &prompt, char (&answer)[ANSWER_SIZE]);
// Asks for a number (leading blanks, a sign, digits; none gives 0). A
// negative answer is refused with a message: false.
bool ask_count(const Message &prompt, int64_t *value);

namespace command_messages {
inline constexpr Message HELP_PAUSE{"Press ENTER to continue...", "Presione ENTER para continuar..."};
inline constexpr Message NO_FEN{"Error: not fen in setboard command.\n", "Error: no se ha escrito ning\243n FEN.\n"};
inline constexpr Message NEGATIVE_ANSWER{"Error: a negative number is not a valid answer.\n",
                                         "Error: un n\243mero negativo no es una respuesta v\240lida.\n"};
inline constexpr const Message *ALL[] = {&HELP_PAUSE, &NO_FEN, &NEGATIVE_ANSWER};
}  // namespace command_messages
