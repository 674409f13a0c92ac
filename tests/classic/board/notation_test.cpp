// Coordinate text and SAN in both languages: disambiguation, promotions, en
// passant, check and mate marks, and reading both notations back.
#include "board_fixture.h"

#include "attacks.h"
#include "make_move.h"

namespace {

class Notation : public ClassicMoves {
protected:
    std::string san(const char *coordinates) {
        const MoveRecord move = pseudo_move(coordinates);
        EXPECT_FALSE(is_null_move(move)) << coordinates;
        char text[SAN_TEXT_SIZE];
        san_text(move, text);
        return text;
    }
};

std::string text_of(const MoveRecord &move) {
    char text[MOVE_TEXT_SIZE];
    move_text(move, text);
    return text;
}

}  // namespace

TEST_F(Notation, CoordinateText) {
    EXPECT_EQ(text_of(pseudo_move("g1f3")), "g1f3");
    EXPECT_EQ(text_of(NULL_MOVE), "xxxx");
    MoveRecord move{0, SQ_E1, 0, EMPTY_SQUARE, 0, 0};
    EXPECT_EQ(text_of(move), "xxxx");  // a border to-square
    move = {0, static_cast<uint8_t>(square_at(4, 6)), static_cast<uint8_t>(square_at(3, 7)), BLACK_QUEEN, 0, 0};
    const std::pair<int, const char *> promotions[] = {{0, "e7d8"}, {WHITE_KNIGHT, "e7d8n"}, {BLACK_ROOK, "e7d8r"},
                                                       {WHITE_BISHOP, "e7d8b"}, {WHITE_QUEEN, "e7d8q"},
                                                       {WHITE_PAWN, "e7d8q"}};  // an unexpected code reads q
    for (auto [code, text] : promotions) {
        move.promotion = static_cast<uint8_t>(code);
        EXPECT_EQ(text_of(move), text);
    }
}

TEST_F(Notation, SquaresAndMoveShapes) {
    EXPECT_EQ(square_from_text("h8"), 117);
    EXPECT_EQ(square_from_text("a1x"), 26);
    for (const char *bad : {"i1", "a9", "a", "", "A1"}) EXPECT_EQ(square_from_text(bad), -1) << bad;
    EXPECT_TRUE(looks_like_move("e2e4q"));
    EXPECT_TRUE(looks_like_move("Z9z9"));
    for (const char *not_move : {"Nf3", "e2e", "e2-e4", "", "O-O"}) EXPECT_FALSE(looks_like_move(not_move)) << not_move;
}

TEST_F(Notation, ParseMoveTextNeedsTheExactLegalText) {
    MoveRecord move;
    EXPECT_TRUE(parse_move_text("e2e4", &move));
    EXPECT_EQ(text_of(move), "e2e4");
    for (const char *word : {"e2e4 ", "E2E4", "e2e5", "xxxx"}) EXPECT_FALSE(parse_move_text(word, &move)) << word;
    position("k7/4P3/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_FALSE(parse_move_text("e7e8", &move));   // a promotion needs its letter
    EXPECT_FALSE(parse_move_text("e7e8Q", &move));  // in lower case
    EXPECT_TRUE(parse_move_text("e7e8q", &move));
    EXPECT_TRUE(parse_move_text("e1g1", &move));    // castling as the king's move
    EXPECT_EQ(move.special, WHITE_CASTLES_KING_SIDE);
}

// Each case: position, move, English SAN, Spanish SAN.
TEST_F(Notation, SanInBothLanguages) {
    struct Case {
        const char *fen;
        const char *move;
        const char *english;
        const char *spanish;
    } cases[] = {
        {START_FEN, "g1f3", "Nf3", "Cf3"},
        {START_FEN, "e2e4", "e4", "e4"},
        // Promotions, quiet and capturing.
        {"3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7d8n", "exd8=N", "exd8=C"},
        {"3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7d8q", "exd8=Q+", "exd8=D+"},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8r", "e8=R+", "e8=T+"},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8b", "e8=B", "e8=A"},
        // En passant takes on an empty square.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6", "exd6"},
        // One character tells like pieces apart: the file, or the rank when the files agree.
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2", "Cbd2"},
        {"k7/8/8/4R3/8/8/8/4RK2 w - - 0 1", "e1e3", "R1e3", "T1e3"},
        {"k7/8/8/4R3/8/8/8/4RK2 w - - 0 1", "e5e3", "R5e3", "T5e3"},
        {"4k3/8/8/3p4/8/8/8/R2QKR2 w - - 0 1", "d1d5", "Qxd5", "Dxd5"},
        {"3rk3/8/8/8/8/8/8/R4RK1 w - - 0 1", "a1d1", "Rad1", "Tad1"},
        {"3rk3/8/8/8/8/8/8/R2q1RK1 w - - 0 1", "a1d1", "Raxd1", "Taxd1"},
        {"3qk3/8/8/3N4/8/8/8/3NK3 w - - 0 1", "d5e3", "N5e3", "C5e3"},
        // A rival pinned to its king is no rival.
        {"4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", "b1d2", "Nd2", "Cd2"},
        {"4k3/8/8/8/8/5N2/8/1N5K w - - 0 1", "b1d2", "Nbd2", "Cbd2"},
        // Castling, check, mate, and no mark for stalemate.
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "O-O", "O-O"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", "O-O-O", "O-O-O"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+", "O-O+"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#", "Ta8#"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a7", "Ra7", "Ta7"},
        {"7k/8/6Q1/8/8/8/8/K7 w - - 0 1", "g6f7", "Qf7", "Df7"},
        {"k7/8/1K6/8/8/8/7Q/8 w - - 0 1", "h2h8", "Qh8#", "Dh8#"},
        {"7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", "b1b8", "Qb8#", "Db8#"},
        // A move that leaves the own king attacked.
        {"4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", "xxxx", "xxxx"},
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1e2", "xxxx", "xxxx"},
    };
    for (const Case &c : cases) {
        position(c.fen);
        const PositionSnapshot before = PositionSnapshot::take();
        set_language(LANGUAGE_ENGLISH);
        EXPECT_EQ(san(c.move), c.english) << c.fen;
        set_language(LANGUAGE_SPANISH);
        EXPECT_EQ(san(c.move), c.spanish) << c.fen;
        EXPECT_TRUE(before == PositionSnapshot::take()) << c.fen;
    }
}

TEST_F(Notation, FindSanMoveReadsTheLanguageInForce) {
    MoveRecord move;
    EXPECT_TRUE(find_san_move("Nf3", &move));
    EXPECT_EQ(text_of(move), "g1f3");
    EXPECT_FALSE(find_san_move("Cf3", &move));
    set_language(LANGUAGE_SPANISH);
    EXPECT_TRUE(find_san_move("Cf3", &move));
    EXPECT_FALSE(find_san_move("Nf3", &move));
    set_language(LANGUAGE_ENGLISH);
    // The check mark belongs to the word; an illegal move's "xxxx" matches nothing.
    position("5k2/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_TRUE(find_san_move("O-O+", &move));
    EXPECT_FALSE(find_san_move("O-O", &move));
    EXPECT_FALSE(find_san_move("0-0+", &move));
    position("4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1");
    EXPECT_FALSE(find_san_move("xxxx", &move));
    EXPECT_TRUE(find_san_move("Kd1", &move));
}
