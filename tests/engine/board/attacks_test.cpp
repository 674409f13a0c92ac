// Attack tests, pins, the static exchange, repetitions and insufficient
// material.
#include "board.h"
#include "board_fixture.h"
#include "board_state.h"
#include "material.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

// A text the reader refuses would silently leave the start position.
void set_position(const std::string &fen) {
    game_board.set_from_fen(fen.c_str());
    ASSERT_EQ(placement(game_board.to_fen()), placement(fen)) << "refused: " << fen;
}


// Whether the man on from attacks to, by walking the board square by square.
bool attacks_by_walking(const Board &b, int from, int to) {
    const int code = b.squares[from];
    const int df = file_of(to) - file_of(from), dr = row_of(to) - row_of(from);
    const int adf = std::abs(df), adr = std::abs(dr);
    auto path_clear = [&] {
        const int step_f = (df > 0) - (df < 0), step_r = (dr > 0) - (dr < 0);
        for (int f = file_of(from) + step_f, r = row_of(from) + step_r; f != file_of(to) || r != row_of(to);
             f += step_f, r += step_r)
            if (b.squares[r * 8 + f] != EMPTY) return false;
        return true;
    };
    const bool straight = (adf == 0) != (adr == 0);
    const bool diagonal = adf == adr && adf != 0;
    switch (code) {
    case WHITE_PAWN: return dr == -1 && adf == 1;  // white moves toward row 0
    case BLACK_PAWN: return dr == 1 && adf == 1;
    case WHITE_KNIGHT: case BLACK_KNIGHT: return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    case WHITE_KING: case BLACK_KING: return std::max(adf, adr) == 1;
    case WHITE_ROOK: case BLACK_ROOK: return straight && path_clear();
    case WHITE_BISHOP: case BLACK_BISHOP: return diagonal && path_clear();
    case WHITE_QUEEN: case BLACK_QUEEN: return (straight || diagonal) && path_clear();
    default: return false;
    }
}

Bitboard attackers_by_walking(const Board &b, int square) {
    Bitboard found = 0;
    for (int from = 0; from < BOARD_SQUARES; ++from)
        if (b.squares[from] != EMPTY && attacks_by_walking(b, from, square)) found |= bit_mask[from];
    return found;
}

// Pinned: with the man taken off, an enemy slider would attack its king
// along the line through the man's square.
bool pinned_by_walking(Board &b, int square) {
    const int code = b.squares[square];
    if (code == EMPTY || code == WHITE_KING || code == BLACK_KING) return false;
    const int side = side_of(code);
    const int king = b.king_square[side == SIDE_WHITE ? COLOUR_WHITE : COLOUR_BLACK];
    b.squares[square] = EMPTY;
    bool pinned = false;
    for (int from = 0; from < BOARD_SQUARES && !pinned; ++from) {
        const int other = b.squares[from];
        if (other == EMPTY || side_of(other) == side || !attacks_by_walking(b, from, king)) continue;
        pinned = (between[from][king] & bit_mask[square]) != 0;
    }
    b.squares[square] = code;
    return pinned;
}

class Attacks : public ::testing::Test {
protected:
    BoardStateRestorer board_state;
};

}  // namespace

TEST_F(Attacks, StartPosition) {
    game_board.new_game();
    EXPECT_FALSE(game_board.in_check());
    EXPECT_FALSE(game_board.opponent_in_check());
    EXPECT_EQ(game_board.attackers_of(F3), squares_of({G1, E2, G2}));
}

TEST_F(Attacks, CheckByEveryKindOfMan) {
    struct Case {
        const char *fen;
        bool in_check;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", true},      // rook e1 on the open e-file
        {"4k3/8/8/4P3/8/8/8/4R1K1 b - - 0 1", false},   // blocked on e5
        {"4k3/8/8/8/Q7/8/8/6K1 b - - 0 1", true},       // queen a4 on the a4-e8 diagonal
        {"4k3/8/8/8/8/8/B7/6K1 b - - 0 1", false},      // bishop a2 on the g8 diagonal, not e8
        {"4k3/8/8/1B6/8/8/8/6K1 b - - 0 1", true},      // bishop b5
        {"4k3/8/3N4/8/8/8/8/6K1 b - - 0 1", true},      // knight d6
        {"4k3/8/4N3/8/8/8/8/6K1 b - - 0 1", false},     // knight e6 does not
        {"4k3/3P4/8/8/8/8/8/6K1 b - - 0 1", true},      // white pawn d7
        {"4k3/4P3/8/8/8/8/8/6K1 b - - 0 1", false},     // a pawn in front does not
        {"6k1/8/8/8/8/8/5p2/4K3 w - - 0 1", true},      // black pawn f2
        {"6k1/8/8/8/8/8/4p3/4K3 w - - 0 1", false},     // a pawn in front does not
        {"6k1/8/8/8/8/4K3/3p4/8 w - - 0 1", false},     // a black pawn takes downward only
        {"8/3P4/4k3/8/8/8/8/6K1 b - - 0 1", false},     // a white pawn upward only
        {"6k1/8/8/8/8/8/8/r3K3 w - - 0 1", true},       // black rook a1
        {"6k1/8/8/8/8/8/8/rn2K3 w - - 0 1", false},     // its own knight blocks it
        {"6k1/8/8/8/7q/8/8/4K3 w - - 0 1", true},       // black queen h4
        {"6k1/8/8/8/7q/8/5P2/4K3 w - - 0 1", false},    // f2 blocks it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        set_position(c.fen);
        EXPECT_EQ(game_board.in_check(), c.in_check);
        game_board.side_to_move ^= 1;
        EXPECT_EQ(game_board.opponent_in_check(), c.in_check);
        game_board.side_to_move ^= 1;
    }
}

TEST_F(Attacks, IsPinned) {
    struct Case {
        const char *fen;
        int square;
        bool pinned;
    } cases[] = {
        {"3r2k1/8/8/3N4/8/8/8/3K4 w - - 0 1", D5, true},      // rook d8 through d5 to d1
        {"3b2k1/8/8/3N4/8/8/8/3K4 w - - 0 1", D5, false},     // a bishop does not pin along a file
        {"3q2k1/8/8/3N4/8/8/8/3K4 w - - 0 1", D5, true},      // a queen does
        {"3r2k1/8/8/3N4/8/3P4/8/3K4 w - - 0 1", D5, false},   // a man between king and d5
        {"3r2k1/8/3P4/3N4/8/8/8/3K4 w - - 0 1", D5, false},   // a man between d5 and the rook
        {"3R4/8/k7/3N4/8/8/8/3K4 w - - 0 1", D5, false},      // its own rook
        {"6k1/8/8/8/8/2N5/8/b3K3 w - - 0 1", C3, false},      // the bishop is off the line e1-c3
        {"6k1/b7/8/8/3N4/8/8/6K1 w - - 0 1", D4, true},       // bishop a7 along the diagonal
        {"6k1/b7/8/8/3N4/8/8/6K1 w - - 0 1", G1, false},      // the king itself
        {"6k1/8/8/8/8/8/8/6K1 w - - 0 1", E4, false},         // an empty square
        {"4k3/8/8/4n3/8/8/8/4R1K1 b - - 0 1", E5, true},      // black knight pinned by rook e1
        {"8/8/8/8/4K2N/r7/8/6k1 w - - 0 1", H4, false},       // beyond h4 the rank ends; a3 is off it
        {"b5k1/8/8/8/4K3/8/8/7N w - - 0 1", H1, false},       // the bishop stands behind the king
        {"8/b6N/6K1/8/8/8/8/6k1 w - - 0 1", H7, false},       // beyond h7 the diagonal ends, a7 is off it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        set_position(c.fen);
        EXPECT_EQ(game_board.is_pinned(c.square), c.pinned);
    }
}

TEST_F(Attacks, StaticExchange) {
    struct Case {
        const char *fen;
        bool black_first;
        int target, from, promotion, value;
    } cases[] = {
        // Pawn takes a knight defended by a pawn, and an undefended knight.
        {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", false, D5, E4, EMPTY, 300 - 100},
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", false, D5, E4, EMPTY, 300},
        // Queen takes a pawn defended by a pawn.
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", false, D5, D1, EMPTY, 100 - 900},
        // Rook e2 takes on e6 with rook e1 behind it, against rook e8.
        {"4r1k1/8/4p3/8/8/8/4R3/4R1K1 w - - 0 1", false, E6, E2, EMPTY, 100},
        {"4r1k1/8/4p3/8/8/8/4R3/6K1 w - - 0 1", false, E6, E2, EMPTY, 100 - 500},
        // A recapturing rook uncovers the one behind it: black comes out ahead.
        {"4r1k1/4r3/4p3/8/8/8/4R3/4R1K1 w - - 0 1", false, E6, E2, EMPTY, 100 - 500},
        // The same for black, capturing first.
        {"4r1k1/4r3/8/8/8/4P3/8/4R1K1 b - - 0 1", true, E3, E7, EMPTY, 100},
        {"6k1/4r3/8/8/8/4P3/8/4R1K1 b - - 0 1", true, E3, E7, EMPTY, 100 - 500},
        // A bishop with a queen behind it on the long diagonal, against one pawn.
        {"4k3/8/3p4/4n3/8/8/1B6/Q3K3 w - - 0 1", false, E5, B2, EMPTY, 300 - 300 + 100},
        // Only the king defends: it takes unless the square is covered again.
        {"4k3/4p3/8/8/8/8/4R3/6K1 w - - 0 1", false, E7, E2, EMPTY, 100 - 500},
        {"4k3/4p3/8/8/8/8/4R3/4R1K1 w - - 0 1", false, E7, E2, EMPTY, 100},
        // Promotions: taking the rook on a8, and stepping onto a guarded b8.
        {"r5k1/1P6/8/8/8/8/8/6K1 w - - 0 1", false, A8, B7, WHITE_QUEEN, 500 + 900 - 100},
        {"r5k1/1P6/8/8/8/8/8/6K1 w - - 0 1", false, B8, B7, WHITE_QUEEN, -900 + 900 - 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        set_position(c.fen);
        EXPECT_EQ(game_board.static_exchange(c.black_first, c.target, c.from, c.promotion), c.value);
    }
}

TEST_F(Attacks, RepetitionCounts) {
    Board &b = game_board;
    const Move shuffle[] = {pack_move(G1, F3, WHITE_KNIGHT), pack_move(G8, F6, BLACK_KNIGHT),
                            pack_move(F3, G1, WHITE_KNIGHT), pack_move(F6, G8, BLACK_KNIGHT)};
    int in_search = 0, in_game = 0;
    b.new_game();
    b.repetition_count(0, in_search, in_game);
    EXPECT_EQ(in_game, 1);
    for (Move m : shuffle) ASSERT_TRUE(b.make_move(m));
    b.repetition_count(0, in_search, in_game);
    EXPECT_EQ(in_search, 0);
    EXPECT_EQ(in_game, 2);
    for (Move m : shuffle) ASSERT_TRUE(b.make_move(m));
    b.repetition_count(0, in_search, in_game);
    EXPECT_EQ(in_game, 3);

    // Outside the fifty-move window nothing counts.
    b.fifty_counter = 3;
    b.repetition_count(0, in_search, in_game);
    EXPECT_EQ(in_game, 1);
    b.fifty_counter = 8;

    // Searched from the root four plies back (the root is search ply 1): the
    // root and the game before it count for the game.
    b.repetition_count(5, in_search, in_game);
    EXPECT_EQ(in_search, 1);
    EXPECT_EQ(in_game, 2);
    // From the root six plies back (search ply 7), the position two plies
    // below the root recurs inside the search.
    b.unmake_move();
    b.unmake_move();
    b.repetition_count(7, in_search, in_game);
    EXPECT_EQ(in_search, 2);
    EXPECT_EQ(in_game, 0);
}

// Two passes bring back the key of a real position; a repetition found
// across them would be false.
TEST_F(Attacks, RepetitionWalkStopsAtANullMove) {
    Board &b = game_board;
    const Move shuffle[] = {pack_move(G1, F3, WHITE_KNIGHT), pack_move(G8, F6, BLACK_KNIGHT),
                            pack_move(F3, G1, WHITE_KNIGHT), pack_move(F6, G8, BLACK_KNIGHT)};
    int in_search = 0, in_game = 0;
    b.new_game();
    const uint64_t start_key = b.position_key;
    // Leave the start key behind in the history entries the passes reuse.
    for (Move m : shuffle) ASSERT_TRUE(b.make_move(m));
    for (int i = 0; i < 4; ++i) b.unmake_move();
    ASSERT_TRUE(b.make_null_move());
    ASSERT_TRUE(b.make_move(pack_move(G8, F6, BLACK_KNIGHT)));
    ASSERT_TRUE(b.make_null_move());
    ASSERT_TRUE(b.make_move(pack_move(F6, G8, BLACK_KNIGHT)));
    ASSERT_EQ(b.position_key, start_key);
    b.repetition_count(0, in_search, in_game);
    EXPECT_EQ(in_game, 1);

    // Below the second pass the walk still finds its own repetitions.
    for (Move m : shuffle) ASSERT_TRUE(b.make_move(m));
    b.repetition_count(0, in_search, in_game);
    EXPECT_EQ(in_game, 2);
}

TEST_F(Attacks, InsufficientMaterial) {
    struct Case {
        const char *fen;
        bool insufficient;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/1N2K3 b - - 0 1", true},
        {"4k1b1/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
        {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        set_position(c.fen);
        EXPECT_EQ(game_board.insufficient_material(), c.insufficient);
    }
}

// The table-driven answers against a square-by-square walk, over the
// positions of random games.
TEST_F(Attacks, AgreeWithWalkingTheBoard) {
    const char *starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    };
    constexpr int GAMES_PER_START = 3;
    constexpr int MAX_GAME_PLIES = 200;
    std::mt19937 random(7);
    Board &b = game_board;
    Move list[MOVE_LIST_CAPACITY];
    long positions = 0;
    for (const char *start : starts) {
        for (int game = 0; game < GAMES_PER_START; ++game) {
            ASSERT_NO_FATAL_FAILURE(set_position(start));
            for (int played = 0; played < MAX_GAME_PLIES; ++played) {
                ++positions;
                for (int s = 0; s < BOARD_SQUARES; ++s) {
                    const Bitboard walked = attackers_by_walking(b, s);
                    ASSERT_EQ(b.attackers_of(s), walked) << b.to_fen() << " square " << s;
                    ASSERT_EQ(b.is_attacked(s, SIDE_WHITE), (walked & b.white_pieces) != 0) << b.to_fen() << " " << s;
                    ASSERT_EQ(b.is_attacked(s, SIDE_BLACK), (walked & b.black_pieces) != 0) << b.to_fen() << " " << s;
                    ASSERT_EQ(b.is_pinned(s), pinned_by_walking(b, s)) << b.to_fen() << " square " << s;
                }
                const int king = b.king_square[b.side_to_move == SIDE_WHITE ? COLOUR_WHITE : COLOUR_BLACK];
                const Bitboard enemies = b.side_to_move == SIDE_WHITE ? b.black_pieces : b.white_pieces;
                ASSERT_EQ(b.in_check(), (attackers_by_walking(b, king) & enemies) != 0) << b.to_fen();

                if (b.in_check())
                    b.generate_evasions(list);
                else
                    b.generate_all(list);
                std::vector<Move> legal;
                for (int i = 0; i < b.move_count; ++i) {
                    ASSERT_TRUE(b.make_move(list[i]));
                    if (!b.opponent_in_check()) legal.push_back(list[i]);
                    b.unmake_move();
                }
                if (legal.empty()) break;
                ASSERT_TRUE(b.make_move(legal[random() % legal.size()]));
            }
        }
    }
    EXPECT_GT(positions, 500);
}
