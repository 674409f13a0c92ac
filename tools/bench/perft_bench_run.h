// The perft benchmark both engines run: the same positions and depths, timed
// and printed alike, so the two generators' figures can be set side by side.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct PerftBenchPosition {
    const char *name;
    const char *fen;
    int depth;
};

inline constexpr PerftBenchPosition PERFT_BENCH_POSITIONS[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5},
};

// Sets every position up with set_up(fen) (false: it cannot, and the run ends
// with 1), times count_leaves(depth) and prints leaves, seconds and leaves per
// second, then the totals. An optional argument lowers every depth, for a
// quick look.
template <typename SetUp, typename CountLeaves>
int run_perft_bench(int argc, char **argv, SetUp set_up, CountLeaves count_leaves) {
    const int lower = argc > 1 ? std::atoi(argv[1]) : 0;
    uint64_t all_leaves = 0;
    double all_seconds = 0;
    for (const PerftBenchPosition &p : PERFT_BENCH_POSITIONS) {
        const int depth = p.depth - lower;
        if (depth < 1 || !set_up(p.fen)) return 1;
        const auto start = std::chrono::steady_clock::now();
        const uint64_t leaves = count_leaves(depth);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-10s depth %d  leaves %12llu  %7.3f s  %6.2f M leaves/s\n", p.name, depth,
                    static_cast<unsigned long long>(leaves), seconds, leaves / seconds / 1e6);
        all_leaves += leaves;
        all_seconds += seconds;
    }
    std::printf("total                leaves %12llu  %7.3f s  %6.2f M leaves/s\n",
                static_cast<unsigned long long>(all_leaves), all_seconds, all_leaves / all_seconds / 1e6);
    return 0;
}
