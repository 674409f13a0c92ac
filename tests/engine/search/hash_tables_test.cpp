// The hash tables: sizing, the two-slot replacement with ages, probe results,
// mate-score re-basing, the null-move hint and the fill figures.
#include "engine_fixture.h"
#include "hash_tables.h"
#include "search_stats.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Every test starts from a freshly allocated 1 MB main table at age 1, so KEY_A and KEY_B collide
// and all counts begin at zero.
class HashTables : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        HashMB = EHashMB = PHashMB = 1;
        main_hash.allocate();
        main_hash.age = 1;
    }
    // Probes with a window and depth that ask nothing special.
    int probe(uint64_t key, int ply, int depth, Move &move, int &score) {
        // Beta is 0 and the flags start as "no threat, null move allowed", so a probe can only set
        // the threat or clear the permission.
        bool threat = false, allow_null = true;
        return main_hash.probe(key, ply, 0, depth, move, score, threat, allow_null);
    }
};

// Keys that land in the same bucket of a 32768-bucket table.
constexpr uint64_t KEY_A = 0x1234567800000005ull;
// Both keys have 5 in their low 15 bits (0x8005 & 0x7FFF = 5), so they share a bucket of 32768;
// their high words differ, which lets the full-key check tell them apart.
constexpr uint64_t KEY_B = 0x8765432100008005ull;

}  // namespace

// The count is the largest power of two whose entries fit the megabytes. For example, 3 MB of
// 32-byte entries cannot hold 131072 (4 MB), so it gets 65536 (2 MB), and 0 MB still gets one
// entry.
TEST(HashSizing, PowersOfTwoAboveHalfTheSetting) {
    struct Case {
        uint32_t megabytes, entry_size, count;
    } cases[] = {
        {1, 32, 32768}, {1, 16, 65536}, {1, 72, 8192}, {3, 32, 65536},
        {3, 16, 131072}, {1024, 32, 1u << 25}, {512, 16, 1u << 25}, {64, 72, 1u << 19}, {0, 32, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table_entry_count(c.megabytes, c.entry_size), c.count) << c.megabytes << " MB of " << c.entry_size;
}

TEST_F(HashTables, AllocationLogsItsSize) {
    HashMB = 3;
    main_hash.allocate();
    eval_hash.allocate();
    pawn_hash.allocate();
    // Only HashMB was raised to 3, so the other two tables keep the 1 MB from SetUp. The pawn
    // table's 8192 entries of 72 bytes fill 589824 bytes.
    EXPECT_NE(logged.find("## Allocated 131072 hash entries = 2097152 bytes\n"
                              "## Allocated 65536 ehash entries = 1048576 bytes\n"
                              "## Allocated 8192 phash entries = 589824 bytes\n"),
              std::string::npos)
        << logged;
    // Two slots per bucket: 131072 entries make 65536 buckets.
    EXPECT_EQ(main_hash.bucket_count, 65536u);
}

TEST_F(HashTables, StoreAndProbeAnExactEntry) {
    Move move = NO_MOVE;
    int score = 0;
    // An empty table answers 0, a miss.
    EXPECT_EQ(probe(KEY_A, 0, 16, move, score), 0);
    main_hash.store(KEY_A, 0, -123, BOUND_EXACT, 0x1234, false, 64);
    EXPECT_EQ(probe(KEY_A, 0, 64, move, score), BOUND_EXACT);
    EXPECT_EQ(move, 0x1234);
    EXPECT_EQ(score, -123);
    // Too shallow: the move comes back for ordering, the score is left alone.
    score = 777;
    move = NO_MOVE;
    // The wanted depth of 80 exceeds the stored 64.
    EXPECT_EQ(probe(KEY_A, 0, 80, move, score), PROBE_TOO_SHALLOW);
    EXPECT_EQ(move, 0x1234);
    EXPECT_EQ(score, 777);
    // Only the full key matches.
    EXPECT_EQ(probe(KEY_A ^ (1ull << 40), 0, 16, move, score), 0);
}

TEST_F(HashTables, MateScoresCountFromTheNode) {
    Move move;
    int score;
    // Stored at ply 5, MATE_VALUE - 9 means mate four plies from that node. Read from ply 3, the
    // same node is two plies deeper, so the score becomes MATE_VALUE - 7.
    main_hash.store(KEY_A, 5, MATE_VALUE - 9, BOUND_EXACT, 0, false, 32);
    probe(KEY_A, 3, 32, move, score);
    EXPECT_EQ(score, MATE_VALUE - 7);
    main_hash.store(KEY_B, 4, -(MATE_VALUE - 10), BOUND_EXACT, 0, false, 32);
    probe(KEY_B, 2, 32, move, score);
    EXPECT_EQ(score, -(MATE_VALUE - 8));
}

// KEY_A takes slot 1 with depth 100. KEY_B has the same bucket and is shallower, so only slot 2 is
// left for it, and second_slot_count records that.
TEST_F(HashTables, DeeperSlotOneOfThisAgeSendsOthersToSlotTwo) {
    Move move;
    int score;
    main_hash.store(KEY_A, 0, 10, BOUND_EXACT, 1, false, 100);
    main_hash.store(KEY_B, 0, 20, BOUND_EXACT, 2, false, 50);  // shallower: slot 2
    EXPECT_EQ(main_hash.second_slot_count, 1u);
    EXPECT_EQ(probe(KEY_A, 0, 100, move, score), BOUND_EXACT);
    EXPECT_EQ(probe(KEY_B, 0, 50, move, score), BOUND_EXACT);
    EXPECT_EQ(move, 2);

    // A new search: slot 1 of the old age is invisible and gives way to a
    // shallower entry.
    main_hash.next_age();
    // Under the new age the old slot-1 entry misses, even at a depth it would satisfy.
    EXPECT_EQ(probe(KEY_A, 0, 16, move, score), 0);
    main_hash.store(KEY_B, 0, 30, BOUND_LOWER, 3, false, 16);
    EXPECT_EQ(probe(KEY_B, 0, 16, move, score), BOUND_LOWER);
    EXPECT_EQ(move, 3);
    EXPECT_EQ(main_hash.fill_by_age[0], 0u);
    EXPECT_EQ(main_hash.fill_by_age[1], 1u);
}

TEST_F(HashTables, UpperBoundForbidsTheNullMoveEvenWhenShallow) {
    Move move;
    int score;
    bool threat = false, allow_null = true;
    // The stored flag comes back from the probe as the threat.
    main_hash.store(KEY_A, 0, -50, BOUND_UPPER, 0, true, 32);
    // Wanted depth 80: 32 >= 80 - 48, score -50 < beta 0.
    EXPECT_EQ(main_hash.probe(KEY_A, 0, 0, 80, move, score, threat, allow_null), PROBE_TOO_SHALLOW);
    EXPECT_FALSE(allow_null);
    EXPECT_TRUE(threat);
    allow_null = true;
    // At depth 81 the stored 32 falls short of 81 - 48 = 33, so the null move stays allowed.
    EXPECT_EQ(main_hash.probe(KEY_A, 0, 0, 81, move, score, threat, allow_null), PROBE_TOO_SHALLOW);
    EXPECT_TRUE(allow_null);
    EXPECT_EQ(main_hash.probe(KEY_A, 0, -60, 32, move, score, threat, allow_null), BOUND_UPPER);
    EXPECT_TRUE(allow_null);  // the score does not stay below this beta
}

TEST_F(HashTables, AgesRoundAndEachKeepsItsCount) {
    // The low words 0 to 6 put each key in its own bucket, so every age ends up with exactly one
    // entry. After seven ages the age wraps back to 1.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(main_hash.age, 1 + i);
        main_hash.store(0x100000000ull * (i + 1) + i, 0, 0, BOUND_EXACT, 0, false, 16);
        main_hash.next_age();
    }
    EXPECT_EQ(main_hash.age, 1);
    for (uint32_t count : main_hash.fill_by_age) EXPECT_EQ(count, 1u);
    // Clearing zeroes the fill and second-slot counts along with the entries.
    main_hash.clear();
    for (uint32_t count : main_hash.fill_by_age) EXPECT_EQ(count, 0u);
    EXPECT_EQ(main_hash.second_slot_count, 0u);
}

TEST_F(HashTables, HashfullStaysWithinPermille) {
    EXPECT_EQ(main_hash.hashfull(), 0);
    // Four keys per bucket, spread by the multiplier, with depths from 0 to 899, must fill more
    // than half the table. The permille figure never passes 1000.
    for (uint64_t k = 1; k <= 4 * 32768; ++k) main_hash.store(k * 0x9E3779B97F4A7C15ull, 0, 0, BOUND_EXACT, 0, false, int(k % 900));
    EXPECT_GT(main_hash.hashfull(), 500);
    EXPECT_LE(main_hash.hashfull(), 1000);
}

TEST_F(HashTables, BestMoveMustFitThePosition) {
    Board &b = position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const Move e4 = b.parse_move("e2e4");
    main_hash.store(b.position_key, 0, 0, BOUND_EXACT, e4, false, 16);
    main_hash.next_age();  // no age test here
    EXPECT_EQ(main_hash.best_move(b), e4);
    // Overwriting the same key with a pawn move from e2 to e5 promoting to a queen gives a move
    // the position cannot play, so best_move refuses it.
    main_hash.store(b.position_key, 0, 0, BOUND_EXACT, pack_move(E2, E5, WHITE_QUEEN), false, 16);
    EXPECT_EQ(main_hash.best_move(b), NO_MOVE);
}

TEST_F(HashTables, ScoresBeyondMateAreNotKept) {
    Move move;
    int score;
    // Bounds of the widest window would wrap in the 16-bit field.
    main_hash.store(KEY_A, 3, MATE_VALUE + 1, BOUND_LOWER, 0, false, 32);
    main_hash.store(KEY_B, 3, -(MATE_VALUE + 1), BOUND_UPPER, 0, false, 32);
    // Neither store kept an entry, so both probes miss.
    EXPECT_EQ(probe(KEY_A, 3, 16, move, score), 0);
    EXPECT_EQ(probe(KEY_B, 3, 16, move, score), 0);
}
