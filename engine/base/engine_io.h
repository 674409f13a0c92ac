// The core's one way in and out: the print routine every reply goes through,
// the log-only routine, the fatal exit and the input poll. The application
// installs the hooks behind them; without hooks, text goes to standard
// output, log lines go nowhere, the exit only ends the process and the poll
// finds nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Receives printed text, or the log's copy of it.
using TextSink = std::function<void(const char *text, std::size_t length)>;

// Output

// printf-style text to standard output, flushed at once, and copied into the
// log when it is on.
void print_and_log(const char *format, ...) __attribute__((format(printf, 1, 2)));
// printf-style diagnostic for the log alone, prefixed "## ".
void log_print(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Text for standard output alone, never copied into the log.
void write_output(const std::string &text);

// Ending and input

// Runs the installed clean-up (front end, log) and ends the process.
[[noreturn]] void exit_program(int code);
// Hands one waiting line to the current front end; false at once when none
// waits. The search calls it while it thinks.
bool poll_input();

// Hooks

// Where printed text goes; an empty sink restores standard output.
void set_output_sink(TextSink sink);
// Where the log's copy goes; an empty sink means no log. The sink itself
// decides whether logging is on.
void set_log_sink(TextSink sink);
// Runs before the process ends in exit_program.
void set_exit_hook(void (*hook)());
void set_input_poll(bool (*poll)());
