// Standard input of tolvek-classic, read through the platform's buffer so
// that the search's poll sees every waiting byte and nothing read ahead is
// lost: whole lines (copied into the log), and the few answers the console
// reads straight from the input (not logged).
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t LINE_SIZE = 4096;  // the loops read lines of up to 4095 characters

// Reads one line into buffer: at most length - 1 characters, the rest of a
// longer line read and dropped; no newline kept, a carriage return before it
// dropped. Copies the line into the log. Returns false at end of input with
// nothing read (buffer then empty), so that every loop can end as on "quit".
bool read_line(char *buffer, std::size_t length);

// What read_long_line found.
enum class LongLine { WHOLE, TOO_LONG, END };

// Reads one line of any length into line, without its newline (a carriage
// return before it dropped), and copies it into the log. A line of more than
// max_length characters is read to its end all the same and reported
// TOO_LONG, with only its first max_length characters kept; END only at end
// of input with nothing read.
LongLine read_long_line(std::string &line, std::size_t max_length);

// Reads a number as scanf's "%d" does: blanks and newlines skipped, an
// optional sign, digits; the first byte that ends it is left for the next
// read. Returns false when no number came (the offending byte is left too)
// and at end of input.
bool read_direct_number(int *value);

// Reads one byte straight from the input; -1 at end of input.
int read_direct_char();
