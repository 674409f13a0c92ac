/*
 * Holds the one global search object, starting idle with pondering and posting on.
 */
#include "search.h"

#include "board.h"
#include "platform.h"

Search searcher;

Search::Search()
    : stopwatch(uint32_t(tick_count_ms() / 10)),
      board(&game_board),
      search_mode(SEARCH_IDLE),
      abort_search(0),
      ponder(1),
      post(1),
      game_result(RESULT_NONE) {}
