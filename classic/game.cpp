#include "game.h"

#include "board.h"
#include "evaluation.h"
#include "hash.h"
#include "movegen.h"

int32_t game_result = GAME_GOES_ON;
int32_t moves_played = 0;
int32_t resign_count = 0;
uint8_t computer_opponent = 0;

void new_game() {
    set_start_position();
    game_phase = PHASE_OPENING;
    game_result = GAME_GOES_ON;
    captures_only = 0;
    computer_opponent = 0;
    position_key = compute_hash_key();
    key_history[0] = position_key;
    resign_count = 0;
    moves_played = 0;
}
