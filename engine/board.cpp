/*
 * Defines the global Board object game_board, which board.h declares extern.
 */
#include "board.h"
Board game_board;
