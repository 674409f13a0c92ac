// The index functions of the six-man classes: known indices (several beyond
// 2^32), positions they cannot number, the digits and ranges of every class
// side, the en-passant sections, and the sizes the class table gives.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tablebase_test_support.h"
#include "tablebases/class_table.h"
#include "tablebases/index_scheme.h"

namespace {

constexpr uint64_t TWO_TO_31 = uint64_t(1) << 31;
constexpr uint64_t TWO_TO_32 = uint64_t(1) << 32;

struct KnownIndex {
    const char *class_name;
    int side;
    const char *first, *second;   // the first side's men, the second side's
    const char *en_passant;
    int invert;
    uint64_t index;
};

// Squares as on the board before orientation. Some of these positions have the
// side not to move in check from a distant queen or rook (kqrkqr side 0,
// kqqqkq, krpkbn): the numbering only leaves out checks from next to the king,
// by a knight or by a pawn, so the tables hold entries for them all the same.
// knnknn's known index is checked with those both configurations share.
const KnownIndex KNOWN_INDICES[] = {
    {"kbnkbn", 0, "Kh1 Ba8 Nb8", "Kh3 Bc8 Nd8", "-", 0, 12290032},
    {"kqrkqr", 0, "Kd4 Qa8 Rh1", "Kh8 Qa2 Rb1", "-", 0, 5311023474},
    {"kqrkqr", 1, "Kb1 Qh8 Rh7", "Kg2 Qa5 Ra4", "-", 0, 2416849612},
    {"kbbnkn", 1, "Ke1 Bc4 Bf4 Ng5", "Ke8 Nb8", "-", 0, 1236076695},
    {"kqqqkq", 0, "Kb2 Qa8 Qb8 Qc8", "Kh1 Qh2", "-", 0, 336664633},
    // White has just played c2-c4; black's d-pawn takes on c3.
    {"kppkpp", 1, "Ke1 Pc4 Pe2", "Ke8 Pd4 Ph7", "c3", 0, 1875994272},
    {"kppkpp", 0, "Ke8 Pd4 Ph7", "Ke1 Pc4 Pe2", "c3", 1, 1875994272},   // the same through side 0
    {"kppkpp", 1, "Ke1 Pc4 Pe2", "Ke8 Pd5 Ph7", "-", 0, 243273457},
    // The first list's pawns move down the board.
    {"kppkpp", 0, "Ke1 Pc4 Pe7", "Ke8 Pd4 Ph2", "d3", 1, 1916307195},
    {"krpkbn", 0, "Ka1 Rh1 Pb2", "Kh8 Ba8 Nb8", "-", 0, 560279039},
    {"kpppkp", 0, "Ke1 Pc5 Pe5 Ph2", "Ke8 Pd5", "d6", 0, 1175814480},
    {"knpknp", 0, "Ke1 Na1 Pe5", "Ke8 Nh8 Pf5", "f6", 0, 12900874653},
    {"kqqpkq", 1, "Ke1 Qa4 Qb4 Pc4", "Ke8 Qh5", "-", 0, 8257793013},
};

uint64_t range_of(const char *class_name, int side) {
    build_tables();
    return index_range(index_scheme_of_class(class_id_by_name(class_name), side)).total;
}

std::vector<std::string> words(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The trailing digits' ranges, most significant first.
std::vector<uint32_t> digit_ranges(const IndexScheme &s) {
    std::vector<uint32_t> ranges;
    for (int d = 0; d < s.trailing_count; ++d) ranges.push_back(s.trailing[s.trailing_digit[d]].range);
    return ranges;
}

std::vector<uint32_t> en_passant_digit_ranges(const IndexScheme &s) {
    std::vector<uint32_t> ranges;
    for (int d = 0; d < s.ep_trailing_count; ++d) ranges.push_back(s.ep_trailing[s.ep_trailing_digit[d]].range);
    return ranges;
}

}  // namespace

TEST(SixManIndex, GivesTheStoredIndices) {
    for (const KnownIndex &k : KNOWN_INDICES)
        EXPECT_EQ(index_of(k.class_name, k.side, k.first, k.second, k.en_passant, k.invert), k.index)
            << k.class_name << " side " << k.side << ": " << k.first << " / " << k.second << " ep "
            << k.en_passant << " invert " << k.invert;
}

TEST(SixManIndex, InvertFlagLeavesClassesWithoutPawnsAlone) {
    EXPECT_EQ(index_of("kqrkqr", 0, "Kd4 Qa8 Rh1", "Kh8 Qa2 Rb1", "-", 1), 5311023474u);
    EXPECT_EQ(index_of("kbbnkn", 1, "Ke1 Bc4 Bf4 Ng5", "Ke8 Nb8", "-", 1), 1236076695u);
}

TEST(SixManIndex, KingsBothOnTheLongDiagonalKeepTheReflectionApart) {
    // The reflection in the a1-h8 diagonal of each position (c3, f6 stay put).
    const uint64_t on_diagonal = index_of("kbnkbn", 0, "Kc3 Bh2 Na5", "Kf6 Bb8 Nh4");
    const uint64_t reflected = index_of("kbnkbn", 0, "Kc3 Bb8 Ne1", "Kf6 Bh2 Nd8");
    EXPECT_NE(on_diagonal, reflected);
    EXPECT_LT(on_diagonal, tablebase_classes[class_id_by_name("kbnkbn")].count[0]);
    EXPECT_LT(reflected, tablebase_classes[class_id_by_name("kbnkbn")].count[0]);
    // With the white king off the diagonal the reflection is the same position.
    EXPECT_EQ(index_of("kbnkbn", 0, "Kb1 Bh2 Na5", "Kf6 Bb8 Nh4"), index_of("kbnkbn", 0, "Ka2 Bb8 Ne1", "Kf6 Bh2 Nd8"));
}

TEST(SixManIndex, PositionsOutsideThePreconditionsAreOutOfRange) {
    const struct { const char *name; int side; const char *first, *second, *en_passant; } rows[] = {
        // The knight on g8 checks the king on h6 with white to move: the example
        // of kbnkbn beyond 2^32 is not a position the table numbers.
        {"kbnkbn", 0, "Kd3 Bh1 Ng8", "Kh6 Ba1 Na8", "-"},
        {"kqrkqr", 0, "Kd4 Qa8 Rh1", "Ke5 Qa2 Rb1", "-"},        // kings side by side
        {"kqqqkq", 0, "Kb2 Qa8 Qb8 Qg2", "Kh1 Qh2", "-"},        // the queen gives contact check
        {"kbbnkn", 1, "Ke1 Bc4 Bf4 Ng5", "Ke8 Nf3", "-"},        // the side to move's knight checks
        {"kqqqkq", 0, "Kb2 Qa8 Qb8 Qb8", "Kh1 Qh2", "-"},        // two men on one square
        {"kppkpp", 0, "Ke1 Pc4 Pe8", "Ke8 Pd4 Ph7", "-"},        // pawn on the last rank
        {"kppkpp", 1, "Ke1 Pc4 Pe2", "Kd2 Pd4 Ph7", "-"},        // kings side by side, side 1 through side 0
        {"krpkbn", 0, "Ka1 Rh1 Pe5", "Kh8 Ba8 Nb8", "d6"},       // no pawn of the other side
        {"kpppkp", 0, "Ke1 Pc5 Pe5 Ph2", "Ke8 Pd5", "c6"},       // no black pawn has passed c6
        {"kpppkp", 0, "Ke1 Pc5 Pe5 Pd6", "Ke8 Pd5", "d6"},       // the target is occupied
        {"knpknp", 0, "Ke1 Na1 Pe5", "Ke8 Nh8 Pf5", "f3"},       // target on the wrong rank
    };
    for (const auto &r : rows) {
        const int id = class_id_by_name(r.name);
        const TablebaseIndex index = index_of(r.name, r.side, r.first, r.second, r.en_passant);
        EXPECT_EQ(index, TB_INVALID_INDEX) << r.name << ": " << r.first << " / " << r.second;
        EXPECT_GE(index, range_of(r.name, r.side));
        EXPECT_GE(index, tablebase_classes[id].count[r.side]);
    }
}

// The trailing digits of every six-man class side, as rows of classes that
// share them. The ranges also tell the placement order: a range that counts a
// man of another group was placed after it.
struct DigitRow {
    const char *classes;
    std::vector<uint32_t> side0, side1;
};

const DigitRow DIGIT_ROWS[] = {
    // Two against two, no pawns.
    {"knnknn kbbknn kbbkbb krrknn krrkbb krrkrr kqqknn kqqkbb kqqkrr kqqkqq", {1770}, {1770}},
    {"kbnknn krnknn krnkbb krbknn krbkbb kqnknn kqnkbb kqnkrr kqbknn kqbkbb kqbkrr kqrknn kqrkbb kqrkrr",
     {1770}, {60, 59}},
    {"kbbkbn krrkbn krrkrn krrkrb kqqkbn kqqkrn kqqkrb kqqkqn kqqkqb kqqkqr", {60, 59}, {1770}},
    {"kbnkbn krnkrn krbkrb kqnkqn kqbkqb kqrkqr krnkbn krbkbn krbkrn kqnkbn kqnkrn kqnkrb kqbkbn kqbkrn "
     "kqbkrb kqbkqn kqrkbn kqrkrn kqrkrb kqrkqn kqrkqb", {60, 59}, {60, 59}},
    // Three against one, no pawns; in kbbnkn side 1 the single piece is placed
    // before the pair that it follows as a digit.
    {"knnnkn kbbbkn krrrkn kqqqkn knnnkb kbbbkb krrrkb kqqqkb knnnkr kbbbkr krrrkr kqqqkr knnnkq kbbbkq "
     "krrrkq kqqqkq", {59}, {35990}},
    {"kbnnkn krnnkn krbbkn kqnnkn kqbbkn kqrrkn kbnnkb krnnkb krbbkb kqnnkb kqbbkb kqrrkb kbnnkr krnnkr "
     "krbbkr kqnnkr kqbbkr kqrrkr kbnnkq krnnkq krbbkq kqnnkq kqbbkq kqrrkq", {59}, {61, 1770}},
    {"kbbnkn krrnkn krrbkn kqqnkn kqqbkn kqqrkn kbbnkb krrnkb krrbkb kqqnkb kqqbkb kqqrkb kbbnkr krrnkr "
     "krrbkr kqqnkr kqqbkr kqqrkr kbbnkq krrnkq krrbkq kqqnkq kqqbkq kqqrkq", {59}, {1770, 61}},
    {"krbnkn kqbnkn kqrnkn kqrbkn krbnkb kqbnkb kqrnkb kqrbkb krbnkr kqbnkr kqrnkr kqrbkr krbnkq kqbnkq "
     "kqrnkq kqrbkq", {59}, {61, 60, 59}},
    // Two against two with pawns: the other side's men are placed and written
    // in reverse (a pawn before its piece, of two pieces the second first).
    // The symmetric classes' side 1 is side 0 with the lists exchanged.
    {"kppkpp", {1035}, {1035}},
    {"knpkpp kbpkpp krpkpp kqpkpp", {1081}, {46, 59}},
    {"knpknp kbpkbp krpkrp kqpkqp", {47, 59}, {47, 59}},
    {"kbpknp krpknp krpkbp kqpknp kqpkbp kqpkrp", {47, 59}, {47, 59}},
    {"knnkpp kbbkpp krrkpp kqqkpp", {1128}, {1770}},
    {"knnknp kbbknp kbbkbp krrknp krrkbp krrkrp kqqknp kqqkbp kqqkrp kqqkqp", {48, 59}, {1770}},
    {"kbpknn krpknn krpkbb kqpknn kqpkbb kqpkrr", {1770}, {48, 59}},
    {"kbnkpp krnkpp krbkpp kqnkpp kqbkpp kqrkpp", {1128}, {60, 59}},
    {"kbnknp kbnkbp krnknp krnkbp krnkrp krbknp krbkbp krbkrp kqnknp kqnkbp kqnkrp kqnkqp kqbknp kqbkbp "
     "kqbkrp kqbkqp kqrknp kqrkbp kqrkrp kqrkqp", {48, 59}, {60, 59}},
    {"krpkbn kqpkbn kqpkrn kqpkrb", {60, 59}, {48, 59}},
    // Three against one with pawns, in class-name order (kbbnkp side 1 places
    // its pair first).
    {"kpppkp", {45}, {16215}},
    {"knppkp kbppkp krppkp kqppkp", {46}, {59, 1081}},
    {"knnpkp kbbpkp krrpkp kqqpkp", {47}, {1770, 47}},
    {"knnnkp kbbbkp krrrkp kqqqkp", {48}, {35990}},
    {"kbnpkp krnpkp krbpkp kqnpkp kqbpkp kqrpkp", {47}, {60, 59, 47}},
    {"kbnnkp krnnkp krbbkp kqnnkp kqbbkp kqrrkp", {48}, {61, 1770}},
    {"kbbnkp krrnkp krrbkp kqqnkp kqqbkp kqqrkp", {48}, {1830, 59}},
    {"krbnkp kqbnkp kqrnkp kqrbkp", {48}, {61, 60, 59}},
    {"kpppkn kpppkb kpppkr kpppkq", {59}, {17296}},
    {"knppkn kbppkn krppkn kqppkn knppkb kbppkb krppkb kqppkb knppkr kbppkr krppkr kqppkr knppkq kbppkq "
     "krppkq kqppkq", {59}, {59, 1128}},
    {"knnpkn kbbpkn krrpkn kqqpkn knnpkb kbbpkb krrpkb kqqpkb knnpkr kbbpkr krrpkr kqqpkr knnpkq kbbpkq "
     "krrpkq kqqpkq", {59}, {1770, 48}},
    {"kbnpkn krnpkn krbpkn kqnpkn kqbpkn kqrpkn kbnpkb krnpkb krbpkb kqnpkb kqbpkb kqrpkb kbnpkr krnpkr "
     "krbpkr kqnpkr kqbpkr kqrpkr kbnpkq krnpkq krbpkq kqnpkq kqbpkq kqrpkq", {59}, {60, 59, 48}},
};

TEST(SixManIndexRanges, TrailingDigitsFollowTheClassRows) {
    std::map<int, int> rows_of_id;
    for (const DigitRow &row : DIGIT_ROWS)
        for (const std::string &name : words(row.classes)) {
            const int id = class_id_by_name(name.c_str());
            ASSERT_GE(id, FIRST_SIX_MAN_ID) << name;
            ++rows_of_id[id];
            EXPECT_EQ(digit_ranges(index_scheme_of_class(id, 0)), row.side0) << name << " side 0";
            EXPECT_EQ(digit_ranges(index_scheme_of_class(id, 1)), row.side1) << name << " side 1";
        }
    for (int id = FIRST_SIX_MAN_ID; id <= TB_CLASS_COUNT; ++id)
        EXPECT_EQ(rows_of_id[id], 1) << tablebase_classes[id].class_name << " in one row";
}

TEST(SixManIndexRanges, EnPassantSectionsFollowAllOtherPositions) {
    build_tables();
    // N, the first index of the section, and the section's digits after the
    // king pair (and the mover's pieces), most significant first.
    const struct { const char *classes; int side; uint64_t first_class_start; std::vector<uint32_t> digits; } rows[] = {
        {"kppkpp", 0, 1869904485, {43, 44}},
        {"knpkpp kbpkpp krpkpp kqpkpp", 0, 5025116061, {44}},
        {"knpkpp kbpkpp krpkpp kqpkpp", 1, 4903305094, {57, 44}},
        {"knpknp kbpknp kbpkbp krpknp krpkbp krpkrp kqpknp kqpkbp kqpkrp kqpkqp", 0, 12890515113, {57}},
        {"kbpknp krpknp krpkbp kqpknp kqpkbp kqpkrp", 1, 12890515113, {57}},
        {"kpppkp", 0, 1172776680, {946}},
        {"kpppkp", 1, 1324181760, {946}},
        {"knppkp kbppkp krppkp kqppkp", 0, 4733337946, {44}},
        {"knppkp kbppkp krppkp kqppkp", 1, 5208448256, {57, 44}},
        {"knnpkp kbbpkp krrpkp kqqpkp", 0, 6116368547, {}},
        {"knnpkp kbbpkp krrpkp kqqpkp", 1, 6793628160, {1653}},
        {"kbnpkp krnpkp krbpkp kqnpkp kqbpkp kqrpkp", 0, 12894590342, {}},
        {"kbnpkp krnpkp krbpkp kqnpkp kqbpkp kqrpkp", 1, 13587256320, {58, 57}},
    };
    for (const auto &r : rows) {
        const std::vector<std::string> names = words(r.classes);
        for (const std::string &name : names) {
            const IndexScheme s = index_scheme_of_class(class_id_by_name(name.c_str()), r.side);
            EXPECT_TRUE(s.en_passant) << name;
            EXPECT_EQ(en_passant_digit_ranges(s), r.digits) << name << " side " << r.side;
        }
        EXPECT_EQ(index_range(index_scheme_of_class(class_id_by_name(names[0].c_str()), r.side)).without_en_passant,
                  r.first_class_start)
            << names[0] << " side " << r.side;
    }
    // The other classes of a row start their section after their own positions.
    EXPECT_EQ(index_range(index_scheme_of_class(class_id_by_name("kqpkpp"), 0)).without_en_passant, 4900804304u);
    // A class in which one side has no pawn has no section.
    for (const char *name : {"krpkbn", "kbnkpp", "kqqpkq", "kbbnkn"})
        for (int side = 0; side < 2; ++side) {
            const IndexRange range = index_range(index_scheme_of_class(class_id_by_name(name), side));
            EXPECT_EQ(range.total, range.without_en_passant) << name << " side " << side;
        }
}

TEST(SixManIndexRanges, SizesAgreeWithTheClassTable) {
    build_tables();
    uint64_t largest[2] = {0, 0};   // without pawns, with pawns
    std::string largest_name[2];
    std::vector<int> beyond_32_bits, unsplit_over_2gb, unsplit_over_4gb;
    int most_extents = 0;
    for (int id = FIRST_SIX_MAN_ID; id <= TB_CLASS_COUNT; ++id) {
        const TablebaseDescriptor &d = tablebase_classes[id];
        const uint64_t entry_bytes = (d.flags & TB_16BIT) ? 2 : 1;
        uint64_t widest = 0, bytes = 0;
        for (int side = 0; side < 2; ++side) {
            const IndexScheme s = index_scheme_of_class(id, side);
            const uint64_t range = index_range(s).total;
            if (range > largest[s.pawns]) {
                largest[s.pawns] = range;
                largest_name[s.pawns] = std::string(d.class_name) + " side " + std::to_string(side);
            }
            widest = std::max(widest, range);
            bytes = std::max(bytes, range * entry_bytes);
        }
        if (!index_scheme_of_class(id, 0).pawns && widest > TWO_TO_32) beyond_32_bits.push_back(id);
        if (d.flags & TB_SPLIT) {
            most_extents = std::max(most_extents, int(bytes / TWO_TO_31) + 1);
        } else {
            if (bytes > TWO_TO_31) unsplit_over_2gb.push_back(id);
            if (bytes >= TWO_TO_32) unsplit_over_4gb.push_back(id);
        }
    }
    EXPECT_EQ(largest[0], 5882853420u) << largest_name[0];
    EXPECT_EQ(largest_name[0], "krbnkb side 1");
    EXPECT_EQ(largest[1], 18096480000u) << largest_name[1];
    EXPECT_EQ(largest_name[1], "kbnpkb side 1");

    std::vector<int> expected_beyond;
    for (int id = 180; id <= 200; ++id) expected_beyond.push_back(id);
    for (int id = 330; id <= 345; ++id) expected_beyond.push_back(id);
    EXPECT_EQ(beyond_32_bits, expected_beyond);

    EXPECT_EQ(unsplit_over_2gb.size(), 112u);
    for (int id : unsplit_over_2gb) EXPECT_TRUE((id >= 147 && id <= 380) || id == 426) << id;
    EXPECT_EQ(unsplit_over_4gb,
              (std::vector<int>{151, 152, 153, 163, 180, 181, 182, 183, 184, 185, 188, 189, 192, 195, 196,
                                197, 198, 199, 200, 204, 213, 231, 330, 331, 332, 333, 334, 335, 336, 337,
                                338, 339, 340, 341, 342, 344, 345}));
    EXPECT_EQ(most_extents, 17);
    EXPECT_LT(most_extents, TB_MAX_EXTENTS);
}
