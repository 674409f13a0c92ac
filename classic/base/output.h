// The one road out of tolvek-classic: formatted text on standard output (or
// the sink a test installs), flushed at once and copied into the log while
// logging is on; the console colours; and the program's single exit path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "messages.h"

// Formats like printf onto standard output and flushes it; while logging is
// on and a log is open, writes the same text into the log and flushes that too.
void print_out(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Receives the text print_out formats, in place of standard output.
using OutputSink = std::function<void(const char *text, std::size_t length)>;
// Where print_out's text goes from now on; an empty sink restores standard
// output. The log's copy is written either way.
void set_output_sink(OutputSink sink);

// Console colours
// Colour numbers are console attributes: bit 0 blue, bit 1 green, bit 2 red,
// bit 3 bright (7 grey, 15 white, 14 yellow, 9 light blue, 0 black).
// They reach a terminal as escape sequences; a pipe and the log never see them.
extern int32_t text_colour;        // initially 7
extern int32_t background_colour;  // initially 0
void set_text_colour(int32_t colour);
void set_background_colour(int32_t colour);
// The escape sequence that selects a console attribute (background x 16 + text).
const char *colour_escape(int32_t attribute);

// Leaving the program

namespace output_messages {
inline constexpr Message GOOD_BYE{"Good bye!\n", "Nos vemos!\n"};
inline constexpr const Message *ALL[] = {&GOOD_BYE};
}  // namespace output_messages

// Releases what the layers above own (the transposition table) when the
// program ends; installed once at start-up.
void set_exit_hook(void (*hook)());

// Ends the program: the exit hook, the log closed, "Good bye!" on the screen
// only, then the exit code. Never returns.
[[noreturn]] void exit_engine(int code);
