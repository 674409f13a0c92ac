// Setting up positions from FEN and EPD text: the start position as a new
// game sets it, castling from the field, the lenient reading of the other
// fields, and placements the board cannot hold, which change nothing.
#include "classic_fixture.h"

#include <algorithm>

#include "repetition.h"

namespace {

class Fen : public ClassicGame {};

}  // namespace

TEST_F(Fen, StartPositionAsANewGameSetsIt) {
    const PositionSnapshot fresh = PositionSnapshot::take();
    ASSERT_TRUE(parse_fen(START_FEN));
    EXPECT_TRUE(fresh == PositionSnapshot::take());
    EXPECT_EQ(moves_played, SET_UP_MOVES_PLAYED);
    EXPECT_EQ(key_history[0], position_key);
    EXPECT_TRUE(std::equal(std::begin(home_squares), std::end(home_squares), std::begin(STANDARD_HOME_SQUARES)));
}

TEST_F(Fen, FieldsAfterThePlacement) {
    struct Case {
        const char *fen;
        int32_t side, ep, fifty, ply;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 b - - 12 40", BLACK, 0, 12, 79},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99 2", WHITE, 0, 99, 2},
        {"4k3/8/8/8/8/8/8/4K3 x - - 100 1", BLACK, 0, 10, 1},  // two digits at most; any side but w is black
        {"4k3/8/8/8/8/8/8/4K3 w - - -3 0", WHITE, 0, 0, 0},
        {"  4k3/8/8/8/8/8/8/4K3   w  -  -  7  448", WHITE, 0, 7, 894},
        // A full-move number leaves the record room for the game, or is dropped.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 449", WHITE, 0, 0, 896},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 449", BLACK, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 999", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 9999", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1023", WHITE, 0, 0, 202},  // three digits at most: 102
        // EPD operations stand where the counters would.
        {"4k3/8/8/8/8/8/8/4K3 w - - bm Kd2; id \"x\";", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3", WHITE, 0, 0, 0},
        // The en-passant square: only one a pawn could take on now.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", WHITE, square_at(3, 5), 0, 0},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", BLACK, square_at(4, 2), 0, 1},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", WHITE, 0, 0, 0},   // wrong rank
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", BLACK, 0, 0, 1},   // wrong side
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", WHITE, 0, 0, 0},    // no pawn passed
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", WHITE, 0, 0, 0}, // square not empty
        {"4k3/8/8/3pP3/8/8/8/4K3 w - z9 0 1", WHITE, 0, 0, 0},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(parse_fen(c.fen)) << c.fen;
        EXPECT_EQ(side_to_move, c.side) << c.fen;
        EXPECT_EQ(ep_square, c.ep) << c.fen;
        EXPECT_EQ(fifty_counter, c.fifty) << c.fen;
        EXPECT_EQ(game_ply, c.ply) << c.fen;
        EXPECT_EQ(position_key, compute_hash_key()) << c.fen;
        EXPECT_EQ(castling_rights, ALL_CASTLING_RIGHTS) << c.fen;
    }
}

// Each castling letter gives back one castling; a rook away from its corner
// grants nothing even with the letter.
TEST_F(Fen, CastlingField) {
    struct Case {
        const char *fen;
        bool white_king_side, white_queen_side, black_king_side, black_queen_side;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true, true, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", true, false, false, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", false, false, false, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w xyKz - 0 1", true, false, false, false},
        {"1r2k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", false, true, true, false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(parse_fen(c.fen));
        EXPECT_EQ(moved_count[SQ_E1] == 0 && moved_count[SQ_H1] == 0, c.white_king_side) << c.fen;
        EXPECT_EQ(moved_count[SQ_E1] == 0 && moved_count[SQ_A1] == 0, c.white_queen_side) << c.fen;
        EXPECT_EQ(moved_count[SQ_E8] == 0 && moved_count[SQ_H8] == 0, c.black_king_side) << c.fen;
        EXPECT_EQ(moved_count[SQ_E8] == 0 && moved_count[SQ_A8] == 0, c.black_queen_side) << c.fen;
        EXPECT_EQ(home_squares[WHITE_KING_ROOK_HOME], c.white_king_side ? SQ_H1 : 0) << c.fen;
        EXPECT_EQ(home_squares[BLACK_QUEEN_ROOK_HOME], c.black_queen_side ? SQ_A8 : 0) << c.fen;
    }
    EXPECT_EQ(home_squares[WHITE_KING_HOME], SQ_E1);
    EXPECT_EQ(castled_white, 0);
}

// Squares the placement does not name are empty; a placement the board
// cannot hold is refused whole and the position stays as it was.
TEST_F(Fen, PlacementsTheBoardCannotHold) {
    ASSERT_TRUE(parse_fen("4k3/8/8/8/8/8/8/4K w"));
    for (int file = 5; file < 8; ++file) EXPECT_EQ(mailbox[square_at(file, 0)], EMPTY_SQUARE);
    EXPECT_EQ(piece_list.count, 2);
    ASSERT_TRUE(parse_fen("4k3/8/04/8/8/8/8/4K3 w"));  // "04" reads as 4 and then 4 again
    EXPECT_EQ(piece_list.count, 2);

    struct Case {
        const char *fen;
        const char *english;
        const char *spanish;
    } cases[] = {
        {"4k3/9/8/8/8/8/8/4K3 w", "Error: a rank of the FEN holds more than eight squares; the position is unchanged.\n",
         "Error: una fila del FEN tiene m\240s de ocho casillas; la posici\242n no ha cambiado.\n"},
        {"4k3/pppppppp1/8/8/8/8/8/4K3 w", "Error: a rank of the FEN holds more than eight squares; the position is unchanged.\n",
         "Error: una fila del FEN tiene m\240s de ocho casillas; la posici\242n no ha cambiado.\n"},
        {"4k3/ppppppppp/8/8/8/8/8/4K3 w", "Error: a rank of the FEN holds more than eight squares; the position is unchanged.\n",
         "Error: una fila del FEN tiene m\240s de ocho casillas; la posici\242n no ha cambiado.\n"},
        {"4k3/8/12/8/8/8/8/4K3 w", "Error: a rank of the FEN holds more than eight squares; the position is unchanged.\n",
         "Error: una fila del FEN tiene m\240s de ocho casillas; la posici\242n no ha cambiado.\n"},
        {"4k3/8/8/8/8/8/8/4K3/8 w", "Error: the FEN holds more than eight ranks; the position is unchanged.\n",
         "Error: el FEN tiene m\240s de ocho filas; la posici\242n no ha cambiado.\n"},
        {"4k3/8/8/3X4/8/8/8/4K3 w", "Error: the letter X of the FEN names no piece; the position is unchanged.\n",
         "Error: la letra X del FEN no es ninguna pieza; la posici\242n no ha cambiado.\n"},
        {"4k3/8/8/8/8/8/8/4K3/ w", nullptr, nullptr},
        {"qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ w", nullptr, nullptr},
        {"qqqqkqqq/qqqqqqqq/P7/8/8/8/QQQQQQQQ/QQQQKQQQ w", "Error: the FEN holds more than 32 men; the position is unchanged.\n",
         "Error: el FEN tiene m\240s de 32 piezas; la posici\242n no ha cambiado.\n"},
    };
    for (const Case &c : cases) {
        for (int32_t language : {LANGUAGE_ENGLISH, LANGUAGE_SPANISH}) {
            set_language(language);
            ASSERT_TRUE(parse_fen(KIWIPETE_FEN));
            const PositionSnapshot before = PositionSnapshot::take();
            ::testing::internal::CaptureStdout();
            const bool accepted = parse_fen(c.fen);
            const std::string text = ::testing::internal::GetCapturedStdout();
            if (!c.english) {
                EXPECT_TRUE(accepted) << c.fen;
                EXPECT_EQ(text, "") << c.fen;
                continue;
            }
            EXPECT_FALSE(accepted) << c.fen;
            EXPECT_EQ(text, language == LANGUAGE_SPANISH ? c.spanish : c.english) << c.fen;
            EXPECT_TRUE(before == PositionSnapshot::take()) << c.fen;
        }
    }
}

// The set-up position's key stands at its own ply of the history, as a move
// would have left it there: a stray copy at ply 0 made one repetition of it
// look like two, and the engine called a draw after a single repeat.
TEST_F(Fen, SetUpKeyStandsAtItsOwnPly) {
    ASSERT_TRUE(parse_fen("4k1n1/8/8/8/8/8/8/4K1N1 w - - 50 21"));
    ASSERT_EQ(game_ply, 40);
    EXPECT_EQ(key_history[40], position_key);
    EXPECT_EQ(key_history[0], 0u);
    const char *trip[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (const char *text : trip) play_game_move(pseudo_move(text));
    EXPECT_FALSE(is_repetition());  // seen once before
    for (const char *text : trip) play_game_move(pseudo_move(text));
    EXPECT_TRUE(is_repetition());   // seen twice before
}
