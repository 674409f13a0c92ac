// The class table, the material tree, the value encoding and the entry points
// of the full configuration.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tablebase_restorer.h"
#include "tablebase_test_support.h"
#include "tablebases/class_table.h"
#include "tablebases/index_functions.h"
#include "tablebases/index_scheme.h"
#include "tablebases/material_tree.h"

namespace {

// Ids run from 1, leaving out kk at 0, and are visited in ascending order, so the list comes back
// sorted and can be compared with literal lists.
std::vector<int> ids_with_flag(uint32_t flag) {
    std::vector<int> ids;
    for (int id = 1; id <= TB_CLASS_COUNT; ++id)
        if (tablebase_classes[id].flags & flag) ids.push_back(id);
    return ids;
}

// Ten counts: white P N B R Q, black P N B R Q.
int id_of(std::vector<int32_t> counts) { return find_table_id(counts.data()); }

}  // namespace

// Each row pins the class name expected at one id; the loops also require every entry's id field
// to equal its index.
TEST(ClassTable, GroupsStartWithTheListedClasses) {
    const struct { int id; const char *name; } firsts[] = {
        {1, "kpk"}, {5, "kqk"}, {6, "kpkp"}, {19, "kqkr"}, {21, "kppk"}, {36, "kppkp"},
        {111, "kpppk"}, {145, "kqqqk"}, {146, "knnknn"}, {159, "krrkrb"}, {160, "krrkrr"},
        {179, "kqqkqq"}, {180, "kbnkbn"}, {201, "kppkpp"}, {266, "knnnkn"}, {346, "kpppkp"}, {440, "kqqpkq"}};
    for (const auto &f : firsts) EXPECT_STREQ(tablebase_classes[f.id].class_name, f.name) << f.id;
    for (int id = 0; id <= TB_CLASS_COUNT; ++id) ASSERT_EQ(tablebase_classes[id].id, id);
    EXPECT_STREQ(tablebase_classes[0].class_name, "kk");
    EXPECT_EQ(tablebase_classes[0].flags, TB_SYMMETRIC);
}

// The symmetric list is compared whole, so both its order and its length count. The 16-bit and
// split lists are checked only by their size and their ends, and the closing loop probes chosen
// ids inside the split range that must lack the flag.
TEST(ClassTable, FlagsFallOnTheListedClasses) {
    std::vector<int> symmetric = ids_with_flag(TB_SYMMETRIC);
    EXPECT_EQ(symmetric, (std::vector<int>{8, 11, 15, 20, 146, 150, 160, 179, 180, 181, 182, 183,
                                           184, 185, 201, 203, 209, 222, 245}));
    std::vector<int> wide = ids_with_flag(TB_16BIT), split = ids_with_flag(TB_SPLIT);
    EXPECT_EQ(wide.size(), 67u);
    EXPECT_EQ(split.size(), 153u);
    EXPECT_EQ(wide.front(), 151);
    EXPECT_EQ(wide.back(), 439);
    EXPECT_EQ(split.front(), 186);
    EXPECT_EQ(split.back(), 440);
    // Gaps of the split list: 188-189, 192, 195-201, 204, 213, 231, 261, 266-342 ...
    for (int id : {188, 192, 201, 204, 213, 231, 261, 342, 344, 345, 349, 355, 365, 380, 381, 396, 411, 426})
        EXPECT_FALSE(tablebase_classes[id].flags & TB_SPLIT) << id;
}

// class_id_by_name must invert the table: every name leads back to its own id. The ASSERT stops
// the test at the first name that does not start with a king.
TEST(ClassTable, EveryNameFindsItsOwnId) {
    for (int id = 1; id <= TB_CLASS_COUNT; ++id) {
        const char *name = tablebase_classes[id].class_name;
        ASSERT_EQ(name[0], 'k') << id;
        EXPECT_EQ(class_id_by_name(name), id) << name;
    }
}

TEST(ClassTable, KnownCountsFitTheIndexRange) {
    build_tables();
    const struct { const char *name; uint64_t count[2]; } known[] = {
        {"kpk", {81664, 84012}},       {"knk", {26282, 28644}},
        {"kpkp", {3863492, 3863492}},  {"kqkr", {1563735, 1649196}},
        {"kppkp", {84219361, 89391280}}, {"knnknn", {1301488080, 1301488080}},
        {"kbnkbn", {5489194800, 5489194800}}, {"kppkpp", {1917741812, 1917741812}}};
    // Each row gives the counts for side 0 and side 1 of one class.
    for (const auto &k : known) {
        int id = class_id_by_name(k.name);
        EXPECT_EQ(tablebase_classes[id].count[0], k.count[0]) << k.name;
        EXPECT_EQ(tablebase_classes[id].count[1], k.count[1]) << k.name;
    }
    // A count is the stored length, which can stop short of the range: krk
    // side 0 ends before its last six indices.
    EXPECT_EQ(tablebase_classes[4].count[0], 27030u);
    EXPECT_EQ(index_range(index_scheme_of_class(4, 0)).total, 27036u);
    // Checks every class and both sides against the total of its index scheme.
    for (int id = 1; id <= TB_CLASS_COUNT; ++id)
        for (int side = 0; side < 2; ++side)
            EXPECT_LE(tablebase_classes[id].count[side], index_range(index_scheme_of_class(id, side)).total)
                << tablebase_classes[id].class_name << " side " << side;
}

TEST(MaterialTree, FindsEnteredClassesBothWaysRound) {
    build_tables();
    ASSERT_TRUE(add_table_to_tree(19));   // kqkr
    // The order of counts is white P N B R Q, then black; here white has a queen and black a rook,
    // which is kqkr.
    EXPECT_EQ(id_of({0, 0, 0, 0, 1, 0, 0, 0, 1, 0}), 19);
    // The same material seen from the other side gives the negated id.
    EXPECT_EQ(id_of({0, 0, 0, 1, 0, 0, 0, 0, 0, 1}), -19);   // KR against KQ
    const int rook[] = {TB_ROOK}, queen[] = {TB_QUEEN};
    // White's piece list comes first and black's second, each with its length; a rook against a
    // queen mirrors kqkr.
    EXPECT_EQ(find_table_id_from_pieces(rook, 1, queen, 1), -19);
    EXPECT_EQ(find_table_id_by_name("kqkr"), 19);
    EXPECT_EQ(find_table_id_by_name("krkq"), -19);

    // A symmetric class has its positive id only.
    ASSERT_TRUE(add_table_to_tree(20));   // kqkq
    EXPECT_EQ(find_table_id_by_name("kqkq"), 20);

    ASSERT_TRUE(add_table_to_tree(36));   // kppkp
    // Two white pawns against one black pawn is kppkp (36); one against two gives -36.
    EXPECT_EQ(id_of({2, 0, 0, 0, 0, 1, 0, 0, 0, 0}), 36);
    EXPECT_EQ(id_of({1, 0, 0, 0, 0, 2, 0, 0, 0, 0}), -36);
}

TEST(MaterialTree, MaterialWithoutAnEnteredClassGivesZero) {
    build_tables();
    EXPECT_EQ(id_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0);   // bare kings
    // Each of these materials matches no entered class: too many men, a count of five, and a
    // negative count.
    EXPECT_EQ(id_of({4, 0, 0, 0, 0, 1, 0, 0, 0, 0}), 0);   // five men besides the kings
    EXPECT_EQ(id_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 5}), 0);
    EXPECT_EQ(id_of({0, 0, 0, 0, -1, 0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(find_table_id_by_name("kbbkb"), 0);           // never entered in this run
    const int king[] = {TB_KING};
    EXPECT_EQ(find_table_id_from_pieces(king, 1, nullptr, 0), 0);
    // Id 0 and any id past TB_CLASS_COUNT are refused with false.
    EXPECT_FALSE(add_table_to_tree(0));
    EXPECT_FALSE(add_table_to_tree(TB_CLASS_COUNT + 1));
}

TEST(MaterialTree, ParsesOneSideOfAClassName) {
    int32_t counts[TB_PIECE_KINDS];
    // Letters are counted until a 'k' or the end, and the returned pointer shows where reading
    // stopped; counts are ordered P N B R Q, so "qrbnp" gives one of each.
    const char *rest = parse_class_side("qrbnpkx", counts);
    EXPECT_EQ(*rest, 'k');
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 5), (std::vector<int32_t>{1, 1, 1, 1, 1}));
    // Two 'p' and one 'x' give counts[0] == 3, and reading ends at the terminator.
    rest = parse_class_side("ppx", counts);   // any other letter is a pawn
    EXPECT_EQ(*rest, '\0');
    EXPECT_EQ(counts[0], 3);
}

TEST(Values, StoredBytesBecomeTablebaseValues) {
    // The rows trace the mapping: 0 stays 0; 1..126 become 32640 plus the byte (1 gives 32641);
    // -1..-126 become the negation of that; -127 gives -32640, -128 gives 32640, and 127 means no
    // value.
    const struct { int8_t stored; int value; } rows[] = {
        {0, 0}, {1, 32641}, {126, 32766}, {127, TB_NO_VALUE}, {-1, -32641},
        {-126, -32766}, {-127, -32640}, {-128, 32640}};
    for (const auto &row : rows) EXPECT_EQ(tablebase_value_from_byte(row.stored), row.value) << int(row.stored);
}

namespace {

// The entry points change the library's registrations and cache; the fixture
// forgets them again.
class EntryPoints : public ::testing::Test {
protected:
    // A member, so its destructor puts the library back after each test.
    TablebaseLibraryRestorer library;
};

}  // namespace

TEST_F(EntryPoints, WorkWithoutRegisteredTables) {
    EXPECT_EQ(initialize_tablebases(nullptr), 0);
    EXPECT_EQ(initialize_tablebases("."), 0);
    char memory[64];
    // With 31 bytes the cache is refused (0); with 32 it is accepted (1).
    EXPECT_EQ(set_tablebase_cache(memory, 31), 0);
    EXPECT_EQ(set_tablebase_cache(memory, 32), 1);
    for (int id = 1; id <= TB_CLASS_COUNT; ++id) {
        EXPECT_FALSE(is_table_registered(id, 0));
        EXPECT_FALSE(is_table_registered(id, 1));
    }
    // With nothing registered, a probe gives TB_NO_VALUE.
    EXPECT_EQ(probe_table_entry(19, 0, 0), TB_NO_VALUE);
    EXPECT_EQ(get_index_function(19, 0), &index_kqkr_wtm);
    EXPECT_EQ(get_index_function(19, 1), &index_kqkr_btm);
    // Id 0, an id past the table and side 2 all give no index function.
    EXPECT_EQ(get_index_function(0, 0), nullptr);
    EXPECT_EQ(get_index_function(TB_CLASS_COUNT + 1, 0), nullptr);
    EXPECT_EQ(get_index_function(19, 2), nullptr);
}

TEST_F(EntryPoints, MenFollowTheHighestRegisteredId) {
    // From the rows: ids up to 5 have three men, up to 35 four, up to 145 five, and from 146 six;
    // id 0 gives 0.
    const struct { int id, men; } rows[] = {{0, 0}, {1, 3}, {5, 3}, {6, 4}, {35, 4}, {36, 5}, {145, 5}, {146, 6}, {440, 6}};
    for (const auto &row : rows) EXPECT_EQ(men_of_highest_id(row.id), row.men) << row.id;
}

// For the symmetric kqkq both sides answer from side 0's file name. The name is a local array, so
// the pointer is cleared before the test returns and the table never refers to it after it is
// gone.
TEST_F(EntryPoints, ASymmetricClassIsRegisteredThroughSideZero) {
    char name[] = "kqkq.nbw";
    tablebase_classes[20].file_name[0][0] = name;
    EXPECT_TRUE(is_table_registered(20, 0));
    EXPECT_TRUE(is_table_registered(20, 1));
    tablebase_classes[20].file_name[0][0] = nullptr;
    EXPECT_FALSE(is_table_registered(20, 1));
}
