// Making and taking back moves: the position after a move matches the same
// position set up from scratch, the incremental fields agree with a rebuild
// from the squares, and taking the move back restores every field.
#include "board.h"
#include "board_fixture.h"
#include "board_state.h"
#include "material.h"
#include "notation.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// History entries compared after every move of the random games (the whole
// history is compared in the hand-made cases).
constexpr int RECENT_ENTRIES = 2;

// Boards are too large for the stack.
Board before;
// Holds the position set up from each case's target FEN, which the board after the move is
// compared against.
Board expected;
// Copy taken right after a null move. Each reply below the pass is compared with it once that
// reply is taken back.
Board after_null;

// Compares two arrays element by element. The length comes from the array types, so arrays of
// different sizes do not match the template.
template <typename T, std::size_t N>
bool same(const T (&a)[N], const T (&b)[N]) {
    return std::equal(std::begin(a), std::end(a), std::begin(b));
}

// Compares the history fields one by one. Any HistoryEntry field not listed here is not checked.
bool same_entry(const HistoryEntry &a, const HistoryEntry &b) {
    return a.move == b.move && a.ep_square == b.ep_square && a.castling == b.castling &&
           a.fifty_counter == b.fifty_counter && a.position_key == b.position_key && a.pawn_key == b.pawn_key &&
           a.occupied_r90 == b.occupied_r90 && a.occupied_a8h1 == b.occupied_a8h1 &&
           a.occupied_a1h8 == b.occupied_a1h8;
}

// The first field, other than the search-owned areas and move_count, in which
// the two boards differ; empty when none does. History entries at and above
// ply are scratch space and not compared.
std::string position_difference(const Board &a, const Board &b, bool whole_history) {
// On the first mismatch, each check returns the field's name as written, so the failure message
// says what differs.
#define SAME(field) \
    if (!(a.field == b.field)) return #field
#define SAME_ARRAY(field) \
    if (!same(a.field, b.field)) return #field
    // The order decides which name is reported when several fields differ: basic state first, then
    // counts, keys and bitboards.
    SAME(side_to_move);
    SAME_ARRAY(squares);
    SAME(ep_square);
    SAME(castling);
    SAME(fifty_counter);
    SAME_ARRAY(material);
    SAME_ARRAY(pawn_count);
    SAME_ARRAY(piece_count);
    SAME_ARRAY(piece_units);
    SAME_ARRAY(king_home);
    SAME_ARRAY(rook_home);
    SAME(ply);
    SAME_ARRAY(king_square);
    SAME(game_ply);
    SAME(position_key);
    SAME(pawn_key);
    // King bitboards are left out. King positions are checked through king_square above.
    for (int code : {WHITE_PAWN, BLACK_PAWN, WHITE_KNIGHT, BLACK_KNIGHT, WHITE_ROOK, BLACK_ROOK, WHITE_QUEEN,
                     BLACK_QUEEN, WHITE_BISHOP, BLACK_BISHOP})
        if (a.piece_bb[code] != b.piece_bb[code]) return "piece_bb[" + std::to_string(code) + "]";
    SAME(occupied_r90);
    SAME(occupied_a1h8);
    SAME(occupied_a8h1);
    SAME(white_pieces);
    SAME(black_pieces);
    // The key tables themselves must not change. They are compared only in the full check, which
    // the hand-made cases and perft use and the random games skip.
    if (whole_history) {
        for (int code = 0; code < PLACED_PIECE_CODES; ++code) SAME_ARRAY(psq_keys[code]);
        SAME_ARRAY(ep_keys);
        SAME_ARRAY(castling_keys);
    }
    // The random games compare only the RECENT_ENTRIES entries just below ply. At ply 30 that is
    // entries 28 and 29, and at ply 1 it is entry 0, since max clamps the start at 0.
    const int first = whole_history ? 0 : std::max(0, a.ply - RECENT_ENTRIES);
    for (int i = first; i < a.ply; ++i)
        if (!same_entry(a.move_history[i], b.move_history[i])) return "move_history[" + std::to_string(i) + "]";
#undef SAME
#undef SAME_ARRAY
    return "";
}

// The fields that compute_bitboards rebuilds from the squares.
struct Derived {
    // Copy of every field that compute_bitboards overwrites, so the kept values can be compared
    // with a rebuild and then put back.
    int32_t material[2], pawn_count[2], piece_count[2], piece_units[2], king_square[2];
    Bitboard piece_bb[PIECE_CODES], occupied_r90, occupied_a1h8, occupied_a8h1, white_pieces, black_pieces;

    explicit Derived(const Board &b) {
        std::copy(std::begin(b.material), std::end(b.material), material);
        std::copy(std::begin(b.pawn_count), std::end(b.pawn_count), pawn_count);
        std::copy(std::begin(b.piece_count), std::end(b.piece_count), piece_count);
        std::copy(std::begin(b.piece_units), std::end(b.piece_units), piece_units);
        std::copy(std::begin(b.king_square), std::end(b.king_square), king_square);
        std::copy(std::begin(b.piece_bb), std::end(b.piece_bb), piece_bb);
        occupied_r90 = b.occupied_r90;
        occupied_a1h8 = b.occupied_a1h8;
        occupied_a8h1 = b.occupied_a8h1;
        white_pieces = b.white_pieces;
        black_pieces = b.black_pieces;
    }
    // Writes the copy back, undoing a rebuild.
    void restore(Board &b) const {
        std::copy(std::begin(material), std::end(material), b.material);
        std::copy(std::begin(pawn_count), std::end(pawn_count), b.pawn_count);
        std::copy(std::begin(piece_count), std::end(piece_count), b.piece_count);
        std::copy(std::begin(piece_units), std::end(piece_units), b.piece_units);
        std::copy(std::begin(king_square), std::end(king_square), b.king_square);
        std::copy(std::begin(piece_bb), std::end(piece_bb), b.piece_bb);
        b.occupied_r90 = occupied_r90;
        b.occupied_a1h8 = occupied_a1h8;
        b.occupied_a8h1 = occupied_a8h1;
        b.white_pieces = white_pieces;
        b.black_pieces = black_pieces;
    }
};

// The first incrementally kept field that differs from a rebuild from the
// squares; empty when all agree. Below a null move the keys differ from the
// rebuilt ones by a fixed offset, which the caller passes.
std::string derived_difference(Board &b, uint64_t key_offset = 0, uint64_t pawn_key_offset = 0) {
    // Saves the incrementally kept values before the rebuild replaces them.
    const Derived kept(b);
    b.compute_bitboards();
    const Derived rebuilt(b);
    // The kept values go back so the board carries on with exactly what make_move produced.
    // Leaving the rebuilt ones would hide a drift from the next unmake and comparison.
    kept.restore(b);
#define SAME(field) \
    if (!std::equal(std::begin(kept.field), std::end(kept.field), std::begin(rebuilt.field))) return #field
    SAME(material);
    SAME(pawn_count);
    SAME(piece_count);
    SAME(piece_units);
    SAME(king_square);
#undef SAME
    for (int code : {WHITE_PAWN, BLACK_PAWN, WHITE_KNIGHT, BLACK_KNIGHT, WHITE_ROOK, BLACK_ROOK, WHITE_QUEEN,
                     BLACK_QUEEN, WHITE_BISHOP, BLACK_BISHOP})
        if (kept.piece_bb[code] != rebuilt.piece_bb[code]) return "piece_bb[" + std::to_string(code) + "]";
    if (kept.occupied_r90 != rebuilt.occupied_r90) return "occupied_r90";
    if (kept.occupied_a1h8 != rebuilt.occupied_a1h8) return "occupied_a1h8";
    if (kept.occupied_a8h1 != rebuilt.occupied_a8h1) return "occupied_a8h1";
    if (kept.white_pieces != rebuilt.white_pieces) return "white_pieces";
    if (kept.black_pieces != rebuilt.black_pieces) return "black_pieces";
    // Keys are compared through XOR so that a known offset can be allowed. With offset 0, the kept
    // key must equal the recompute exactly.
    if ((b.position_key ^ b.compute_key()) != key_offset) return "position_key";
    if ((b.pawn_key ^ b.compute_pawn_key()) != pawn_key_offset) return "pawn_key";
    return "";
}

// Sets the board from FEN; a text the reader refuses would silently leave
// the start position, so the placement is checked.
void set_position(Board &b, const std::string &fen) {
    b.set_from_fen(fen.c_str());
    // Only the placement field is compared, since a refused text would leave the start position's
    // placement. ASSERT here ends only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop their own test.
    ASSERT_EQ(placement(b.to_fen()), placement(fen)) << "refused: " << fen;
}

class MakeMove : public ::testing::Test {
protected:
    // Runs once for the whole suite: the core tables first, then the key tables on expected,
    // before any case reads them.
    static void SetUpTestSuite() {
        build_core_tables();
        expected.init_zobrist_keys();
    }
    BoardStateRestorer board_state;
};

// One hand-made move: the start position, the packed move and the position it must produce.
struct MoveCase {
    const char *name;
    const char *fen;
    Move move;
    const char *after;      // the position the move must lead to
    int32_t castled_marks;  // bits 0-3 of the castling field after the move
    // check_move_case sets Variant from this before either FEN is read.
    int32_t variant = VARIANT_NORMAL;
};

// Castling moves carry neither a capture nor a promotion. The kind flag tells which wing.
constexpr Move castle(int from, int to, int piece, Move kind) { return pack_move(from, to, piece, EMPTY, EMPTY, kind); }

// Plays the case's move and checks the result against the position set up
// from scratch, the rebuild from the squares, and the full take-back.
void check_move_case(const MoveCase &c) {
    SCOPED_TRACE(c.name);
    // Variant is a global, so each case sets its own before any position is read.
    Variant = c.variant;
    Board &b = game_board;
    // The expected position first: each FEN setup rebuilds the castling
    // tables for its own homes, and the board under test needs its own.
    ASSERT_NO_FATAL_FAILURE(set_position(expected, c.after));
    ASSERT_NO_FATAL_FAILURE(set_position(b, c.fen));
    // Full copy of the board, used at the end to show that unmake_move restores every field and
    // history entry.
    before = b;

    // make_move reports refusal with false. ASSERT stops the case, since the checks after it would
    // otherwise compare an unmoved board.
    ASSERT_TRUE(b.make_move(c.move));
    // Every FEN field except the last, the full-move number, must match. The side, counter and
    // en-passant square are also checked one by one below.
    EXPECT_EQ(b.to_fen().substr(0, b.to_fen().rfind(' ')),
              std::string(c.after).substr(0, std::string(c.after).rfind(' ')));
    EXPECT_EQ(b.side_to_move, expected.side_to_move);
    // A FEN has no castled marks, so the expected rights are combined with the marks the case
    // names. For example, white castling king side leaves rights kq plus CASTLED_WHITE_KING_SIDE.
    EXPECT_EQ(b.castling, expected.castling | c.castled_marks);
    EXPECT_EQ(b.ep_square, expected.ep_square);
    EXPECT_EQ(b.fifty_counter, expected.fifty_counter);
    // The incrementally updated keys must equal those the FEN setup computed for the same
    // position.
    EXPECT_EQ(b.position_key, expected.position_key);
    EXPECT_EQ(b.pawn_key, expected.pawn_key);
    EXPECT_EQ(b.ply, before.ply + 1);
    // Every derived field that make_move keeps must match a rebuild from the new squares.
    EXPECT_EQ(derived_difference(b), "");

    b.unmake_move();
    // Compares the whole history, key tables included.
    EXPECT_EQ(position_difference(before, b, true), "");
}

}  // namespace

// The en-passant square is set only when an enemy pawn stands beside the pushed pawn's target, and
// file edges must not wrap. a4 is square 32 and 31 is h5, h4 is 39 and 40 is a3, a5 is 24 and 23
// is h6. Each edge case puts an enemy pawn on exactly that wrapped neighbour.
TEST_F(MakeMove, QuietMovesCapturesAndDoublePushes) {
    const MoveCase cases[] = {
        {"knight move counts toward fifty", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         pack_move(G1, F3, WHITE_KNIGHT), "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1", 0},
        {"1. e4 sets no en-passant square", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         pack_move(E2, E4, WHITE_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH),
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 0},
        {"double push beside an enemy pawn", "rnbqkbnr/ppp1pppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 3",
         pack_move(E2, E4, WHITE_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH),
         "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", 0},
        {"a-file push does not see the h-file", "4k3/8/8/7p/8/8/P7/4K3 w - - 0 1",
         pack_move(A2, A4, WHITE_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH), "4k3/8/8/7p/P7/8/8/4K3 b - - 0 1", 0},
        {"h-file push does not see the a-file", "4k3/8/8/8/8/p7/7P/4K3 w - - 0 1",
         pack_move(H2, H4, WHITE_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH), "4k3/8/8/8/7P/p7/8/4K3 b - - 0 1", 0},
        {"black double push beside a white pawn", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 4 9",
         pack_move(D7, D5, BLACK_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH), "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 10", 0},
        {"black a-file push does not see the h-file", "4k3/p7/7P/8/8/8/8/4K3 b - - 0 1",
         pack_move(A7, A5, BLACK_PAWN, EMPTY, EMPTY, MOVE_DOUBLE_PUSH), "4k3/8/7P/p7/8/8/8/4K3 w - - 0 2", 0},
        {"a reply that does not take en passant drops the square", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 10",
         pack_move(E1, D2, WHITE_KING), "4k3/8/8/3pP3/8/8/3K4/8 b - - 1 10", 0},
        {"knight takes rook", "4k3/8/3r4/8/4N3/8/8/4K3 w - - 5 10", pack_move(E4, D6, WHITE_KNIGHT, BLACK_ROOK),
         "4k3/8/3N4/8/8/8/8/4K3 b - - 0 10", 0},
        {"king takes rook", "4k3/8/8/8/8/8/4r3/4K3 w - - 7 30", pack_move(E1, E2, WHITE_KING, BLACK_ROOK),
         "4k3/8/8/8/8/8/4K3/8 b - - 0 30", 0},
        {"black pawn takes bishop", "4k3/8/8/3p4/4B3/8/8/4K3 b - - 3 30", pack_move(D5, E4, BLACK_PAWN, WHITE_BISHOP),
         "4k3/8/8/8/4p3/8/8/4K3 w - - 0 31", 0},
        {"white takes en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 10",
         pack_move(E5, D6, WHITE_PAWN, BLACK_PAWN, EMPTY, MOVE_EN_PASSANT), "4k3/8/3P4/8/8/8/8/4K3 b - - 0 10", 0},
        {"black takes en passant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 10",
         pack_move(E4, D3, BLACK_PAWN, WHITE_PAWN, EMPTY, MOVE_EN_PASSANT), "4k3/8/8/8/8/3p4/8/4K3 w - - 0 11", 0},
        {"king move gives up both rights", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", pack_move(E8, D8, BLACK_KING),
         "r2k3r/8/8/8/8/8/8/R3K2R w KQ - 1 2", 0},
        {"rook move gives up its own right", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", pack_move(A1, A5, WHITE_ROOK),
         "r3k2r/8/8/R7/8/8/8/4K2R b Kkq - 1 1", 0},
    };
    // The cases show the fifty-move counter rules: a knight or king move adds one, while a pawn
    // move or any capture resets it to zero.
    for (const MoveCase &c : cases) check_move_case(c);
}

// Taking a rook on its home square removes the owner's right on that wing even though that rook
// never moved. In rook takes rook, white's h1 rook leaves home and black's h8 rook is taken,
// leaving Qq.
TEST_F(MakeMove, CapturingARookOnItsHomeGivesUpTheRight) {
    const MoveCase cases[] = {
        {"rook takes rook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", pack_move(H1, H8, WHITE_ROOK, BLACK_ROOK),
         "r3k2R/8/8/8/8/8/8/R3K3 b Qq - 0 1", 0},
        {"bishop takes rook", "r3k2r/8/8/8/8/8/1B6/R3K3 w Qkq - 0 1", pack_move(B2, H8, WHITE_BISHOP, BLACK_ROOK),
         "r3k2B/8/8/8/8/8/8/R3K3 b Qq - 0 1", 0},
        {"knight takes rook", "r3k2r/8/6N1/8/8/8/8/4K3 w kq - 0 1", pack_move(G6, H8, WHITE_KNIGHT, BLACK_ROOK),
         "r3k2N/8/8/8/8/8/8/4K3 b q - 0 1", 0},
        {"queen takes rook", "r3k2r/8/8/8/7Q/8/8/4K3 w kq - 0 1", pack_move(H4, H8, WHITE_QUEEN, BLACK_ROOK),
         "r3k2Q/8/8/8/8/8/8/4K3 b q - 0 1", 0},
        {"black queen takes rook on a1", "r3k3/8/8/8/8/8/q7/R3K2R b KQq - 0 1",
         pack_move(A2, A1, BLACK_QUEEN, WHITE_ROOK), "r3k3/8/8/8/8/8/8/q3K2R w Kq - 0 2", 0},
    };
    for (const MoveCase &c : cases) check_move_case(c);
}

TEST_F(MakeMove, EveryPromotionWithAndWithoutCapture) {
    const char *white_letters = "QRBN";
    const int white_codes[] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT};
    for (int i = 0; i < 4; ++i) {
        // Each black code is taken to be its white code plus one.
        const int white = white_codes[i], black = white + 1;
        // k is the same piece's lower-case letter, which FEN uses for black.
        const char w = white_letters[i], k = char(std::tolower(w));
        // The promoted piece stands on b8, so the first rank reads '1', the letter, then '2k3'.
        const std::string push_after = std::string("1") + w + "2k3/8/8/8/8/8/8/4K3 b - - 0 1";
        // Taking the rook on a8 also takes away black's queen-side castling.
        const std::string take_after = std::string(1, w) + "3k2r/8/8/8/8/8/8/4K3 b k - 0 1";
        const std::string black_push_after = std::string("4k3/8/8/8/8/8/8/4K1") + k + "1 w - - 0 2";
        // Taking the rook on h1 leaves white only its queen-side right.
        const std::string black_take_after = std::string("4k3/8/8/8/8/8/8/R3K2") + k + " w Q - 0 2";
        const MoveCase cases[] = {
            {"white promotes", "4k3/1P6/8/8/8/8/8/4K3 w - - 3 1", pack_move(B7, B8, WHITE_PAWN, EMPTY, white),
             push_after.c_str(), 0},
            {"white promotes taking on a8", "r3k2r/1P6/8/8/8/8/8/4K3 w kq - 3 1",
             pack_move(B7, A8, WHITE_PAWN, BLACK_ROOK, white), take_after.c_str(), 0},
            {"black promotes", "4k3/8/8/8/8/8/6p1/4K3 b - - 3 1", pack_move(G2, G1, BLACK_PAWN, EMPTY, black),
             black_push_after.c_str(), 0},
            {"black promotes taking on h1", "4k3/8/8/8/8/8/6p1/R3K2R b KQ - 3 1",
             pack_move(G2, H1, BLACK_PAWN, WHITE_ROOK, black), black_take_after.c_str(), 0},
        };
        for (const MoveCase &c : cases) {
            // The trace names the promoted piece's letter for failures in this pass of the loop.
            SCOPED_TRACE(w);
            check_move_case(c);
        }
    }
}

// Castling counts as a quiet king move: the fifty-move counter rises from 3 to 4, and the
// full-move number goes up after black's move.
TEST_F(MakeMove, StandardCastlingOnBothWings) {
    const char *start = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 3 5";
    const char *black_start = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 3 5";
    const MoveCase cases[] = {
        {"white king side", start, castle(E1, G1, WHITE_KING, MOVE_CASTLE_KING_SIDE),
         "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b kq - 4 5", CASTLED_WHITE_KING_SIDE},
        {"white queen side", start, castle(E1, C1, WHITE_KING, MOVE_CASTLE_QUEEN_SIDE),
         "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b kq - 4 5", CASTLED_WHITE_QUEEN_SIDE},
        {"black king side", black_start, castle(E8, G8, BLACK_KING, MOVE_CASTLE_KING_SIDE),
         "r4rk1/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQ - 4 6", CASTLED_BLACK_KING_SIDE},
        {"black queen side", black_start, castle(E8, C8, BLACK_KING, MOVE_CASTLE_QUEEN_SIDE),
         "2kr3r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQ - 4 6", CASTLED_BLACK_QUEEN_SIDE},
    };
    for (const MoveCase &c : cases) check_move_case(c);
}

// Fischer-random castling is packed as the king's move to its standard target, g1/g8 or c1/c8,
// whatever square the rook starts on, and the rook lands on f or d. The cases cover king and rook
// swapping squares and either piece already on its target.
TEST_F(MakeMove, FischerRandomCastling) {
    const MoveCase cases[] = {
        // King and rook swap squares.
        {"king f1 rook g1, king side", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQkq - 0 1",
         castle(F1, G1, WHITE_KING, MOVE_CASTLE_KING_SIDE), "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1 b kq - 1 1",
         CASTLED_WHITE_KING_SIDE, VARIANT_FRC},
        {"king f1 rook b1, queen side", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQkq - 0 1",
         castle(F1, C1, WHITE_KING, MOVE_CASTLE_QUEEN_SIDE), "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/2KR2R1 b kq - 1 1",
         CASTLED_WHITE_QUEEN_SIDE, VARIANT_FRC},
        {"black king f8 rook g8, king side", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 b KQkq - 0 1",
         castle(F8, G8, BLACK_KING, MOVE_CASTLE_KING_SIDE), "1r3rk1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQ - 1 2",
         CASTLED_BLACK_KING_SIDE, VARIANT_FRC},
        {"black king f8 rook b8, queen side", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 b KQkq - 0 1",
         castle(F8, C8, BLACK_KING, MOVE_CASTLE_QUEEN_SIDE), "2kr2r1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQ - 1 2",
         CASTLED_BLACK_QUEEN_SIDE, VARIANT_FRC},
        {"king b1 rook a1, queen side", "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 w KQkq - 0 1",
         castle(B1, C1, WHITE_KING, MOVE_CASTLE_QUEEN_SIDE), "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/2KR2R1 b kq - 1 1",
         CASTLED_WHITE_QUEEN_SIDE, VARIANT_FRC},
        {"king b1 rook g1, king side", "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 w KQkq - 0 1",
         castle(B1, G1, WHITE_KING, MOVE_CASTLE_KING_SIDE), "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b kq - 1 1",
         CASTLED_WHITE_KING_SIDE, VARIANT_FRC},
        // The king already stands on its target.
        {"king g1 rook h1, king side", "r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w KQkq - 0 1",
         castle(G1, G1, WHITE_KING, MOVE_CASTLE_KING_SIDE), "r5kr/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b kq - 1 1",
         CASTLED_WHITE_KING_SIDE, VARIANT_FRC},
        {"king c8 rook a8, queen side", "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R1K4R b KQkq - 0 1",
         castle(C8, C8, BLACK_KING, MOVE_CASTLE_QUEEN_SIDE), "2kr3r/pppppppp/8/8/8/8/PPPPPPPP/R1K4R w KQ - 1 2",
         CASTLED_BLACK_QUEEN_SIDE, VARIANT_FRC},
        // The rook already stands on its target.
        {"king e1 rook f1, king side", "4kr2/pppppppp/8/8/8/8/PPPPPPPP/4KR2 w Kk - 0 1",
         castle(E1, G1, WHITE_KING, MOVE_CASTLE_KING_SIDE), "4kr2/pppppppp/8/8/8/8/PPPPPPPP/5RK1 b k - 1 1",
         CASTLED_WHITE_KING_SIDE, VARIANT_FRC},
        {"king d1 rook c1 swap, queen side", "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w KQkq - 0 1",
         castle(D1, C1, WHITE_KING, MOVE_CASTLE_QUEEN_SIDE), "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b kq - 1 1",
         CASTLED_WHITE_QUEEN_SIDE, VARIANT_FRC},
    };
    for (const MoveCase &c : cases) check_move_case(c);
}

// Castled marks in bits 0-3 are set by the castling move and cleared by the next move of either
// side.
TEST_F(MakeMove, CastledMarksLastOneMove) {
    Board &b = game_board;
    set_position(b, "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(b.make_move(castle(E1, G1, WHITE_KING, MOVE_CASTLE_KING_SIDE)));
    // Starting from 0xF0, white's two rights go, leaving black's 0xC0, plus mark 1 for white king
    // side: 0xC1.
    EXPECT_EQ(b.castling, (0xF0 & 0xC0 & 0xF0) | 1);
    // 62 is g1.
    EXPECT_EQ(b.king_square[COLOUR_WHITE], 62);
    ASSERT_TRUE(b.make_move(castle(E8, C8, BLACK_KING, MOVE_CASTLE_QUEEN_SIDE)));
    // Black's castling clears black's rights and white's mark, leaving only black's own mark.
    EXPECT_EQ(b.castling, CASTLED_BLACK_QUEEN_SIDE);
    ASSERT_TRUE(b.make_move(pack_move(A2, A3, WHITE_PAWN)));
    // A plain pawn move clears the last mark.
    EXPECT_EQ(b.castling, 0);
    // The key must still match a recompute after the marks have come and gone.
    EXPECT_EQ(b.position_key, b.compute_key());
    b.unmake_move();
    // Taking back the pawn move restores the mark from history.
    EXPECT_EQ(b.castling, CASTLED_BLACK_QUEEN_SIDE);
}

TEST_F(MakeMove, NullMovePassesAndComesBack) {
    Board &b = game_board;
    // A pending en-passant square: the pass removes it but keeps its key.
    set_position(b, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 10");
    before = b;
    ASSERT_TRUE(b.make_null_move());
    // Both keys change by NULL_MOVE_KEY alone, even though the en-passant square is dropped.
    EXPECT_EQ(b.position_key, before.position_key ^ NULL_MOVE_KEY);
    EXPECT_EQ(b.pawn_key, before.pawn_key ^ NULL_MOVE_KEY);
    EXPECT_EQ(b.side_to_move, SIDE_BLACK);
    EXPECT_EQ(b.ep_square, NO_SQUARE);
    // The pass counts as a move without a capture or pawn push, so 0 becomes 1.
    EXPECT_EQ(b.fifty_counter, 1);
    EXPECT_EQ(b.ply, before.ply + 1);
    // Against a rebuild, the kept key differs by NULL_MOVE_KEY, the still-included d6 key and
    // ALL_BITS. The pawn key differs only by NULL_MOVE_KEY.
    EXPECT_EQ(derived_difference(b, NULL_MOVE_KEY ^ b.ep_keys[D6] ^ ALL_BITS, NULL_MOVE_KEY), "");
    b.unmake_null_move();
    // unmake_null_move brings back the en-passant square and every other field.
    EXPECT_EQ(position_difference(before, b, true), "");
}

// At ply 0 there is nothing to take back, so both calls must leave the new game untouched.
TEST_F(MakeMove, UnmakeAtPlyZeroChangesNothing) {
    Board &b = game_board;
    b.new_game();
    before = b;
    b.unmake_move();
    b.unmake_null_move();
    EXPECT_EQ(position_difference(before, b, true), "");
}

// A game that has filled the history refuses further moves and passes.
TEST_F(MakeMove, FullHistoryRefusesMoves) {
    Board &b = game_board;
    set_position(b, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 10");
    // Setting ply one below the end leaves room for exactly one more entry.
    b.ply = HISTORY_SIZE - 1;
    ASSERT_TRUE(b.make_move(pack_move(E1, D1, WHITE_KING)));
    before = b;
    // With the history full, both a move and a pass are refused.
    EXPECT_FALSE(b.make_move(pack_move(E8, D8, BLACK_KING)));
    EXPECT_FALSE(b.make_null_move());
    // A refused call must leave every field as it was.
    EXPECT_EQ(position_difference(before, b, true), "");
    // Taking back the one accepted move still works at the top of the history.
    b.unmake_move();
    EXPECT_EQ(b.squares[E1], WHITE_KING);
    EXPECT_EQ(b.ply, HISTORY_SIZE - 1);
}

// Random games from standard and Fischer-random starts. Every pseudo-legal
// move of every position is made and taken back, as is a null move now and
// then with the moves below it; castling, en passant and promotion are
// preferred when legal so that the games meet them often.
TEST_F(MakeMove, RandomGamesKeepEveryFieldInStep) {
    // Each start carries the variant that its castling rules need.
    struct Start {
        const char *fen;
        int32_t variant;
    };
    const Start starts[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", VARIANT_NORMAL},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", VARIANT_NORMAL},
        {"nrbbqkrn/pppppppp/8/8/8/8/PPPPPPPP/NRBBQKRN w KQkq - 0 1", VARIANT_FRC},  // king f1, rooks b1 g1
        {"rkrnbbqn/pppppppp/8/8/8/8/PPPPPPPP/RKRNBBQN w KQkq - 0 1", VARIANT_FRC},  // king b1, rooks a1 c1
        {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1", VARIANT_FRC},  // king g1, rooks f1 h1
    };
    // Three games from each of five starts, with at most 400 plies per game.
    constexpr int GAMES_PER_START = 3;
    constexpr int MAX_GAME_PLIES = 400;
    // In about one position in six, when not in check, a pass is also tried.
    constexpr unsigned NULL_MOVE_ONE_IN = 6;
    // A fixed seed makes every run play the same games, so a failure repeats.
    std::mt19937 random(20240611);
    Board &b = game_board;
    Move list[MOVE_LIST_CAPACITY];
    Move replies[MOVE_LIST_CAPACITY];
    // Tallies checked at the end. castlings has one slot per side and wing.
    long plies = 0, castlings[CASTLING_KINDS] = {}, frc_castlings = 0, en_passants = 0, promotions = 0, nulls = 0;

    // Generates evasions when in check and all pseudo-legal moves otherwise. The count is read
    // from move_count, which each generation overwrites.
    auto generate = [&b](Move *moves) {
        if (b.in_check())
            b.generate_evasions(moves);
        else
            b.generate_all(moves);
        return b.move_count;
    };

    for (const Start &start : starts) {
        Variant = start.variant;
        for (int game = 0; game < GAMES_PER_START; ++game) {
            ASSERT_NO_FATAL_FAILURE(set_position(b, start.fen));
            for (int played = 0; played < MAX_GAME_PLIES; ++played) {
                const int count = generate(list);
                // Copy to compare against after each take-back in this position.
                before = b;
                std::vector<Move> legal, special;
                for (int i = 0; i < count; ++i) {
                    const Move m = list[i];
                    // Every generated move is made, legal or not, so make and unmake are also
                    // checked on moves that leave the king in check.
                    ASSERT_TRUE(b.make_move(m));
                    ASSERT_EQ(derived_difference(b), "") << b.to_fen() << " after " << move_to_text(m);
                    // A move after which the side that moved is in check is illegal and is never
                    // chosen.
                    if (!b.opponent_in_check()) {
                        legal.push_back(m);
                        if (move_castling(m) || move_is_en_passant(m) || move_promotion(m)) special.push_back(m);
                    }
                    b.unmake_move();
                    // Compares only recent history here. The hand-made cases compare all of it.
                    ASSERT_EQ(position_difference(before, b, false), "")
                        << before.to_fen() << " move " << move_to_text(m);
                }
                // No legal move means mate or stalemate, which ends the game.
                if (legal.empty()) break;

                // No pass while in check. The generator modulo 6 gives one chance in six.
                if (!b.in_check() && random() % NULL_MOVE_ONE_IN == 0) {
                    // Taken before the pass clears ep_square. It is the same offset as in
                    // NullMovePassesAndComesBack.
                    const uint64_t offset = NULL_MOVE_KEY ^ b.ep_keys[b.ep_square] ^ ALL_BITS;
                    ASSERT_TRUE(b.make_null_move());
                    ++nulls;
                    // Replies below the pass are compared with this copy, since before holds the
                    // position before the pass.
                    after_null = b;
                    const int below = generate(replies);
                    for (int i = 0; i < below; ++i) {
                        // Each reply below the pass keeps the key offset that the pass introduced,
                        // and the pawn key keeps NULL_MOVE_KEY.
                        ASSERT_TRUE(b.make_move(replies[i]));
                        ASSERT_EQ(derived_difference(b, offset, NULL_MOVE_KEY), "")
                            << after_null.to_fen() << " after null and " << move_to_text(replies[i]);
                        b.unmake_move();
                        ASSERT_EQ(position_difference(after_null, b, false), "");
                    }
                    b.unmake_null_move();
                    ASSERT_EQ(position_difference(before, b, false), "") << before.to_fen() << " null move";
                }

                // Half the time, when any exist, the move is drawn from the castling, en-passant
                // and promotion moves.
                const bool prefer_special = !special.empty() && random() % 2 == 0;
                const std::vector<Move> &pool = prefer_special ? special : legal;
                const Move m = pool[random() % pool.size()];
                // move_castling is 0 for any other move.
                if (const int kind = move_castling(m)) {
                    const int side = b.side_to_move == SIDE_WHITE ? WHITE_KING_SIDE : BLACK_KING_SIDE;
                    // The side's king-side index plus the wing offset picks one slot among
                    // CASTLING_KINDS.
                    ++castlings[side + kind - CASTLE_KING_SIDE];
                    if (start.variant == VARIANT_FRC) ++frc_castlings;
                }
                // The flag check yields true or false, counted as 1 or 0.
                en_passants += move_is_en_passant(m);
                promotions += move_promotion(m) != EMPTY;
                ASSERT_TRUE(b.make_move(m));
                ++plies;
                // Every field of the game so far, history included, still adds up.
                ASSERT_EQ(b.position_key, b.compute_key());
            }
        }
    }
    // The games must have met every kind of move they are meant to test.
    EXPECT_GT(plies, 3000);
    // Each side must have castled on each wing at least once.
    for (long n : castlings) EXPECT_GT(n, 0);
    EXPECT_GT(frc_castlings, 0);
    EXPECT_GT(en_passants, 0);
    EXPECT_GT(promotions, 0);
    EXPECT_GT(nulls, 0);
}

namespace {

// Counts the leaves of the legal move tree to the given depth. Depth 0 counts the position itself
// as 1.
long perft(Board &b, int depth) {
    if (depth == 0) return 1;
    Move list[MOVE_LIST_CAPACITY];
    if (b.in_check())
        b.generate_evasions(list);
    else
        b.generate_all(list);
    // Read once right after generation, because the deeper calls generate into the same board and
    // overwrite move_count.
    const int count = b.move_count;
    long leaves = 0;
    for (int i = 0; i < count; ++i) {
        if (!b.make_move(list[i])) return -1;
        // Pseudo-legal moves that leave the mover's king in check add nothing, so only legal paths
        // are counted.
        if (!b.opponent_in_check()) leaves += perft(b, depth - 1);
        b.unmake_move();
    }
    return leaves;
}

}  // namespace

// Published move-path counts: castling on both wings, en passant and
// promotions in standard chess, and Fischer-random castling.
TEST_F(MakeMove, PerftCountsMatchPublishedFigures) {
    struct Case {
        const char *fen;
        int32_t variant;
        long depth_3;
    } cases[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", VARIANT_NORMAL, 97862},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", VARIANT_NORMAL, 9467},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", VARIANT_FRC, 12189},
        {"2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w KQkq - 1 9", VARIANT_FRC, 18002},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        // The variant must be set before the FEN is read, since the setup builds the castling
        // tables for its own rook homes.
        Variant = c.variant;
        ASSERT_NO_FATAL_FAILURE(set_position(game_board, c.fen));
        before = game_board;
        // A wrong castling, en-passant or promotion path changes this count.
        EXPECT_EQ(perft(game_board, 3), c.depth_3);
        // The whole search must leave the board exactly as it was set up.
        EXPECT_EQ(position_difference(before, game_board, true), "");
    }
}
