// Words of a text line: the blank-separated words the configuration reader
// and the protocol commands work on, and the numbers they carry.
#pragma once

#include <cstdint>

// Splits text at blanks (only the blank separates; a tab belongs to its word).
// The text ends at its terminator or at a newline. Returns a newly allocated
// array of newly allocated words ending in a null entry, or null when memory
// runs out; free_words releases it.
char **split_words(const char *text);
void free_words(char **words);

// The number at the start of text as the runtime's atoi reads it (blanks, an
// optional sign, digits; 0 when no digit comes), held to the 32-bit range
// instead of overflowing.
int32_t leading_number(const char *text);

// Reads a number at *text as scanf's "%d" does (white space skipped, an
// optional sign, digits), held to the 32-bit range; *text moves past it.
// False, with *text unchanged, when no digit comes: nothing is read beyond
// the text's own terminator.
bool scan_number(const char **text, int32_t *value);

// The text after the first word of line, white space around the word
// skipped; an empty text when nothing follows.
const char *after_first_word(const char *line);
