// Reading a position of tolvek-classic from FEN, or from the first four
// fields of an EPD line, onto the board. Reading is lenient (missing fields
// keep the values of the board it is read onto), but a placement the board
// cannot hold is refused. parse_fen (game.h) sets a game up from FEN.
#pragma once

#include "board.h"
#include "messages.h"

// FEN rank starts: the a-file squares of the eighth to the first rank.
inline constexpr int32_t FEN_RANK_STARTS[8] = {110, 98, 86, 74, 62, 50, 38, 26};
// A full-move number is kept only when it leaves the game record this many
// plies for the game and the search that follow.
constexpr int32_t PLIES_KEPT_FREE = 128;
constexpr int32_t MAX_FULL_MOVE_NUMBER = 1023;
constexpr int32_t MAX_FIFTY_COUNTER = 100;

// The placement of field 1, read into a board of its own so that a refused
// one changes nothing.
struct FenPlacement {
    int32_t board[MAILBOX_SIZE];
    int32_t white_king = 0;
    int32_t black_king = 0;
};

// Reads field 1 at text, after any blanks; leaves text after the field. A
// placement with a rank of more than eight squares, more than eight ranks, a
// letter that names no piece or more than MAX_MEN men is refused with an
// error line: false.
bool read_fen_placement(const char *&text, FenPlacement &placement);

// Puts the placement on the board and reads the fields after it at text:
// side to move, castling, en passant, fifty-move counter and full-move number
// (as game_ply), each optional; then the derived data, the key, and the key
// recorded at its own ply. The board was reset first (set_start_position or
// new_game): a missing field keeps its value.
void set_fen_board(const FenPlacement &placement, const char *text);

namespace fen_messages {
inline constexpr Message RANK_TOO_LONG{
    "Error: a rank of the FEN holds more than eight squares; the position is unchanged.\n",
    "Error: una fila del FEN tiene m\240s de ocho casillas; la posici\242n no ha cambiado.\n"};
inline constexpr Message TOO_MANY_RANKS{
    "Error: the FEN holds more than eight ranks; the position is unchanged.\n",
    "Error: el FEN tiene m\240s de ocho filas; la posici\242n no ha cambiado.\n"};
inline constexpr Message UNKNOWN_LETTER{
    "Error: the letter %c of the FEN names no piece; the position is unchanged.\n",
    "Error: la letra %c del FEN no es ninguna pieza; la posici\242n no ha cambiado.\n"};
inline constexpr Message TOO_MANY_MEN{
    "Error: the FEN holds more than %d men; the position is unchanged.\n",
    "Error: el FEN tiene m\240s de %d piezas; la posici\242n no ha cambiado.\n"};
inline constexpr const Message *ALL[] = {&RANK_TOO_LONG, &TOO_MANY_RANKS, &UNKNOWN_LETTER, &TOO_MANY_MEN};
}  // namespace fen_messages
