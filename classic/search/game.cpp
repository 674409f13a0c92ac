#include "game.h"

#include "board.h"
#include "configuration.h"
#include "evaluation.h"
#include "fen.h"
#include "keys.h"
#include "make_move.h"
#include "movegen.h"
#include "position.h"
#include "search_state.h"
#include "time_control.h"

int32_t game_result = GAME_GOES_ON;
int32_t moves_played = 0;
int32_t resign_count = 0;
uint8_t computer_opponent = 0;
uint8_t autoplay_mode = 0;
int32_t first_game_ply = 0;

void new_game() {
    set_start_position();
    game_phase = PHASE_OPENING;
    game_result = GAME_GOES_ON;
    captures_only = 0;
    post_mode = 1;
    restore_default_time_control();
    computer_opponent = 0;
    autoplay_mode = 0;
    position_key = compute_hash_key();
    key_history[0] = position_key;
    resign_count = 0;
    search_ply = 0;
    first_game_ply = 0;
    moves_played = 0;
    // Under UCI the GUI's Ponder option decides; elsewhere "hard" must follow "new".
    if (!uci_mode) ponder_enabled = 0;
}

void play_game_move(const MoveRecord &move) {
    game_record.moves[game_ply] = move;
    search_ply = 0;
    make_move(move);
    game_record.states[game_ply] = ply_stack[0];
    rebuild_position();
    ++moves_played;
}

bool take_back_game_move() {
    if (game_ply <= first_game_ply) return false;
    // The state saved with the move goes back where unmake_move looks for it.
    ply_stack[0] = game_record.states[game_ply];
    search_ply = 1;
    unmake_move(game_record.moves[game_ply - 1]);
    rebuild_position();
    return true;
}

bool parse_fen(const char *text) {
    // Step 2 first: the placement is read before anything changes.
    FenPlacement placement;
    if (!read_fen_placement(text, placement)) return false;
    // Step 1. A new game, beyond the book; steps 3 to 10 on the board.
    new_game();
    set_fen_board(placement, text);
    // The game record starts here: the plies the full-move number skipped
    // hold no moves.
    first_game_ply = game_ply;
    set_game_phase();
    moves_played = SET_UP_MOVES_PLAYED;
    return true;
}
