// Operating-system services the engines rely on: a monotonic millisecond
// clock, a poll of standard input that never blocks, reading standard input
// in lines that the poll can see, directory creation and path separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Clock

// Milliseconds from a monotonic clock; only differences are meaningful.
uint64_t tick_count_ms();

// Standard input

// Size of the buffer that holds input already taken from the descriptor.
constexpr std::size_t INPUT_BUFFER_SIZE = 65536;

// Returns the number of bytes waiting on standard input, 0 when nothing waits.
// A terminal reports only complete lines. End of input, a hang-up or a failing
// descriptor count as 1, so that the reader finds out what happened.
// Must not block.
int input_available();

// True when standard input is not a terminal (a pipe or a file).
bool input_is_pipe();

// What read_whole_input_line found.
enum class InputLine { WHOLE, TOO_LONG, END };

// Reads one line of any length into line, the newline kept and a carriage
// return before it dropped. Of a line longer than max_length characters (its
// newline not counted) only the first max_length are kept, the rest is read
// and dropped up to the newline, and the result is TOO_LONG. END only at end
// of input with nothing read. Blocks until a whole line or end of input.
InputLine read_whole_input_line(std::string &line, std::size_t max_length);

// Reads one line into buf: at most size - 1 characters and a terminating NUL,
// the newline kept when it fits; a longer line is cut and its rest is the next
// line. A carriage return before the newline is dropped. Blocks until a whole
// line, end of input or a full buffer. Returns false only at end of input with
// nothing read.
bool read_input_line(char *buf, std::size_t size);

// Reads one byte of standard input, blocking until one arrives; -1 at end of
// input. Shares the line reader's buffer, so lines and bytes can be mixed.
int read_input_char();

// Gives back the byte that the last read_input_char returned, so that the
// next read hands it out again. Only one byte can be given back.
void unread_input_char();

// Directories and paths

enum class MakeDirectoryResult { CREATED, ALREADY_EXISTS, FAILED };

// Creates one directory (the level above must exist).
MakeDirectoryResult make_directory(const std::string &path);

// True for both directory separators accepted in configured paths.
inline bool is_path_separator(char c) { return c == '/' || c == '\\'; }

// Turns a configured path into one the file system understands: every
// backslash becomes a slash. Letter case is kept.
std::string native_path(const std::string &path);

// Process

// Makes a write to a closed standard output fail instead of killing the
// process, so that a vanished GUI ends the program through end of input.
void ignore_broken_pipe_signal();
