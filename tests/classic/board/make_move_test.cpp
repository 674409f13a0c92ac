// Making and unmaking moves: every structure kept incrementally agrees with
// one rebuilt from the mailbox, the key with one computed from scratch, and
// unmake gives back every byte; legality by shortcuts agrees with the full
// attack test.
#include "board_fixture.h"

#include "attacks.h"
#include "make_move.h"

namespace {

// What the incremental structures must hold, worked out from the mailbox alone.
void expect_consistent_with_mailbox() {
    BitboardSet expected{};
    int32_t material = 0, men = 0, code_count[PIECE_CODES] = {};
    for (int bit = 0; bit < 64; ++bit) {
        const int code = mailbox[BIT_TO_MAILBOX[bit]];
        if (!is_man(code)) continue;
        ++men;
        ++code_count[code];
        material += PIECE_VALUES[code];
        if (code != WHITE_KING && code != BLACK_KING) expected.piece_bb[code] |= uint64_t(1) << bit;
        (code & 1 ? expected.white_pieces : expected.black_pieces) |= uint64_t(1) << bit;
        if (code == WHITE_KING) {
            ASSERT_EQ(white_king_square, BIT_TO_MAILBOX[bit]);
        }
        if (code == BLACK_KING) {
            ASSERT_EQ(black_king_square, BIT_TO_MAILBOX[bit]);
        }
    }
    const uint64_t all = expected.white_pieces | expected.black_pieces;
    expected.occupied_r90 = rotate_90(all);
    expected.occupied_a1h8 = rotate_45_diagonal(all);
    expected.occupied_a8h1 = rotate_45_antidiagonal(all);
    ASSERT_EQ(std::memcmp(&expected, &bitboards, sizeof expected), 0);
    ASSERT_EQ(material_balance, material);
    ASSERT_EQ(piece_list.count, men);
    for (int code = 0; code < PIECE_CODES; ++code) ASSERT_EQ(piece_list.code_count[code], code_count[code]) << code;
    int listed = 0;
    for (int slot = 1; slot < PIECE_SLOTS; ++slot) {
        const int square = piece_list.squares[slot];
        if (!square) continue;
        ++listed;
        ASSERT_TRUE(is_man(mailbox[square]));
        ASSERT_EQ(piece_list.slot_of[square], slot);
    }
    ASSERT_EQ(listed, men);
    ASSERT_EQ(position_key, compute_hash_key());
}

enum MoveKind { CAPTURE, PROMOTION, PROMOTION_CAPTURE, EN_PASSANT, DOUBLE_STEP, CASTLING_1, CASTLING_2,
                CASTLING_3, CASTLING_4, KINDS };

MoveKind kind_of(const MoveRecord &m) {
    if (m.special) return static_cast<MoveKind>(CASTLING_1 + m.special - 1);
    if (m.en_passant) return EN_PASSANT;
    if (m.promotion) return m.captured == EMPTY_SQUARE ? PROMOTION : PROMOTION_CAPTURE;
    if (m.captured != EMPTY_SQUARE) return CAPTURE;
    const int code = mailbox[m.from];
    if ((code == WHITE_PAWN || code == BLACK_PAWN) && (m.to - m.from == 24 || m.from - m.to == 24)) return DOUBLE_STEP;
    return KINDS;
}

// The legality answer of the full attack test alone.
bool legal_by_full_test(const MoveRecord &m) {
    const int mover = side_to_move ^ 1;
    if (m.special) {
        const int step = m.to > m.from ? 1 : -1;
        for (int square = m.from; square != m.to + step; square += step)
            if (square_attacked(square, side_to_move)) return false;
        return true;
    }
    return !square_attacked(mover == WHITE ? white_king_square : black_king_square, side_to_move);
}

// Every move below the position to depth: make, check, recurse when legal, unmake, compare.
void walk(int depth, int kinds[KINDS]) {
    MoveRecord moves[MAX_MOVES];
    generate_moves(moves);
    const int count = move_count;
    const bool was_in_check = in_check();
    for (int i = 0; i < count; ++i) {
        const PositionSnapshot before = PositionSnapshot::take();
        const MoveKind kind = kind_of(moves[i]);
        if (kind != KINDS) ++kinds[kind];
        make_move(moves[i]);
        expect_consistent_with_mailbox();
        const bool legal = move_was_legal(moves[i], was_in_check);
        ASSERT_EQ(legal, legal_by_full_test(moves[i]));
        if (legal && depth > 1) walk(depth - 1, kinds);
        unmake_move(moves[i]);
        ASSERT_TRUE(before == PositionSnapshot::take());
        if (::testing::Test::HasFatalFailure()) return;
    }
}

class MakeMove : public ClassicMoves {};

}  // namespace

// The walk passes every kind of move, both colours' castlings included, and
// a key or a board that drifts by one bit stops it at the move that did it.
TEST_F(MakeMove, EveryMoveKindKeepsTheStructuresAndUnmakeRestoresThem) {
    const std::pair<const char *, int> positions[] = {
        {START_FEN, 3},
        {KIWIPETE_FEN, 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
        {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2},
    };
    int kinds[KINDS] = {};
    for (auto [fen, depth] : positions) {
        position(fen);
        walk(depth, kinds);
        ASSERT_FALSE(HasFatalFailure()) << fen;
    }
    for (int kind = 0; kind < KINDS; ++kind) EXPECT_GT(kinds[kind], 0) << "move kind " << kind;
}

TEST_F(MakeMove, DoubleStepSetsTheEnPassantSquareForOneMove) {
    const uint64_t start_key = position_key;
    const MoveRecord e2e4 = pseudo_move("e2e4");
    make_move(e2e4);
    EXPECT_EQ(ep_square, square_at(4, 2));  // e3
    EXPECT_EQ(position_key, compute_hash_key());
    EXPECT_EQ(key_history[0], start_key);
    const uint64_t after_e4 = position_key;
    const MoveRecord g8f6 = pseudo_move("g8f6");
    make_move(g8f6);
    EXPECT_EQ(ep_square, 0);
    EXPECT_EQ(position_key, compute_hash_key());
    EXPECT_EQ(key_history[1], after_e4);
    EXPECT_EQ(game_ply, 2);
    unmake_move(g8f6);
    unmake_move(e2e4);
    EXPECT_EQ(position_key, start_key);
}

TEST_F(MakeMove, NullMovePassesAndComesBack) {
    position("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    ASSERT_EQ(ep_square, square_at(3, 5));
    const PositionSnapshot before = PositionSnapshot::take();
    make_null_move();
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(ep_square, 0);
    EXPECT_EQ(position_key, compute_hash_key());
    EXPECT_EQ(key_history[0], before.key);
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(fifty_counter, 1);
    unmake_null_move();
    EXPECT_TRUE(before == PositionSnapshot::take());
}

TEST_F(MakeMove, LegalityEdgeCases) {
    struct Case {
        const char *fen;
        const char *move;
        bool legal;
    } cases[] = {
        // Pins: a knight may not leave one; a rook, bishop or queen may move along it only.
        {"4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", false},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", true},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", false},
        {"6k1/8/8/8/2q5/8/4B3/5K2 w - - 0 1", "e2d3", true},
        {"6k1/8/8/8/2q5/8/4B3/5K2 w - - 0 1", "e2f3", false},
        {"6k1/8/8/8/2b5/8/4Q3/5K2 w - - 0 1", "e2c4", true},
        {"6k1/8/8/8/2b5/8/4Q3/5K2 w - - 0 1", "e2e4", false},
        // Pawns: a push along a file pin is fine, off a diagonal pin it is not.
        {"4r1k1/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", true},
        {"6k1/8/8/8/7b/8/5P2/4K3 w - - 0 1", "f2f3", false},
        {"6k1/8/8/8/8/6b1/5P2/4K3 w - - 0 1", "f2g3", true},
        // The king may not step into an attack.
        {"3r2k1/8/8/8/8/8/8/4K3 w - - 0 1", "e1d1", false},
        // Castling: out of check, through an attacked f1 or d1, onto an attacked
        // g1 or c1 is illegal; an attacked b1 does not matter.
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
        {"5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
        {"5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
        {"3r2k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},
        {"6rk/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
        {"2r3k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},
        {"1r4k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
        {"r3k2r/8/8/8/8/8/8/4K1R1 b kq - 0 1", "e8g8", false},
        {"r3k2r/8/8/8/8/8/8/4K1R1 b kq - 0 1", "e8c8", true},
        // En passant: the pawn taken may have been the last man between an
        // enemy slider and the king, on a diagonal or on the rank.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", true},
        {"8/2k5/8/8/4pP2/8/7B/K7 b - f3 0 1", "e4f3", false},
        {"7k/8/8/K2pP2r/8/8/8/8 w - d6 0 1", "e5d6", false},
    };
    for (const Case &c : cases) {
        position(c.fen);
        const MoveRecord move = pseudo_move(c.move);
        ASSERT_FALSE(is_null_move(move)) << c.fen << " " << c.move;
        const bool was_in_check = in_check();
        make_move(move);
        EXPECT_EQ(move_was_legal(move, was_in_check), c.legal) << c.fen << " " << c.move;
        unmake_move(move);
    }
}

// A game at the end of its record still lets the search and the tools make
// moves: the history beyond the last entry is not kept, never written past.
TEST_F(MakeMove, MovesBeyondTheRecordWriteNothingPastIt) {
    game_ply = MAX_PLIES - 1;
    const uint64_t start_key = position_key;
    const MoveRecord e2e4 = pseudo_move("e2e4");
    make_move(e2e4);
    const MoveRecord e7e5 = pseudo_move("e7e5");
    make_move(e7e5);
    make_null_move();
    EXPECT_EQ(game_ply, MAX_PLIES + 2);
    EXPECT_EQ(key_history[MAX_PLIES - 1], start_key);
    unmake_null_move();
    unmake_move(e7e5);
    unmake_move(e2e4);
    EXPECT_EQ(game_ply, MAX_PLIES - 1);
    EXPECT_EQ(position_key, start_key);
}
