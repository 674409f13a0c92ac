// Search statistics in the log: the lines after a search, the optional ones
// only when their counter is nonzero, and nothing for a single reply.
#include "engine_fixture.h"
#include "global_restorer.h"
#include "hash_tables.h"
#include "search.h"
#include "search_lines.h"
#include "search_stats.h"
#include "scratch_directory.h"
#include "text_pattern.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class StatsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // No book file where the search looks for one.
        scratch.enter();
        allocate_hash_tables();
        saved.keep(SearchLines::post);
        SearchLines::post = 0;
    }
    // The log of a think with a front end's lines.
    std::string log_after_think(const char *fen, int depth, SearchOutput front_end = SearchOutput::WINBOARD) {
        position(fen);
        SearchLines lines(front_end);
        ThinkRequest request;
        request.max_depth = depth;
        request.listener = &lines;
        logged.clear();
        searcher.think(game_board, request);
        searcher.end_think();
        return logged;
    }
    ScratchDirectory scratch;
    GlobalRestorer saved;
};

}  // namespace

TEST_F(StatsTest, LinesAfterASearch) {
    const std::string log = log_after_think("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4);
    const char *patterns[] = {
        R"(## Nodes: \d+ Qnodes: \d+ \(\d+\.\d{3}%\) Ordering efficiency: \d+\.\d{3}%)",
        R"(## Transposition Hash: \(S/P/H\): \d+/\d+/\d+ \(\d+\.\d{3}%\))",
        R"(## Pawn Hash: \(S/P/H\): \d+/\d+/\d+ \(\d+\.\d{3}%\))",
        R"(## Evaluation Hash: \(S/P/H\): \d+/\d+/\d+ \(\d+\.\d{3}%\))",
        R"(## EGTB: \(P/H\): 0/0 \(0\.000%\))",
        R"(## Null-Move: \(TMin/TMax/CMin/CMax\): \d+/\d+/\d+/\d+)",
        R"(## Extensions: \(C/OR/RC/T/PP/EC\): \d+/\d+/\d+/\d+/\d+/\d+)",
        R"(## Evaluations: \(F/L\): \d+/\d+)",
    };
    std::string joined;
    for (const char *p : patterns) joined += std::string(p) + "\n";
    EXPECT_TRUE(contains_pattern(log, joined)) << log;
    // Counters that stayed zero print no line.
    EXPECT_EQ(log.find("QSearch checks"), std::string::npos);
    EXPECT_EQ(log.find("Delta Cuts"), std::string::npos);
}

TEST_F(StatsTest, NothingForASingleReplyNorUnderUci) {
    std::string log = log_after_think("7k/8/5Q1K/8/8/8/8/8 b - - 0 1", 4);
    EXPECT_EQ(log.find("## Nodes:"), std::string::npos);
    log = log_after_think("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3,
                          SearchOutput::UCI);
    EXPECT_EQ(log.find("## Nodes:"), std::string::npos);
    EXPECT_NE(log.find("info depth 3 "), std::string::npos) << log;
}
