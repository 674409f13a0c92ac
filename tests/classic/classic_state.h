// The classic engine's globals for test fixtures: a restorer that puts back
// everything of the search floor and the floors below it that a test may
// change: the position and the game, the settings and modes, the search and
// its tables, the clock, the language, the book handle, the log, the hash
// table and the tablebase library. ClassicTest holds one for every test.
#pragma once

#include <gtest/gtest.h>

#include "board_state.h"
#include "book.h"
#include "evaluation.h"
#include "game.h"
#include "hash.h"
#include "perft.h"
#include "search.h"
#include "search_control.h"
#include "search_stats.h"
#include "tablebase_restorer.h"
#include "think.h"
#include "time_control.h"

// What is undone by calls: the tablebase library's tables forgotten, a book
// the test left open closed, and the hash table as it was. The table comes
// back after the settings and modes, so that a freed or made table reports
// nothing, and an entry the test stored does not outlive it.
inline void keep_search_calls(GlobalRestorer &saved) {
    saved.on_restore([] { TablebaseLibraryRestorer::forget_all_tables(); });
    saved.on_restore([book_was_open = book_db != nullptr] {
        if (!book_was_open) book_close();
    });
    saved.on_restore([had_table = hash_table != nullptr, entries = hash_entries, age = hash_age] {
        if (!had_table)
            tt_free();
        else if (hash_table == nullptr || hash_entries != entries)
            tt_allocate();
        else
            tt_clear();
        hash_age = age;
    });
}

inline void keep_search_values(GlobalRestorer &saved) {
    saved.keep_all(game_phase, root_piece_count, game_result, moves_played, resign_count, computer_opponent,
                   autoplay_mode, first_game_ply, ply_counts, secondary_cache_size, book_seed_source, clock_settings);
    saved.keep_all(book_move_hook, tablebase_probe_hook, tablebase_men, input_poll_hook, pv_table, pv_length,
                   move_stack, check_flags, killer_moves, history_table, follow_pv, next_poll_nodes, next_nodes_line,
                   search_counters);
    saved.keep_all(analyze_mode, pondering, ponder_enabled, post_mode, searching, engine_colour, stop_search,
                   node_limit, search_start, ponder_move, ponder_result_move, ponder_result_ready, ponder_key,
                   iteration, time_budget, time_extension_allowed, time_extension_armed, previous_iteration_score,
                   iteration_aborted, root_score, book_move_played, root_move_nodes, root_move_count,
                   root_moves_left, root_move_text);
}

class ClassicStateRestorer {
public:
    // Put back in the reverse order: the values first, then what is undone
    // by calls, which the restored settings must not see changed.
    ClassicStateRestorer() {
        build_classic_tables();
        keep_base_calls(saved_);
        keep_search_calls(saved_);
        keep_base_values(saved_);
        keep_board_values(saved_);
        keep_search_values(saved_);
    }

private:
    GlobalRestorer saved_;
};

// The base of the classic engine's test fixtures of the search floor and above.
class ClassicTest : public ::testing::Test {
protected:
    ClassicStateRestorer classic_state;
};
