// The UCI front end of tolvek-classic: its identity and options, the command
// table, the loop that runs the searches "go" asks for, and the poll through
// which a running search serves the lines that cannot wait.
#pragma once

#include <cstddef>
#include <cstdint>

#include "commands.h"
#include "messages.h"
#include "search_control.h"

// Identity
constexpr char UCI_ENGINE_NAME[] = "Tolvek";
constexpr char UCI_AUTHOR[] = "Ildaro Vastrelli";

// Options: the ranges announced, in megabytes; sizes set are kept within them.
constexpr int32_t UCI_HASH_MIN_MB = 1;
constexpr int32_t UCI_HASH_MAX_MB = 512;
constexpr int32_t UCI_HASH_DEFAULT_MB = 16;  // "setoption name Hash value 0", or no number
constexpr int32_t UCI_CACHE_MIN_MB = 1;
constexpr int32_t UCI_CACHE_MAX_MB = 64;
constexpr int32_t UCI_CACHE_DEFAULT_MB = 2;

// Lines
// A line holds up to this many characters: room for "position fen", a FEN,
// "moves" and every move the game record can take (1023 moves of up to five
// letters and a blank). A longer line is refused whole.
constexpr std::size_t UCI_LINE_LIMIT = 8191;
// Words of a "setoption" line: setoption name <option> value <value>.
constexpr int SETOPTION_NAME_WORD = 2;
constexpr int SETOPTION_VALUE_WORD = 4;
// UCI times come in milliseconds; the clocks count centiseconds.
constexpr int32_t MILLISECONDS_PER_CENTISECOND = 10;

// Set by "go", cleared when the search it asked for has answered.
extern uint8_t uci_go_pending;

constexpr int UCI_COMMAND_ROWS = 9;  // named rows; the default row follows them
extern const ProtocolCommand UCI_COMMANDS[UCI_COMMAND_ROWS + 1];

// Announces the engine and its options, then reads and serves lines and runs
// the searches they ask for, until "quit" or the end of input. Never returns.
[[noreturn]] void uci_loop();

// The search's poll in UCI mode: serves one waiting line, if any, of those
// that cannot wait ("stop", "ponderhit", "isready", "quit"); every other line
// is kept, in order, for the loop to take once the search has answered.
// Must not block while no line waits.
void uci_poll();
// The hook the loop installs for its searches: uci_poll after each iteration
// and at the poll points in the tree; no input ends a search but "stop".
bool uci_search_poll(PollPoint point);

// Handlers ("stop" is the shared uci_stop of commands.h)
void uci_go(const char *line);
void uci_position(const char *line);
void uci_setoption(const char *line);
void uci_isready(const char *line);
void uci_ponderhit(const char *line);
// The default row: every line no row names.
void uci_unknown(const char *line);

namespace uci_messages {
// The Spanish text is stored in Windows-1252 (\355 is an accented i).
inline constexpr Message SPLITTER_NO_MEMORY{"Error in the string parser. Probably insufficient memory\n",
                                            "Error en el divisor de l\355neas. Probablemente memoria insuficiente\n"};
inline constexpr const Message *ALL[] = {&SPLITTER_NO_MEMORY};
}  // namespace uci_messages
