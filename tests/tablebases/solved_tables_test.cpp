// The solved small classes read back through the public entry points: every
// value must agree with the values of the positions its moves reach, and the
// compressed twins must read exactly like the plain files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "table_fixture.h"
#include "tablebase_restorer.h"
#include "tablebases/class_table.h"
#include "tablebases/tablebase.h"

namespace {

constexpr uint32_t CACHE_SLOTS = 64;

std::string describe(const SolverPosition &p) {
    std::string text;
    for (int i = 0; i < p.count; ++i) {
        text += "wb"[p.man[i].colour];
        text += "?PNBRQK"[p.man[i].kind];
        text += char('a' + (p.man[i].square & 7));
        text += char('1' + (p.man[i].square >> 3));
        text += ' ';
    }
    return text + (p.side_to_move == 0 ? "w" : "b");
}

// Checks one position's value against its moves: mated now, a win in n with a
// move to a loss in n - 1 and none shorter, a loss in n with every move to a
// win and the longest in n, a draw otherwise. Empty when it holds.
std::string check_position(const SolverPosition &p) {
    const int v = probe_position(p);
    if (v == TB_NO_VALUE) return "no value";
    int moves = 0, shortest_loss = -1, longest_win = -1;
    bool any_not_win = false;
    for_each_legal_move(p, [&](const SolverPosition &q) {
        ++moves;
        int w = probe_position(q);
        if (w < 0) {
            int n = w - TEST_MATED;
            shortest_loss = shortest_loss < 0 ? n : std::min(shortest_loss, n);
        } else if (w > 0 && w != TB_NO_VALUE) {
            longest_win = std::max(longest_win, TEST_MATE - w);
        } else {
            any_not_win = true;
        }
    });
    if (moves == 0) {
        int expected = in_check(p) ? TEST_MATED : 0;
        return v == expected ? "" : "no moves but value " + std::to_string(v);
    }
    if (v > 0) {
        int n = TEST_MATE - v;
        return shortest_loss == n - 1 ? "" : "win in " + std::to_string(n) + " but shortest move to a loss " +
                                              std::to_string(shortest_loss);
    }
    if (v < 0) {
        int n = v - TEST_MATED;
        if (any_not_win || shortest_loss >= 0) return "loss in " + std::to_string(n) + " with a move that is no win";
        return longest_win == n ? "" : "loss in " + std::to_string(n) + " but longest win " + std::to_string(longest_win);
    }
    return shortest_loss < 0 && any_not_win ? "" : "draw with a winning move or only losing ones";
}

struct ClassCase {
    const char *name;
    int longest_mate;   // known: the longest forced mate, in moves
};
void PrintTo(const ClassCase &c, std::ostream *out) { *out << c.name; }

class SolvedClassTest : public ::testing::TestWithParam<ClassCase> {
protected:
    void SetUp() override {
        ASSERT_GT(initialize_tablebases(small_tables().plain_directory.c_str()), 0);
        give_cache(CACHE_SLOTS);
    }
    TablebaseLibraryRestorer library;
};

// Checks every stride-th legal position of the class.
void check_class(const char *name, uint64_t stride) {
    const SolvedClass &c = solved(name);
    uint64_t n = 0, failures = 0;
    c.for_each_position([&](const SolverPosition &p, int) {
        if (n++ % stride != 0 || failures > 5) return;
        std::string fault = check_position(p);
        if (!fault.empty()) {
            ++failures;
            ADD_FAILURE() << name << " " << describe(p) << ": " << fault;
        }
    });
}

TEST_P(SolvedClassTest, LongestMateIsTheKnownOne) {
    EXPECT_EQ(solved(GetParam().name).longest_win(), GetParam().longest_mate);
}

TEST_P(SolvedClassTest, EveryValueAgreesWithItsMoves) {
    check_class(GetParam().name, 1);
}

TEST_P(SolvedClassTest, CompressedTwinReadsLikeThePlainFile) {
    const int id = class_id_by_name(GetParam().name);
    std::vector<int> plain[2];
    for (int side = 0; side < 2; ++side)
        for (TablebaseIndex i = 0; i < tablebase_classes[id].count[side]; ++i)
            plain[side].push_back(probe_table_entry(id, side, i));
    ASSERT_GT(initialize_tablebases(small_tables().compressed_directory.c_str()), 0);
    give_cache(CACHE_SLOTS);
    ASSERT_EQ(tablebase_classes[id].decode_info[0][0] != nullptr, true);
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(TablebaseCount(plain[side].size()), tablebase_classes[id].count[side]);
        for (TablebaseIndex i = 0; i < plain[side].size(); ++i)
            ASSERT_EQ(probe_table_entry(id, side, i), plain[side][i]) << "side " << side << " index " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SmallClasses, SolvedClassTest,
                         ::testing::Values(ClassCase{"kqk", 10}, ClassCase{"krk", 16}, ClassCase{"kbk", 0},
                                           ClassCase{"knk", 0}, ClassCase{"kpk", 28}),
                         [](const ::testing::TestParamInfo<ClassCase> &param_info) { return std::string(param_info.param.name); });

}  // namespace

namespace {

class SolvedExchangedClass : public ::testing::Test {
protected:
    TempDir directory;
    TablebaseLibraryRestorer library;
};

// kqkr is stored with the queen's side first; its files also answer the
// material with the colours exchanged (white rook against black queen).
TEST_F(SolvedExchangedClass, KqkrAnswersBothColourings) {
    write_class(directory.path(), "kqkr", "");
    write_class(directory.path(), "kqk", "");
    write_class(directory.path(), "krk", "");
    ASSERT_EQ(initialize_tablebases(directory.path().c_str()), 4);
    give_cache(CACHE_SLOTS);
    const SolvedClass &c = solved("kqkr");
    EXPECT_EQ(c.longest_win(), 35);
    uint64_t n = 0;
    int failures = 0;
    c.for_each_position([&](const SolverPosition &p, int value) {
        if (n++ % 1009 != 0 || failures > 5) return;
        SolverPosition exchanged = p;
        for (int i = 0; i < exchanged.count; ++i) exchanged.man[i].colour ^= 1, exchanged.man[i].square ^= 56;
        exchanged.side_to_move ^= 1;
        std::string fault = check_position(p);
        if (fault.empty() && probe_position(exchanged) != value) fault = "exchanged colours read differently";
        if (!fault.empty()) {
            ++failures;
            ADD_FAILURE() << describe(p) << ": " << fault;
        }
    });
}

}  // namespace
