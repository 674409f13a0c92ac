// Known indices of the index functions both configurations carry (three to
// five men, and knnknn of the six-man classes), their ranges, and their answers
// outside the preconditions. Built into the suites of both configurations: the
// classic one must give the same numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tablebase_test_support.h"
#include "tablebases/class_table.h"
#include "tablebases/index_scheme.h"

namespace {

struct GoldenIndex {
    const char *class_name;
    int side;
    const char *first, *second;   // the first side's men, the second side's
    const char *en_passant;
    int invert;
    uint64_t index;
};

// Squares as on the board before orientation.
const GoldenIndex GOLDEN_INDICES[] = {
    {"kqk", 0, "Ka1 Qb3", "Kh8", "-", 0, 1782},
    {"kqk", 0, "Kh8 Qg6", "Ka1", "-", 0, 1782},   // the same position turned half round
    {"kqk", 1, "Ka1 Qb3", "Kh8", "-", 0, 2029},
    {"kpk", 0, "Ke1 Pe2", "Ke8", "-", 0, 10487},
    {"kpk", 0, "Ke1 Pe2", "Ke8", "-", 1, 79184},
    {"kpk", 1, "Ke1 Pe2", "Ke8", "-", 0, 10854},
    {"knk", 1, "Ke1 Ng1", "Ke8", "-", 0, 12580},
    {"kpkp", 0, "Ke1 Pe5", "Ke8 Pd7", "-", 0, 494060},
    {"kpkp", 0, "Ke1 Pe5", "Ke8 Pd5", "d6", 0, 3841424},
    // Black's d-pawn takes the white e-pawn that has just come to e4.
    {"kpkp", 1, "Ke1 Pe4", "Ke8 Pd4", "e3", 0, 3862725},
    {"krkp", 0, "Ka1 Rh1", "Kc3 Pc7", "-", 0, 39738},
    {"krkp", 1, "Ka1 Rh1", "Kc3 Pc7", "-", 0, 3540080},
    {"kqkr", 0, "Kd4 Qe6", "Ka8 Rh1", "-", 0, 1488270},
    {"knkn", 0, "Kb2 Nc3", "Kb4 Nh8", "-", 0, 734683},
    {"knkn", 1, "Kb2 Nc3", "Kb4 Nh8", "-", 0, 1035674},
    {"knkn", 0, "Kb4 Nh8", "Kb2 Nc3", "-", 0, 1035674},   // side 1 is side 0 with colours exchanged
    {"kppk", 1, "Ke1 Pa2 Ph7", "Ke8", "-", 0, 250886},
    {"kbnk", 0, "Kc1 Ba3 Nf8", "Kg7", "-", 0, 463141},
    {"kbnk", 1, "Kc1 Ba3 Nf8", "Kg7", "-", 0, 884820},
    {"kbbk", 1, "Kc1 Ba3 Bf8", "Kg7", "-", 0, 442329},
    {"kbbk", 1, "Kc1 Bf8 Ba3", "Kg7", "-", 0, 442329},    // like men in either slot
    {"kbnkb", 0, "Ke1 Bc4 Ng5", "Ke8 Bb7", "-", 0, 40540851},
    {"kbnkb", 1, "Ke1 Bc4 Ng5", "Ke8 Bb7", "-", 0, 43574423},
    // The single knight is placed before the bishop pair but written after it.
    {"kbbnk", 1, "Ke1 Bc4 Bf4 Ng5", "Ke8", "-", 0, 22957818},
    {"kbbnk", 1, "Ke1 Ng5 Bf4 Bc4", "Ke8", "-", 0, 22957818},
    {"kpppk", 1, "Ke1 Pa2 Pb3 Ph5", "Ke8", "-", 0, 3782057},
    // Both white pawns can take; the one on the lower square of the frame does.
    {"kppkp", 0, "Kg1 Pc5 Pe5", "Ke8 Pd5", "d6", 0, 83176862},
    {"knpkp", 1, "Ke1 Nc3 Pe4", "Ke8 Pd4", "e3", 0, 231714547},
    {"knnknn", 0, "Ka1 Nb3 Nc3", "Kh8 Ng3 Nh3", "-", 0, 88979879},
    {"knnknn", 1, "Kh8 Ng3 Nh3", "Ka1 Nb3 Nc3", "-", 0, 88979879},   // side 1 is side 0 with colours exchanged
};

}  // namespace

TEST(IndexFunctions, GiveTheStoredIndices) {
    for (const GoldenIndex &g : GOLDEN_INDICES)
        EXPECT_EQ(index_of(g.class_name, g.side, g.first, g.second, g.en_passant, g.invert), g.index)
            << g.class_name << " side " << g.side << ": " << g.first << " / " << g.second << " ep "
            << g.en_passant << " invert " << g.invert;
}

TEST(IndexFunctions, InvertFlagLeavesClassesWithoutPawnsAlone) {
    EXPECT_EQ(index_of("kqkr", 0, "Kd4 Qe6", "Ka8 Rh1", "-", 1), 1488270u);
    EXPECT_EQ(index_of("kbnkb", 1, "Ke1 Bc4 Ng5", "Ke8 Bb7", "-", 1), 43574423u);
}

TEST(IndexFunctions, ClassesWithPawnsTurnUpsideDownWhenInverted) {
    // The lists exchanged for a negative id: black's men first, moving down the board.
    EXPECT_EQ(index_of("kpk", 0, "Ke8 Pe7", "Ke1", "-", 1), 10487u);
    EXPECT_EQ(index_of("kpkp", 0, "Ke8 Pe4", "Ke1 Pd2", "-", 1), 494060u);
}

TEST(IndexFunctions, RangesOfTheEnPassantSections) {
    build_tables();
    const struct { const char *name; int side; uint64_t without, total; } rows[] = {
        {"kpkp", 0, 3838208, 3863492},      {"kpkp", 1, 3838208, 3863492},
        {"kppkp", 0, 83106866, 84219362},   {"kppkp", 1, 88278784, 89391280},
        {"knpkp", 0, 218483307, 0},         {"kbpkp", 0, 226405016, 0},
        {"krpkp", 0, 224642328, 0},         {"kqpkp", 0, 213078448, 0},
        {"knpkp", 1, 230292480, 0},         {"kqpkp", 1, 230292480, 0}};
    for (const auto &r : rows) {
        IndexRange range = index_range(index_scheme_of_class(class_id_by_name(r.name), r.side));
        EXPECT_EQ(range.without_en_passant, r.without) << r.name << " side " << r.side;
        if (r.total) {
        EXPECT_EQ(range.total, r.total) << r.name << " side " << r.side;
        }
    }
}

TEST(IndexFunctions, TrailingRangesFollowTheBlockingMen) {
    const struct { const char *name; int side; std::vector<uint32_t> digits; } rows[] = {
        {"kpkp", 0, {47}},         {"knkp", 0, {48}},        {"knkp", 1, {61}},
        {"kqkr", 1, {61}},         {"knnk", 1, {1891}},      {"kbnk", 1, {62, 61}},
        {"kppkp", 0, {46}},        {"kppkp", 1, {1081}},     {"kppkr", 0, {60}},
        {"kppkr", 1, {1128}},      {"knpkp", 1, {60, 47}},   {"knpkn", 1, {60, 48}},
        {"knnkp", 1, {1830}},      {"kbnkp", 1, {61, 60}},   {"knppk", 1, {60}},
        {"knnnk", 1, {37820}},     {"kbnnk", 1, {62, 1830}}, {"kbbnk", 1, {1830, 62}},
        {"krbnk", 1, {62, 61, 60}}};
    for (const auto &r : rows) {
        IndexScheme s = index_scheme_of_class(class_id_by_name(r.name), r.side);
        std::vector<uint32_t> digits;
        for (int d = 0; d < s.trailing_count; ++d) digits.push_back(s.trailing[s.trailing_digit[d]].range);
        EXPECT_EQ(digits, r.digits) << r.name << " side " << r.side;
    }
}

TEST(IndexFunctions, PositionsOutsideThePreconditionsAreOutOfRange) {
    const struct { const char *name; int side; const char *first, *second, *en_passant; } rows[] = {
        {"kqkr", 0, "Kd4 Qe6", "Kd5 Rh1", "-"},     // kings side by side
        {"kpk", 0, "Kd4 Pe1", "Ka8", "-"},          // pawn on the first rank
        {"kpk", 1, "Kd4 Pe8", "Ka8", "-"},          // pawn on the last rank
        {"kqk", 0, "Ka1 Qg7", "Kh8", "-"},          // the queen gives contact check
        {"knk", 0, "Ka1 Nf7", "Kh8", "-"},          // the knight gives check
        {"kpk", 0, "Ka1 Pg7", "Kh8", "-"},          // the pawn gives check
        // The bishop on f8 gives check to g7 with white to move: no ordinal.
        {"kbbk", 0, "Kc1 Ba3 Bf8", "Kg7", "-"},
        {"kqkr", 0, "Kd4 Qe6", "Ka8 Re6", "-"},     // two men on one square
        {"kqkr", 0, "Kd4 Qe6", "Ka8 Rb1", "e3"},    // en passant in a class without pawns
        {"kpkp", 0, "Ke1 Pa5", "Ke8 Pd5", "d6"},    // no white pawn beside d5
        {"kpkp", 0, "Ke1 Pe5", "Ke8 Pd5", "d3"},    // target on the wrong rank
        {"kpkp", 0, "Ke1 Pe5", "Ke8 Pd6", "d6"},    // the target is occupied
        {"kpkp", 0, "Ke1 Pe5", "Ke8 Pd5", "h8"},
        {"kpkp", 1, "Ke1 Pe4", "Ke8 Pd4", "d3"},    // no white pawn on d4
    };
    for (const auto &r : rows) {
        int id = class_id_by_name(r.name);
        TablebaseIndex index = index_of(r.name, r.side, r.first, r.second, r.en_passant);
        EXPECT_EQ(index, TB_INVALID_INDEX) << r.first << " / " << r.second << " ep " << r.en_passant;
        EXPECT_GE(index, index_range(index_scheme_of_class(id, r.side)).total);
    }
}

TEST(IndexFunctions, SquaresOffTheBoardAreOutOfRange) {
    build_tables();
    TablebasePieceList white = make_list("Kd4 Qe6"), black = make_list("Ka8 Rh1");
#if TB_CLASSIC_CONFIGURATION
    white.square[1] = 64;
    black.square[0] = -1;
#else
    white.square[tb_first_slot(TB_QUEEN)] = 64;
    black.square[TB_SLOT_KING] = -1;
#endif
    TablebaseIndexFunction f = get_index_function(19, 0);
    EXPECT_EQ(f(white, make_list("Ka8 Rh1"), TB_NO_EP_SQUARE, 0), TB_INVALID_INDEX);
    EXPECT_EQ(f(make_list("Kd4 Qe6"), black, TB_NO_EP_SQUARE, 0), TB_INVALID_INDEX);
    TablebasePieceList a = make_list("Ke1 Pe5"), b = make_list("Ke8 Pd5");
    EXPECT_EQ(get_index_function(6, 0)(a, b, -5, 0), TB_INVALID_INDEX);
}
