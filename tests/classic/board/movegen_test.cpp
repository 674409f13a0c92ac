// Move generation: the fixed order, pawns, castling, king captures, the
// quiescence generator against the full one, and positions with more moves
// than a game ever has.
#include "board_fixture.h"

#include <algorithm>
#include <set>

#include "attacks.h"
#include "make_move.h"

namespace {

class MoveGen : public ClassicMoves {
protected:
    MoveRecord moves[MAX_MOVES];

    std::vector<std::string> generated() {
        generate_moves(moves);
        return move_texts(moves, move_count);
    }
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(MoveGen, StartPositionInPieceListOrder) {
    const Texts expected = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                            "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
    EXPECT_EQ(generated(), expected);
    EXPECT_EQ(king_captured, 0);
    for (int i = 0; i < move_count; ++i) {
        EXPECT_EQ(moves[i].captured, EMPTY_SQUARE);
        EXPECT_EQ(moves[i].promotion, 0);
        EXPECT_EQ(moves[i].en_passant, 0);
        EXPECT_EQ(moves[i].special, 0);
    }
}

// Men in slot order (a1 first): here the king on h1 before the piece on d4.
TEST_F(MoveGen, RayAndStepOrders) {
    position("8/8/8/8/3Q4/8/8/k6K w - - 0 1");
    const Texts queen = generated();
    const Texts queen_start = {"h1g1", "h1g2", "h1h2", "d4c3", "d4b2", "d4a1", "d4d3", "d4d2", "d4d1", "d4e3"};
    EXPECT_TRUE(std::equal(queen_start.begin(), queen_start.end(), queen.begin()));
    position("8/8/8/8/3N4/8/8/k6K w - - 0 1");
    const Texts knight = {"h1g1", "h1g2", "h1h2", "d4c2", "d4e2", "d4b3", "d4f3", "d4b5", "d4f5", "d4c6", "d4e6"};
    EXPECT_EQ(generated(), knight);
}

// Four promotions per square, queen first; the capture towards the h-file
// comes first for white, towards the a-file for black.
TEST_F(MoveGen, PromotionsAndTheirOrder) {
    auto pawn_moves = [&](const char *from) {
        std::vector<MoveRecord> records;
        generate_moves(moves);
        for (int i = 0; i < move_count; ++i)
            if (move_texts(&moves[i], 1)[0].substr(0, 2) == from) records.push_back(moves[i]);
        return records;
    };
    position("2rnr3/3P4/8/8/8/8/8/k6K w - - 0 1");
    std::vector<MoveRecord> white = pawn_moves("d7");
    EXPECT_EQ(move_texts(white.data(), int(white.size())),
              (Texts{"d7e8q", "d7e8r", "d7e8b", "d7e8n", "d7c8q", "d7c8r", "d7c8b", "d7c8n"}));
    EXPECT_EQ(white[0].promotion, WHITE_QUEEN);
    EXPECT_EQ(white[0].captured, BLACK_ROOK);
    EXPECT_EQ(white[3].promotion, WHITE_KNIGHT);
    position("k6K/8/8/8/8/8/3p4/2R1R3 b - - 0 1");
    std::vector<MoveRecord> black = pawn_moves("d2");
    EXPECT_EQ(move_texts(black.data(), int(black.size())),
              (Texts{"d2d1q", "d2d1r", "d2d1b", "d2d1n", "d2c1q", "d2c1r", "d2c1b", "d2c1n", "d2e1q", "d2e1r",
                     "d2e1b", "d2e1n"}));
    EXPECT_EQ(black[0].captured, EMPTY_SQUARE);
    EXPECT_EQ(black[4].promotion, BLACK_QUEEN);
    EXPECT_EQ(black[11].promotion, BLACK_KNIGHT);
}

TEST_F(MoveGen, OneEnPassantRecordPerCapturingPawn) {
    position("4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1");
    generated();
    int en_passant = 0;
    for (int i = 0; i < move_count; ++i) {
        if (!moves[i].en_passant) continue;
        ++en_passant;
        EXPECT_EQ(moves[i].to, square_at(3, 5));
        EXPECT_EQ(moves[i].captured, BLACK_PAWN);
        EXPECT_EQ(moves[i].promotion, 0);
    }
    EXPECT_EQ(en_passant, 2);
}

TEST_F(MoveGen, CastlingNeedsUnmovedKingAndRook) {
    auto castlings = [&] {
        Texts found;
        generated();
        for (int i = 0; i < move_count; ++i)
            if (moves[i].special) found.push_back(move_texts(&moves[i], 1)[0]);
        return found;
    };
    position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_EQ(castlings(), (Texts{"e1g1", "e1c1"}));
    // The castling field grants white king side and black queen side only.
    position("r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1");
    EXPECT_EQ(castlings(), (Texts{"e1g1"}));
    position("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1");
    EXPECT_EQ(castlings(), (Texts{"e8c8"}));
    // A rook that went away and came back has moved.
    position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const char *trip[] = {"h1h2", "a8a7", "h2h1", "a7a8"};
    for (const char *text : trip) make_move(pseudo_move(text));
    EXPECT_EQ(castlings(), (Texts{"e1c1"}));
    // Blocked squares, and none while only captures are wanted.
    position("rn2k2r/8/8/8/8/8/8/R3KB1R w KQkq - 0 1");
    EXPECT_EQ(castlings(), (Texts{"e1c1"}));
    position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    captures_only = 1;
    EXPECT_EQ(castlings(), Texts{});
    captures_only = 0;
}

TEST_F(MoveGen, CapturesOnlyKeepsPromotions) {
    position("3r3k/4P3/8/8/8/8/P7/R5K1 w - - 0 1");
    captures_only = 1;
    EXPECT_EQ(generated(), (Texts{"e7e8q", "e7e8r", "e7e8b", "e7e8n", "e7d8q", "e7d8r", "e7d8b", "e7d8n"}));
    captures_only = 0;
}

// A king capture means the last move was illegal: generation stops at the next man.
TEST_F(MoveGen, KingCaptureStopsGeneration) {
    position("4k3/8/8/8/8/8/8/4R1KN w - - 0 1");
    const Texts texts = generated();
    EXPECT_EQ(king_captured, 1);
    // The rook on e1 (slot 1) is expanded in full; the king and the knight are not.
    EXPECT_EQ(texts.back(), "e1e8");
    for (const std::string &text : texts) EXPECT_EQ(text.substr(0, 2), "e1");
}

// The quiescence generator gives exactly the captures and the queen
// promotions of the full generator, targets from a8 towards h1.
TEST_F(MoveGen, CaptureGeneratorMatchesTheFullOne) {
    for (const PerftLine &line : read_perft_file()) {
        position(line.fen);
        generate_moves(moves);
        std::multiset<std::string> expected;
        for (int i = 0; i < move_count; ++i) {
            const MoveRecord &m = moves[i];
            const bool queen = m.promotion == WHITE_QUEEN || m.promotion == BLACK_QUEEN;
            if ((m.captured != EMPTY_SQUARE && (!m.promotion || queen)) || (m.promotion && queen))
                expected.insert(move_texts(&m, 1)[0] + (m.en_passant ? "ep" : ""));
        }
        MoveRecord captures[MAX_MOVES];
        generate_captures(captures);
        std::multiset<std::string> found;
        int last_target = -1;
        bool pawn_pushes_done = false;
        for (int i = 0; i < move_count; ++i) {
            found.insert(move_texts(&captures[i], 1)[0] + (captures[i].en_passant ? "ep" : ""));
            if (captures[i].captured == EMPTY_SQUARE && !captures[i].en_passant) {
                EXPECT_FALSE(pawn_pushes_done);
                EXPECT_GT(MAILBOX_TO_BIT[captures[i].to], last_target);
                last_target = MAILBOX_TO_BIT[captures[i].to];
            } else {
                pawn_pushes_done = true;
            }
        }
        EXPECT_EQ(found, expected) << line.fen;
    }
}

TEST_F(MoveGen, QuiescencePromotesToAQueenOnly) {
    position("7k/4P3/8/8/8/8/8/K7 w - - 0 1");
    generate_captures(moves);
    ASSERT_EQ(move_count, 1);
    EXPECT_EQ(move_texts(moves, 1)[0], "e7e8q");
    EXPECT_EQ(moves[0].captured, EMPTY_SQUARE);
}

// Set-up positions may hold far more moves than any game: the list has room
// for all of them.
TEST_F(MoveGen, ManyQueensFitTheList) {
    position("QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQQ w - - 0 1");  // 288 moves
    generated();
    int expected = 0;
    for (int slot = 1; slot <= piece_list.count; ++slot) {
        const int from = piece_list.squares[slot];
        for (int step : {1, -1, 11, -11, 12, -12, 13, -13})
            for (int s = from + step; mailbox[s] == EMPTY_SQUARE; s += step) ++expected;
    }
    EXPECT_GT(move_count, 256);
    EXPECT_EQ(move_count, expected);
}

TEST_F(MoveGen, ListLegalMovesPrintsCoordinates) {
    position("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1");
    ::testing::internal::CaptureStdout();
    list_legal_moves();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "e1f1 e1d2 \n");
}
