// What every front end does to a game and to the search's resources: the
// hash tables and the tablebases made ready, and a new game begun.
#pragma once

// Allocates the three hash tables and hands the tablebase settings on: what
// every front end does when it is created. The tablebase cache's size goes
// into the log when asked.
void prepare_search_resources(bool log_cache_size);

// A new game as every front end starts it: the start position on
// game_board, no game result and the default clock.
void start_new_game();
