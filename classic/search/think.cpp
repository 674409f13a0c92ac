#include "think.h"

#include <algorithm>

#include "attacks.h"
#include "configuration.h"
#include "evaluation.h"
#include "game.h"
#include "hash.h"
#include "make_move.h"
#include "movegen.h"
#include "repetition.h"
#include "search.h"
#include "search_control.h"
#include "search_output.h"
#include "search_stats.h"
#include "time_control.h"

// The protocol in use changes what the engine does here only where the
// protocols differ in behaviour: under UCI the GUI ends games by rule (no
// repetition, fifty-move or material draw ends them at the root, and no
// result of an earlier search stops the next), and a ponder search's position
// already holds the expected reply; under WinBoard a ponder hit plays the
// ponder search's move, and moves-to-go follows the control "level" set. The
// lines each protocol prints are search_output's, and how it polls its input
// is the hook its front end installs.

namespace {

// The first legal root move the running think's first iteration took: what a
// think stopped before any iteration finished still plays.
MoveRecord first_root_move;

// The table's move for the current position when it is legal here, else NULL_MOVE.
MoveRecord table_move() {
    HashProbe probe;
    bool null_hint = true;
    tt_probe(0, 0, &probe, &null_hint);
    MoveRecord move;
    return legal_move_like(probe.move, &move) ? move : NULL_MOVE;
}

// The reply the table expects after move (legal here): made, looked up, taken back.
MoveRecord expected_reply(const MoveRecord &move) {
    make_move(move);
    const MoveRecord reply = table_move();
    unmake_move(move);
    return reply;
}

// Legal moves of the current position, and the last one found.
int count_legal_moves(MoveRecord *last) {
    int legal = 0;
    for_each_legal_move([&](const MoveRecord &move) {
        ++legal;
        *last = move;
    });
    return legal;
}

// After an iteration: input the front end says ends the search ends a ponder
// search from the second iteration on, and stops a normal think once this
// iteration's move is taken (a "?" read here would be lost otherwise). A UCI
// front end serves what waits instead (a stop comes back as stop_search).
bool input_ends_iterations() {
    if (!poll_input(PollPoint::ITERATION_END)) return false;
    if (pondering) return iteration > 1;
    stop_search = 1;
    return false;
}

}  // namespace

MoveRecord think() {
    // Step 1. Fresh counters; no stop request. A UCI GUI decides when a game
    // is over: a result left from an earlier search must not stop this one.
    reset_statistics();
    first_root_move = NULL_MOVE;
    if (uci_mode) game_result = GAME_GOES_ON;

    // Step 2. Analysis and pondering end on input before they start.
    if (poll_input(PollPoint::SEARCH_START) && (analyze_mode || pondering)) return NULL_MOVE;

    // Step 3. The book.
    if (use_book && !analyze_mode && moves_played < BOOK_MOVES_LIMIT && !pondering && book_move_hook) {
        const MoveRecord book = book_move_hook();
        if (!is_null_move(book)) {
            report_book_move(book);
            book_move_played = 1;
            root_score = 0;
            ponder_result_ready = 0;
            ponder_move = NULL_MOVE;
            return book;
        }
    }

    // Step 4. A single legal reply is played at once.
    captures_only = 0;
    MoveRecord only_move = NULL_MOVE;
    root_move_count = count_legal_moves(&only_move);
    if (!pondering && root_move_count == 1) {
        ponder_result_ready = 0;
        ponder_move = NULL_MOVE;
        return only_move;
    }

    // Step 5. Pondering in WinBoard: search the position after the expected reply.
    bool on_ponder_move = false;
    if (pondering && !uci_mode && !is_null_move(ponder_move)) {
        // A move kept from the last think is checked before anything makes it.
        MoveRecord move;
        const bool legal = legal_move_like(ponder_move, &move);
        report_ponder_move(legal ? move : ponder_move, legal);
        if (legal) {
            search_ply = 0;
            make_move(move);
            ponder_move = move;
            on_ponder_move = true;
            // The root is now the position after the expected reply: its own
            // moves are the ones counted down in the status line. The count
            // of step 4 belongs to the position before it, and would run
            // below zero where the root has more moves.
            root_move_count = count_legal_moves(&only_move);
        } else {
            ponder_move = NULL_MOVE;
            ponder_result_ready = 0;
        }
    }

    // Step 6. The phase stays fixed while the search runs.
    set_game_phase();
    report_phase();

    // Step 7. Ponder hit: the opponent played the expected move and the ponder
    // search ran long enough; its move is played at once.
    if (!pondering && ponder_enabled && winboard_mode && ponder_result_ready && position_key == ponder_key) {
        ponder_move = NULL_MOVE;
        ponder_result_ready = 0;
        MoveRecord move;
        if (legal_move_like(ponder_result_move, &move)) {
            ponder_move = expected_reply(move);
            return move;
        }
    }

    // Step 8. The time budget.
    ClockSettings &clock = clock_settings;
    if (analyze_mode || clock.fixed_depth || pondering) {
        time_budget = 0;
    } else {
        clock.movestogo = winboard_mode && clock.movs_sct ? clock.movs_sct - ((game_ply / 2) % clock.movs_sct) : 0;
        time_budget = time_for_move();
    }

    // Step 9. Say what the budget is.
    report_time_budget();

    // Step 10. A new age for the table; fresh ordering tables.
    next_hash_age();
    clear_search_tables();
    std::fill(std::begin(root_move_nodes), std::end(root_move_nodes), 0);

    // Step 11. Iterative deepening. At least one iteration runs, so that a
    // position with legal moves always gets one. The score is this search's
    // own: a mate score left from the last one would end a game that has
    // no legal move, or one stopped before its first iteration, as a mate.
    root_score = 0;
    MoveRecord found = NULL_MOVE;
    const int32_t last_iteration = std::max(clock.max_depth, 1);
    bool reached_limit = true;
    for (iteration = 1; iteration <= last_iteration; ++iteration) {
        // 11.1
        const MoveRecord best = search_root(-ROOT_WINDOW, ROOT_WINDOW, PLY_UNITS * iteration);
        // 11.2 and 11.3
        if (input_ends_iterations() || game_result) {
            reached_limit = false;
            break;
        }
        // 11.4 The iteration's move, unless it was stopped before its first root move was searched.
        if (!iteration_aborted) {
            found = best;
            previous_iteration_score = root_score;
            report_iteration();
        }
        // 11.5
        clear_killer_counts();
        // 11.6 and 11.7 A stop, or too little time left for another iteration.
        // Two thirds of the budget in floating point: a fixed time of years
        // would overflow twice the budget in 32 bits.
        if (stop_search || (time_budget && iteration > clock.minimum_iterations &&
                            search_elapsed() > 2.0 * time_budget * (1.0 / 3.0))) {
            reached_limit = false;
            break;
        }
    }
    // Stopped before any iteration had a move: the first legal root move.
    if (is_null_move(found) && !game_result) found = first_root_move;
    search_ply = on_ponder_move ? 1 : 0;

    // Step 12. The depth reported.
    if (reached_limit && clock.max_depth != NO_DEPTH_LIMIT) iteration = last_iteration;

    // Step 13. Pondering: back to the position before the expected reply;
    // a search that ran long enough is kept for a ponder hit.
    ponder_result_ready = 0;
    if (on_ponder_move) {
        const bool still_pondering = pondering;
        int32_t budget = 0;
        if (still_pondering) {
            budget = time_for_move();
            ponder_key = position_key;
        }
        unmake_move(ponder_move);
        if (still_pondering && !is_null_move(found) && search_elapsed() > PONDER_RESULT_SHARE * budget) {
            ponder_result_move = found;
            ponder_result_ready = 1;
        }
    }

    // Step 14. The reply to expect after the move found.
    ponder_move = NULL_MOVE;
    if (!pondering && iteration > 2 && !is_null_move(found)) ponder_move = expected_reply(found);

    // Step 15. A mate at once ends the game.
    if (root_score == MATE_IN_ONE_SCORE && !pondering) {
        game_result = side_to_move == WHITE ? RESULT_WHITE_MATES : RESULT_BLACK_MATES;
        ponder_move = NULL_MOVE;
        ponder_result_ready = 0;
    }

    // Step 16.
    return found;
}

MoveRecord search_root(int alpha, int beta, int depth) {
    // Step 1. The root is ply 1.
    search_ply = 1;
    bool first_move = true, none_legal = true;
    follow_pv = 1;
    time_extension_armed = 0;
    iteration_aborted = 0;
    root_piece_count = piece_list.count;
    pv_length[1] = 1;
    MoveRecord best = NULL_MOVE;

    // Step 2. Draws by repetition or material end the game here. Under UCI the
    // GUI ends such games: the engine answers with a move.
    if (!uci_mode) {
        if (is_repetition()) {
            if (!pondering) game_result = RESULT_REPETITION;
            root_score = 0;
            return NULL_MOVE;
        }
        if (insufficient_material()) {
            if (!pondering) game_result = RESULT_INSUFFICIENT_MATERIAL;
            root_score = 0;
            return NULL_MOVE;
        }
    }

    // Step 3. The table's move, for the ordering only.
    HashProbe probe;
    bool null_hint = true;
    tt_probe(beta, depth, &probe, &null_hint);

    // Step 4. Check extends the whole iteration.
    const bool root_in_check = in_check();
    if (root_in_check) {
        depth += PLY_UNITS;
        ++search_counters.check_extensions;
    }
    check_flags[1] = root_in_check;

    // Step 5. The moves, ordered.
    MoveRecord moves[MAX_MOVES];
    int32_t keys[MAX_MOVES], exchange[MAX_MOVES];
    generate_moves(moves);
    const int count = move_count;
    root_moves_left = root_move_count;
    score_moves(moves, keys, exchange, count, probe.move);

    // Step 6. Each move, best key first.
    for (int n = 0; n < count; ++n) {
        const int index = take_best(keys, count);
        const MoveRecord move = moves[index];
        const uint64_t nodes_before = search_counters.nodes;
        char text[ROOT_MOVE_TEXT_SIZE] = "";
        root_move_name(move, text);

        make_move(move);
        move_stack[2] = move;
        const bool legal = move_was_legal(move, root_in_check);
        int v = 0;
        if (legal) {
            if (is_null_move(first_root_move)) first_root_move = move;
            // 6.1 and 6.2 Extensions: check, and a pawn near promotion.
            int e = 0;
            check_flags[2] = gives_check(move);
            if (check_flags[2]) {
                e = ROOT_CHECK_EXTENSION;
                ++search_counters.check_extensions;
            }
            const int arrived = RANK_OF[move.to];
            if ((mailbox[move.to] == WHITE_PAWN && arrived >= 7) || (mailbox[move.to] == BLACK_PAWN && arrived <= 2) ||
                move.promotion) {
                e += PAWN_PUSH_EXTENSION;
                ++search_counters.pawn_push_extensions;
            }
            // 6.3 and 6.4 Count it; show it.
            ++search_counters.nodes;
            --root_moves_left;
            report_root_move(text, first_move);
            // 6.5 The first move (and every move of the first iteration) with
            // the full window, the others with a null window first.
            const int child_depth = depth + e - PLY_UNITS;
            if (first_move || iteration == 1) {
                v = -search(-beta, -alpha, child_depth, true, false);
            } else {
                v = -search(-alpha - 1, -alpha, child_depth, true, false);
                if (!stop_search && v > alpha && v < beta) v = -search(-beta, -alpha, child_depth, true, false);
            }
            // 6.6
            if (stop_search && first_move) iteration_aborted = 1;
            first_move = false;
            none_legal = false;
        }
        // Step 7.
        unmake_move(move);
        if (stop_search) return best;
        // Step 8. A new best move.
        if (legal && v > alpha) {
            if (!is_man(move.captured)) {
                update_killers(move);
                add_history(move, depth);
            }
            alpha = v;
            root_score = v;
            best = move;
            update_pv(1, move);
            if (root_score + SCORE_DROP_FOR_EXTENSION < previous_iteration_score) time_extension_armed = 1;
            tt_store(depth, v, false, move, BOUND_EXACT);
            report_new_best();
        }
        // Step 9.
        root_move_nodes[index] = search_counters.nodes - nodes_before;
    }

    // Step 10. No legal move: mate or stalemate. The draws a finished root shows.
    if (none_legal && !pondering) {
        game_result = !root_in_check ? RESULT_STALEMATE : side_to_move == WHITE ? RESULT_BLACK_MATES : RESULT_WHITE_MATES;
        return best;
    }
    if (!uci_mode && !pondering) {
        if (fifty_counter > 100) {
            game_result = RESULT_FIFTY_MOVES;
            root_score = 0;
            return NULL_MOVE;
        }
        if (insufficient_material()) {
            game_result = RESULT_INSUFFICIENT_MATERIAL;
            root_score = 0;
            return NULL_MOVE;
        }
    }
    return best;
}
