/*
 * Holds the game's result, move count, resignation count and computer-opponent flag; new_game
 * resets these together with the board, time control, search settings and position key to begin a
 * fresh game.
 */
#include "game.h"

#include "board.h"
#include "configuration.h"
#include "evaluation.h"
#include "hash.h"
#include "movegen.h"
#include "think.h"
#include "time_control.h"

int32_t game_result = GAME_GOES_ON;
int32_t moves_played = 0;
int32_t resign_count = 0;
uint8_t computer_opponent = 0;

void new_game() {
    set_start_position();
    game_phase = PHASE_OPENING;
    game_result = GAME_GOES_ON;
    captures_only = 0;
    post_mode = 1;
    restore_default_time_control();
    computer_opponent = 0;
    // Computed only after set_start_position, so the key and the first key_history entry describe
    // the new board.
    position_key = compute_hash_key();
    key_history[0] = position_key;
    resign_count = 0;
    search_ply = 0;
    moves_played = 0;
    // Under UCI the GUI's Ponder option decides; elsewhere "hard" must follow "new".
    if (!uci_mode) ponder_enabled = 0;
}
