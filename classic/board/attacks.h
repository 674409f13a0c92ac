// Attack questions on the position of tolvek-classic: whether a square is
// attacked, whether a side is in check or a move just made gives check, every
// attacker of a square, and the static exchange value of a capture.
#pragma once

#include <cstdint>

#include "board.h"

// The piece code of a kind for a colour: white_code is the white man's code
// (odd), colour 1 white or 0 black.
constexpr int code_of(int white_code, int colour) { return white_code + 1 - colour; }

// Lines on the mailbox
// The line two squares share: its step (STEP_RANK, STEP_FILE or a diagonal
// step, pointing from `from` towards `to`) and whether it is a rank or a file;
// step 0 when they share none.
struct SharedLine {
    int step;
    bool straight;
};
inline SharedLine shared_line(int from, int to) {
    int step = 0;
    bool straight = true;
    if (RANK_OF[from] == RANK_OF[to]) step = STEP_RANK;
    else if (FILE_OF[from] == FILE_OF[to]) step = STEP_FILE;
    else if (DIAG_A1H8_OF[from] == DIAG_A1H8_OF[to]) step = STEP_DIAGONAL_UP_RIGHT, straight = false;
    else if (DIAG_A8H1_OF[from] == DIAG_A8H1_OF[to]) step = STEP_DIAGONAL_UP_LEFT, straight = false;
    return {to > from ? step : -step, straight};
}
// The first square after square, stepping by step, that is not empty: a man or the border.
inline int first_occupied(int square, int step) {
    do square += step;
    while (mailbox[square] == EMPTY_SQUARE);
    return square;
}
// Whether code is a slider of colour that moves along a straight line (rook,
// queen) or a diagonal (bishop, queen).
constexpr bool slides_along(int code, int colour, bool straight) {
    return code == code_of(WHITE_QUEEN, colour) || code == code_of(straight ? WHITE_ROOK : WHITE_BISHOP, colour);
}

// Attacks
// Whether men of colour (1 white, 0 black) attack the mailbox square.
bool square_attacked(int square, int colour);
// Whether the king of the side to move is attacked.
bool in_check();
// Whether the move just made (by the side not to move) checks the side now to move.
bool gives_check(const MoveRecord &move);
// The men of both colours that attack a bit (bit numbering of the bitboards).
uint64_t attacks_to(int bit);

// Static exchange
// Absolute values of the men as the exchange counts them, by piece code.
inline constexpr int32_t EXCHANGE_VALUES[PIECE_CODES] = {0, 100, 100, 310, 310, 50000, 50000,
                                                         500, 500, 900, 900, 325, 325, 0};
// The exchange on to when the man on from captures there (promoting to
// promotion when not 0), in centipawns from the capturer's view. answering is
// the colour that replies first: 0 when white captures, 1 when black does.
int32_t static_exchange(int answering, int to, int from, int promotion);
