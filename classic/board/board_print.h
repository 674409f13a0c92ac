// The board printout of tolvek-classic, with the piece letters of the current
// language: a plain framed board (WinBoard "board") and the coloured console
// board (console "board", WinBoard "board2", UCI "board", after every console
// move).
#pragma once

constexpr int BOARD_STYLE_CONSOLE = 0;
constexpr int BOARD_STYLE_PLAIN = 1;

// Prints the position in the given style; any other style prints nothing.
void print_board(int style);
