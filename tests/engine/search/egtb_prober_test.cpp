// The engine's tablebase glue: scores from table values, the colour-exchanged
// classes, counting, loading a list once, and a cache the library refuses.
#include "egtb_prober.h"
#include "engine_fixture.h"
#include "solver_position.h"
#include "table_fixture.h"

#include <tablebases/tablebase.h>

namespace {

class EgtbTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        egtb_prober.directories.clear();
        egtb_prober.init(tables().path(), 1 << 20);
        egtb_prober.probes = egtb_prober.hits = 0;
    }
    // Plain KQK and KRK tables, written once per test process.
    static const TempDir &tables() {
        static TempDir dir;
        static bool written = false;
        if (!written) {
            write_class(dir.path(), "kqk", "");
            write_class(dir.path(), "krk", "");
            written = true;
        }
        return dir;
    }
    // The solver's value of the position on the board.
    static int table_value(const Board &b) { return solved_value(solver_position_of(b)); }
};

}  // namespace

TEST_F(EgtbTest, ScoresFollowTheTables) {
    EXPECT_EQ(egtb_prober.max_men, 3);
    struct Case {
        const char *fen;
        int ply;
    } cases[] = {
        {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", 1},   // white wins
        {"8/8/8/4k3/8/8/8/R3K3 b - - 0 1", 3},   // black loses
        {"r3k3/8/8/8/4K3/8/8/8 b - - 0 1", 2},   // the class with colours exchanged
        {"r3k3/8/8/8/4K3/8/8/8 w - - 0 1", 4},
        {"7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 3},    // mate in one
        {"8/8/8/3k4/8/8/8/Q2K4 b - - 0 1", 5},
    };
    for (const auto &c : cases) {
        Board &b = position(c.fen);
        int score = 0;
        ASSERT_TRUE(egtb_prober.probe(b, c.ply, score)) << c.fen;
        const int v = table_value(b);
        const int expected = v > 0 ? 2 * v - 32766 - c.ply : v < 0 ? 2 * v + 32765 + c.ply : 0;
        EXPECT_EQ(score, expected) << c.fen;
    }
    // Mate with the next move at ply 3 scores 32763.
    int score = 0;
    egtb_prober.probe(position("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1"), 3, score);
    EXPECT_EQ(score, 32763);
    EXPECT_EQ(egtb_prober.probes, 7u);
    EXPECT_EQ(egtb_prober.hits, 7u);
}

TEST_F(EgtbTest, NoClassNoScore) {
    int score = 0;
    EXPECT_FALSE(egtb_prober.probe(position("8/8/8/4k3/8/8/8/4K3 w - - 0 1"), 1, score));   // bare kings
    EXPECT_FALSE(egtb_prober.probe(position("8/8/8/3k4/8/8/8/B3K3 w - - 0 1"), 1, score));  // no KBK file
    EXPECT_EQ(egtb_prober.probes, 2u);
    EXPECT_EQ(egtb_prober.hits, 0u);
}

TEST_F(EgtbTest, TheSameListLoadsOnce) {
    void *cache = egtb_prober.cache;
    egtb_prober.max_men = 99;  // a re-initialisation would put it back
    egtb_prober.init(tables().path(), 1 << 20);
    EXPECT_EQ(egtb_prober.max_men, 99);
    EXPECT_EQ(egtb_prober.cache, cache);
    egtb_prober.max_men = 3;
    // A list without tables: nothing to probe, the cache size stays.
    TempDir empty;
    egtb_prober.init(empty.path(), 8 << 20);
    EXPECT_EQ(egtb_prober.max_men, 0);
    EXPECT_EQ(egtb_prober.cache_bytes, 1u << 20);
    egtb_prober.allocate_cache(8 << 20);  // no tables: nothing allocated
    EXPECT_EQ(egtb_prober.cache_bytes, 1u << 20);
}

TEST_F(EgtbTest, RefusedCacheEndsTheProgram) {
    EXPECT_EXIT(egtb_prober.allocate_cache(TB_CACHE_MIN_BYTES - 1), ::testing::ExitedWithCode(1), "");
}
