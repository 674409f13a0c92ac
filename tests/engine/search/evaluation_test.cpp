// Static evaluation: hand-worked values of single terms, colour symmetry over
// positions from random games, the two caches, the lazy exit, and piece
// values taking effect.
#include "engine_fixture.h"
#include "hash_tables.h"
#include "search_stats.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// A window no evaluation leaves, so that the lazy exit never fires.
constexpr int WIDE = 1000000;
constexpr int RANDOM_GAMES = 40;
constexpr int RANDOM_GAME_PLIES = 120;
constexpr uint32_t RANDOM_SEED = 20240611;

// Too large for the stack.
Board twin;

int mirrored_home(int square) { return square == ABSENT_SQUARE ? ABSENT_SQUARE : mirror_square[square]; }

// Castling rights and just-castled marks with the colours exchanged: each
// black bit lies two places above its white one.
constexpr int32_t WHITE_CASTLING_BITS = CASTLING_WHITE | CASTLED_WHITE_KING_SIDE | CASTLED_WHITE_QUEEN_SIDE;
constexpr int32_t BLACK_CASTLING_BITS = CASTLING_BLACK | CASTLED_BLACK_KING_SIDE | CASTLED_BLACK_QUEEN_SIDE;
constexpr int BLACK_CASTLING_SHIFT = 2;
int32_t swapped_castling(int32_t castling) {
    return ((castling & WHITE_CASTLING_BITS) << BLACK_CASTLING_SHIFT) |
           ((castling & BLACK_CASTLING_BITS) >> BLACK_CASTLING_SHIFT);
}

// The position with the colours exchanged and the board reflected top to
// bottom, every derived field and key rebuilt.
void make_twin(const Board &from, Board &to) {
    std::copy(std::begin(from.squares), std::end(from.squares), to.squares);
    to.side_to_move = from.side_to_move;
    to.mirror_colours();
    to.castling = swapped_castling(from.castling);
    to.ep_square = from.ep_square == NO_SQUARE ? NO_SQUARE : mirror_square[from.ep_square];
    to.king_home[COLOUR_WHITE] = mirrored_home(from.king_home[COLOUR_BLACK]);
    to.king_home[COLOUR_BLACK] = mirrored_home(from.king_home[COLOUR_WHITE]);
    to.rook_home[WHITE_QUEEN_ROOK] = mirrored_home(from.rook_home[BLACK_QUEEN_ROOK]);
    to.rook_home[WHITE_KING_ROOK] = mirrored_home(from.rook_home[BLACK_KING_ROOK]);
    to.rook_home[BLACK_QUEEN_ROOK] = mirrored_home(from.rook_home[WHITE_QUEEN_ROOK]);
    to.rook_home[BLACK_KING_ROOK] = mirrored_home(from.rook_home[WHITE_KING_ROOK]);
    to.compute_bitboards();
    to.position_key = to.compute_key();
    to.pawn_key = to.compute_pawn_key();
}

// Three or more bishops covering both square colours: the bishop-colour term
// then picks the dark-squared ones for either side, which is not symmetric.
bool mixed_bishop_crowd(const Board &b) {
    for (int code : {WHITE_BISHOP, BLACK_BISHOP}) {
        Bitboard bishops = b.piece_bb[code];
        if (bit_count(bishops) >= 3 && (bishops & light_squares) && (bishops & dark_squares)) return true;
    }
    return false;
}

// Evaluates past whatever the evaluation cache holds for the position.
int evaluate_uncached(Board &b, int alpha = -WIDE, int beta = WIDE) {
    EvalHashEntry &entry = eval_hash.entry_for(b.position_key);
    entry.key_low = ~key_low(b.position_key);
    return b.evaluate(alpha, beta);
}

std::vector<std::string> perft_fens() {
    std::vector<std::string> fens;
    std::ifstream in(TEST_DATA_DIR "/perft.txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) fens.push_back(line.substr(0, line.find(';')));
    return fens;
}

class Eval : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        allocate_hash_tables();
        LazyEval = 0;
        max_positional_deviation = 0;
        search_stats.clear();
        twin.init_zobrist_keys();
    }

    // The legal moves of game_board.
    std::vector<Move> legal_moves() {
        Move list[MOVE_LIST_CAPACITY];
        game_board.generate_all(list);
        std::vector<Move> legal;
        const int count = game_board.move_count;
        for (int i = 0; i < count; ++i) {
            if (!game_board.make_move(list[i])) continue;
            if (!game_board.opponent_in_check()) legal.push_back(list[i]);
            game_board.unmake_move();
        }
        return legal;
    }

    // Compares game_board with its twin, lazy evaluation off and on; returns
    // whether the position was compared.
    bool check_twin(const std::string &where) {
        if (mixed_bishop_crowd(game_board)) return false;
        make_twin(game_board, twin);
        LazyEval = 0;
        const int score = evaluate_uncached(game_board);
        EXPECT_EQ(evaluate_uncached(twin), score) << where << " " << game_board.to_fen();
        LazyEval = 1;
        EXPECT_EQ(evaluate_uncached(game_board), score) << where << " lazy " << game_board.to_fen();
        EXPECT_EQ(evaluate_uncached(twin), score) << where << " lazy twin " << game_board.to_fen();
        LazyEval = 0;
        return true;
    }
};

}  // namespace

TEST_F(Eval, StartPositionIsZeroForEitherSide) {
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(game_board.evaluate(-WIDE, WIDE), 0);
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(game_board.evaluate(-WIDE, WIDE), 0);
}

// Whole evaluations worked out by hand. Unless a line says otherwise: no
// castling rights and no knight or bishop at home (no development term), both
// kings on the squares the FEN gave them (shelter 0), at least one side with
// 14 piece units or fewer (endgame: king table 0 on e1 and e8, no shelter
// files, no storm), and both sides at most 3 piece units (no imbalance).
// Pawn terms: table, weak -5, isolated -3 more, on a file without enemy pawns
// weak -4 or isolated -8, doubled 2n - 2 each, passed 2 x table and +15 when
// not isolated.
TEST_F(Eval, HandWorkedPositions) {
    struct Case {
        const char *what;
        const char *fen;
        int score;
    };
    const Case cases[] = {
        // Pd5: table 17, weak -5, isolated -3, half-open isolated -8, passed +34.
        // 100 + (17 - 5 - 3 - 8 + 34) = 135.
        {"isolated passed pawn", "4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", 135},
        // The same for black to move.
        {"isolated passed pawn, black to move", "4k3/8/8/3P4/8/8/8/4K3 b - - 0 1", -135},
        // Pd5 and Pe5 guard each other's flank: neither is weak; each is
        // 17 + 34 + 15 = 66. 200 + 132 = 332.
        {"connected passed pawns", "4k3/8/8/3PP3/8/8/8/4K3 w - - 0 1", 332},
        // Pe4: 15 - 5 - 3 - 2 (doubled) = 5; Pe3: 11 - 8 - 2 = 1; the black
        // pawn on e5 blocks the file, so nothing is passed or half-open.
        // pe5 (black view): 15 - 5 - 3 = 7. 100 + 5 + 1 - 7 = 99.
        {"doubled isolated pawns", "4k3/8/8/4p3/4P3/4P3/8/4K3 w - - 0 1", 99},
        // Pd4: not weak (e3 is behind it), passed 15 + 30 + 15 = 60.
        // Pe3: weak (d4 ahead, f empty), not isolated, half-open -4; f5 stops
        // it passing: 11 - 5 - 4 = 2. pf5: 11 - 5 - 3 - 8 = -5 for black.
        // 100 + 60 + 2 + 5 = 167.
        {"backward pawn on a half-open file", "4k3/8/8/5p2/3P4/4P3/8/4K3 w - - 0 1", 167},
        // No pawns at all, so the pawn entry is the cold cache's zero entry.
        // Imbalance: two minors against none, majors equal: +120. Pair with
        // 0 pawns: +60. Bc1 and Bf1: table -2, 7 free squares x 3 = 21 each.
        // Development runs (bishops at home) and finds nothing.
        // 600 + 120 + 60 + 19 + 19 = 818.
        {"bishop pair", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 818},
        // One dark bishop, pawns on c3 and d4 (both dark): -8. Pc3: 8 - 5
        // (d4 ahead) - 4 (half-open) + 16 + 15 = 30; Pd4: 15 + 30 + 15 = 60.
        // Bc1: -2 + 7 squares x 3 = 19. White has 3 units: no imbalance.
        // 500 + 90 - 8 + 19 = 601.
        {"bishop on the colour of its pawns", "4k3/8/8/8/3P4/2P5/8/2B1K3 w - - 0 1", 601},
        // Imbalance: a rook against nothing +120. Ra7 with the king on e8:
        // seventh-rank bonus for one piece 25. Mobility 7 + 7 = 14: 9; table
        // 0; open file +3. 500 + 120 + 25 + 12 = 657.
        {"rook on the seventh", "4k3/R7/8/8/8/8/8/4K3 w - - 0 1", 657},
        // Imbalance +120, seventh rank 25 (only b7 is there). Rb7 (first
        // visited): mobility 7 + 7 = 14: 9, open file 3, b1 still to come on
        // the file: 10. Rb1: a1, c1, d1, e1 and b2-b7 make 10: 7, open file
        // 3. 1000 + 120 + 25 + 22 + 10 = 1177.
        {"doubled rooks on an open file", "4k3/1R6/8/8/8/8/8/1R2K3 w - - 0 1", 1177},
        // Ba7 behind pb6, which pc7 defends: -180. pb6 (black view, b3): 3,
        // passed 6 + 15 = 24; pc7: 0 - 5 - 4 + 15 = 6. Ba7: dark bishop, no
        // white pawns: 0; table -2; b8 free, b6 guarded by c7: 3.
        // 300 - 200 - 30 - 180 + 1 = -109.
        {"trapped bishop", "4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1", -109},
        // Without c7 the pawn on b6 is undefended and the bishop not trapped.
        // pb6: 3 - 5 - 3 - 8 + 6 = -7 for black. Ba7: -2, b8 and b6 free: 6.
        // 300 - 100 + 7 + 4 = 211.
        {"bishop behind an undefended pawn", "4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", 211},
        // Nd5 out of reach of black pawns, guarded by Pe4: (5 + 3) x 2 = 16,
        // table 10. Pe4: 15 - 16 + 30 = 29. 400 + 29 + 26 = 455.
        {"knight outpost", "4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", 455},
        // The short castling right keeps development on: d2 blocked by Nd3
        // -5, queen on a1 -200. Imbalance: minors 1-0, majors 3-0: none of the
        // cases, 0. Pd2: 0 - 16 (isolated, half-open), passed with table 0.
        // Rh1: g1, f1, e1 and h2-h8 make 10: 7, open file 3. Nd3: 5. Qa1: -10.
        // 1800 - 205 - 16 + 10 + 5 - 10 = 1584.
        {"early queen and blocked d-pawn", "4k3/8/8/8/8/3N4/3P4/Q3K2R w K - 0 1", 1584},
        // Middle game (15 units a side), kings on opposite wings. Material,
        // imbalance, development, knights, queens and king tables cancel.
        // Pawns: Pa4 -5, Pf2 passed +15, pc7 passed 15, ph4 -2: -3.
        // Shelter: each king has its three pawns one row ahead: 0.
        // Storm distances at f, g, h of black's rearmost pawns 1 + 1 + 3,
        // less those of white's at a, b, c 4 + 1 + 1: 3 x -1 = -3. Open
        // files: b and c toward black's king +14; f and g toward white's -14.
        // -3 - 3 = -6.
        {"pawn storm against opposite kings", "1k1q2n1/ppp5/5n2/8/P6p/2N5/5PPP/1N1Q2K1 w - - 0 1", -6},
        // Without pawns the storm terms cancel: three empty files on each side
        // read as rearmost rows 1 and 6 alike, and the open files give +20 and
        // -20. Every other term pairs off between the colours too: 0.
        {"pawnless middle game, kings on opposite wings", "1k1qr1n1/8/8/8/8/8/8/1N1QR1K1 w - - 0 1", 0},
        // Its own colour mirror, with two queens on one rank while the
        // development term runs for both sides: 0.
        {"two queens a side on the back rank", "q1q1k2r/8/8/8/8/8/8/Q1Q1K2R w Kk - 0 1", 0},
    };
    for (const Case &c : cases) {
        eval_hash.clear();
        pawn_hash.clear();
        position(c.fen);
        EXPECT_EQ(game_board.evaluate(-WIDE, WIDE), c.score) << c.what;
    }
}

TEST_F(Eval, MaterialImbalance) {
    struct Case {
        const char *what;
        const char *fen;
        int score;
    };
    const Case cases[] = {
        {"two minors for a rook", "r3k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", 120},
        {"one minor for a rook", "r3k3/8/8/8/8/8/8/1N2K3 w - - 0 1", -30},
        {"rook and minor against nothing", "4k3/8/8/8/8/8/8/R1B1K3 w - - 0 1", 0},
        {"two minors more, majors equal", "q3k3/8/8/8/8/8/8/RNBRK3 w - - 0 1", 120},
        {"queen and three minors against nothing", "4k3/8/8/8/8/8/8/QNBBK3 w - - 0 1", 120},
        {"queen and two minors against nothing", "4k3/8/8/8/8/8/8/QNB1K3 w - - 0 1", 0},
        {"a rook more, minors equal", "n3k3/8/8/8/8/8/8/RN2K3 w - - 0 1", 120},
        {"queen against two rooks", "r2rk3/8/8/8/8/8/8/3QK3 w - - 0 1", 60},
        {"two rooks against a queen", "3qk3/8/8/8/8/8/8/R2RK3 w - - 0 1", -60},
        {"black's two minors for a rook", "1nb1k3/8/8/8/8/8/8/R3K3 w - - 0 1", -120},
        {"a lone knight is too little to count", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(position(c.fen).material_imbalance(), c.score) << c.what;
}

TEST_F(Eval, KingShelterFollowsCastlingAndPawns) {
    // After O-O the just-castled mark is worth 24; g3 is two rows ahead of
    // the king (-8), h4 three (-14), f2 one (0): 2. Black's king is at home
    // (0) with no pawns on d, e or f: 3 x -12 = -36.
    Board &b = position("4k3/8/8/8/7P/6P1/5P2/4K2R w K - 0 1");
    ASSERT_TRUE(b.make_move(b.parse_move("e1g1")));
    PawnHashEntry entry;
    b.evaluate_pawns(entry);
    EXPECT_EQ(b.king_shelter_white(entry, false), 2);
    EXPECT_EQ(b.king_shelter_white(entry, true), 24);
    EXPECT_EQ(b.king_shelter_black(entry, false), -36);
    EXPECT_EQ(b.king_shelter_black(entry, true), 0);
    check_twin("just castled");
    // The next move clears the mark: white's king is off its home square with
    // a pawn on its file (-7), black's is off its home with none (-15).
    ASSERT_TRUE(b.make_move(b.parse_move("e8d8")));
    EXPECT_EQ(b.king_shelter_white(entry, false), -7 - 22);
    EXPECT_EQ(b.king_shelter_black(entry, true), -15);
    EXPECT_EQ(b.king_shelter_black(entry, false), -15 - 36);
}

TEST_F(Eval, Mobility) {
    // Bc1: b2 holds its own pawn; d2, f4 and the knight on g5 count, e3 is
    // covered by the pawn on d4: 3 x 3 = 9.
    Board &b = position("4k3/8/8/6n1/3p4/8/1P6/2B1K3 w - - 0 1");
    EXPECT_EQ(b.bishop_mobility(C1), 9);
    // The same for black: Bc8 against a white pawn on d5 and a knight on g4.
    position("2b1k3/1p6/8/3P4/6N1/8/8/4K3 b - - 0 1");
    EXPECT_EQ(game_board.bishop_mobility(C8), 9);
    // Rooks count every square reached, blockers of either colour included.
    position("4k3/1R6/8/8/8/8/8/1R2K3 w - - 0 1");
    EXPECT_EQ(game_board.rook_mobility(B7), 14);
    EXPECT_EQ(game_board.rook_mobility(B1), 10);
}

TEST_F(Eval, MirroredTwinsEvaluateAlike) {
    int compared = 0;
    // The published perft positions and every position one move from them.
    for (const std::string &fen : perft_fens()) {
        position(fen.c_str());
        compared += check_twin(fen);
        for (Move m : legal_moves()) {
            game_board.make_move(m);
            compared += check_twin(fen + " after a move");
            game_board.unmake_move();
        }
    }
    // Random games from the start position; promotions and castlings come
    // along on the way.
    std::mt19937 random(RANDOM_SEED);
    for (int game = 0; game < RANDOM_GAMES; ++game) {
        game_board.new_game();
        for (int ply = 0; ply < RANDOM_GAME_PLIES; ++ply) {
            std::vector<Move> moves = legal_moves();
            if (moves.empty()) break;
            game_board.make_move(moves[random() % moves.size()]);
            compared += check_twin("game " + std::to_string(game));
        }
    }
    EXPECT_GT(compared, 4000);
}

TEST_F(Eval, OutsizedCountsStayInsideTheTables) {
    // Fourteen heavy pieces on black's last two ranks, and two bishops with
    // 28 pawns on the board, read the tables' last entries: 300 and 30.
    // The lazy exit with no margin gives the score before the piece terms.
    LazyEval = 1;
    // 8 x 900 + 6 x 500, majors 22 against 0: +120, seventh rank: +300.
    Board &heavy = position("k1RRRRRR/QQQQQQQQ/8/8/8/8/8/7K b - - 0 1");
    EXPECT_EQ(heavy.evaluate(0, 1), -(10200 + 120 + 300));
    // 2 x 300 + 13 x 100 - 15 x 100, two minors against none: +120, pair: +30.
    Board &pawns = position("k6K/pppppppp/ppppppp1/8/PPPPPPPP/PPPPP3/BB6/8 w - - 0 1");
    PawnHashEntry entry;
    pawns.evaluate_pawns(entry);
    EXPECT_EQ(pawns.evaluate(WIDE, WIDE) - entry.score, 400 + 120 + 30);
    // Both evaluate alike with the colours exchanged.
    LazyEval = 0;
    for (const char *fen : {"k1RRRRRR/QQQQQQQQ/8/8/8/8/8/7K b - - 0 1",
                            "k6K/pppppppp/ppppppp1/8/PPPPPPPP/PPPPP3/BB6/8 w - - 0 1"}) {
        position(fen);
        check_twin(fen);
    }
}

TEST_F(Eval, SecondEvaluationIsACacheHit) {
    position("4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1");
    const int score = game_board.evaluate(-WIDE, WIDE);
    EXPECT_EQ(game_board.evaluate(-WIDE, WIDE), score);
    EXPECT_EQ(search_stats.eval_probes, 2u);
    EXPECT_EQ(search_stats.eval_hits, 1u);
    EXPECT_EQ(search_stats.eval_stores, 1u);
    EXPECT_EQ(search_stats.full_evaluations, 1u);
    EXPECT_EQ(search_stats.pawn_evaluations, 1u);
    // Same pawns, another position: the pawn cache answers.
    position("4k3/8/8/3B4/4P3/8/8/4K3 w - - 0 1");
    game_board.evaluate(-WIDE, WIDE);
    EXPECT_EQ(search_stats.pawn_probes, 2u);
    EXPECT_EQ(search_stats.pawn_hits, 1u);
    EXPECT_EQ(search_stats.pawn_evaluations, 1u);
    // The stored score is the side to move's.
    position("4k3/8/8/3N4/4P3/8/8/4K3 b - - 0 1");
    EXPECT_EQ(game_board.evaluate(-WIDE, WIDE), -score);
    EXPECT_EQ(game_board.evaluate(-WIDE, WIDE), -score);
}

TEST_F(Eval, LazyExitOutsideTheWindow) {
    // Rook on the seventh: 657 in full, of which 645 come before the piece
    // terms (material 500, imbalance 120, seventh rank 25).
    LazyEval = 1;
    struct Case {
        const char *fen;
        int alpha, beta, margin, score;
    };
    const Case cases[] = {
        {"4k3/R7/8/8/8/8/8/4K3 w - - 0 1", 700, 800, 0, 645},    // below alpha
        {"4k3/R7/8/8/8/8/8/4K3 w - - 0 1", 700, 800, 50, 695},   // below alpha by less than the margin
        {"4k3/R7/8/8/8/8/8/4K3 w - - 0 1", -100, 600, 0, 645},   // above beta
        {"4k3/R7/8/8/8/8/8/4K3 w - - 0 1", -100, 600, 40, 605},  // above beta by more than the margin
        {"4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 0, 100, 20, -625},    // black to move, below alpha
    };
    for (const Case &c : cases) {
        eval_hash.clear();
        search_stats.clear();
        max_positional_deviation = c.margin;
        position(c.fen);
        EXPECT_EQ(game_board.evaluate(c.alpha, c.beta), c.score)
            << c.alpha << " " << c.beta << " " << c.margin;
        EXPECT_EQ(search_stats.lazy_evaluations, 1u);
        EXPECT_EQ(search_stats.eval_stores, 0u);
        EXPECT_EQ(max_positional_deviation, c.margin);
    }
    // Inside the window the evaluation is full, stored, and widens the margin
    // to |500 - 657|.
    eval_hash.clear();
    search_stats.clear();
    max_positional_deviation = 0;
    position("4k3/R7/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(game_board.evaluate(600, 700), 657);
    EXPECT_EQ(search_stats.lazy_evaluations, 0u);
    EXPECT_EQ(search_stats.eval_stores, 1u);
    EXPECT_EQ(max_positional_deviation, 157);
    // With the margin that wide the same window no longer exits early.
    position("4k3/R7/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(game_board.evaluate(-800, -700), -657);
    EXPECT_EQ(search_stats.lazy_evaluations, 0u);
}

TEST_F(Eval, PieceValueChangeTakesEffect) {
    const char *fen = "4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1";
    EXPECT_EQ(position(fen).evaluate(-WIDE, WIDE), 455);
    KnightValue = 350;
    refresh_piece_values();
    EXPECT_EQ(piece_value[WHITE_KNIGHT], 350);
    EXPECT_EQ(piece_value[BLACK_KNIGHT], 350);
    // Material is a board field: the next setup counts the new value, and the
    // cached score of the same position is not served again.
    EXPECT_EQ(position(fen).evaluate(-WIDE, WIDE), 505);
}
