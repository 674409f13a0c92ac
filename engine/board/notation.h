// Move texts and readers: coordinate notation for every front end, standard
// algebraic notation (SAN) for thinking lines and listings.
#pragma once

#include "board.h"

#include <string>

// Coordinate text of a move: e2e4, e7e8q; castling in Fischer random chess is
// O-O or O-O-O.
std::string move_to_text(Move move);
// SAN of a move of the side to move on board; "xxxx" for no move or a move
// that leaves the mover in check.
std::string move_to_san(Board &board, Move move);
// The word has the form of a coordinate move: letter, digit, letter, digit,
// and at most one more letter.
bool is_move_syntax(const char *word);
// The first legal capture or quiet move whose SAN is text.
bool parse_san(Board &board, const char *text, Move &move);

// Whether set_from_fen took the text as it stands, rather than falling back
// to the start position; board must have just been set from text.
bool fen_was_accepted(const Board &board, const char *text);

// Full-move numbers a FEN may give: larger ones would leave the history no
// room for a search below the position, and count as missing.
constexpr int MAX_FEN_MOVE_NUMBER = (HISTORY_SIZE - MAX_SEARCH_PLY) / 2;
// Men a side may have, the king included.
constexpr int MAX_MEN_PER_SIDE = 16;
