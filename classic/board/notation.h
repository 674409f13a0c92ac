// Move texts of tolvek-classic: coordinate text (e2e4, e7e8q) for the
// protocols, the history and the book lines, and standard algebraic notation
// in the piece letters of the current language for thinking lines, book
// listings, the console and the EPD tools. Every function leaves the
// position as it found it.
#pragma once

#include <cstddef>

#include "board.h"

constexpr std::size_t MOVE_TEXT_SIZE = 6;  // "e7e8q" and its terminator
constexpr std::size_t SAN_TEXT_SIZE = 16;

// Coordinate text
// From-square, to-square and a promotion letter (n, r, b, else q); "xxxx"
// when either square is off the board, as for NULL_MOVE.
void move_text(const MoveRecord &move, char *text);
// The mailbox square of a name such as "e4" (characters after the second are
// not read), -1 when it names none.
int square_from_text(const char *text);
// Letter, digit, letter, digit in the first four characters.
bool looks_like_move(const char *word);
// Finds the legal move whose coordinate text is exactly word.
bool parse_move_text(const char *word, MoveRecord *move);

// Standard algebraic notation
// The SAN of a move of the current position (not yet made), with "+" or "#"
// after a check or a mate, and "xxxx" for a move that leaves the mover's king
// attacked. text holds SAN_TEXT_SIZE bytes.
void san_text(const MoveRecord &move, char *text);
// Finds the first legal move, in generation order, whose SAN in the current
// language is exactly word.
bool find_san_move(const char *word, MoveRecord *move);

// Listings
// Prints the coordinate text of every legal move, each followed by a blank,
// then a newline.
void list_legal_moves();
