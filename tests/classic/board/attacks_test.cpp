// Attack tests and the exchange evaluator against a plain mailbox walk that
// shares no table with them, and the exchanges of known positions.
#include "board_fixture.h"

#include "attacks.h"
#include "make_move.h"

namespace {

// Whether the man on square attacks target, by walking the mailbox.
bool walks_to(int square, int target) {
    const int code = mailbox[square];
    const int kind = white_code_of(code);
    auto steps_hit = [&](std::initializer_list<int> steps, bool slide) {
        for (int step : steps) {
            for (int s = square + step; mailbox[s] != OFF_BOARD; s += step) {
                if (s == target) return true;
                if (!slide || mailbox[s] != EMPTY_SQUARE) break;
            }
        }
        return false;
    };
    switch (kind) {
    case WHITE_PAWN: return code == WHITE_PAWN ? steps_hit({11, 13}, false) : steps_hit({-11, -13}, false);
    case WHITE_KNIGHT: return steps_hit({10, -10, 14, -14, 23, -23, 25, -25}, false);
    case WHITE_KING: return steps_hit({1, -1, 11, -11, 12, -12, 13, -13}, false);
    case WHITE_ROOK: return steps_hit({1, -1, 12, -12}, true);
    case WHITE_BISHOP: return steps_hit({11, -11, 13, -13}, true);
    case WHITE_QUEEN: return steps_hit({1, -1, 11, -11, 12, -12, 13, -13}, true);
    }
    return false;
}

void expect_attacks_agree_with_walks(const char *fen) {
    for (int bit = 0; bit < 64; ++bit) {
        const int target = BIT_TO_MAILBOX[bit];
        uint64_t expected = 0;
        bool by_colour[2] = {false, false};
        for (int square = FIRST_INNER_SQUARE; square <= LAST_INNER_SQUARE; ++square) {
            if (!is_man(mailbox[square]) || !walks_to(square, target)) continue;
            expected |= uint64_t(1) << MAILBOX_TO_BIT[square];
            by_colour[mailbox[square] & 1] = true;
        }
        ASSERT_EQ(attacks_to(bit), expected) << fen << " bit " << bit;
        ASSERT_EQ(square_attacked(target, WHITE), by_colour[WHITE]) << fen << " bit " << bit;
        ASSERT_EQ(square_attacked(target, BLACK), by_colour[BLACK]) << fen << " bit " << bit;
    }
}

// gives_check of every legal move below the position to depth, against the full test.
void expect_checks_agree(int depth) {
    for_each_legal_move([depth](const MoveRecord &move) {
        if (::testing::Test::HasFatalFailure()) return;
        char text[MOVE_TEXT_SIZE];
        move_text(move, text);
        ASSERT_EQ(gives_check(move), in_check()) << text;
        if (depth > 1) expect_checks_agree(depth - 1);
    });
}

class Attacks : public ClassicMoves {};

}  // namespace

TEST_F(Attacks, AttackersAgreeWithAMailboxWalk) {
    for (const PerftLine &line : read_perft_file()) {
        position(line.fen);
        expect_attacks_agree_with_walks(line.fen.c_str());
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Direct, discovered, castling and en-passant checks; the last case uncovers
// a diagonal through the square of the pawn taken en passant.
TEST_F(Attacks, GivesCheckAgreesWithTheFullTest) {
    const std::pair<const char *, int> positions[] = {
        {KIWIPETE_FEN, 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
        {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 3},
        {"8/1B6/8/3pP3/8/5k2/8/K7 w - d6 0 1", 1},
    };
    for (auto [fen, depth] : positions) {
        position(fen);
        expect_checks_agree(depth);
        ASSERT_FALSE(HasFatalFailure()) << fen;
    }
    position("8/1B6/8/3pP3/8/5k2/8/K7 w - d6 0 1");
    const MoveRecord ep = pseudo_move("e5d6");
    make_move(ep);
    EXPECT_TRUE(gives_check(ep));
    unmake_move(ep);
}

TEST_F(Attacks, StaticExchange) {
    struct Case {
        const char *fen;
        const char *capture;
        int32_t value;
    } cases[] = {
        {"4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 310 - 100},   // pawn takes a defended knight
        {"4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 100 - 900},    // queen takes a pawn defended by a pawn
        {"3rk3/8/8/3n4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 310},         // the rook behind on the file counts
        {"3rk3/8/8/3n4/8/8/3R4/4K3 w - - 0 1", "d2d5", 310 - 500},    // without it the rook is lost
        {"8/8/4k3/3n4/4P3/8/8/3RK3 w - - 0 1", "e4d5", 310},          // the king may not take back
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 310},           // undefended
        {"3k4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", -100},           // promotion next to the king
        {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", 900 - 100},       // free promotion
        {"4k3/8/8/3p4/4P3/8/8/3RK3 b - - 0 1", "d5e4", 100},          // black captures
        {"4k3/8/8/3p4/4P3/3P4/8/4K3 b - - 0 1", "d5e4", 0},
    };
    for (const Case &c : cases) {
        position(c.fen);
        const MoveRecord move = pseudo_move(c.capture);
        ASSERT_FALSE(is_null_move(move)) << c.fen;
        EXPECT_EQ(static_exchange(side_to_move ^ 1, move.to, move.from, move.promotion), c.value) << c.fen;
    }
}
