// The classic engine's globals for test fixtures: the tables every test needs,
// built once, and a restorer that puts back everything of the core a test may
// change: the position and the game, the settings and modes, the search and
// its tables, the clock, the language, the book handle, the log, the hash
// table and the tablebase library. ClassicTest holds one for every test.
#pragma once

#include <gtest/gtest.h>

#include "bitboards.h"
#include "board.h"
#include "book.h"
#include "configuration.h"
#include "evaluation.h"
#include "game.h"
#include "global_restorer.h"
#include "hash.h"
#include "keys.h"
#include "logging.h"
#include "messages.h"
#include "movegen.h"
#include "output.h"
#include "perft.h"
#include "runtime_random.h"
#include "search.h"
#include "search_control.h"
#include "search_stats.h"
#include "tablebase_restorer.h"
#include "think.h"
#include "time_control.h"

// Builds the position keys and the bitboard tables, once per process and
// before any restorer keeps them.
inline void build_classic_tables() {
    static bool built = false;
    if (built) return;
    init_zobrist_keys();
    init_bitboard_tables();
    built = true;
}

class ClassicStateRestorer {
public:
    ClassicStateRestorer() {
        build_classic_tables();
        // Put back in the reverse order: the values first, then what is
        // undone by calls, which the restored settings must not see changed.
        saved_.on_restore([] { runtime_srand(RUNTIME_RAND_DEFAULT_SEED); });
        saved_.on_restore([] { TablebaseLibraryRestorer::forget_all_tables(); });
        keep_files();
        keep_hash_table();
        keep_position();
        keep_settings();
        keep_search();
    }

private:
    void keep_position() {
        saved_.keep_all(mailbox, piece_list, bitboards, side_to_move, white_king_square, black_king_square,
                        ep_square, castling_rights, moved_count, castled_white, castled_black, home_squares,
                        fifty_counter, material_balance, game_ply, search_ply, position_key, CASTLING_MASK,
                        ply_stack, key_history, game_record);
        saved_.keep_all(game_phase, root_piece_count, game_result, moves_played, resign_count, computer_opponent,
                        autoplay_mode, first_game_ply, move_count, king_captured, captures_only, ply_counts);
    }
    void keep_settings() {
        saved_.keep_all(console_mode, winboard_mode, uci_mode, hash_size_bytes, egtb_directory,
                        egtb_directory_as_written, egtb_cache_bytes, resign_on, resign_value, use_book,
                        book_file_name, book_file_name_as_written, extra_info, secondary_cache_size,
                        book_seed_source, message_language, piece_letters, text_colour, background_colour,
                        clock_settings);
    }
    void keep_search() {
        saved_.keep_all(book_move_hook, tablebase_probe_hook, tablebase_men, input_poll_hook, pv_table, pv_length,
                        move_stack, check_flags, killer_moves, history_table, follow_pv, next_poll_nodes,
                        search_counters);
        saved_.keep_all(analyze_mode, pondering, ponder_enabled, post_mode, searching, engine_colour, stop_search,
                        node_limit, search_start, ponder_move, ponder_result_move, ponder_result_ready, ponder_key,
                        iteration, time_budget, time_extension_allowed, time_extension_armed,
                        previous_iteration_score, iteration_aborted, root_score, book_move_played,
                        root_move_nodes, root_move_count, root_moves_left, root_move_text);
    }
    // A table the test made, freed or resized comes back as it was, and an
    // entry it stored does not outlive it. Runs after the settings and modes
    // are back, so that a freed or made table reports nothing.
    void keep_hash_table() {
        saved_.on_restore([had_table = hash_table != nullptr, entries = hash_entries, age = hash_age] {
            if (!had_table)
                tt_free();
            else if (hash_table == nullptr || hash_entries != entries)
                tt_allocate();
            else
                tt_clear();
            hash_age = age;
        });
    }
    // A book or a log the test left open is closed, then the log's flag and
    // name come back.
    void keep_files() {
        saved_.keep_all(logging, log_file_name);
        saved_.on_restore([book_was_open = book_db != nullptr, log_was_open = open_log_stream() != nullptr] {
            if (!book_was_open) book_close();
            if (!log_was_open) log_close();
        });
    }

    GlobalRestorer saved_;
};

// The base of the classic engine's test fixtures.
class ClassicTest : public ::testing::Test {
protected:
    ClassicStateRestorer classic_state;
};
