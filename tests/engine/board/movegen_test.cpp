// Move generation: the fixed generation order, castling, evasions, and the
// single-move tests (perft counts are the search floor's: perft_test.cpp).
#include "board_fixture.h"
#include "notation.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string> texts(const Move *list, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i) out.push_back(move_to_text(list[i]));
    return out;
}

class MoveGen : public BoardFixture {};

}  // namespace

TEST_F(MoveGen, StartPositionOrderForBothSides) {
    Move list[MOVE_LIST_CAPACITY];
    Board &b = position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    b.generate_captures(list);
    EXPECT_EQ(b.move_count, 0);
    b.generate_noncaptures(list);
    EXPECT_EQ(texts(list, 0, b.move_count),
              (std::vector<std::string>{"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3",
                                        "g2g3", "h2h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4", "g2g4",
                                        "h2h4"}));
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    b.generate_all(list);
    EXPECT_EQ(texts(list, 0, b.move_count),
              (std::vector<std::string>{"g8h6", "g8f6", "b8c6", "b8a6", "a7a6", "b7b6", "c7c6", "d7d6", "e7e6", "f7f6",
                                        "g7g6", "h7h6", "a7a5", "b7b5", "c7c5", "d7d5", "e7e5", "f7f5", "g7g5",
                                        "h7h5"}));
}

TEST_F(MoveGen, PromotionsEnPassantAndCastlingOrder) {
    Move list[MOVE_LIST_CAPACITY];
    // A pawn on e7 promotes in the captures, queen first; nothing in the quiet list.
    Board &b = position("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    b.generate_captures(list);
    EXPECT_EQ(texts(list, 0, b.move_count), (std::vector<std::string>{"e7e8q", "e7e8r", "e7e8b", "e7e8n"}));
    const int captures = b.move_count;
    b.generate_noncaptures(list);
    for (int i = captures; i < b.move_count; ++i) EXPECT_NE(move_from(list[i]), E7);

    // After ...d7-d5 beside a pawn on e5: e5xd6 en passant with the black pawn as victim.
    position("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1");
    ASSERT_TRUE(b.make_move(b.parse_move("d7d5")));
    EXPECT_EQ(b.ep_square, D6);
    b.generate_captures(list);
    ASSERT_EQ(b.move_count, 1);
    EXPECT_EQ(list[0], pack_move(E5, D6, WHITE_PAWN, BLACK_PAWN, EMPTY, MOVE_EN_PASSANT));

    // Castling comes first in the quiet list, king side before queen side.
    position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    b.generate_captures(list);
    const int quiet = b.move_count;
    b.generate_noncaptures(list);
    EXPECT_EQ(list[quiet], pack_move(E1, G1, WHITE_KING, EMPTY, EMPTY, MOVE_CASTLE_KING_SIDE));
    EXPECT_EQ(list[quiet + 1], pack_move(E1, C1, WHITE_KING, EMPTY, EMPTY, MOVE_CASTLE_QUEEN_SIDE));
}

TEST_F(MoveGen, CastlingNeedsEmptyAndSafeSquares) {
    struct Case {
        const char *fen;
        bool king_side, queen_side;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1", false, false},        // men in the way
        {"r3k2r/8/8/8/8/8/8/R2NK2R w KQkq - 0 1", true, false},
        {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", false, true},         // f1 attacked
        {"r3k2r/8/8/8/8/8/3r4/R3K2R w KQkq - 0 1", true, false},         // d1 attacked
        {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", true, true},          // b1 may be attacked
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", true, false},            // no right
    };
    Move list[MOVE_LIST_CAPACITY];
    for (const auto &c : cases) {
        Board &b = position(c.fen);
        b.generate_captures(list);
        b.generate_noncaptures(list);
        bool king_side = false, queen_side = false;
        for (int i = 0; i < b.move_count; ++i) {
            king_side |= move_castling(list[i]) == CASTLE_KING_SIDE;
            queen_side |= move_castling(list[i]) == CASTLE_QUEEN_SIDE;
        }
        EXPECT_EQ(king_side, c.king_side) << c.fen;
        EXPECT_EQ(queen_side, c.queen_side) << c.fen;
    }
}

TEST_F(MoveGen, FischerRandomCastlingNeedsItsOwnSquares) {
    Variant = VARIANT_FRC;
    Move list[MOVE_LIST_CAPACITY];
    auto castlings = [&](const char *fen) {
        Board &b = position(fen);
        b.generate_all(list);
        std::vector<std::string> found;
        for (int i = 0; i < b.move_count; ++i)
            if (move_castling(list[i])) found.push_back(move_to_text(list[i]));
        return found;
    };
    // King f1 with rooks b1 and g1: both castlings, king side swapping king and rook.
    EXPECT_EQ(castlings("1r3kr1/6p1/8/8/8/8/6P1/1R3KR1 w KQ - 0 1"), (std::vector<std::string>{"O-O", "O-O-O"}));
    // A rook on d8 attacks d1, which the king crosses on its way to c1.
    EXPECT_EQ(castlings("1r1r1kr1/6p1/8/8/8/8/6P1/1R3KR1 w KQ - 0 1"), (std::vector<std::string>{"O-O"}));
    // A knight on e1 stands on the king's path.
    EXPECT_EQ(castlings("1r3kr1/6p1/8/8/8/8/6P1/1R2NKR1 w KQ - 0 1"), (std::vector<std::string>{"O-O"}));
}

TEST_F(MoveGen, EvasionsInDoubleCheckAreKingMovesOffTheLines) {
    Move list[MOVE_LIST_CAPACITY];
    // Rook e8 and knight d3 both check the king on e1.
    Board &b = position("4r2k/8/8/8/8/3n4/8/R3K3 w - - 0 1");
    ASSERT_TRUE(b.in_check());
    b.generate_evasions(list);
    for (int i = 0; i < b.move_count; ++i) EXPECT_EQ(move_piece(list[i]), WHITE_KING) << move_to_text(list[i]);
    // The king may not step back along the rook's file to e0: only sideways squares off e-file and d3's reach.
    auto moves = texts(list, 0, b.move_count);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1e2"), 0);

    // Single rook check: the king never retreats along the checking line.
    position("7k/8/8/8/8/8/8/r3K3 w - - 0 1");
    b.generate_evasions(list);
    moves = texts(list, 0, b.move_count);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1f1"), 0);
    EXPECT_EQ(moves, (std::vector<std::string>{"e1d2", "e1e2", "e1f2"}));
}

TEST_F(MoveGen, PseudoLegalTestOfHashMoves) {
    Board &b = position("r3k2r/8/8/3p4/8/8/8/R3K2R w Kkq - 0 1");
    EXPECT_TRUE(b.is_pseudo_legal(pack_move(A1, A5, WHITE_ROOK)));
    EXPECT_FALSE(b.is_pseudo_legal(pack_move(A1, A5, WHITE_QUEEN)));            // wrong piece
    EXPECT_FALSE(b.is_pseudo_legal(pack_move(B1, B3, WHITE_KNIGHT)));           // empty from square
    EXPECT_FALSE(b.is_pseudo_legal(pack_move(A1, A8, WHITE_ROOK, EMPTY)));      // capture field differs
    EXPECT_TRUE(b.is_pseudo_legal(pack_move(A1, A8, WHITE_ROOK, BLACK_ROOK)));
    EXPECT_TRUE(b.is_pseudo_legal(pack_move(E1, G1, WHITE_KING, EMPTY, EMPTY, MOVE_CASTLE_KING_SIDE)));
    EXPECT_FALSE(b.is_pseudo_legal(pack_move(E1, C1, WHITE_KING, EMPTY, EMPTY, MOVE_CASTLE_QUEEN_SIDE)));  // no right
    position("4k3/8/8/8/8/8/8/R3K2q w - - 0 1");
    EXPECT_FALSE(b.is_pseudo_legal(pack_move(A1, H1, WHITE_ROOK, BLACK_QUEEN)));  // slides through e1
    position("8/8/8/8/8/8/8/R3K2k w - - 0 1");
    EXPECT_FALSE(b.is_pseudo_legal(pack_move(E1, H1, WHITE_KING, BLACK_KING)));  // never a king capture
}

TEST_F(MoveGen, LegalityOfSingleMoves) {
    Board &b = position("4k3/8/8/8/8/8/8/R3K2r w Q - 0 1");
    EXPECT_FALSE(b.is_legal_move(NO_MOVE));
    // In check from h1: castling is not among the evasions.
    EXPECT_FALSE(b.is_legal_move(pack_move(E1, C1, WHITE_KING, EMPTY, EMPTY, MOVE_CASTLE_QUEEN_SIDE)));
    EXPECT_TRUE(b.is_legal_move(pack_move(E1, E2, WHITE_KING)));
    EXPECT_FALSE(b.is_legal_move(pack_move(E1, F1, WHITE_KING)));
    Move list[MOVE_LIST_CAPACITY];
    b.generate_evasions(list);
    int last = -1;
    const int legal = b.count_legal_moves(list, b.move_count, last);
    EXPECT_GT(legal, 0);
    EXPECT_TRUE(b.is_legal_move(list[last]));
}


// Deciding legality without making the move must agree with making it and
// asking whether the king is attacked, for every generated move: pins on
// files and diagonals, a pinned man taking its pinner, the en-passant capture
// that uncovers a rank, castling and king steps beside sliders.
TEST_F(MoveGen, LegalityWithoutMakingAgreesWithMaking) {
    for (const char *fen : {
             "4k3/4r3/8/8/8/4R3/4K3/8 w - - 0 1",                  // rook pinned on a file
             "4k3/8/8/1b6/8/3N4/4K3/8 w - - 0 1",                   // knight pinned on a diagonal
             "4k3/8/8/8/1b6/8/3Q4/4K3 w - - 0 1",                   // queen pinned, may take the pinner
             "8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 1",                   // e5xd6 e.p. uncovers the rank
             "8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1",                   // the same for black
             "4k3/8/8/8/8/8/3r4/R3K2R w KQ - 0 1",                  // castling beside an attacked d1
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
             "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
         }) {
        Board &b = position(fen);
        ASSERT_FALSE(b.in_check()) << fen;
        Move list[MOVE_LIST_CAPACITY];
        b.generate_all(list);
        const Bitboard pinned = b.pinned_men();
        for (int i = 0; i < b.move_count; ++i) {
            ASSERT_TRUE(b.make_move(list[i]));
            const bool legal = !b.opponent_in_check();
            b.unmake_move();
            EXPECT_EQ(b.is_legal_unmade(list[i], pinned), legal) << fen << " " << move_to_text(list[i]);
        }
    }
}
