/*
 * Sets up the three hash tables and the tablebase prober before a search, and resets the board,
 * game result and clock for a new game.
 */
#include "game.h"

#include "board.h"
#include "egtb_prober.h"
#include "hash_tables.h"
#include "search.h"
#include "settings.h"
#include "time_control.h"

void prepare_search_resources(bool log_cache_size) {
    main_hash.allocate();
    eval_hash.allocate();
    pawn_hash.allocate();
    egtb_prober.init(EGTBDir, uint32_t(EGTBCacheMB), log_cache_size);
}

void start_new_game() {
    game_board.new_game();
    searcher.game_result = RESULT_NONE;
    time_control.reset();
}
