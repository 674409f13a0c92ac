// The constant square tables, the king-pair numberings and the enumeration
// tables against the values they are known to hold.

#include <gtest/gtest.h>

#include "tablebase_test_support.h"
#include "tablebases/enumeration.h"

namespace {

// Square number of an algebraic name, through square_of from the test support.
int sq(const char *name) { return square_of(name); }

}  // namespace

TEST(SquareTables, FollowTheirRules) {
    // Transposing swaps file and rank: b1 and a2 trade places, h1 goes to a8 and d4 stays put.
    EXPECT_EQ(TB_TRANSPOSE[sq("b1")], sq("a2"));
    EXPECT_EQ(TB_TRANSPOSE[sq("h1")], sq("a8"));
    EXPECT_EQ(TB_TRANSPOSE[sq("d4")], sq("d4"));
    EXPECT_EQ(TB_PAWN_MIRROR[sq("d8")], 0);
    EXPECT_EQ(TB_PAWN_MIRROR[sq("e1")], 7);
    const struct { const char *square; int mirror; } pawnless[] = {
        {"a1", 0}, {"d4", 0}, {"e4", 7}, {"d5", 56}, {"e5", 63}, {"h8", 63}};
    // Each pawnless mirror value is XORed with the square and must land in a1 to d4: e4 ^ 7, d5 ^
    // 56 and e5 ^ 63 all give d4.
    for (const auto &row : pawnless) {
        EXPECT_EQ(TB_PAWNLESS_MIRROR[sq(row.square)], row.mirror) << row.square;
        int brought = sq(row.square) ^ row.mirror;
        EXPECT_TRUE(tb_file(brought) <= 3 && tb_rank(brought) <= 3) << row.square;
    }
    EXPECT_EQ(TB_INVERT_MASK[0], 0);
    EXPECT_EQ(TB_INVERT_MASK[1], 56);
    // Exactly ten squares are in the triangle, all on or below the a1-d4 diagonal on files a to d.
    int triangle = 0;
    for (int s = 0; s < 64; ++s) triangle += TB_IN_TRIANGLE[s];
    EXPECT_EQ(triangle, 10);
    for (const char *s : {"a1", "b1", "c1", "d1", "b2", "c2", "d2", "c3", "d3", "d4"})
        EXPECT_EQ(TB_IN_TRIANGLE[sq(s)], 1) << s;
    // c3 lies on the diagonal, c4 above it, d2 below it and b3 above it.
    EXPECT_EQ(TB_OFF_DIAGONAL[sq("c3")], 0);
    EXPECT_EQ(TB_OFF_DIAGONAL[sq("c4")], 1);
    EXPECT_EQ(TB_ON_OR_BELOW_DIAGONAL[sq("c3")], 1);
    EXPECT_EQ(TB_ON_OR_BELOW_DIAGONAL[sq("d2")], 1);
    EXPECT_EQ(TB_ON_OR_BELOW_DIAGONAL[sq("b3")], 0);
}

TEST(KingPairs, TellingRowsAndSizes) {
    // A value of -1 means the row is not checked against that table; a1-c1 is the first numbered
    // pair in both tables.
    const struct { const char *first, *second; int pawns, pawnless; } rows[] = {
        {"a1", "c1", 0, 0}, {"a1", "h8", 59, 32}, {"d1", "d8", 229, -1}, {"d8", "h8", 1805, -1},
        {"b1", "h8", -1, 90}, {"d4", "h8", -1, 461}};
    for (const auto &r : rows) {
        if (r.pawns >= 0) {
        EXPECT_EQ(TB_KING_PAIR_PAWNS[sq(r.first)][sq(r.second)], r.pawns);
        }
        if (r.pawnless >= 0) {
        EXPECT_EQ(TB_KING_PAIR_PAWNLESS[sq(r.first)][sq(r.second)], r.pawnless);
        }
    }
    // The number of entries that have a number must equal each declared pair count.
    int pawn_pairs = 0, pawnless_pairs = 0;
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            pawn_pairs += TB_KING_PAIR_PAWNS[a][b] != TB_NO_KING_PAIR;
            pawnless_pairs += TB_KING_PAIR_PAWNLESS[a][b] != TB_NO_KING_PAIR;
        }
    EXPECT_EQ(pawn_pairs, TB_KING_PAIRS_PAWNS);
    EXPECT_EQ(pawnless_pairs, TB_KING_PAIRS_PAWNLESS);
}

// The first king stays on files a to d with pawns and in the a1-d4 triangle without, and a
// diagonal first king needs the second king on or below the diagonal.
TEST(KingPairs, NoNumberForTouchingKingsOrAFirstKingOutsideItsArea) {
    EXPECT_EQ(TB_KING_PAIR_PAWNS[sq("a1")][sq("b2")], TB_NO_KING_PAIR);
    EXPECT_EQ(TB_KING_PAIR_PAWNS[sq("d4")][sq("d4")], TB_NO_KING_PAIR);
    EXPECT_EQ(TB_KING_PAIR_PAWNS[sq("e1")][sq("e8")], TB_NO_KING_PAIR);       // file e
    EXPECT_EQ(TB_KING_PAIR_PAWNLESS[sq("c2")][sq("d3")], TB_NO_KING_PAIR);
    EXPECT_EQ(TB_KING_PAIR_PAWNLESS[sq("a2")][sq("h8")], TB_NO_KING_PAIR);    // above the diagonal
    EXPECT_EQ(TB_KING_PAIR_PAWNLESS[sq("e1")][sq("h8")], TB_NO_KING_PAIR);    // outside a1-d4
    EXPECT_EQ(TB_KING_PAIR_PAWNLESS[sq("b2")][sq("a8")], TB_NO_KING_PAIR);    // diagonal king, other above
    EXPECT_NE(TB_KING_PAIR_PAWNLESS[sq("b2")][sq("h1")], TB_NO_KING_PAIR);
    EXPECT_NE(TB_KING_PAIR_PAWNLESS[sq("b2")][sq("h8")], TB_NO_KING_PAIR);    // both on the diagonal
}

TEST(EnumerationTables, SquareOrdinalsSkipContactChecks) {
    build_tables();
    const int e4 = sq("e4");
    // A pawn diagonally below e4 is in contact with it and gets no ordinal, while one diagonally
    // above, on d5, does.
    EXPECT_EQ(ordinal_of(KIND_PAWN, e4, sq("d3")), TB_NOT_ALLOWED);
    EXPECT_EQ(ordinal_of(KIND_PAWN, e4, sq("f3")), TB_NOT_ALLOWED);
    EXPECT_NE(ordinal_of(KIND_PAWN, e4, sq("d5")), TB_NOT_ALLOWED);
    EXPECT_EQ(ordinal_of(KIND_PAWN, e4, sq("a1")), TB_NOT_ALLOWED);          // first rank
    for (int s = TB_FIRST_PAWN_SQUARE; s <= TB_LAST_PAWN_SQUARE; ++s)
        EXPECT_EQ(ordinal_of(KIND_OTHER_PAWN, e4, s) == TB_NOT_ALLOWED, s == e4) << s;
    // Ordinals count the allowed squares in increasing order.
    EXPECT_EQ(ordinal_of(KIND_QUEEN, sq("a1"), sq("c1")), 0);
    EXPECT_EQ(ordinal_of(KIND_QUEEN, sq("a1"), sq("h8")), 59);
    EXPECT_EQ(ordinal_of(KIND_KNIGHT, sq("a1"), sq("b3")), TB_NOT_ALLOWED);
    EXPECT_EQ(ordinal_of(KIND_BISHOP, e4, sq("d5")), TB_NOT_ALLOWED);
    EXPECT_NE(ordinal_of(KIND_BISHOP, e4, sq("e5")), TB_NOT_ALLOWED);
    EXPECT_EQ(ordinal_of(KIND_ROOK, e4, sq("e5")), TB_NOT_ALLOWED);
    EXPECT_NE(ordinal_of(KIND_ROOK, e4, sq("d5")), TB_NOT_ALLOWED);
}

TEST(EnumerationTables, SquareCounts) {
    build_tables();
    const auto &count = enumeration_tables.square_count;
    // A second pawn loses a square only when the reference square is one of the 48 pawn squares,
    // as e4 is and e1 and e8 are not.
    EXPECT_EQ(count[KIND_OTHER_PAWN][sq("e1")], 48);
    EXPECT_EQ(count[KIND_OTHER_PAWN][sq("e8")], 48);
    EXPECT_EQ(count[KIND_OTHER_PAWN][sq("e4")], 47);
    // A queen on a1 removes itself and 3 neighbours (60 left) and on e4 itself and 8 (55); a
    // knight on a1 removes a1, b3 and c2 (61).
    EXPECT_EQ(count[KIND_QUEEN][sq("a1")], 60);
    EXPECT_EQ(count[KIND_QUEEN][sq("e4")], 55);
    EXPECT_EQ(count[KIND_KNIGHT][sq("a1")], 61);
    EXPECT_EQ(count[KIND_KNIGHT][sq("e4")], 55);
}

TEST(EnumerationTables, BaseTotals) {
    build_tables();
    const EnumerationTables &t = enumeration_tables;
    EXPECT_EQ(t.single_total_pawns[KIND_OTHER_PAWN], 84012);
    EXPECT_EQ(t.single_total_pawns[KIND_PAWN], 81664);
    EXPECT_EQ(t.single_total_pawns[KIND_KNIGHT], 102748);
    EXPECT_EQ(t.single_total_pawns[KIND_BISHOP], 106500);
    EXPECT_EQ(t.single_total_pawns[KIND_ROOK], 105684);
    EXPECT_EQ(t.single_total_pawns[KIND_QUEEN], 100212);
    EXPECT_EQ(t.single_total_pawnless[KIND_KNIGHT], 26282);
    EXPECT_EQ(t.single_total_pawnless[KIND_BISHOP], 27243);
    EXPECT_EQ(t.single_total_pawnless[KIND_ROOK], 27036);
    EXPECT_EQ(t.single_total_pawnless[KIND_QUEEN], 25635);
    EXPECT_EQ(t.pair_total_pawns[KIND_OTHER_PAWN][KIND_OTHER_PAWN], 1912372);
    EXPECT_EQ(t.pair_total_pawns[KIND_PAWN][KIND_PAWN], 1806671);
    EXPECT_EQ(t.pair_total_pawns[KIND_KNIGHT][KIND_PAWN], 4648581);
    EXPECT_EQ(t.pair_total_pawns[KIND_QUEEN][KIND_QUEEN], 2732826);
    EXPECT_EQ(t.pair_total_pawnless[KIND_KNIGHT][KIND_KNIGHT], 735304);
    EXPECT_EQ(t.pair_total_pawnless[KIND_BISHOP][KIND_KNIGHT], 1550621);
    EXPECT_EQ(t.pair_total_pawnless[KIND_QUEEN][KIND_QUEEN], 699072);
    EXPECT_EQ(t.triple_total_pawns[KIND_OTHER_PAWN][KIND_OTHER_PAWN][KIND_OTHER_PAWN], 28388716);
    EXPECT_EQ(t.triple_total_pawns[KIND_PAWN][KIND_PAWN][KIND_PAWN], 26061704);
    // Pair and triple tables are indexed with the kinds in descending order, as in
    // [ROOK][BISHOP][KNIGHT].
    EXPECT_EQ(t.triple_total_pawns[KIND_ROOK][KIND_BISHOP][KIND_KNIGHT], 354930000);
    EXPECT_EQ(t.triple_total_pawnless[KIND_KNIGHT][KIND_KNIGHT][KIND_KNIGHT], 13486227);
    EXPECT_EQ(t.triple_total_pawnless[KIND_QUEEN][KIND_ROOK][KIND_BISHOP], 88558020);
    EXPECT_EQ(t.triple_total_pawnless[KIND_QUEEN][KIND_QUEEN][KIND_QUEEN], 12489057);
}

TEST(EnumerationTables, EveryCombinationExistsOnceInDescendingOrder) {
    build_tables();
    const EnumerationTables &t = enumeration_tables;
    int pawn_tables = 0, pawnless_tables = 0;
    for (int k = 0; k < TB_ENUMERATION_KINDS; ++k) {
        pawn_tables += t.single_base_pawns[k] != nullptr;
        pawnless_tables += t.single_base_pawnless[k] != nullptr;
        for (int l = 0; l < TB_ENUMERATION_KINDS; ++l) {
            pawn_tables += t.pair_base_pawns[k][l] != nullptr;
            pawnless_tables += t.pair_base_pawnless[k][l] != nullptr;
            for (int m = 0; m < TB_ENUMERATION_KINDS; ++m) {
                pawn_tables += t.triple_base_pawns[k][l][m] != nullptr;
                pawnless_tables += t.triple_base_pawnless[k][l][m] != nullptr;
            }
        }
    }
    EXPECT_EQ(pawn_tables, 6 + 16 + 36);
    // The pawnless count matches one table per multiset of the four piece kinds: 4 singles, 10
    // pairs and 20 triples.
    EXPECT_EQ(pawnless_tables, 4 + 10 + 20);
    // Any order of the kinds finds the descending table; entries start at 0 and grow.
    const uint8_t kinds[3] = {KIND_KNIGHT, KIND_ROOK, KIND_BISHOP};
    int64_t total = 0;
    // Knight, rook, bishop in any order finds the rook-bishop-knight table and reports its total.
    const int32_t *base = find_base_table(true, 3, kinds, &total);
    EXPECT_EQ(base, t.triple_base_pawns[KIND_ROOK][KIND_BISHOP][KIND_KNIGHT]);
    EXPECT_EQ(total, 354930000);
    EXPECT_EQ(base[0], 0);
    // Entries rise strictly over the king pairs of the pawn numbering.
    for (int k = 1; k < TB_KING_PAIRS_PAWNS; ++k) ASSERT_GT(base[k], base[k - 1]);
    const uint8_t pawn_and_knight[2] = {KIND_PAWN, KIND_KNIGHT};
    // A pawn kind has no pawnless table, so the lookup gives null and a total of 0.
    EXPECT_EQ(find_base_table(false, 2, pawn_and_knight, &total), nullptr);
    EXPECT_EQ(total, 0);
}

TEST(EnumerationTables, ASecondBuildAllocatesNothing) {
    build_tables();
    uint64_t before = allocation_total;
    const uint8_t *ordinals = enumeration_tables.square_ordinal[KIND_QUEEN];
    // A rebuild after build_tables must keep the tables in place: no new allocation and the same
    // ordinal pointer.
    build_enumeration_tables();
    EXPECT_EQ(allocation_total, before);
    EXPECT_EQ(enumeration_tables.square_ordinal[KIND_QUEEN], ordinals);
}
