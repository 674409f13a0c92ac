// The position record: new game, rebuilding derived fields from the squares,
// the board printout, colour mirroring, square names and the move word.
#include "board.h"
#include "board_fixture.h"
#include "material.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

// Separator printed above rank 8 and again after every rank line, which is why the expected
// printouts below repeat it after each rank.
constexpr const char *FRAME = "   +---+---+---+---+---+---+---+---+\n";

// The game board with its tables ready and the printout captured.
class BoardTest : public BoardFixture {
protected:
    // Empties the board and puts the given men on it.
    static void place(std::initializer_list<std::pair<int, int>> men) {
        // Works on the shared game board, so each call replaces whatever an earlier test or call
        // left there.
        Board &b = game_board;
        // new_game sets the side to move, castling rights, counters and history first. Only the
        // squares are rewritten after it, so those other fields stay as new_game left them.
        b.new_game();
        // Every square is cleared, kings included, so a caller that needs kings must list them.
        for (int &code : b.squares) code = EMPTY;
        // A square listed twice keeps the last code given for it.
        for (auto [square, code] : men) b.squares[square] = code;
        // Counts, material, king squares, bitboards and rotated occupancies are rebuilt from the
        // squares just placed.
        b.compute_bitboards();
    }
};

}  // namespace

// Checks the full record new_game builds. The square numbers follow the a8 = 0 to h1 = 63
// numbering that the SquareName test confirms.
TEST_F(BoardTest, NewGameSetsTheStartPosition) {
    Board &b = game_board;
    // Leftovers of an earlier game must not survive.
    b.squares[E4] = WHITE_QUEEN;
    b.ply = 57;
    b.game_ply = 70;
    b.move_history[0].move = 12345;
    b.move_history[HISTORY_SIZE - 1].position_key = 99;

    b.new_game();

    EXPECT_EQ(b.side_to_move, SIDE_WHITE);
    // 0xF0 sets the four right bits 4-7 and no castled mark in bits 0-3. The print cases below
    // trace bit 4 to white king side, 5 to white queen side, 6 to black king side and 7 to black
    // queen side.
    EXPECT_EQ(b.castling, 0xF0);
    // 64 is one past the last square and stands for no en-passant square.
    EXPECT_EQ(b.ep_square, 64);
    EXPECT_EQ(b.fifty_counter, 0);
    EXPECT_EQ(b.ply, 0);
    EXPECT_EQ(b.game_ply, 0);
    EXPECT_EQ(b.squares[E4], EMPTY);
    // Eight pawns at 100, two knights and two bishops at 300, two rooks at 500 and a queen at 900
    // give 800 + 600 + 600 + 1000 + 900 = 3900. The king adds nothing.
    EXPECT_EQ(b.material[SIDE_WHITE], 3900);
    EXPECT_EQ(b.material[SIDE_BLACK], 3900);
    for (int colour : {COLOUR_WHITE, COLOUR_BLACK}) {
        EXPECT_EQ(b.pawn_count[colour], 8);
        // piece_count includes the king: two knights, two bishops, two rooks, queen and king make
        // 8. Pawns are counted separately.
        EXPECT_EQ(b.piece_count[colour], 8);
    }
    // Units leave out pawns and the king: 3 + 3 + 3 + 3 + 5 + 5 + 9 = 31.
    EXPECT_EQ(b.piece_units[SIDE_WHITE], 31);
    EXPECT_EQ(b.piece_units[SIDE_BLACK], 31);
    // E1 is square 60 and E8 is square 4 in the a8-first numbering.
    EXPECT_EQ(b.king_square[COLOUR_WHITE], 60);
    EXPECT_EQ(b.king_square[COLOUR_BLACK], 4);
    EXPECT_EQ(b.king_home[COLOUR_WHITE], 60);
    EXPECT_EQ(b.king_home[COLOUR_BLACK], 4);
    // The rook homes are a1 = 56, h1 = 63, a8 = 0 and h8 = 7.
    EXPECT_EQ(b.rook_home[WHITE_QUEEN_ROOK], 56);
    EXPECT_EQ(b.rook_home[WHITE_KING_ROOK], 63);
    EXPECT_EQ(b.rook_home[BLACK_QUEEN_ROOK], 0);
    EXPECT_EQ(b.rook_home[BLACK_KING_ROOK], 7);
    EXPECT_EQ(b.white_pieces, 0xFFFF000000000000ull);  // squares 48-63
    EXPECT_EQ(b.black_pieces, 0x000000000000FFFFull);  // squares 0-15
    EXPECT_EQ(b.piece_bb[WHITE_PAWN], 0x00FF000000000000ull);
    EXPECT_EQ(b.piece_bb[BLACK_ROOK], bit_mask[A8] | bit_mask[H8]);
    EXPECT_EQ(b.piece_bb[WHITE_BISHOP], bit_mask[C1] | bit_mask[F1]);
    EXPECT_EQ(b.piece_bb[BLACK_QUEEN], bit_mask[D8]);
    // Each rotated occupancy is checked against the rotation of the plain occupancy rather than
    // against a literal.
    EXPECT_EQ(b.occupied_r90, rotate_r90(b.occupancy()));
    EXPECT_EQ(b.occupied_a1h8, rotate_a1h8(b.occupancy()));
    EXPECT_EQ(b.occupied_a8h1, rotate_a8h1(b.occupancy()));
    // The keys that new_game stores must match a full recompute from the squares and state.
    EXPECT_EQ(b.position_key, b.compute_key());
    EXPECT_EQ(b.pawn_key, b.compute_pawn_key());
    // Both ends of the history are checked, so a partial clear would show.
    EXPECT_EQ(b.move_history[0].move, 0);
    EXPECT_EQ(b.move_history[HISTORY_SIZE - 1].position_key, 0u);
    // castle_empty holds the squares between king and rook that must be empty. For white king side
    // from e1 these are f1 and g1.
    EXPECT_EQ(castle_empty[WHITE_KING_SIDE], bit_mask[F1] | bit_mask[G1]);
}

// Variant is a global read by new_game. With castling off, no rights are given.
TEST_F(BoardTest, NewGameWithoutCastlingVariant) {
    Variant = VARIANT_NOCASTLE;
    game_board.new_game();
    EXPECT_EQ(game_board.castling, 0);
    EXPECT_EQ(game_board.position_key, game_board.compute_key());
    // print writes into the fixture's captured output, where each king and rook home with a right
    // would get a '#' in the letter rows.
    game_board.print();
    EXPECT_EQ(std::count(output.begin(), output.end(), '#'), 1);  // only the side-to-move marker
}

// The start key must come from the start position alone. Fields, rights or castled marks left by
// an earlier game must not leak into it.
TEST_F(BoardTest, NewGameKeyDoesNotDependOnThePreviousGame) {
    Board &b = game_board;
    b.new_game();
    const uint64_t start_key = b.position_key;
    b.new_game();
    EXPECT_EQ(b.position_key, start_key);

    // Both sides castled king side, black to move, rights gone, castled marks set.
    b.squares[E1] = b.squares[H1] = b.squares[E8] = b.squares[H8] = EMPTY;
    b.squares[G1] = WHITE_KING;
    b.squares[F1] = WHITE_ROOK;
    b.squares[G8] = BLACK_KING;
    b.squares[F8] = BLACK_ROOK;
    // Only black's just-castled mark is set and all rights are cleared. Black moved last, and that
    // move would have cleared white's mark.
    b.castling = CASTLED_BLACK_KING_SIDE;
    b.side_to_move = SIDE_BLACK;
    b.ply = 12;
    // Derived fields and the key are rebuilt, so the altered position is consistent before it is
    // compared with the start.
    b.compute_bitboards();
    b.position_key = b.compute_key();
    // The test stops here if the setup left the key unchanged, since the later equality would then
    // prove nothing.
    ASSERT_NE(b.position_key, start_key);

    b.new_game();
    EXPECT_EQ(b.position_key, start_key);
    // The king square is rebuilt to e1, not left at g1.
    EXPECT_EQ(b.king_square[COLOUR_WHITE], E1);
}

TEST_F(BoardTest, ComputeBitboardsCountsFromTheSquares) {
    place({{E1, WHITE_KING}, {E8, BLACK_KING}, {C1, WHITE_BISHOP}, {F1, WHITE_BISHOP}, {C8, BLACK_BISHOP},
           {F8, BLACK_BISHOP}, {A1, WHITE_ROOK}, {H8, BLACK_ROOK}, {D1, WHITE_QUEEN}, {B8, BLACK_KNIGHT},
           {E2, WHITE_PAWN}, {D7, BLACK_PAWN}, {C7, BLACK_PAWN}});
    const Board &b = game_board;
    // White has two bishops, a rook and a queen. The king and pawns bring no units.
    EXPECT_EQ(b.piece_units[SIDE_WHITE], 3 + 3 + 5 + 9);
    EXPECT_EQ(b.piece_units[SIDE_BLACK], 3 + 3 + 5 + 3);
    // Material is units times 100 plus 100 per pawn: white 2000 + 100, black 1400 + 200.
    EXPECT_EQ(b.material[SIDE_WHITE], 300 + 300 + 500 + 900 + 100);
    EXPECT_EQ(b.material[SIDE_BLACK], 300 + 300 + 500 + 300 + 200);
    // Five each, counting the king.
    EXPECT_EQ(b.piece_count[COLOUR_WHITE], 5);
    EXPECT_EQ(b.piece_count[COLOUR_BLACK], 5);
    EXPECT_EQ(b.pawn_count[COLOUR_WHITE], 1);
    EXPECT_EQ(b.pawn_count[COLOUR_BLACK], 2);
    EXPECT_EQ(b.king_square[COLOUR_WHITE], E1);
    EXPECT_EQ(b.king_square[COLOUR_BLACK], E8);
    EXPECT_EQ(b.piece_bb[BLACK_PAWN], bit_mask[C7] | bit_mask[D7]);
    // No white knight was placed, so its bitboard must be empty rather than left over from
    // new_game.
    EXPECT_EQ(b.piece_bb[WHITE_KNIGHT], 0u);

    // A bishop taken off the board: units and material follow on the next rebuild.
    game_board.squares[F8] = EMPTY;
    // Only a square changed, so the rebuild alone must bring every derived field back in line.
    game_board.compute_bitboards();
    EXPECT_EQ(b.piece_units[SIDE_BLACK], 3 + 5 + 3);
    EXPECT_EQ(b.material[SIDE_BLACK], 300 + 500 + 300 + 200);
    EXPECT_EQ(b.piece_count[COLOUR_BLACK], 4);
    EXPECT_EQ(b.black_pieces & bit_mask[F8], 0u);
    // One rotated occupancy is spot-checked after the removal.
    EXPECT_EQ(b.occupied_a8h1, rotate_a8h1(b.occupancy()));
}

// The whole printout is compared. Rank 8 is at the top, white men are in capitals, black men
// appear as =X=, dark empty squares show '.', and '#' replaces the file letter of each king and
// rook home that still has a right.
TEST_F(BoardTest, PrintsTheStartPosition) {
    game_board.new_game();
    game_board.print();
    std::string expected = std::string("\n") +
        "     #   b   c   d   #   f   g   #   \n" + FRAME +
        " 8 |=R=|=N=|=B=|=Q=|=K=|=B=|=N=|=R=| 8\n" + FRAME +
        " 7 |=P=|=P=|=P=|=P=|=P=|=P=|=P=|=P=| 7\n" + FRAME +
        " 6 |   | . |   | . |   | . |   | . | 6\n" + FRAME +
        " 5 | . |   | . |   | . |   | . |   | 5\n" + FRAME +
        " 4 |   | . |   | . |   | . |   | . | 4\n" + FRAME +
        " 3 | . |   | . |   | . |   | . |   | 3\n" + FRAME +
        " 2 | P | P | P | P | P | P | P | P | 2   #\n" + FRAME +
        " 1 | R | N | B | Q | K | B | N | R | 1\n" + FRAME +
        "     #   b   c   d   #   f   g   #   \n\n";
    EXPECT_EQ(output, expected);
}

TEST_F(BoardTest, PrintMarksHomesOfRightsStillHeld) {
    // top and bottom are the letter rows expected above rank 8 and below rank 1. marker is the
    // tail of the rank row that carries the side-to-move mark, on that side's second rank.
    struct Case {
        int32_t castling;
        int32_t side;
        int32_t white_king_home;
        const char *top;
        const char *bottom;
        const char *marker;
    } cases[] = {
        {0x50, SIDE_BLACK, E1, "     a   b   c   d   #   f   g   #   \n", "     a   b   c   d   #   f   g   #   \n\n",
         "| 7   #\n"},
        {0x20, SIDE_WHITE, E1, "     a   b   c   d   e   f   g   h   \n", "     #   b   c   d   #   f   g   h   \n\n",
         "| 2   #\n"},
        // The castled-just-now mark is no right.
        {0x80 | 0x01, SIDE_WHITE, E1, "     #   b   c   d   #   f   g   h   \n",
         "     a   b   c   d   e   f   g   h   \n\n", "| 2   #\n"},
        // A Fischer-random king home on b1.
        {0x10, SIDE_BLACK, B1, "     a   b   c   d   e   f   g   h   \n", "     a   #   c   d   e   f   g   #   \n\n",
         "| 7   #\n"},
    };
    for (const Case &c : cases) {
        game_board.new_game();
        game_board.castling = c.castling;
        game_board.side_to_move = c.side;
        // Moving the white king's home changes which bottom letters are marked. With right 0x10
        // and the king on b1, b and h get '#'.
        game_board.king_home[COLOUR_WHITE] = c.white_king_home;
        // Cleared so that each case sees only its own printout.
        output.clear();
        game_board.print();
        SCOPED_TRACE(c.castling);
        // The printout starts with a newline, hence the offset of 1.
        EXPECT_EQ(output.substr(1, std::string(c.top).size()), c.top);
        // The bottom row is followed by a blank line, which c.bottom includes.
        EXPECT_EQ(output.substr(output.size() - std::string(c.bottom).size()), c.bottom);
        EXPECT_NE(output.find(c.marker), std::string::npos);
        EXPECT_EQ(output.find("   #\n"), output.rfind("   #\n"));  // one marker only
    }
}

// From the start position, mirroring gives the same men back, so only the side to move shows the
// change.
TEST_F(BoardTest, MirrorColoursSwapsSidesTopToBottom) {
    game_board.new_game();
    game_board.mirror_colours();
    Board &b = game_board;
    EXPECT_EQ(b.side_to_move, SIDE_BLACK);
    EXPECT_EQ(b.squares[E1], WHITE_KING);
    EXPECT_EQ(b.squares[D8], BLACK_QUEEN);
    EXPECT_EQ(b.squares[A2], WHITE_PAWN);

    // An asymmetric set of men shows the rule: the file stays, the rank is reflected and the
    // colour swaps. A white knight on b1 becomes a black knight on b8.
    place({{B1, WHITE_KNIGHT}, {E5, BLACK_PAWN}, {H8, BLACK_KING}, {A1, WHITE_KING}});
    b.mirror_colours();
    EXPECT_EQ(b.squares[B8], BLACK_KNIGHT);
    EXPECT_EQ(b.squares[E4], WHITE_PAWN);
    EXPECT_EQ(b.squares[H1], WHITE_KING);
    EXPECT_EQ(b.squares[A8], BLACK_KING);
    // The vacated origins must be cleared, not left holding the old men.
    EXPECT_EQ(b.squares[B1], EMPTY);
    EXPECT_EQ(b.squares[E5], EMPTY);
}

// Squares run from a8 = 0 to h8 = 7 and then down rank by rank. 36 is row 4, column 4, which is
// file e and rank 8 - 4 = 4.
TEST(SquareName, CoordinatesFromTopLeft) {
    struct Case {
        int square;
        const char *name;
    } cases[] = {{0, "a8"}, {7, "h8"}, {56, "a1"}, {63, "h1"}, {36, "e4"}};
    for (const Case &c : cases) {
        char text[SQUARE_NAME_SIZE];
        square_name(c.square, text);
        EXPECT_STREQ(text, c.name);
    }
}

// Packing and then unpacking must return every field unchanged.
TEST(MoveWord, FieldsRoundTripWithoutOverlap) {
    // e2-e4 as a double push: 52 | 36 << 6 | 1 << 12 | 1 << 25.
    EXPECT_EQ(pack_move(E2, E4, WHITE_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH), 33560884);
    struct Case {
        int from, to, piece, captured, promotion;
        Move flags;
    } cases[] = {
        {G7, H8, WHITE_PAWN, BLACK_ROOK, WHITE_QUEEN, 0},
        {E4, D3, BLACK_PAWN, WHITE_PAWN, EMPTY, MOVE_EN_PASSANT},
        {E1, C1, WHITE_KING, EMPTY, EMPTY, MOVE_CASTLE_QUEEN_SIDE},
        {E8, G8, BLACK_KING, EMPTY, EMPTY, MOVE_CASTLE_KING_SIDE},
        {63, 63, 15, 15, 15, MOVE_EN_PASSANT | MOVE_DOUBLE_PUSH | MOVE_CASTLE_QUEEN_SIDE},
    };
    // The last case fills every field at once: square 63, code 15 and three flags. A field that
    // overlapped its neighbour would then spoil that neighbour's read-back.
    for (const Case &c : cases) {
        Move m = pack_move(c.from, c.to, c.piece, c.captured, c.promotion, c.flags);
        EXPECT_EQ(move_from(m), c.from);
        EXPECT_EQ(move_to(m), c.to);
        EXPECT_EQ(move_piece(m), c.piece);
        EXPECT_EQ(move_captured(m), c.captured);
        EXPECT_EQ(move_promotion(m), c.promotion);
        // The flags come back as booleans, so the expectation tests the bit rather than its value.
        EXPECT_EQ(move_is_en_passant(m), (c.flags & MOVE_EN_PASSANT) != 0);
        EXPECT_EQ(move_is_double_push(m), (c.flags & MOVE_DOUBLE_PUSH) != 0);
        // The castling kind has its own field, and the expectation extracts it from the flags in
        // the same way.
        EXPECT_EQ(move_castling(m), (c.flags >> MOVE_CASTLING_SHIFT) & MOVE_CASTLING_MASK);
    }
    // Each castle flag constant is already shifted into that field, so reading one alone gives the
    // bare kind.
    EXPECT_EQ(move_castling(MOVE_CASTLE_KING_SIDE), CASTLE_KING_SIDE);
}
