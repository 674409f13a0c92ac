#include "search.h"

#include "egtb_prober.h"
#include "engine_io.h"
#include "evaluation.h"
#include "hash_tables.h"
#include "notation.h"
#include "opening_book.h"
#include "platform.h"
#include "search_stats.h"
#include "settings.h"
#include "time_control.h"

#include <cstdlib>
#include <cstring>

Search searcher;

uint32_t ticks_now() { return uint32_t(tick_count_ms() / 10); }

namespace {

// Extension added when a capture leaves nothing but the kings and pawns.
constexpr int PAWN_ENDING_EXTENSION = 24;
// Null move: depth below which it is tried even with little material, the
// depth above which the larger reduction may apply, and the material needed.
constexpr int NULL_MOVE_ANY_MATERIAL_DEPTH = 112;
constexpr int NULL_MOVE_MAX_REDUCTION_DEPTH = 96;
constexpr int NULL_MOVE_MIN_UNITS = 5;
constexpr int NULL_MOVE_MAX_REDUCTION_UNITS = 8;
constexpr int IID_MIN_DEPTH = 48;
constexpr int IID_REDUCTION = 32;
// Futility margins and the depths they apply below.
constexpr int FUTILITY_DEPTH = 48;
constexpr int FUTILITY_MARGIN = 301;
constexpr int RAZOR_DEPTH = 80;
constexpr int RAZOR_MARGIN = 901;
constexpr int FUTILITY_MIN_PLY = 4;
// Men below which insufficient material is worth testing.
constexpr int FEW_MEN = 4;
constexpr int FIFTY_MOVE_LIMIT = 100;
// A found mate ends the iterations once it is nearer than the iteration.
constexpr int MATE_FOUND_SCORE = 9000;
// A mate with the next move.
constexpr int MATE_IN_ONE_SCORE = SEARCH_MATE_VALUE - 2;
// Resignation needs a deep enough search and a clock that is not desperate.
constexpr int RESIGN_MIN_ITERATION = 6;
constexpr uint32_t RESIGN_MIN_OPPONENT_CLOCK = 20000;
constexpr uint64_t NODES_TICK_MASK = NODES_TICK_INTERVAL - 1;
static_assert((NODES_TICK_INTERVAL & NODES_TICK_MASK) == 0, "the tick interval is a power of two");

int men_on_board(const Board &b) {
    return b.pawn_count[0] + b.pawn_count[1] + b.piece_count[0] + b.piece_count[1];
}

// Non-pawn material of a side in units (knight and bishop 3, rook 5, queen 9).
int units_of(const Board &b, int side) { return b.piece_units[side]; }

// A pawn arriving on its seventh rank (the second for black).
bool reaches_seventh_rank(Move move) {
    const int piece = move_piece(move), row = row_of(move_to(move));
    return (piece == WHITE_PAWN && row == 1) || (piece == BLACK_PAWN && row == 6);
}

// After a move: marks whether it gives check for the child at ply + 1 and
// returns the check extension it earns.
int check_extension(Board &b, int ply) {
    const bool check = b.in_check();
    b.in_check_at_ply[ply + 1] = check;
    if (!check) return 0;
    ++search_stats.check_extensions;
    return CheckExtension;
}

// The extensions a move earns by what it does: a recapture of equal value
// (when recapture_allowed) or a promotion, which also marks the child as
// extended; a pawn reaching its seventh rank; a capture that leaves the
// kings alone with their pawns.
int move_extension(const Board &b, Move move, Move previous, bool recapture_allowed, bool &child_extended) {
    int extension = 0;
    const int captured = move_captured(move), to = move_to(move);
    const bool recapture = recapture_allowed && captured != EMPTY && move_captured(previous) != EMPTY &&
                           move_to(previous) == to && piece_value[captured] == piece_value[move_captured(previous)];
    if (recapture || move_promotion(move) != EMPTY) {
        extension += RecapExtension;
        child_extended = true;
        ++search_stats.recapture_extensions;
    }
    if (reaches_seventh_rank(move)) {
        extension += PawnPushExtension;
        ++search_stats.pawn_push_extensions;
    }
    if (captured != EMPTY && captured != WHITE_PAWN && captured != BLACK_PAWN &&
        b.piece_count[0] + b.piece_count[1] == 2) {
        extension += PAWN_ENDING_EXTENSION;
        ++search_stats.ending_capture_extensions;
    }
    return extension;
}

// After a quiet move far behind alpha: true when the move is futile near
// the leaves; a little deeper it is searched a ply shallower instead.
bool futility_prunes(const Board &b, int alpha, int depth, int &extension) {
    const int mover = b.side_to_move ^ 1;
    const int balance = b.material[mover] - b.material[mover ^ 1];
    if (depth < FUTILITY_DEPTH && balance + FUTILITY_MARGIN <= alpha) {
        ++search_stats.futility_cuts;
        return true;
    }
    if (depth >= FUTILITY_DEPTH && depth <= RAZOR_DEPTH && balance + RAZOR_MARGIN <= alpha) {
        extension = -ONE_PLY;
        ++search_stats.razor_reductions;
    }
    return false;
}

void generate_node_moves(Board &b, Move *list, bool in_check) {
    if (in_check)
        b.generate_evasions(list);
    else
        b.generate_all(list);
}

}  // namespace

Search::Search()
    : search_mode(SEARCH_IDLE),
      root_move_count(0),
      seldepth(0),
      iteration(0),
      max_depth(MAX_ITERATIONS),
      game_result(RESULT_NONE),
      ponder_move(NO_MOVE),
      last_score(0),
      book_move_announced(0),
      node_limit(0),
      stopwatch(ticks_now()),
      board(&game_board),
      best_root_move(NO_MOVE),
      first_legal_root_move(NO_MOVE),
      legal_root_moves(0),
      root_moves_total(0),
      root_moves_left(0),
      ponder(1),
      abort_search(0),
      iteration_nodes{},
      root_move_nodes{},
      extension_allowed(0),
      failed_low(0),
      follow_pv(0),
      request(),
      perft_counts{},
      perft_limit(0) {}

void Search::start_stopwatch() { stopwatch = ticks_now(); }

uint32_t Search::elapsed() const { return ticks_now() - stopwatch; }

// Search-owned board tables

void Board::update_pv(int at, Move move) {
    pv_moves[at][at] = move;
    for (int c = at + 1; c < pv_length[at + 1]; ++c) pv_moves[at][c] = pv_moves[at + 1][c];
    pv_length[at] = pv_length[at + 1];
}

void Board::update_killers(Move move, int at) {
    if (move != killer1[at]) {
        killer2[at] = killer1[at];
        killer1[at] = move;
    }
}

void Board::update_history(Move move, int depth) { history_scores[squares[move_from(move)]][move_to(move)] += depth / ONE_PLY; }

// Thinking

bool Search::answer_from_book(Board &b, Move &move) {
    if (!OpeningsBook || search_mode == SEARCH_ANALYSING || search_mode == SEARCH_PONDERING ||
        b.game_ply >= BOOK_GAME_PLY_LIMIT)
        return false;
    OpeningBook book(OPNBookFile);
    move = book.choose_move(b);
    if (move == NO_MOVE) return false;
    if (request.listener) request.listener->book_move(b, move);
    book_move_announced = 1;
    last_score = 0;
    ponder_move = NO_MOVE;
    return true;
}

int Search::generate_root_moves(Board &b, int &last_legal) {
    const bool root_in_check = b.in_check();
    b.in_check_at_ply[1] = root_in_check;
    generate_node_moves(b, root_moves, root_in_check);
    root_move_count = b.move_count;
    last_legal = -1;
    legal_root_moves = root_in_check ? root_move_count : b.count_legal_moves(root_moves, root_move_count, last_legal);
    if (root_in_check && root_move_count > 0) last_legal = root_move_count - 1;
    return legal_root_moves;
}

void Search::allot_time(const Board &b) {
    if (search_mode == SEARCH_ANALYSING || max_depth != MAX_ITERATIONS) {
        time_control.allotted = 0;
        return;
    }
    if (request.moves_to_go_from_game && time_control.moves_per_control)
        time_control.set_moves_to_go(uint32_t(b.ply));
    else
        time_control.moves_to_go = 0;
    time_control.allotted = time_control.allot_time();
    if (search_mode != SEARCH_PONDERING)
        print_and_log("## (Think) Left time: %d Thinking time: %d\n", int(time_control.own_clock),
                      int(time_control.allotted));
}

void Search::clear_search_tables(Board &b) {
    main_hash.next_age();
    std::memset(b.pv_moves, 0, sizeof b.pv_moves);
    std::memset(b.pv_length, 0, sizeof b.pv_length);
    std::memset(root_move_nodes, 0, sizeof root_move_nodes);
    std::memset(b.history_scores, 0, sizeof b.history_scores);
    std::memset(b.killer1, 0, sizeof b.killer1);
    std::memset(b.killer2, 0, sizeof b.killer2);
    // Branching factors compare iterations of this think only.
    std::memset(iteration_nodes, 0, sizeof iteration_nodes);
    last_score = 0;
}

int Search::search_iteration(int depth, Move &answer) {
    failed_low = 0;
    int alpha = -SEARCH_MATE_VALUE, beta = SEARCH_MATE_VALUE;
    if (iteration > 1) {
        alpha = last_score - AspirationWindow;
        beta = last_score + AspirationWindow;
    }
    int score = search_root(alpha, beta, depth, 1);
    if (game_result) return score;

    if (score <= alpha && !abort_search) {
        // Failed low: open the window downwards, then fully should it fail high.
        ++search_stats.root_re_searches;
        failed_low = 1;
        report_bound(score, BOUND_REPORT_UPPER);
        const int new_beta = score + 1;
        score = search_root(-WIDE_WINDOW, new_beta, depth, 1);
        if (!abort_search) failed_low = 0;
        if (score >= new_beta && !abort_search) {
            ++search_stats.root_re_searches;
            failed_low = 0;
            report_bound(score, BOUND_REPORT_LOWER);
            score = search_root(-SEARCH_MATE_VALUE, SEARCH_MATE_VALUE, depth, 1);
        }
    } else if (score >= beta && !abort_search) {
        // Failed high: the move stays the answer; open the window upwards,
        // then fully should it fail low.
        ++search_stats.root_re_searches;
        answer = best_root_move;
        last_score = score;
        report_bound(score, BOUND_REPORT_LOWER);
        const int new_alpha = score - 1;
        score = search_root(new_alpha, WIDE_WINDOW, depth, 1);
        if (score <= new_alpha && !abort_search) {
            ++search_stats.root_re_searches;
            failed_low = 1;
            report_bound(score, BOUND_REPORT_UPPER);
            score = search_root(-SEARCH_MATE_VALUE, SEARCH_MATE_VALUE, depth, 1);
            if (!abort_search) failed_low = 0;
        }
    }
    return score;
}

bool Search::iterations_done() const {
    const bool mate_found = last_score > MATE_FOUND_SCORE && SEARCH_MATE_VALUE - last_score < iteration;
    const bool time_up = time_control.allotted && time_control.mode != TIME_FIXED_MOVE &&
                         search_mode != SEARCH_PONDERING && search_mode != SEARCH_ANALYSING &&
                         iteration >= OUTPUT_MIN_ITERATION && elapsed() * 3 > time_control.allotted * 2;
    return mate_found || abort_search || time_up;
}

Move Search::iterate() {
    Move answer = NO_MOVE;
    first_legal_root_move = NO_MOVE;
    for (iteration = 1; iteration <= max_depth; ++iteration) {
        const int depth = ONE_PLY * iteration + ONE_PLY / 2;
        const int score = search_iteration(depth, answer);
        if (game_result) break;

        if (best_root_move != NO_MOVE && !failed_low) {
            last_score = score;
            answer = best_root_move;
            iteration_nodes[iteration] = search_stats.nodes;
            const double branching = iteration_nodes[iteration - 1]
                                         ? double(iteration_nodes[iteration]) / double(iteration_nodes[iteration - 1])
                                         : 0.0;
            if (!abort_search && request.listener) request.listener->iteration_done(last_score, branching);
        }
        if (iterations_done()) break;
    }
    if (iteration > max_depth) iteration = max_depth;
    // Stopped before an iteration finished: the move the search tried first
    // is still a legal answer, where no move would forfeit the game.
    if (answer == NO_MOVE && game_result == RESULT_NONE) answer = first_legal_root_move;
    return answer;
}

void Search::choose_ponder_move(Board &b, Move answer) {
    ponder_move = NO_MOVE;
    if (search_mode == SEARCH_PONDERING || !ponder || iteration <= 2 || last_score <= -SEARCH_MATE_BOUND ||
        last_score >= SEARCH_MATE_BOUND || answer == NO_MOVE || !b.make_move(answer))
        return;
    ponder_move = main_hash.best_move(b);
    if (ponder_move != NO_MOVE)
        log_print("Ponder move: %s - Current score: %d\n", move_to_text(ponder_move).c_str(), last_score);
    b.unmake_move();
}

Move Search::think(Board &position, const ThinkRequest &think_request) {
    Board &b = position;
    board = &position;

    // 1. The request; fresh counters, flags and root moves; a result left by
    //    an earlier search would end this one at once.
    request = think_request;
    search_mode = request.mode;
    max_depth = request.max_depth;
    node_limit = request.node_limit;
    std::memset(root_moves, 0, sizeof root_moves);
    root_move_count = 0;
    start_stopwatch();
    search_stats.clear();
    max_positional_deviation = 0;
    game_result = RESULT_NONE;
    book_move_announced = 0;
    extension_allowed = 1;
    abort_search = 0;

    // 2. The book answers at once.
    Move book_move = NO_MOVE;
    if (answer_from_book(b, book_move)) return book_move;

    // 3. Pondering searches the position after the expected reply, which
    //    the engine plays itself where the GUI does not.
    const Move reply = request.expected_reply;
    if (search_mode == SEARCH_PONDERING && reply != NO_MOVE && b.is_legal_move(reply)) {
        if (request.listener) request.listener->ponder_hint(b, reply);
        b.make_move(reply);
    }

    // 4. The root moves; a single legal move, or none, needs no search.
    int last_legal = -1;
    generate_root_moves(b, last_legal);
    if (search_mode != SEARCH_PONDERING) {
        if (legal_root_moves == 1) {
            ponder_move = NO_MOVE;
            return root_moves[last_legal];
        }
        if (legal_root_moves == 0) {
            const bool white = b.side_to_move == SIDE_WHITE;
            game_result = b.in_check_at_ply[1] ? (white ? RESULT_BLACK_MATES : RESULT_WHITE_MATES) : RESULT_STALEMATE;
            return NO_MOVE;
        }
    }

    // 5. Time for this move, and tables of this think.
    allot_time(b);
    clear_search_tables(b);

    // 6. Iterative deepening.
    const Move answer = iterate();

    // 7. The expected reply, and the result of a mate with this move.
    choose_ponder_move(b, answer);
    if (last_score == MATE_IN_ONE_SCORE && search_mode != SEARCH_PONDERING) {
        ponder_move = NO_MOVE;
        game_result = b.side_to_move == SIDE_WHITE ? RESULT_WHITE_MATES : RESULT_BLACK_MATES;
    }

    // 8. The listener hears that the search is over (the statistics).
    if (request.listener) request.listener->finished(b);
    return answer;
}

void Search::report_bound(int score, int bound) {
    if (request.listener) request.listener->bound(score, bound);
}

bool Search::root_is_drawn(Board &b, int ply) {
    int in_search = 0, in_game = 0;
    b.repetition_count(0, in_search, in_game);
    const bool repeated = in_game >= 3;
    if (!repeated && !b.insufficient_material()) return false;
    if (search_mode != SEARCH_PONDERING) game_result = repeated ? RESULT_REPETITION : RESULT_INSUFFICIENT_MATERIAL;
    b.pv_length[ply] = 0;
    best_root_move = NO_MOVE;
    return true;
}

bool Search::root_move_is_legal(Board &b, Move move, bool root_in_check) {
    if (!b.make_move(move)) return false;
    const bool legal = root_in_check || !b.opponent_in_check();
    b.unmake_move();
    return legal;
}

int Search::search_root_move(int alpha, int beta, int new_depth, int ply, bool first_move) {
    auto child = [&](int a, int bt) {
        return new_depth >= ONE_PLY ? -alpha_beta(-bt, -a, new_depth, ply + 1, true, false)
                                    : -quiescence(-bt, -a, ply + 1, true);
    };
    if (first_move || iteration == 1) {
        const int score = child(alpha, beta);
        if (first_move && iteration >= OUTPUT_MIN_ITERATION && score <= alpha) failed_low = 1;
        return score;
    }
    int score = child(alpha, alpha + 1);
    if (score > alpha && score < beta && !abort_search) {
        score = child(alpha, beta);
        if (score > alpha && !abort_search) failed_low = 0;
    }
    return score;
}

bool Search::root_ends_by_rule(Board &b, int ply) {
    if (search_mode == SEARCH_PONDERING || !request.engine_ends_games) return false;
    const bool fifty = b.fifty_counter > FIFTY_MOVE_LIMIT;
    const bool insufficient = !fifty && b.insufficient_material();
    if (!fifty && !insufficient) return false;
    game_result = fifty ? RESULT_FIFTY_MOVES : RESULT_INSUFFICIENT_MATERIAL;
    b.pv_length[ply] = 0;
    best_root_move = NO_MOVE;
    return true;
}

int Search::search_root(int alpha, int beta, int depth, int ply) {
    Board &b = *board;
    follow_pv = 1;
    b.pv_length[ply] = ply;
    int best = -SEARCH_MATE_VALUE;
    int moves_searched = 0;
    best_root_move = NO_MOVE;

    // 1. Where the engine ends games itself, a repeated root or bare
    //    material ends this one before any move is searched.
    if (request.draws_end_at_root && root_is_drawn(b, ply)) return 0;

    // 2. The hash move and the mate threat of the root.
    Move hash_move = NO_MOVE;
    int hash_score = 0;
    bool mate_threat = false, allow_null = true;
    main_hash.probe(b.position_key, ply, beta, depth, hash_move, hash_score, mate_threat, allow_null);

    // 3. A root in check searches deeper.
    const bool root_in_check = b.in_check_at_ply[ply];
    if (root_in_check) depth += CheckExtension;

    // 4. The moves, best first.
    root_moves_total = root_moves_left = legal_root_moves;
    seldepth = 1;
    int scores[MOVE_LIST_CAPACITY], exchange[MOVE_LIST_CAPACITY];
    score_moves(root_moves, scores, exchange, root_move_count, hash_move, ply);

    int index = 0;
    for (Move move; (move = pick_next_move(index, root_moves, scores, root_move_count)) != NO_MOVE;) {
        // 5. An illegal move is not counted. The listener hears of a legal
        //    one with the root still on the board, as its text may need it;
        //    then the move is made.
        if (!root_move_is_legal(b, move, root_in_check)) continue;
        --root_moves_left;
        if (request.listener) request.listener->root_move_started(b, move, moves_searched == 0);
        b.make_move(move);
        if (first_legal_root_move == NO_MOVE) first_legal_root_move = move;
        const uint64_t nodes_before = search_stats.nodes;

        // 6. Extensions: a check, and a pawn reaching its seventh rank.
        int extension = check_extension(b, ply);
        if (reaches_seventh_rank(move)) {
            extension += PawnPushExtension;
            ++search_stats.pawn_push_extensions;
        }

        // 7. The search below the move.
        const int score = search_root_move(alpha, beta, depth + extension - ONE_PLY, ply, moves_searched == 0);
        b.unmake_move();
        if (abort_search) {
            if (moves_searched == 0) best_root_move = NO_MOVE;
            return best;
        }

        // 8. The best move so far, and a new best line above alpha.
        if (score > best) {
            best = score;
            best_root_move = move;
        }
        ++moves_searched;

        if (score > alpha) {
            if (move_captured(move) == EMPTY) {
                b.update_killers(move, ply);
                b.update_history(move, depth);
            }
            best_root_move = move;
            alpha = score;
            main_hash.store(b.position_key, ply, score, BOUND_LOWER, move, mate_threat, depth);
            b.update_pv(ply, move);
            if (score >= beta) return score;
            if (request.listener) request.listener->new_best(score);
        }
        root_move_nodes[index] = search_stats.nodes - nodes_before;
    }

    // 9. No legal move: mated or stalemated.
    if (moves_searched == 0) {
        if (search_mode != SEARCH_PONDERING) {
            const bool white = b.side_to_move == SIDE_WHITE;
            game_result = root_in_check ? (white ? RESULT_BLACK_MATES : RESULT_WHITE_MATES) : RESULT_STALEMATE;
        }
        return best;
    }

    // 10. Draws by rule end the game only where the engine announces
    //     results (engine_ends_games): where the GUI ends games, a legal
    //     move is owed while one exists.
    if (root_ends_by_rule(b, ply)) return 0;
    return best;
}

// A repeated position scores a draw: deeper than ply 2 on its second
// occurrence, nearer the root only on its third.
bool Search::repetition_score_applies(int ply) const {
    int in_search = 0, in_game = 0;
    board->repetition_count(ply, in_search, in_game);
    const int occurrences = in_search + in_game;
    return ply > 2 ? occurrences >= 2 : occurrences >= 3;
}

bool Search::tablebase_score(Board &b, int ply, int &score) {
    const Move before_last = b.ply >= 2 ? b.move_history[b.ply - 2].move : NO_MOVE;
    if (ply >= 3 && move_captured(before_last) == EMPTY && move_promotion(before_last) == EMPTY) return false;
    if (!egtb_prober.probe(b, ply, score)) return false;
    if (score != 0) return true;
    // A drawn table position keeps a hint of the material balance.
    const int side = b.side_to_move, balance = b.material[side] - b.material[side ^ 1];
    score = balance > 0 ? 1 : balance < 0 ? -1 : 0;
    return true;
}

bool Search::internal_deepening(int alpha, int beta, int depth, int ply) {
    ++search_stats.iid_searches;
    const int d = depth - IID_REDUCTION;
    auto shallow = [&](int a, int bt) {
        return d >= ONE_PLY ? alpha_beta(a, bt, d, ply, true, false) : quiescence(a, bt, ply, true);
    };
    const int score = shallow(alpha, beta);
    if (abort_search) return false;
    if (score <= alpha) {
        ++search_stats.iid_searches;
        shallow(-SEARCH_MATE_VALUE, beta);
        if (abort_search) return false;
    }
    return true;
}

int Search::alpha_beta(int alpha, int beta, int depth, int ply, bool allow_null, bool extended) {
    Board &b = *board;
    // 1. Count the node and look at the clock and the input.
    ++search_stats.nodes;
    if (check_time()) return 0;

    // 2. Per-ply state and the depth limit.
    b.in_check_at_ply[ply + 1] = 0;
    const bool in_check = b.in_check_at_ply[ply];
    b.pv_length[ply] = ply;
    if (ply >= MAX_ALPHA_BETA_PLY) return alpha;

    // 3. Node limit.
    if (node_limit && search_stats.nodes >= node_limit && iteration >= 2) {
        abort_search = 1;
        return 0;
    }

    // 4. A periodic tick of the node count.
    if ((search_stats.nodes & NODES_TICK_MASK) == 0 && request.listener) request.listener->nodes_tick();

    // 5. Repetitions.
    if (repetition_score_applies(ply)) return 0;

    // 6. Tablebases, right after captures and promotions.
    if (ply <= iteration && egtb_prober.max_men > 0 && men_on_board(b) <= egtb_prober.max_men) {
        int score;
        if (tablebase_score(b, ply, score)) return score;
    }

    // 7. Dead draws.
    if (men_on_board(b) < FEW_MEN && b.insufficient_material()) return 0;

    // 8. Transposition table.
    Move hash_move = NO_MOVE;
    int hash_score = 0;
    bool mate_threat = false;
    const int bound = main_hash.probe(b.position_key, ply, beta, depth, hash_move, hash_score, mate_threat, allow_null);
    if ((bound == BOUND_UPPER && hash_score <= alpha) || (bound == BOUND_LOWER && hash_score >= beta) ||
        bound == BOUND_EXACT)
        return hash_score;
    const int entry_alpha = alpha;

    // 9. Null move.
    const int side = b.side_to_move;
    if (NullMove && allow_null && !in_check && !mate_threat &&
        (units_of(b, side) > NULL_MOVE_MIN_UNITS || depth < NULL_MOVE_ANY_MATERIAL_DEPTH) && b.make_null_move()) {
        const bool big = depth > NULL_MOVE_MAX_REDUCTION_DEPTH && units_of(b, side) > NULL_MOVE_MAX_REDUCTION_UNITS;
        const int reduction = big ? NullMoveMax : NullMoveMin;
        ++(big ? search_stats.null_tries_max : search_stats.null_tries_min);
        const int d = depth - reduction - ONE_PLY;
        const int score = d >= ONE_PLY ? -alpha_beta(-beta, -beta + 1, d, ply + 1, false, false)
                                       : -quiescence(-beta, -beta + 1, ply + 1, true);
        b.unmake_null_move();
        if (abort_search) return 0;
        if (score >= beta) {
            ++(big ? search_stats.null_cuts_max : search_stats.null_cuts_min);
            main_hash.store(b.position_key, ply, score, BOUND_LOWER, NO_MOVE, false, depth);
            return score;
        }
        if (score < -SEARCH_MATE_BOUND) mate_threat = true;
    }

    // 10. Internal iterative deepening for a node without a hash move.
    if (IID && hash_move == NO_MOVE && follow_pv && depth >= IID_MIN_DEPTH && allow_null) {
        if (!internal_deepening(alpha, beta, depth, ply)) return 0;
        hash_move = b.pv_moves[ply + 1][ply + 1];
    }

    // 11. The moves, best first.
    Move list[MOVE_LIST_CAPACITY];
    int scores[MOVE_LIST_CAPACITY], exchange[MOVE_LIST_CAPACITY];
    generate_node_moves(b, list, in_check);
    const int count = b.move_count;
    score_moves(list, scores, exchange, count, hash_move, ply);

    // 12. Search them.
    int moves_searched = 0;
    Move best_move = NO_MOVE;
    const Move previous = b.ply >= 1 ? b.move_history[b.ply - 1].move : NO_MOVE;
    int index = 0;
    for (Move move; (move = pick_next_move(index, list, scores, count)) != NO_MOVE;) {
        if (!b.make_move(move)) continue;
        if (!in_check && b.opponent_in_check()) {
            ++search_stats.nodes;
            b.unmake_move();
            continue;
        }

        // 12a. Extensions, scaled down far from the root.
        const int captured = move_captured(move);
        bool child_extended = false;
        int extension = check_extension(b, ply);
        if (mate_threat) {
            extension += MateThreatExtension;
            ++search_stats.mate_threat_extensions;
        }
        extension += move_extension(b, move, previous, extension == 0 && !extended, child_extended);
        if (moves_searched == 0 && in_check && count == 1) {
            extension += SingleRepCheckExtension;
            ++search_stats.single_reply_extensions;
        }
        scale_reduction(extension, ply);

        // 12b. Futility pruning and razoring of the later quiet moves.
        bool futile = false;
        if (moves_searched > 0 && Futility && extension == 0 && std::abs(alpha) < SEARCH_MATE_BOUND &&
            ply > FUTILITY_MIN_PLY && !in_check)
            futile = futility_prunes(b, alpha, depth, extension);

        // 12c. The principal variation search below the move. It stays in
        //      line, like the null move: as helpers they cost a call at
        //      nearly every node.
        const int d = depth + extension - ONE_PLY;
        int score;
        if (moves_searched == 0) {
            ++search_stats.first_move_searches;
            score = d >= ONE_PLY ? -alpha_beta(-beta, -alpha, d, ply + 1, true, child_extended)
                                 : -quiescence(-beta, -alpha, ply + 1, true);
        } else {
            ++search_stats.zero_window_searches;
            score = (d >= ONE_PLY && !futile) ? -alpha_beta(-alpha - 1, -alpha, d, ply + 1, true, child_extended)
                                              : -quiescence(-alpha - 1, -alpha, ply + 1, true);
            if (score > alpha && score < beta && !abort_search) {
                ++search_stats.full_window_re_searches;
                score = d >= ONE_PLY ? -alpha_beta(-beta, -alpha, d, ply + 1, true, child_extended)
                                     : -quiescence(-beta, -alpha, ply + 1, true);
            }
        }
        ++moves_searched;
        b.unmake_move();
        if (abort_search) return 0;

        if (score > alpha) {
            if (score >= beta) {
                if (captured == EMPTY) {
                    b.update_history(move, depth);
                    b.update_killers(move, ply);
                }
                main_hash.store(b.position_key, ply, score, BOUND_LOWER, move, mate_threat, depth);
                ++search_stats.cutoffs;
                if (moves_searched == 1) ++search_stats.first_move_cutoffs;
                return score;
            }
            alpha = score;
            best_move = move;
            b.update_pv(ply, move);
        }
    }

    // 13. No move: mated or stalemated.
    if (moves_searched == 0) return in_check ? ply - SEARCH_MATE_VALUE : 0;

    // 14. Draws by rule.
    if (b.fifty_counter > FIFTY_MOVE_LIMIT) return 0;
    if (men_on_board(b) < FEW_MEN && b.insufficient_material()) return 0;

    // 15. Store what the node proved.
    main_hash.store(b.position_key, ply, alpha, alpha == entry_alpha ? BOUND_UPPER : BOUND_EXACT, best_move,
                    mate_threat, depth);
    return alpha;
}

int Search::quiescence(int alpha, int beta, int ply, bool repetition_test) {
    Board &b = *board;
    ++search_stats.nodes;
    ++search_stats.quiescence_nodes;
    if (check_time()) return 0;

    b.pv_length[ply] = ply;
    if (ply > seldepth) seldepth = ply;
    if (repetition_test && repetition_score_applies(ply)) return 0;
    if (ply >= MAX_QUIESCENCE_PLY) return beta;

    // Stand pat.
    const int stand_pat = b.evaluate(alpha, beta);
    if (stand_pat > alpha) {
        if (stand_pat >= beta) return stand_pat;
        alpha = stand_pat;
    }

    Move list[MOVE_LIST_CAPACITY];
    int scores[MOVE_LIST_CAPACITY], exchange[MOVE_LIST_CAPACITY];
    b.generate_captures(list);
    const int count = b.move_count;
    score_moves(list, scores, exchange, count, NO_MOVE, ply);

    bool searched = false;
    int index = 0;
    for (Move move; (move = pick_next_move(index, list, scores, count)) != NO_MOVE;) {
        if (exchange[index] < 0) {
            ++search_stats.see_cuts;
            continue;
        }
        if (DeltaPrune && exchange[index] < alpha - stand_pat) {
            ++search_stats.delta_cuts;
            continue;
        }
        if (!b.make_move(move)) continue;
        if (b.opponent_in_check()) {
            b.unmake_move();
            continue;
        }
        searched = true;
        const int score = -quiescence(-beta, -alpha, ply + 1, false);
        b.unmake_move();
        if (abort_search) return 0;
        if (score >= beta) return score;
        if (score > alpha) {
            alpha = score;
            b.update_pv(ply, move);
        }
    }
    return searched ? alpha : stand_pat;
}

bool Search::check_time() {
    // A search told to stop unwinds at once and reads no more input: lines
    // behind the one that stopped it belong to the front end after it.
    if (abort_search) return true;
    if (search_stats.nodes <= search_stats.next_poll &&
        (search_stats.nodes % POLL_CLOCK_NODES != 0 || tick_count_ms() - last_poll_ms < POLL_INTERVAL_MS))
        return false;
    last_poll_ms = tick_count_ms();
    search_stats.next_poll =
        search_stats.nodes + (search_mode == SEARCH_PONDERING ? PONDER_POLL_INTERVAL_NODES : POLL_INTERVAL_NODES);
    if (poll_input() && abort_search) return true;

    // The clock ends any iteration, the first ones included: they can take
    // long in a position crowded with pieces.
    if (time_control.allotted == 0 || max_depth != MAX_ITERATIONS || search_mode == SEARCH_PONDERING) return false;
    const uint32_t used = elapsed();
    if (used < time_control.allotted) return false;

    if (extension_allowed && failed_low) {
        log_print("Intento extender el tiempo de b\372squeda\n");
        log_print("Tiempo usado: %ld\n", long(used));
        log_print("Tiempo disponible: %lu\n", (unsigned long)(time_control.own_clock - used));
        if (time_control.try_extend()) {
            extension_allowed = 0;
            log_print("Nuevo tiempo de b\372squeda: %lu\n", (unsigned long)time_control.allotted);
            return false;
        }
        log_print("Tiempo de b\372squeda no extendido. B\372squeda terminada\n");
    }
    abort_search = 1;
    return true;
}

bool Search::should_resign() const {
    return last_score <= ResignValue && !board->in_check() &&
           time_control.opponent_clock >= RESIGN_MIN_OPPONENT_CLOCK && iteration >= RESIGN_MIN_ITERATION &&
           last_score >= -SEARCH_MATE_BOUND;
}

// Move ordering

void Search::score_moves(const Move *list, int *scores, int *exchange, int count, Move hash_move, int ply) {
    Board &b = *board;
    const bool black_first = b.side_to_move == SIDE_BLACK;
    const bool following = follow_pv;
    follow_pv = 0;
    for (int i = 0; i < count; ++i) {
        const Move move = list[i];
        int score = 0, value = 0;
        if (move_captured(move) != EMPTY || move_promotion(move) != EMPTY) {
            value = b.static_exchange(black_first, move_to(move), move_from(move), move_promotion(move));
            score = value >= 0 ? value + CAPTURE_ORDER_BONUS : value;
        }
        exchange[i] = value;
        const int history = b.history_scores[b.squares[move_from(move)]][move_to(move)];
        const int killer = move == b.killer1[ply] ? KILLER1_BONUS : move == b.killer2[ply] ? KILLER2_BONUS : 0;
        if (following) {
            if (move == b.pv_moves[1][ply]) {
                follow_pv = 1;
                score += PV_ORDER_BONUS;
            }
            if (move == hash_move)
                score += PV_ORDER_BONUS;
            else if (move == b.pv_moves[ply + 1][ply + 1])
                score += PV_ORDER_BONUS;
            else if (ply == 1 && iteration >= 2)
                score += int(root_move_nodes[i] / 100);
            else
                score += history + killer;
        } else {
            if (move == hash_move) score += PV_ORDER_BONUS;
            score += history + killer;
        }
        scores[i] = score;
    }
}

Move Search::pick_next_move(int &index, const Move *list, int *scores, int count) {
    int best = -1, best_score = PICK_NONE;
    for (int i = 0; i < count; ++i) {
        if (scores[i] > best_score) {
            best_score = scores[i];
            best = i;
        }
    }
    if (best < 0) return NO_MOVE;
    scores[best] = PICK_NONE;
    index = best;
    return list[best];
}

void Search::scale_reduction(int &value, int ply) const {
    if (value > ONE_PLY) value = ONE_PLY;
    if (ply > 4 * iteration)
        value = 0;
    else if (ply > 2 * iteration)
        value = value * (4 * iteration - ply) / (2 * iteration);
}
