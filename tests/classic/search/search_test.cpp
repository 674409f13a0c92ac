// The node search: mate and stalemate scores, the capture search's king
// capture, the null-move conditions, the extensions and their caps, and the
// move ordering (table move, PV, killers, history).
#include "search_fixture.h"

namespace {

// Searches the current position as the node at ply p, with the given depth,
// full window and null move allowed.
int search_node(int p, int depth, bool null_allowed = true, bool recapture = false) {
    search_ply = p;
    check_flags[p] = in_check();
    return search(-MATE_SCORE, MATE_SCORE, depth, null_allowed, recapture);
}

// The depth the table holds for the position after move: how deep the node
// below it was searched (a probe answers from that depth on, not deeper).
int stored_depth_after(const MoveRecord &move) {
    const int p = search_ply;
    make_move(move);
    HashProbe probe;
    bool hint = true;
    int depth = -1;
    for (int d = 0; d <= 64; ++d) {
        const int32_t bound = tt_probe(0, d, &probe, &hint);
        if (bound == BOUND_TOO_SHALLOW || bound == BOUND_NOT_FOUND) break;
        depth = d;
    }
    unmake_move(move);
    search_ply = p;
    return depth;
}

}  // namespace

TEST_F(ClassicSearch, MatedAndStalematedNodes) {
    iteration = 1;
    // Fool's mate: white is mated; at ply 3 that is 3 - 10000.
    position("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    EXPECT_EQ(search_node(3, 16), -9997);
    // Stalemate is a draw at any ply.
    position("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(search_node(4, 16), 0);
}

TEST_F(ClassicSearch, CaptureSearchAnswersAKingCapture) {
    // White to move can take the black king: the move before was illegal.
    position("R3k3/8/8/8/8/8/8/4K3 w - - 0 1");
    search_ply = 3;
    EXPECT_EQ(quiesce(-MATE_SCORE, MATE_SCORE, QUIESCENCE_DEPTH), KING_CAPTURE_SCORE);
    EXPECT_EQ(KING_CAPTURE_SCORE, 50000);
}

TEST_F(ClassicSearch, NullMoveOnlyWhereItIsSafe) {
    // One ply, and no child extended (iteration 0 puts every child past four
    // times the iteration): every child is a capture search, so only this
    // node can pass.
    struct Case {
        const char *name;
        const char *fen;
        int phase;
        int beta;
        bool threat_in_table;
        uint64_t tries;
    } cases[] = {
        {"quiet middlegame", "r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 4 4", PHASE_MIDDLEGAME,
         0, false, 1},
        {"in check", "rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3", PHASE_MIDDLEGAME, 0, false, 0},
        {"pawns and king only for one side", "4k3/pppp4/8/8/8/8/4PPPP/3NK3 w - - 0 1", PHASE_ENDING, -1000, false, 0},
        {"mate threat from the table", "r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 4 4",
         PHASE_MIDDLEGAME, 0, true, 0},
        {"ending, the verification holds beta", "4k3/pppn4/8/8/8/8/4PPPP/3NK3 w - - 0 1", PHASE_ENDING, -1000, false, 1},
        {"ending, the verification fails", "4k3/pppn4/8/8/8/8/4PPPP/3NK3 w - - 0 1", PHASE_ENDING, 1000, false, 0},
    };
    iteration = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        position(c.fen);
        tt_clear();
        reset_statistics();
        game_phase = c.phase;
        search_ply = 2;
        check_flags[2] = in_check();
        if (c.threat_in_table) tt_store(0, 0, true, NULL_MOVE, BOUND_LOWER);
        search(c.beta - 1, c.beta, PLY_UNITS, true, false);
        EXPECT_EQ(search_counters.null_move_tries, c.tries);
    }
}

TEST_F(ClassicSearch, ExtensionsAreCappedAtOnePlyAndFadeDeepInTheTree) {
    // Black is in check and has one reply, Nh5, which checks: check, single
    // reply and (from the table) a mate threat would add 8 + 6 + 6.
    const char *fen = "7k/8/5P2/8/2B2n1R/6K1/8/8 b - - 0 1";
    struct Case {
        int iteration;
        int ply;
        int child_depth;  // of a node searched 16 deep
    } cases[] = {
        {20, 2, 16},  // capped at 8 eighths
        {2, 4, 14},   // child ply 5 beyond 2 x 2: 8 x (8 - 5) / 4 = 6
        {1, 4, 8},    // child ply 5 beyond 4 x 1: no extension
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ply);
        position(fen);
        tt_clear();
        iteration = c.iteration;
        search_ply = c.ply;
        tt_store(0, 0, true, NULL_MOVE, BOUND_LOWER);
        search_node(c.ply, 16);
        EXPECT_EQ(stored_depth_after(move_of("f4h5")), c.child_depth);
    }
}

TEST_F(ClassicSearch, RecaptureExtendsTheAnswerOnly) {
    // Black's knight has just taken on d5; Nxd5 takes back.
    const char *fen = "3q2k1/5ppp/8/3n4/8/2N5/5PPP/6K1 w - - 0 1";
    const MoveRecord black_took = {0, static_cast<uint8_t>(square_at(5, 5)), static_cast<uint8_t>(square_at(3, 4)),
                                   WHITE_PAWN, 0, 0};
    MoveRecord elsewhere = black_took;
    elsewhere.to = static_cast<uint8_t>(square_at(4, 3));
    struct Case {
        const char *name;
        MoveRecord before;
        bool recapture_flag;
        int child_depth;
    } cases[] = {
        {"a capture answered on its square", black_took, false, 16 + 6 - 8},
        {"the answer to an extended recapture", black_took, true, 16 - 8},
        {"a capture on another square", elsewhere, false, 16 - 8},
    };
    iteration = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        position(fen);
        tt_clear();
        move_stack[3] = c.before;
        search_node(3, 16, false, c.recapture_flag);
        EXPECT_EQ(stored_depth_after(move_of("c3d5")), c.child_depth);
    }
}

TEST_F(ClassicSearch, OrderingPutsTheTableMoveThenKillersFirst) {
    position("r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 4 4");
    MoveRecord moves[MAX_MOVES];
    int32_t keys[MAX_MOVES], exchange[MAX_MOVES];
    generate_moves(moves);
    const int count = move_count;
    auto key_of = [&](const char *text) {
        for (int i = 0; i < count; ++i)
            if (text_of(moves[i]) == text) return keys[i];
        ADD_FAILURE() << text;
        return 0;
    };
    search_ply = 3;
    iteration = 4;
    follow_pv = 0;
    killer_moves[3] = {};
    // Killers climb by their counts: a2a3 three times (killer 1), h2h3 twice (killer 2).
    for (const char *move : {"a2a3", "a2a3", "a2a3", "h2h3", "h2h3"}) update_killers(move_of(move));
    EXPECT_EQ(text_of(killer_moves[3].moves[0]), "a2a3");
    EXPECT_EQ(text_of(killer_moves[3].moves[1]), "h2h3");
    score_moves(moves, keys, exchange, count, move_of("d2d4"));
    EXPECT_EQ(key_of("d2d4"), PV_MOVE_KEY);
    EXPECT_EQ(key_of("a2a3"), KILLER_KEYS[0]);
    EXPECT_EQ(key_of("h2h3"), KILLER_KEYS[1]);
    EXPECT_EQ(key_of("b2b3"), 0);
    // A capture that loses material (Nxe5 Nxe5) comes after the quiet moves.
    EXPECT_EQ(key_of("f3e5"), 100 - 310);
    // History separates the quiet moves that are no killers.
    add_history(move_of("b2b3"), 5 * PLY_UNITS);
    score_moves(moves, keys, exchange, count, NULL_MOVE);
    EXPECT_EQ(key_of("b2b3"), 5);
    EXPECT_EQ(key_of("d2d4"), 0);

    // Following the PV: its move of this ply first, and the flag stays up
    // while the lists hold it.
    pv_table[1][3] = move_of("g2g3");
    follow_pv = 1;
    score_moves(moves, keys, exchange, count, move_of("d2d4"));
    EXPECT_EQ(key_of("g2g3"), PV_MOVE_KEY);
    EXPECT_EQ(key_of("d2d4"), PV_MOVE_KEY);
    EXPECT_EQ(follow_pv, 1);
    pv_table[1][3] = move_of("g2g4");
    pv_table[1][3].to = SQ_H8;  // no such move here
    score_moves(moves, keys, exchange, count, NULL_MOVE);
    EXPECT_EQ(follow_pv, 0);

    // Regression: a capture search with no capture to order returned before
    // its ordering, and the next list was still ordered by the PV.
    position("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    search_ply = 3;
    follow_pv = 1;
    EXPECT_GT(quiesce(-MATE_SCORE, MATE_SCORE, QUIESCENCE_DEPTH), 0);
    EXPECT_EQ(follow_pv, 0);
}

TEST_F(ClassicSearch, KillersTradePlacesByTheirCounts) {
    search_ply = 5;
    killer_moves[5] = {};
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const MoveRecord a = move_of("a2a3"), b = move_of("b2b3"), c = move_of("c2c3"), d = move_of("d2d3");
    auto killers = [] {
        std::string s;
        for (int k = 0; k < KILLERS; ++k)
            s += text_of(killer_moves[5].moves[k]) + ":" + std::to_string(killer_moves[5].counts[k]) + " ";
        return s;
    };
    search_ply = 5;
    update_killers(a);  // a enters as killer 3
    EXPECT_EQ(killers(), "xxxx:0 xxxx:0 a2a3:1 ");
    update_killers(a);  // its count passes killer 2's: up one place
    EXPECT_EQ(killers(), "xxxx:0 a2a3:2 xxxx:0 ");
    update_killers(a);  // and past killer 1's
    EXPECT_EQ(killers(), "a2a3:3 xxxx:0 xxxx:0 ");
    update_killers(b);
    update_killers(c);  // a new move always replaces killer 3
    EXPECT_EQ(killers(), "a2a3:3 xxxx:0 c2c3:1 ");
    update_killers(d);
    update_killers(d);
    update_killers(d);
    EXPECT_EQ(killers(), "a2a3:3 d2d3:3 xxxx:0 ");  // equal counts keep their places
}

TEST_F(ClassicSearch, TablebaseAnswersReplaceTheSearchBelowTheRoot) {
    static int calls;
    static int answer;
    tablebase_probe_hook = [] {
        ++calls;
        return answer;
    };
    struct Case {
        const char *name;
        int32_t men;  // of the tables loaded
        int answer;
        bool searched_on;  // the score is the search's own
        int32_t score;
    } cases[] = {
        // A drawn table still tells the side ahead in material: +1, -1 for the other.
        {"drawn", 5, 0, false, 1},
        {"won for the side to move below the root", 5, -(MATE_SCORE - 2 - 2), false, MATE_SCORE - 2 - 2},
        {"no value", 5, EGTB_NO_RESULT, true, 0},
        {"no tables loaded", 0, 0, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        position("8/8/8/4k3/8/8/8/R3K3 w - - 0 1");
        tablebase_men = c.men;
        answer = c.answer;
        calls = 0;
        think_to_depth(3);
        if (c.searched_on) {
            EXPECT_GT(root_score, 300);  // a rook up
        } else {
            EXPECT_EQ(root_score, c.score);
        }
        EXPECT_EQ(calls > 0, c.men > 0);
    }
}
