// The game tolvek-classic is playing: how it ended, how deep into the book
// it is, and new_game, which puts the initial position and every game-level
// default in place.
#pragma once

#include <cstdint>

#include "board.h"

// How the game ended; 0 while it goes on.
enum GameResult : int32_t {
    GAME_GOES_ON = 0,
    RESULT_STALEMATE = 1,
    RESULT_BLACK_MATES = 2,
    RESULT_WHITE_MATES = 3,
    RESULT_FIFTY_MOVES = 4,
    RESULT_REPETITION = 5,
    RESULT_INSUFFICIENT_MATERIAL = 6,
    // The game record is full: the engine can store no further move.
    RESULT_RECORD_FULL = 7,
};
extern int32_t game_result;

// Half-moves played in this game, for the book's depth; a position set up
// from FEN or edit mode counts as SET_UP_MOVES_PLAYED, beyond the book.
constexpr int32_t SET_UP_MOVES_PLAYED = 70;
extern int32_t moves_played;

// Engine moves scored at or below the resignation value since the game began.
extern int32_t resign_count;
// The opponent is a computer (WinBoard "computer"): enables the ICS whisper.
extern uint8_t computer_opponent;
// The engine moves for both sides (WinBoard "autoplay"); every new game ends it.
extern uint8_t autoplay_mode;

// The initial position, white to move, and the game defaults.
void new_game();

// Starts a new game and sets the position of the FEN text; the book is not
// used from such a position. A placement the board cannot hold (fen.h) is
// refused with an error line, and the position stays as it was: false.
bool parse_fen(const char *text);

// The game record
// The game ply of the position the record starts from: 0 after new_game, the
// full-move number's ply after a FEN set-up. Plies before it were never
// recorded, so nothing takes them back or lists them.
extern int32_t first_game_ply;
// Plays a legal move of the position into the game: the move and the state
// it saved go into the game record, the derived board data is rebuilt and
// one more half-move counts as played. The caller keeps the record's last
// entry free (game_ply below MAX_PLIES - 1).
void play_game_move(const MoveRecord &move);
// Takes back the last move of the game record and rebuilds the derived
// board data; false when the record holds none since first_game_ply.
bool take_back_game_move();
