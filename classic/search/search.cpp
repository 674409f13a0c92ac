#include "search.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "attacks.h"
#include "evaluation.h"
#include "game.h"
#include "hash.h"
#include "make_move.h"
#include "movegen.h"
#include "repetition.h"
#include "search_control.h"
#include "search_output.h"
#include "search_stats.h"

MoveRecord (*book_move_hook)() = nullptr;
int (*tablebase_probe_hook)() = nullptr;
int32_t tablebase_men = 0;

MoveRecord move_stack[SEARCH_PLIES];
uint8_t check_flags[SEARCH_PLIES];
KillerMoves killer_moves[SEARCH_PLIES];
int32_t history_table[PIECE_CODES][MAILBOX_SIZE];
uint8_t follow_pv;

namespace {

// The move list of each ply with its ordering keys and exchange values. A
// node fills its ply's list only after the searches it runs at its own ply
// (the capture search at the horizon, the ending's null-move verification)
// have returned, so one list per ply serves every node.
struct NodeMoves {
    MoveRecord moves[MAX_MOVES];
    int32_t keys[MAX_MOVES];
    int32_t exchange[MAX_MOVES];
};
NodeMoves node_moves[SEARCH_PLIES];

// A man was taken (en passant included); NULL_MOVE and the null move's
// record take nothing.
inline bool takes_a_man(const MoveRecord &move) { return is_man(move.captured); }

// A knight, bishop, rook or queen of the colour is on the board.
inline bool has_pieces(int colour) {
    const int32_t *counts = piece_list.code_count;
    return counts[code_of(WHITE_KNIGHT, colour)] + counts[code_of(WHITE_BISHOP, colour)] +
               counts[code_of(WHITE_ROOK, colour)] + counts[code_of(WHITE_QUEEN, colour)] >
           0;
}

inline int32_t killer_bonus(const KillerMoves &killers, const MoveRecord &move) {
    for (int k = 0; k < KILLERS; ++k)
        if (same_move(move, killers.moves[k])) return KILLER_KEYS[k];
    return 0;
}

inline int32_t history_of(const MoveRecord &move) { return history_table[mailbox[move.from]][move.to]; }

}  // namespace

void clear_search_tables() {
    std::memset(pv_table, 0, sizeof pv_table);
    for (int p = 0; p < SEARCH_PLIES; ++p) pv_length[p] = p;
    std::memset(history_table, 0, sizeof history_table);
    std::memset(killer_moves, 0, sizeof killer_moves);
}

void clear_killer_counts() {
    for (KillerMoves &killers : killer_moves) std::fill(std::begin(killers.counts), std::end(killers.counts), 0);
}

int search(int alpha, int beta, int depth, bool null_allowed, bool recapture) {
    const int p = search_ply;
    assert(p >= 1 && p <= MAX_SEARCH_PLY);

    // Step 1. Input, node limit and clock.
    if (poll_search()) return 0;

    // Step 2. An empty PV; the nodes line of an analysis.
    pv_length[p] = p;
    report_nodes();

    // Step 3. A repetition is a draw.
    if (is_repetition()) return 0;

    // Step 4. Tablebases, after a capture or a promotion and just below the root.
    const MoveRecord &arrival = move_stack[p];
    if (tablebase_probe_hook && (takes_a_man(arrival) || arrival.promotion || p == 2)) {
        const int men = piece_list.count;
        if ((p < iteration && men <= tablebase_men) || (p <= iteration + 3 && tablebase_men > 2 && men <= 4)) {
            const int score = tablebase_probe_hook();
            if (score != EGTB_NO_RESULT) {
                if (score != 0) return score;
                // A drawn table: the side with more material still prefers it a little.
                const int balance = side_to_move == WHITE ? material_balance : -material_balance;
                return balance > 0 ? 1 : balance < 0 ? -1 : 0;
            }
        }
    }

    // Step 5. Check, and the dead draws.
    const bool node_in_check = check_flags[p];
    if (piece_list.count < 4 && insufficient_material()) return 0;

    // Step 6. Too deep.
    if (p >= MAX_SEARCH_PLY) return alpha;

    // Step 7. The transposition table; below ply 2 its bounds end the node.
    HashProbe probe;
    const int32_t bound = tt_probe(beta, depth, &probe, &null_allowed);
    bool mate_threat = bound != BOUND_NOT_FOUND && probe.mate_threat;
    if (p > 2) {
        if (bound == BOUND_EXACT) return probe.score;
        if (bound == BOUND_UPPER && probe.score <= alpha) return probe.score;
        if (bound == BOUND_LOWER && probe.score >= beta) return probe.score;
    }

    // Step 8. The horizon, or the end of the game record: the captures.
    if (depth <= 0 || game_ply >= LAST_SEARCHED_GAME_PLY) {
        captures_only = 1;
        const int v = quiesce(alpha, beta, QUIESCENCE_DEPTH);
        captures_only = 0;
        return v;
    }

    // Step 9. Null move: give the opponent a free move; if we still reach beta,
    // the node is good enough.
    if (null_allowed && has_pieces(WHITE) && has_pieces(BLACK) && !node_in_check && !mate_threat) {
        bool try_null = true;
        // 9.1 In the ending zugzwang is common: first a shallower search of our own must hold beta.
        if (game_phase == PHASE_ENDING) {
            const int verify_depth = depth - NULL_VERIFY_REDUCTION;
            const int v = verify_depth >= PLY_UNITS ? search(beta, beta + 1, verify_depth, false, recapture)
                                                    : quiesce(beta, beta + 1, QUIESCENCE_DEPTH);
            pv_length[p] = p;
            if (stop_search) return 0;
            if (v < beta) try_null = false;
        }
        if (try_null) {
            // 9.2 to 9.5 Pass, search reduced, take the pass back.
            const int reduction = depth > NULL_DEEP_DEPTH ? NULL_REDUCTION_DEEP : NULL_REDUCTION;
            ++search_counters.null_move_tries;
            make_null_move();
            move_stack[p + 1] = NULL_MOVE;
            check_flags[p + 1] = 0;  // we were not in check, so neither is the side that gets the move
            const int null_depth = depth - reduction;
            const int v = null_depth >= PLY_UNITS ? -search(-beta, -beta + 1, null_depth, false, recapture)
                                                  : -quiesce(-beta, -beta + 1, QUIESCENCE_DEPTH);
            unmake_null_move();
            // 9.6 The verdict.
            if (stop_search) return 0;
            if (v >= beta) {
                ++search_counters.null_move_cuts;
                tt_store(depth, v, mate_threat, NULL_MOVE, BOUND_LOWER);
                return v;
            }
            if (v < -MATE_SCORE_LIMIT) {
                mate_threat = true;
                ++search_counters.mate_threat_extensions;
            }
        }
    }

    // Step 10. The moves; in check, whether there is only one legal reply.
    NodeMoves &list = node_moves[p];
    generate_moves(list.moves);
    const int count = move_count;
    int legal_replies = count;
    if (node_in_check) {
        legal_replies = 0;
        for (int i = 0; i < count && legal_replies < 2; ++i) {
            make_move(list.moves[i]);
            if (move_was_legal(list.moves[i], true)) ++legal_replies;
            unmake_move(list.moves[i]);
        }
    }

    // Step 11. Ordering.
    score_moves(list.moves, list.keys, list.exchange, count, probe.move);

    // Step 12. The moves, best key first.
    const int entry_alpha = alpha;
    bool searched_any = false;
    for (int n = 0; n < count; ++n) {
        const MoveRecord move = list.moves[take_best(list.keys, count)];
        const int c = p + 1;
        // 12.1 Make it.
        make_move(move);
        move_stack[c] = move;
        const bool legal = move_was_legal(move, node_in_check);
        const bool first_move = !searched_any;
        int v = 0;
        if (legal) {
            // 12.2 Extensions.
            int e = 0;
            check_flags[c] = gives_check(move);
            if (check_flags[c]) {
                e = CHECK_EXTENSION;
                ++search_counters.check_extensions;
            }
            if (mate_threat) {
                e += MATE_THREAT_EXTENSION;
                ++search_counters.mate_threat_extensions;
            }
            if (legal_replies == 1) {
                e += SINGLE_REPLY_EXTENSION;
                ++search_counters.single_reply_extensions;
            }
            bool child_recapture = false;
            const MoveRecord &before = move_stack[c - 1];
            if (e == 0 && !recapture && c > 2 && takes_a_man(move) && takes_a_man(before) && move.to == before.to) {
                e += RECAPTURE_EXTENSION;
                ++search_counters.recapture_extensions;
                child_recapture = true;
            }
            if (takes_a_man(move) && white_code_of(move.captured) != WHITE_PAWN && !has_pieces(WHITE) &&
                !has_pieces(BLACK))
                e += PAWN_ENDING_EXTENSION;
            e = std::min(e, MAX_EXTENSION);
            // Deep in the tree the extensions fade out.
            if (c > 2 * iteration && c <= MAX_SEARCH_PLY)
                e = c > 4 * iteration ? 0 : e * (4 * iteration - c) / (2 * iteration);
            // 12.3 and 12.4 Count it and search it: the first move with the full
            // window, the others with a null window first.
            ++search_counters.nodes;
            const int child_depth = depth + e - PLY_UNITS;
            if (first_move) {
                v = -search(-beta, -alpha, child_depth, true, child_recapture);
            } else {
                v = -search(-alpha - 1, -alpha, child_depth, true, child_recapture);
                if (!stop_search && v > alpha && v < beta) v = -search(-beta, -alpha, child_depth, true, child_recapture);
            }
            // 12.5
            searched_any = true;
        }
        // 12.6 Take it back.
        unmake_move(move);
        if (stop_search) return 0;
        // 12.7 A better move: a cutoff, or the new PV.
        if (legal && v > alpha) {
            if (v >= beta) {
                if (!takes_a_man(move)) {
                    add_history(move, depth);
                    update_killers(move);
                }
                tt_store(depth, v, mate_threat, move, BOUND_LOWER);
                if (first_move) ++search_counters.fail_highs_first;
                ++search_counters.fail_highs_any;
                return v;
            }
            alpha = v;
            update_pv(p, move);
        }
    }

    // Step 13. Mate, stalemate, and the draws that only a finished node shows.
    int score = alpha;
    if (!searched_any) {
        score = node_in_check ? p - MATE_SCORE : 0;
    } else if (fifty_counter > 100 || (piece_list.count < 4 && insufficient_material())) {
        return 0;
    }

    // Step 14. Store the result.
    if (score > entry_alpha)
        tt_store(depth, score, mate_threat, pv_length[p] > p ? pv_table[p][p] : NULL_MOVE, BOUND_EXACT);
    else
        tt_store(depth, score, mate_threat, NULL_MOVE, BOUND_UPPER);
    return score;
}

int quiesce(int alpha, int beta, int qdepth) {
    const int p = search_ply;
    assert(p >= 1 && p <= MAX_SEARCH_PLY);

    // Step 1. An empty PV; the poll, as in the node search; the end of the line.
    pv_length[p] = p;
    if (poll_search()) return 0;
    if (qdepth <= 0 || p >= MAX_SEARCH_PLY || game_ply >= LAST_SEARCHED_GAME_PLY) return evaluate();

    // Step 2. Standing pat.
    const int stand = evaluate();
    if (stand >= beta) return stand;
    if (stand > alpha) alpha = stand;

    // Step 3. The captures; one that takes a king shows the move before was illegal.
    NodeMoves &list = node_moves[p];
    generate_captures(list.moves);
    if (king_captured) return KING_CAPTURE_SCORE;
    const int count = move_count;

    // Step 4. Ordering; an empty list too, since it ends the following of the
    // previous PV as any list without its move does.
    score_moves(list.moves, list.keys, list.exchange, count, NULL_MOVE);

    // Step 5. The captures that do not lose material, best key first.
    const bool node_in_check = in_check();
    bool searched_any = false;
    for (int n = 0; n < count; ++n) {
        const int i = take_best(list.keys, count);
        if (list.exchange[i] < 0) continue;
        const MoveRecord move = list.moves[i];
        make_move(move);
        const bool legal = move_was_legal(move, node_in_check);
        int v = 0;
        if (legal) {
            ++search_counters.nodes;
            ++search_counters.quiescence_nodes;
            v = -quiesce(-beta, -alpha, qdepth - 1);
            searched_any = true;
        }
        unmake_move(move);
        if (stop_search) return 0;
        if (legal && v > alpha) {
            if (v >= beta) return v;
            alpha = v;
            update_pv(p, move);
        }
    }

    // Step 6.
    return searched_any ? alpha : stand;
}

void score_moves(const MoveRecord *moves, int32_t *keys, int32_t *exchange, int count, const MoveRecord &hash_move) {
    const int p = search_ply;
    const KillerMoves &killers = killer_moves[p];
    const bool has_hash_move = !is_null_move(hash_move);
    // The PV is followed while each list holds its move for the ply.
    const bool following = follow_pv;
    follow_pv = 0;
    for (int i = 0; i < count; ++i) {
        const MoveRecord &move = moves[i];
        // Step 1. Captures and promotions by their exchange; quiet moves 0.
        int32_t key = 0, see = 0;
        if (is_capture_or_promotion(move)) {
            see = static_exchange(side_to_move ^ 1, move.to, move.from, move.promotion);
            key = see >= 0 ? see + GOOD_CAPTURE_KEY : see;
        }
        exchange[i] = see;
        if (following) {
            // Step 2. The previous PV first, then the table's move; the root by its nodes.
            if (same_move(move, pv_table[1][p])) {
                follow_pv = 1;
                key += PV_MOVE_KEY;
            } else if (has_hash_move && same_move(move, hash_move)) {
                key += PV_MOVE_KEY;
            } else if (p == 1 && iteration >= 2) {
                key = static_cast<int32_t>(
                    std::min<uint64_t>(root_move_nodes[i] / ROOT_NODES_DIVISOR, MAX_ROOT_NODES_KEY));
            } else {
                key += history_of(move) + killer_bonus(killers, move);
            }
        } else {
            // Step 3. The table's move first; history and killers for every move.
            if (has_hash_move && same_move(move, hash_move)) key += PV_MOVE_KEY;
            key += history_of(move) + killer_bonus(killers, move);
        }
        keys[i] = key;
    }
}

void update_killers(const MoveRecord &move) {
    KillerMoves &k = killer_moves[search_ply];
    if (same_move(move, k.moves[0])) {
        ++k.counts[0];
    } else if (same_move(move, k.moves[1])) {
        if (++k.counts[1] > k.counts[0]) {
            std::swap(k.moves[0], k.moves[1]);
            std::swap(k.counts[0], k.counts[1]);
        }
    } else if (same_move(move, k.moves[2])) {
        if (++k.counts[2] > k.counts[1]) {
            std::swap(k.moves[1], k.moves[2]);
            std::swap(k.counts[1], k.counts[2]);
        }
    } else {
        k.moves[2] = move;
        k.counts[2] = 1;
    }
}

void add_history(const MoveRecord &move, int depth) {
    int32_t &entry = history_table[mailbox[move.from]][move.to];
    entry = std::min(entry + depth / PLY_UNITS, HISTORY_LIMIT);
}
