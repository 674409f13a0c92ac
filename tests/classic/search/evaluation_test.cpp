// The classic evaluation: scores added up by hand term by term, colour
// mirrors that must score alike, the phase limits and the draws for lack of
// material.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "bitboards.h"
#include "board.h"
#include "classic_state.h"
#include "evaluation.h"
#include "game.h"
#include "position.h"

namespace {

// A position for the evaluation: a FEN placement, the side to move and the
// castling field; castled_white is 0, 1 or 2 and castled_black 0, 3 or 4.
struct Position {
    const char *placement;
    int side;
    const char *castling;
    int castled_white;
    int castled_black;
};

// Puts a setup on the board. moved_count marks every square of the first two
// and last two ranks whose man is not the one the game started with, and the
// king and rook home squares whose castling the field does not grant; the
// king squares start at 0, as after reading a FEN.
void set_position(const Position &setup) {
    std::copy(EMPTY_BOARD.begin(), EMPTY_BOARD.end(), mailbox);
    const std::string pieces = "PpNnKkRrQqBb";
    int rank = 7, file = 0;
    for (const char *c = setup.placement; *c; ++c) {
        if (*c == '/') {
            --rank;
            file = 0;
        } else if (std::isdigit(static_cast<unsigned char>(*c))) {
            file += *c - '0';
        } else {
            mailbox[square_at(file++, rank)] = static_cast<int32_t>(pieces.find(*c)) + 1;
        }
    }
    std::fill(std::begin(moved_count), std::end(moved_count), 0);
    for (int square = FIRST_INNER_SQUARE; square <= LAST_INNER_SQUARE; ++square) {
        const int row = RANK_OF[square];
        if (board_tables::inner(square) && (row <= 2 || row >= 7) && mailbox[square] != START_BOARD[square])
            moved_count[square] = 1;
    }
    const std::string castling = setup.castling;
    auto grants = [&](char letter) { return castling.find(letter) != std::string::npos; };
    moved_count[SQ_E1] |= !grants('K') && !grants('Q');
    moved_count[SQ_H1] |= !grants('K');
    moved_count[SQ_A1] |= !grants('Q');
    moved_count[SQ_E8] |= !grants('k') && !grants('q');
    moved_count[SQ_H8] |= !grants('k');
    moved_count[SQ_A8] |= !grants('q');
    white_king_square = black_king_square = 0;
    rebuild_position();
    side_to_move = setup.side;
    castled_white = setup.castled_white;
    castled_black = setup.castled_black;
}

int evaluate_in(const Position &setup, int phase) {
    set_position(setup);
    game_phase = phase;
    return evaluate();
}

// The colour mirror: ranks reversed, colours and castling exchanged, the
// other side to move.
struct Mirror {
    std::string placement;
    std::string castling;
    Position original;
    // Points into this holder's strings.
    Position position() const {
        return {placement.c_str(), original.side == WHITE ? BLACK : WHITE, castling.c_str(),
                original.castled_black ? original.castled_black - 2 : 0,
                original.castled_white ? original.castled_white + 2 : 0};
    }
};

Mirror mirror(const Position &setup) {
    Mirror result;
    result.original = setup;
    std::vector<std::string> ranks(1);
    for (const char *c = setup.placement; *c; ++c) {
        if (*c == '/')
            ranks.emplace_back();
        else
            ranks.back() += *c;
    }
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank) {
        if (!result.placement.empty()) result.placement += '/';
        result.placement += *rank;
    }
    auto swap_case = [](std::string &text) {
        for (char &c : text)
            c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                             : static_cast<char>(std::toupper(c));
    };
    swap_case(result.placement);
    result.castling = setup.castling;
    swap_case(result.castling);
    return result;
}

const char *const PHASE_NAMES[] = {"opening", "middlegame", "ending"};

class ClassicEvaluation : public ClassicTest {
protected:
    void SetUp() override {
        new_game();
        root_piece_count = 0;
    }
};

}  // namespace

TEST_F(ClassicEvaluation, StartPositionScoresZeroInEveryPhaseForBothSides) {
    EXPECT_EQ(game_phase, PHASE_OPENING);
    for (int phase : {PHASE_OPENING, PHASE_MIDDLEGAME, PHASE_ENDING})
        for (int side : {WHITE, BLACK}) {
            new_game();
            side_to_move = side;
            game_phase = phase;
            EXPECT_EQ(evaluate(), 0) << PHASE_NAMES[phase] << " side " << side;
        }
}

TEST_F(ClassicEvaluation, NewGameResetsThePhase) {
    game_phase = PHASE_ENDING;
    new_game();
    EXPECT_EQ(game_phase, PHASE_OPENING);
}

// Each score below is added up by hand in the comment above it (S from
// white's side; the kings' material cancels unless one is missing).
TEST_F(ClassicEvaluation, HandAddedScoresPinEachTerm) {
    struct Case {
        Position setup;
        int phase;
        int root_men;
        int expected;
        const char *terms;
    };
    const Case cases[] = {
        // a2 isolated on its start rank and on a file without black pawns:
        // opening 2 + 3 + 5, both kings pay 3 x 8 for missing shields; passed
        // but isolated: p = 0 and no bonus. 100 - 10.
        {{"4k3/8/8/8/8/8/P7/4K3", WHITE, "KQkq", 0, 0}, PHASE_OPENING, 0, 90, "isolated on start rank"},
        // Middlegame: 8 + 4 + 8. 100 - 20.
        {{"4k3/8/8/8/8/8/P7/4K3", WHITE, "KQkq", 0, 0}, PHASE_MIDDLEGAME, 0, 80, "isolated, middlegame"},
        // Ending: 13 + 3 + 5, kings on 0 squares of their table. 100 - 21.
        {{"4k3/8/8/8/8/8/P7/4K3", BLACK, "KQkq", 0, 0}, PHASE_ENDING, 0, -79, "isolated, ending"},
        // Ka1: table 2, moved 7, own file 0, b 0, beyond a 12 -> -17. a2, b2
        // passed +15 each. Ke8: moved on a file without black pawns 15,
        // three missing shields 36 -> -51. Kings five files apart: the pawn
        // storms (3 x 21 each) and the open roads (20 each) cancel.
        // 200 + 30 - 17 + 51.
        {{"4k3/8/8/8/8/8/PP6/K7", WHITE, "-", 0, 0}, PHASE_MIDDLEGAME, 0, 264, "shield beyond the a-file"},
        // Kg1 castled short 14 + 24, Kb8 castled long 14 + 20. f2 g2 h2
        // passed +15 each; b4 isolated 6 - 8 stops all three black pawns.
        // King attack: 3 x (7 + 4 + 7) - 3 x 21 - (8 + 6 + 6) + (6 + 6) = -17.
        // 100 + 45 - 2 + 38 - 34 - 17.
        {{"1k6/ppp5/8/8/1P6/8/5PPP/6K1", WHITE, "-", 1, 4}, PHASE_MIDDLEGAME, 0, 130, "castling and king attack"},
        // The same with men traded since a root of 12: S = 130 > 90 gains 10.
        {{"1k6/ppp5/8/8/1P6/8/5PPP/6K1", WHITE, "-", 1, 4}, PHASE_MIDDLEGAME, 12, 140, "trade bonus"},
        // The opening: castled 15 and 12, passed 10 each, isolated 5, and
        // neither king attack nor trades. 100 + 30 + 1 + 29 - 26.
        {{"1k6/ppp5/8/8/1P6/8/5PPP/6K1", WHITE, "-", 1, 4}, PHASE_OPENING, 12, 134, "opening king"},
        // Start position with Qd1 on h5: table -2, early queen -4.
        {{"rnbqkbnr/pppppppp/8/7Q/8/8/PPPPPPPP/RNB1KBNR", WHITE, "KQkq", 0, 0}, PHASE_OPENING, 0, -6, "early queen"},
        {{"rnbqkbnr/pppppppp/8/7Q/8/8/PPPPPPPP/RNB1KBNR", BLACK, "KQkq", 0, 0}, PHASE_MIDDLEGAME, 0, 2,
         "queen table only"},
        // Nb1 on d3: table -12 -> 5, blocking the unmoved d2 pawn: 17 - 7.
        {{"rnbqkbnr/pppppppp/8/8/8/3N4/PPPPPPPP/R1BQKBNR", WHITE, "KQkq", 0, 0}, PHASE_OPENING, 0, 10,
         "blocked centre"},
        {{"rnbqkbnr/pppppppp/8/8/8/3N4/PPPPPPPP/R1BQKBNR", WHITE, "KQkq", 0, 0}, PHASE_MIDDLEGAME, 0, 12,
         "blocked centre, middlegame"},
        {{"rnbqkbnr/pppppppp/8/8/8/3N4/PPPPPPPP/R1BQKBNR", WHITE, "KQkq", 0, 0}, PHASE_ENDING, 0, 17,
         "no blocked centre in the ending"},
        // Castled short without Bf1 and Ng1: -635 material, tables +2 +12
        // +14 (Kg1) +4 (Rf1), castled 15.
        {{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1", WHITE, "kq", 1, 0}, PHASE_OPENING, 0, -588,
         "castled short"},
        // Ra7: seventh 12, open file 8; kings on g1 and g8 (-3 each). 500 + 20.
        {{"6k1/R7/8/8/8/8/8/6K1", WHITE, "-", 0, 0}, PHASE_ENDING, 0, 520, "rook on the seventh, open file"},
        // a6 makes the file half-open (5): isolated black pawn pays 13 + 3 + 5.
        // 400 + 17 + 21.
        {{"6k1/R7/p7/8/8/8/8/6K1", WHITE, "-", 0, 0}, PHASE_ENDING, 0, 438, "half-open file"},
        // e5 passed and isolated: 17 - 21 + 3 x 17. 100 + 47.
        {{"4k3/8/8/4P3/8/8/8/4K3", WHITE, "-", 0, 0}, PHASE_ENDING, 0, 147, "isolated passed pawn"},
        // d4: 15 - 8 (weak) - 3 (half-open) + 3 x 15 + 18; e5: 17 + 3 x 17 + 18.
        {{"4k3/8/8/4P3/3P4/8/8/4K3", WHITE, "-", 0, 0}, PHASE_ENDING, 0, 353, "connected passed pawns"},
        // e3: 11 - 21 - 3 + 33; e4: 15 - 21 - 3 + 45.
        {{"4k3/8/8/8/4P3/4P3/8/4K3", WHITE, "-", 0, 0}, PHASE_ENDING, 0, 256, "doubled pawns"},
        // e4 against e6: neither passed nor on a half-open file, both
        // isolated (13). e4: 15 - 13; e6 reads e3: 11 - 13. S = 4.
        {{"4k3/8/4p3/8/4P3/8/8/4K3", BLACK, "-", 0, 0}, PHASE_ENDING, 0, -4, "pawns facing each other"},
    };
    for (const Case &c : cases) {
        root_piece_count = c.root_men;
        EXPECT_EQ(evaluate_in(c.setup, c.phase), c.expected) << c.terms << ": " << c.setup.placement;
        // Black's terms add up alike in the colour mirror, the trade term aside.
        if (c.root_men == 0) {
            EXPECT_EQ(evaluate_in(mirror(c.setup).position(), c.phase), c.expected) << c.terms << ", mirrored";
        }
    }
}

TEST_F(ClassicEvaluation, TradeTermPushesEveryScoreBelowNinetyDown) {
    // With men traded since the root, a score over 90 for white gains 10 and
    // every other score loses 10, a small white lead included; exactly 90
    // stays. So the term alone makes a position and its mirror differ.
    struct Case {
        Position setup;
        int phase;
        int without_trades;
        int with_trades;
    };
    const Case cases[] = {
        // Bare kings on e1 and e8: 0 from either side becomes -10 for white.
        {{"4k3/8/8/8/8/8/8/4K3", WHITE, "-", 0, 0}, PHASE_ENDING, 0, -10},
        {{"4k3/8/8/8/8/8/8/4K3", BLACK, "-", 0, 0}, PHASE_ENDING, 0, 10},
        // a2 isolated on a half-open file (-21), Kc2 10, Kc8 -1: 100 - 21 + 10 + 1.
        {{"2k5/8/8/8/8/8/P1K5/8", WHITE, "-", 0, 0}, PHASE_ENDING, 90, 90},
        // With Kd8 (0) it is 89: pushed down like a black lead.
        {{"3k4/8/8/8/8/8/P1K5/8", WHITE, "-", 0, 0}, PHASE_ENDING, 89, 79},
        // Rd1 6 + open file 8, black Nh1 -20: 190 + 14 + 20, and 10 more.
        {{"4k3/8/8/8/8/8/8/3RK2n", BLACK, "-", 0, 0}, PHASE_ENDING, -224, -234},
        // The middlegame has the term too (the kings' terms cancel); the
        // opening has not.
        {{"4k3/8/8/8/8/8/8/3RK2n", WHITE, "-", 0, 0}, PHASE_MIDDLEGAME, 224, 234},
        {{"4k3/8/8/8/8/8/8/3RK2n", WHITE, "-", 0, 0}, PHASE_OPENING, 224, 224},
    };
    for (const Case &c : cases) {
        root_piece_count = 0;
        EXPECT_EQ(evaluate_in(c.setup, c.phase), c.without_trades) << c.setup.placement;
        root_piece_count = piece_list.count + 1;
        EXPECT_EQ(evaluate_in(c.setup, c.phase), c.with_trades) << c.setup.placement;
    }
}

TEST_F(ClassicEvaluation, ColourMirrorsScoreAlike) {
    // The trade term stays out (no search root), as it is not symmetric.
    const Position positions[] = {
        {"r1bqk2r/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP3PPP/R2QKB1R", WHITE, "KQkq", 0, 0},
        {"2kr3r/ppp2ppp/2n5/8/2P5/2P2N2/P4PPP/R4RK1", WHITE, "-", 1, 4},
        {"r4rk1/pp3ppp/2n1b3/3p4/3P4/2PB1N2/P4PPP/R4RK1", BLACK, "-", 1, 3},
        {"rnb1kbnr/pppp1ppp/8/4p2q/4P3/5Q2/PPPP1PPP/RNB1KBNR", WHITE, "KQkq", 0, 0},
        {"rnbqk1nr/ppppbppp/4n3/8/8/3B4/PPPP1PPP/RNBQK1NR", WHITE, "KQkq", 0, 0},
        {"rnbq1bnr/ppppkppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR", BLACK, "-", 0, 0},
        {"rnbq1bnr/ppp1kppp/8/3p4/8/8/PPP1KPPP/RNBQ1BNR", WHITE, "-", 0, 0},
        {"1k1r3r/pp3ppp/8/2p5/8/1P6/P1P2PPP/2KR3R", WHITE, "-", 2, 4},
        {"6k1/1R3ppp/8/3P4/8/8/5PPP/6K1", WHITE, "-", 0, 0},
        {"r5k1/5ppp/8/8/8/8/1r3PPP/R5K1", BLACK, "-", 0, 0},
        {"k7/pp5r/8/8/8/8/6PP/3Q3K", WHITE, "-", 0, 0},
        {"8/5pk1/6p1/8/1P6/P7/6K1/8", WHITE, "-", 0, 0},
        {"8/8/4k3/8/2P5/1p6/5K2/8", BLACK, "-", 0, 0},
        {"8/p1p2k2/1p5p/2P5/P7/6P1/5K2/8", WHITE, "-", 0, 0},
        {"3r2k1/2q2pp1/p3b2p/1p2P3/3N4/P1P4P/1PQ2PP1/3R2K1", WHITE, "-", 1, 3},
        {"rn2k2r/pbppqppp/1p2pn2/8/1bPP4/2N1PN2/PPQ2PPP/R1B1KB1R", BLACK, "KQkq", 0, 0},
        {"r3k1nr/ppp1qppp/2nbb3/3pp3/3PP3/2NBBN2/PPP1QPPP/R3K2R", WHITE, "KQkq", 0, 0},
    };
    for (const Position &position : positions) {
        const Mirror twin = mirror(position);
        for (int phase : {PHASE_OPENING, PHASE_MIDDLEGAME, PHASE_ENDING}) {
            const int score = evaluate_in(position, phase);
            EXPECT_EQ(evaluate_in(twin.position(), phase), score)
                << PHASE_NAMES[phase] << ": " << position.placement << " against " << twin.placement;
        }
    }
}

TEST_F(ClassicEvaluation, HolesInThePieceListScoreLikeTheRebuiltList) {
    // A capture leaves a hole in the list until the next rebuild; the walk
    // must step over it and still see every man.
    set_position({"r1bqk2r/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP3PPP/R2QKB1R", WHITE, "KQkq", 0, 0});
    const int taken = square_at(2, 5);  // the knight on c6
    const int slot = piece_list.slot_of[taken];
    mailbox[taken] = EMPTY_SQUARE;
    piece_list.squares[slot] = 0;
    piece_list.slot_of[taken] = 0;
    --piece_list.count;
    --piece_list.code_count[BLACK_KNIGHT];
    material_balance -= PIECE_VALUES[BLACK_KNIGHT];
    // The boards lose the man too, as a capture clears them.
    bitboards.piece_bb[BLACK_KNIGHT] &= CLEAR_MASK[MAILBOX_TO_BIT[taken]];
    bitboards.black_pieces &= CLEAR_MASK[MAILBOX_TO_BIT[taken]];
    for (int phase : {PHASE_OPENING, PHASE_MIDDLEGAME, PHASE_ENDING}) {
        game_phase = phase;
        const int with_hole = evaluate();
        rebuild_position();
        EXPECT_EQ(evaluate(), with_hole) << PHASE_NAMES[phase];
    }
}

// Regression: a position set up without a king left its king square at 0,
// and the middlegame's king-attack term read the per-file arrays at file -1.
TEST_F(ClassicEvaluation, MissingKingIsNoTargetOfTheKingAttack) {
    // Kd8 (three files from the missing king's file 0): table -89, moved on a
    // file without white pawns 15, three missing shields 36; Qh1: -10.
    // Material counts the one king: 50900.
    EXPECT_EQ(evaluate_in({"3K4/8/8/8/8/8/8/7Q", WHITE, "-", 0, 0}, PHASE_MIDDLEGAME), 50900 - 140 - 10);
    EXPECT_EQ(black_king_square, 0);
}

TEST_F(ClassicEvaluation, PhaseFollowsPiecesCastlingAndMaterial) {
    struct Case {
        Position setup;
        std::vector<int> moved;  // squares marked as moved from
        int expected;
        const char *why;
    };
    const char *START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
    const Case cases[] = {
        {{START, WHITE, "KQkq", 0, 0}, {}, PHASE_OPENING, "start"},
        // Twelve men other than pawns, kings included: still the opening.
        {{"r1bqkb1r/pppppppp/8/8/8/8/PPPPPPPP/R1BQKB1R", WHITE, "KQkq", 0, 0}, {}, PHASE_OPENING, "12 pieces"},
        // Eleven: past it, though nothing has castled or moved.
        {{"r1bqkb1r/pppppppp/8/8/8/8/PPPPPPPP/R1BQK2R", WHITE, "KQkq", 0, 0}, {}, PHASE_MIDDLEGAME, "11 pieces"},
        // Both castled, or each side's king or both its rooks moved.
        {{START, WHITE, "KQkq", 1, 4}, {}, PHASE_MIDDLEGAME, "both castled"},
        {{START, WHITE, "KQkq", 1, 0}, {}, PHASE_OPENING, "only white castled"},
        {{START, WHITE, "KQkq", 0, 0}, {SQ_E1, SQ_E8}, PHASE_MIDDLEGAME, "both kings moved"},
        {{START, WHITE, "KQkq", 0, 0}, {SQ_E1}, PHASE_OPENING, "only white's king moved"},
        {{START, WHITE, "KQkq", 0, 0}, {SQ_A1, SQ_H1, SQ_E8}, PHASE_MIDDLEGAME, "white's rooks, black's king"},
        {{START, WHITE, "KQkq", 0, 0}, {SQ_A1, SQ_H1, SQ_A8, SQ_H8}, PHASE_MIDDLEGAME, "all four rooks"},
        {{START, WHITE, "KQkq", 0, 0}, {SQ_A1, SQ_H8}, PHASE_OPENING, "one rook each"},
        {{START, WHITE, "KQkq", 0, 0}, {SQ_A1, SQ_H1, SQ_A8}, PHASE_OPENING, "three rooks"},
        // Piece material of each side below 1401 makes the ending: Q + R is 1400.
        {{"3qk2r/pppppppp/8/8/8/8/PPPPPPPP/3QK2R", WHITE, "KQkq", 0, 0}, {}, PHASE_ENDING, "1400 each"},
        // N + N + N + R is 1430.
        {{"1nnnk2r/pppppppp/8/8/8/8/PPPPPPPP/3QK2R", WHITE, "KQkq", 0, 0}, {}, PHASE_MIDDLEGAME, "1400, 1430"},
        {{"3qk2r/pppppppp/8/8/8/8/PPPPPPPP/1NNNK2R", WHITE, "KQkq", 0, 0}, {}, PHASE_MIDDLEGAME, "1430, 1400"},
        {{"4k3/8/8/8/8/8/8/4K3", WHITE, "KQkq", 0, 0}, {}, PHASE_ENDING, "bare kings"},
    };
    for (const Case &c : cases) {
        set_position(c.setup);
        for (int square : c.moved) moved_count[square] = 1;
        game_phase = -1;
        set_game_phase();
        EXPECT_EQ(game_phase, c.expected) << c.why;
    }
}

TEST_F(ClassicEvaluation, InsufficientMaterialOnlyForBareKingsOrOneMinorPiece) {
    const std::pair<const char *, bool> cases[] = {
        {"4k3/8/8/8/8/8/8/4K3", true},   {"4k3/8/8/8/8/8/8/4KN2", true},  {"4k3/8/2b5/8/8/8/8/4K3", true},
        {"4k3/8/8/8/8/8/4P3/4K3", false}, {"4k3/8/8/8/8/8/8/3NKN2", false}, {"4k3/8/8/8/8/8/8/R3K3", false},
        {"3qk3/8/8/8/8/8/8/4K3", false},  {"4kn2/8/8/8/8/8/8/4KN2", false}, {"4k3/8/8/8/8/8/8/2B1KB2", false},
    };
    for (auto [placement, draw] : cases) {
        set_position({placement, WHITE, "-", 0, 0});
        EXPECT_EQ(insufficient_material(), draw) << placement;
    }
}
