// Move texts, move readers and the FEN reader and writer.
#include "board_fixture.h"
#include "notation.h"

namespace {

// Fixture whose helper turns a coordinate move into SAN. The move is looked up with parse_move in
// a freshly set position, so a case only passes if the coordinates name a move legal there.
class Notation : public BoardFixture {
protected:
    // SAN of the move with this coordinate text in the position.
    std::string san(const char *fen, const char *coordinates) {
        Board &b = position(fen);
        Move m = b.parse_move(coordinates);
        // On a failed lookup the test is marked failed but still continues; move_to_san then gets
        // NO_MOVE and returns "xxxx" (see the last StandardAlgebraic checks), so the mismatch is
        // reported instead of crashing.
        EXPECT_NE(m, NO_MOVE) << coordinates;
        return move_to_san(b, m);
    }
};

// START is the standard opening FEN. set_from_fen falls back to exactly this text on errors, and
// to_fen reproduces it verbatim.
const char *START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

// Promotions append the lowercase piece letter whatever the mover's colour. Castling is the king's
// from-to pair unless Variant is FRC, where the same packed move prints as "O-O" or "O-O-O".
TEST_F(Notation, CoordinateText) {
    EXPECT_EQ(move_to_text(pack_move(E2, E4, WHITE_PAWN)), "e2e4");
    EXPECT_EQ(move_to_text(pack_move(E7, E8, WHITE_PAWN, EMPTY, WHITE_QUEEN)), "e7e8q");
    EXPECT_EQ(move_to_text(pack_move(E2, E1, BLACK_PAWN, EMPTY, BLACK_KNIGHT)), "e2e1n");
    EXPECT_EQ(move_to_text(pack_move(B2, A1, BLACK_PAWN, WHITE_ROOK, BLACK_ROOK)), "b2a1r");
    EXPECT_EQ(move_to_text(pack_move(G7, G8, WHITE_PAWN, EMPTY, WHITE_BISHOP)), "g7g8b");
    EXPECT_EQ(move_to_text(NO_MOVE), "a8a8");
    const Move castle = pack_move(E1, G1, WHITE_KING, EMPTY, EMPTY, MOVE_CASTLE_KING_SIDE);
    EXPECT_EQ(move_to_text(castle), "e1g1");
    Variant = VARIANT_FRC;
    EXPECT_EQ(move_to_text(castle), "O-O");
    EXPECT_EQ(move_to_text(pack_move(E8, C8, BLACK_KING, EMPTY, EMPTY, MOVE_CASTLE_QUEEN_SIDE)), "O-O-O");
}

// Disambiguation follows the usual SAN rule. Knights on b1 and f3 both reach d2 from different
// files, so the file is added (Nbd2). Rooks on a1 and a5 share a file, so the rank is added (R1a3,
// R5a3). Check and mate add "+" and "#".
TEST_F(Notation, StandardAlgebraic) {
    struct Case {
        const char *fen, *move, *san;
    } cases[] = {
        {START, "g1f3", "Nf3"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "e4d5", "exd5"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q+"},
        {"3q3k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8n", "exd8=N"},
        {"3q4/4P3/2k5/8/8/8/8/4K3 w - - 0 1", "e7d8n", "exd8=N+"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
        {"r3k2r/8/8/8/8/8/8/R2K3R b kq - 0 1", "e8c8", "O-O-O+"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8#"},
        {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2", "Kxe2"},
    };
    for (const auto &c : cases) EXPECT_EQ(san(c.fen, c.move), c.san) << c.fen << " " << c.move;
    // A move into check, and no move at all.
    Board &b = position("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1");
    // Kd2 walks into the e2 rook's rank. An illegal move gets the same "xxxx" as NO_MOVE.
    EXPECT_EQ(move_to_san(b, pack_move(E1, D2, WHITE_KING)), "xxxx");
    EXPECT_EQ(move_to_san(b, NO_MOVE), "xxxx");
}

// is_move_syntax checks only the shape of the text, not the board, so "z9z9" and upper case pass.
// Hyphens, castling words, a fifth digit or two promotion letters fail.
TEST_F(Notation, MoveSyntax) {
    for (const char *yes : {"e2e4", "e7e8q", "z9z9", "E2E4"}) EXPECT_TRUE(is_move_syntax(yes)) << yes;
    for (const char *no : {"e2e4qq", "e2-e4", "O-O", "e2e", "", "e2e45"}) EXPECT_FALSE(is_move_syntax(no)) << no;
}

// parse_move is stricter than the syntax check. Upper-case squares and promotion letters,
// unreachable targets and moves of a pinned man all give NO_MOVE. A match carries the generated
// flags, for example MOVE_DOUBLE_PUSH on e2e4.
TEST_F(Notation, ReadingMoves) {
    Board &b = position(START);
    EXPECT_EQ(b.parse_move("e2e4"), pack_move(E2, E4, WHITE_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH));
    EXPECT_EQ(b.parse_move("E2E4"), NO_MOVE);
    EXPECT_EQ(b.parse_move("e2e5"), NO_MOVE);
    position("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(b.parse_move("e7e8Q"), NO_MOVE);
    EXPECT_EQ(b.parse_move("e7e8q"), pack_move(E7, E8, WHITE_PAWN, EMPTY, WHITE_QUEEN));
    // Pinned: the knight may not move.
    position("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    EXPECT_EQ(b.parse_move("e2c3"), NO_MOVE);
    Move m = NO_MOVE;
    position(START);
    // parse_san reports success through its return value and writes the move into m. No knight
    // reaches f4, so that call fails.
    EXPECT_TRUE(parse_san(b, "Nf3", m));
    EXPECT_EQ(m, pack_move(G1, F3, WHITE_KNIGHT));
    EXPECT_FALSE(parse_san(b, "Nf4", m));
}

// ply comes from the full-move number and side: 2 × (fullmove − 1), plus 1 with black to move. "b
// … 0 1" therefore gives 1. The FEN key is also stored as the first history entry.
TEST_F(Notation, FenSetsEveryField) {
    Board &b = position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(b.side_to_move, SIDE_BLACK);
    EXPECT_EQ(b.ply, 1);
    EXPECT_EQ(b.game_ply, GAME_PLY_NO_BOOK);
    EXPECT_EQ(b.castling, CASTLING_ALL);
    // No black pawn can take on e3, so the square is dropped.
    EXPECT_EQ(b.ep_square, NO_SQUARE);
    EXPECT_EQ(b.position_key, b.compute_key());
    EXPECT_EQ(b.move_history[0].position_key, b.position_key);

    // Here the d4 pawn can take on e3, so the square is kept and enters the key. The ply is 2 × (3
    // − 1) + 1 = 5.
    position("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3");
    EXPECT_EQ(b.ep_square, E3);
    EXPECT_EQ(b.position_key, b.compute_key());
    EXPECT_EQ(b.ply, 5);

    // White to move at full move 40 gives 2 × 39 = 78.
    position("4k3/8/8/8/8/8/8/4K3 w - - 12 40");
    EXPECT_EQ(b.fifty_counter, 12);
    EXPECT_EQ(b.ply, 78);
    // Out-of-range counters are not clamped. The fifty-move count falls to 0, and the ply is
    // computed as if the full-move number were 1.
    position("4k3/8/8/8/8/8/8/4K3 b - - 101 1000");
    EXPECT_EQ(b.fifty_counter, 0);
    EXPECT_EQ(b.ply, 1);  // too far for the history: as if the number were missing
    // A FEN with only placement and side is filled with defaults, which to_fen then writes out as
    // "- - 0 1".
    position("4k3/8/8/8/8/8/8/4K3 w");
    EXPECT_EQ(b.ply, 0);
    EXPECT_EQ(b.to_fen(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

// An en-passant square survives only if every condition holds. A pawn of the side to move must
// stand beside the enemy pawn, which must sit on the rank in front of the square. The passed-over
// square must be empty, and the square's rank must match the side to move. An unreadable square
// such as z9 is dropped.
TEST_F(Notation, EnPassantSquareNeedsACapturer) {
    struct Case {
        const char *fen;
        int ep;
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", D6},
        {"4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", NO_SQUARE},      // nobody to capture
        {"4k3/8/8/2P1P3/8/8/8/4K3 w - d6 0 1", NO_SQUARE},    // no pawn that moved
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", NO_SQUARE},   // the square passed over is taken
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", NO_SQUARE},     // wrong rank for white to move
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", D3},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - z9 0 1", NO_SQUARE},
    };
    for (const auto &c : cases) EXPECT_EQ(position(c.fen).ep_square, c.ep) << c.fen;
}

// Each problem prints its own "FEN error" line, in a fixed order. An empty string therefore
// reports both missing kings.
TEST_F(Notation, FenErrorsFallBackToTheStartPosition) {
    struct Case {
        const char *fen, *errors;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "FEN error: There isn't white king\n"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", "FEN error: There isn't black king\n"},
        {"", "FEN error: There isn't white king\nFEN error: There isn't black king\n"},
        {"P3k3/8/8/8/8/8/8/4K2p w - - 0 1",
         "FEN error: There is a white pawn at rank 8\nFEN error: There is a black pawn at rank 1\n"},
        {"k7/8/NNNNNNNN/NNNNNNNN/8/8/8/K7 w - - 0 1", "FEN error: total pieces and pawns per side must be < 16\n"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "FEN error: There is more than one white king\n"},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "FEN error: The side not to move is in check\n"},
    };
    for (const auto &c : cases) {
        // output accumulates across calls, so it is cleared before each case so that only that
        // case's lines are compared.
        output.clear();
        game_board.set_from_fen(c.fen);
        EXPECT_EQ(output, c.errors) << c.fen;
        // A non-empty expected text means the FEN was rejected. In that case the board must fall
        // back to START with the book ply marker.
        if (*c.errors) {
            EXPECT_EQ(game_board.to_fen(), START) << c.fen;
            EXPECT_EQ(game_board.game_ply, GAME_PLY_NO_BOOK);
        }
    }
}

// A castling letter without its rook once threw the whole position away for
// the start position, and the engine then answered moves of another game.
TEST_F(Notation, CastlingLettersWithoutTheirRooksAreDroppedAndThePositionKept) {
    // A missing rook costs only the castling letter that names it, with one message per dropped
    // letter. The rest of the position is kept and written back without that right.
    struct Case {
        const char *fen, *errors, *kept;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "", "4k3/8/8/8/8/8/8/4K2R w K - 0 1"},
        {"4k3/8/8/8/8/8/8/R3K3 w K - 0 1", "FEN error: WCK flag is set, but there isn't white kingside rook\n",
         "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1",
         "FEN error: BCK flag is set, but there isn't black kingside rook\n"
         "FEN error: WCQ flag is set, but there isn't white queenside rook\n"
         "FEN error: BCQ flag is set, but there isn't black queenside rook\n",
         "4k3/8/8/8/8/8/8/4K2R w K - 0 1"},
        // LCT II's CMB.06: the queen-side right names a rook that has left a8.
        {"2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w q - 0 1",
         "FEN error: BCQ flag is set, but there isn't black queenside rook\n",
         "2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w - - 0 1"},
    };
    for (const auto &c : cases) {
        output.clear();
        game_board.set_from_fen(c.fen);
        EXPECT_EQ(output, c.errors) << c.fen;
        EXPECT_EQ(game_board.to_fen(), c.kept) << c.fen;
        // The key must be computed after the rights are dropped. A stale key would hold the
        // castling term of the rejected flags.
        EXPECT_EQ(game_board.position_key, game_board.compute_key()) << c.fen;
    }
    // A right that is dropped is no move: the king cannot castle on that side.
    game_board.set_from_fen("4k3/8/8/8/8/8/8/R3K3 w K - 0 1");
    // With the K right dropped and no Q given, neither castling parses.
    EXPECT_EQ(game_board.parse_move("e1g1"), NO_MOVE);
    EXPECT_EQ(game_board.parse_move("e1c1"), NO_MOVE);
}

// Placement text after the eighth rank is ignored, not reported as an error.
TEST_F(Notation, PlacementBeyondTheBoardIsIgnored) {
    Board &b = position("4k3/8/8/8/8/8/8/4K3/NNNNNNNN w - - 0 1");
    EXPECT_EQ(b.to_fen(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

TEST_F(Notation, FenRoundTrips) {
    for (const char *fen : {START, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
                            "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3"})
        EXPECT_EQ(position(fen).to_fen(), fen);
}

// fen_was_accepted must give the same verdict as the reader's own messages: accepted exactly when
// nothing was printed. Leading spaces and missing trailing fields are still accepted.
TEST_F(Notation, FenAcceptanceFollowsTheReader) {
    struct Case {
        const char *fen;
        bool accepted;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4K3", true},
        {"  4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/4KK2 w - - 0 1", false},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", false},  // the side not to move is in check
        {"", false},
    };
    for (const Case &c : cases) {
        output.clear();
        game_board.set_from_fen(c.fen);
        EXPECT_EQ(fen_was_accepted(game_board, c.fen), c.accepted) << c.fen;
        EXPECT_EQ(output.empty(), c.accepted) << c.fen << "\n" << output;
    }
}
