// The key of a new game, and the two-slot transposition table: ages,
// depths, mate scores, the null-move hint, sizes and the principal variation
// read back from it.
#include "classic_fixture.h"

#include <climits>

#include "configuration.h"
#include "make_move.h"
#include "output.h"
#include "search_stats.h"

namespace {

class HashTable : public ClassicGame {
protected:
    void SetUp() override {
        ClassicGame::SetUp();
        winboard_mode = uci_mode = extra_info = 0;
        hash_size_bytes = MEGABYTE;
        tt_allocate();
        hash_age = 1;
        search_ply = 0;
        search_counters = SearchCounters{};
    }
};

}  // namespace

TEST_F(ClassicGame, NewGameKeyHoldsTheSideAndAllCastlings) {
    uint64_t men = 0;
    for (int square = FIRST_INNER_SQUARE; square <= LAST_INNER_SQUARE; ++square)
        if (is_man(START_BOARD[square])) men ^= PIECE_SQUARE_KEYS[START_BOARD[square]][square];
    EXPECT_EQ(position_key, men ^ SIDE_KEYS[1] ^ CASTLING_KEYS[15]);
    EXPECT_EQ(key_history[0], position_key);
}

TEST_F(HashTable, OneMegabyteHoldsTheWholeEntriesThatFit) {
    EXPECT_EQ(hash_entries, 21845u);
    hash_size_bytes = 0;  // no size configured: 16 MB
    tt_allocate();
    EXPECT_EQ(hash_entries, 16u * 1048576 / 48);
    hash_size_bytes = 10;  // less than one entry still gives one
    tt_allocate();
    EXPECT_EQ(hash_entries, 1u);
}

TEST_F(HashTable, SlotADependsOnDepthAndAge) {
    const MoveRecord deep = pseudo_move("e2e4"), shallow = pseudo_move("d2d4");
    HashProbe probe{};
    bool null_hint = true;
    tt_store(24, 30, false, deep, BOUND_EXACT);
    // Shallower, same age: slot B; slot A still answers first.
    tt_store(16, -5, false, shallow, BOUND_LOWER);
    EXPECT_EQ(tt_probe(100, 24, &probe, &null_hint), BOUND_EXACT);
    EXPECT_EQ(probe.score, 30);
    EXPECT_TRUE(same_move(probe.move, deep));
    const HashEntry &entry = hash_table[position_key % hash_entries];
    EXPECT_EQ(entry.depth_b, 16);
    EXPECT_TRUE(same_move(entry.move_b, shallow));
    // In the next search slot A is out of age: slot B answers, and the same
    // shallow store then goes to slot A.
    next_hash_age();
    EXPECT_EQ(tt_probe(100, 16, &probe, &null_hint), BOUND_LOWER);
    EXPECT_EQ(probe.score, -5);
    EXPECT_EQ(tt_probe(100, 24, &probe, &null_hint), BOUND_TOO_SHALLOW);
    EXPECT_TRUE(same_move(probe.move, shallow));
    tt_store(16, 7, true, shallow, BOUND_UPPER);
    EXPECT_EQ(entry.depth_a, 16);
    EXPECT_EQ(entry.score_a, 7);
    EXPECT_EQ((entry.flags >> 6) & 7, 2u);
    EXPECT_EQ(entry.depth_b, 16);  // slot B keeps its contents
    EXPECT_EQ(tt_probe(100, 16, &probe, &null_hint), BOUND_UPPER);
    EXPECT_TRUE(probe.mate_threat);
}

TEST_F(HashTable, AnOldSlotAWithoutSlotBIsNoEntry) {
    HashProbe probe{};
    bool null_hint = true;
    tt_store(8, 1, false, NULL_MOVE, BOUND_EXACT);
    next_hash_age();
    EXPECT_EQ(tt_probe(0, 8, &probe, &null_hint), BOUND_NOT_FOUND);
    EXPECT_EQ(search_counters.hash_probes, 1u);
    EXPECT_EQ(search_counters.hash_hits, 0u);
    EXPECT_EQ(search_counters.hash_stores, 1u);
}

TEST_F(HashTable, AgesRunOneToSevenAndRoundAgain) {
    hash_age = 0;
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 1};
    for (int age : expected) {
        next_hash_age();
        EXPECT_EQ(hash_age, age);
    }
}

// Mate scores are kept relative to the node: a mate found 3 plies below the
// root and read back 5 plies below it is two plies nearer that node.
TEST_F(HashTable, MateScoresMoveWithTheSearchPly) {
    struct Case {
        int32_t stored, store_ply, probe_ply, read;
    } cases[] = {{9990, 3, 3, 9990}, {9990, 3, 5, 9988}, {-9990, 3, 5, -9988},
                 {9500, 3, 5, 9500}, {-9500, 1, 6, -9500}, {123, 2, 9, 123}};
    for (const Case &c : cases) {
        tt_clear();
        search_ply = c.store_ply;
        tt_store(8, c.stored, false, NULL_MOVE, BOUND_EXACT);
        search_ply = c.probe_ply;
        HashProbe probe{};
        bool null_hint = true;
        ASSERT_EQ(tt_probe(-10000, 8, &probe, &null_hint), BOUND_EXACT);
        EXPECT_EQ(probe.score, c.read) << c.stored << " stored at " << c.store_ply;
    }
    search_ply = 0;
}

// An upper bound at most three plies short of the wanted depth and below
// beta withdraws the null-move permission; nothing ever grants one.
TEST_F(HashTable, NullMoveHint) {
    struct Case {
        int32_t bound, stored_depth, score, wanted_depth, beta;
        bool hint_in, hint_out;
    } cases[] = {
        {BOUND_UPPER, 16, 10, 40, 50, true, false},  // 40 - 24 = 16: close enough
        {BOUND_UPPER, 15, 10, 40, 50, true, true},   // too shallow to tell
        {BOUND_UPPER, 40, 50, 40, 50, true, true},   // not below beta
        {BOUND_LOWER, 40, 10, 40, 50, true, true},   // not an upper bound
        {BOUND_EXACT, 40, 10, 40, 50, false, false}, // withheld stays withheld
    };
    for (const Case &c : cases) {
        tt_clear();
        tt_store(c.stored_depth, c.score, false, NULL_MOVE, c.bound);
        HashProbe probe{};
        bool null_hint = c.hint_in;
        tt_probe(c.beta, c.wanted_depth, &probe, &null_hint);
        EXPECT_EQ(null_hint, c.hint_out) << c.bound << " " << c.stored_depth;
    }
}

TEST_F(HashTable, MessagesFollowTheMode) {
    struct Case {
        uint8_t winboard, uci, extra;
        bool allocated, cleared;
    } cases[] = {{0, 0, 0, false, false}, {0, 0, 1, true, false}, {1, 0, 0, false, false},
                 {1, 0, 1, true, true},   {0, 1, 0, true, true}};
    for (const Case &c : cases) {
        winboard_mode = c.winboard;
        uci_mode = c.uci;
        extra_info = c.extra;
        ::testing::internal::CaptureStdout();
        tt_allocate();
        const std::string text = ::testing::internal::GetCapturedStdout();
        std::string expected;
        if (c.cleared) expected += "Deallocating the hash table memory.\n";
        if (c.allocated) expected += "Allocated 21845 hash entries = 1048560 bytes\n";
        if (c.cleared) expected += "Transposition Hash tables cleaned.\n";
        EXPECT_EQ(text, expected) << int(c.winboard) << int(c.uci) << int(c.extra);
    }
    set_language(LANGUAGE_SPANISH);
    ::testing::internal::CaptureStdout();
    tt_allocate();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Liberando la memoria usada para la hash.\nAlojadas 21845 entradas hash = 1048560 bytes\n"
              "Tablas hash de transposiciones limpiadas.\n");
}

#if !defined(__SANITIZE_ADDRESS__)
// The sanitizers stop a huge allocation themselves; without them the table's
// own message and exit code show.
TEST_F(HashTable, NoMemoryEndsTheProgramWithCodeOne) {
    hash_size_bytes = INT64_MAX;
    EXPECT_EXIT(tt_allocate(), ::testing::ExitedWithCode(1), "I Couldn't allocate memory for hash tables");
}
#endif

TEST_F(HashTable, PrincipalVariationFromTheTable) {
    // 1. e4 e5 2. Nf3 stored as the best moves of their positions.
    const char *line[] = {"e2e4", "e7e5", "g1f3"};
    MoveRecord made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = pseudo_move(line[i]);
        tt_store(8, 0, false, made[i], BOUND_EXACT);
        make_move(made[i]);
    }
    for (int i = 2; i >= 0; --i) unmake_move(made[i]);
    const PositionSnapshot before = PositionSnapshot::take();
    char text[128] = "";
    print_hash_pv(9, text, sizeof text, true);
    EXPECT_STREQ(text, "1. <e4> <e5> 2. <Nf3> ");
    EXPECT_TRUE(before == PositionSnapshot::take());
    // The count limits the moves to count - 1; a full text is cut, never overrun.
    text[0] = '\0';
    print_hash_pv(3, text, sizeof text, true);
    EXPECT_STREQ(text, "1. <e4> <e5> ");
    char small[8] = "";
    print_hash_pv(9, small, sizeof small, true);
    EXPECT_STREQ(small, "1. <e4>");
    set_language(LANGUAGE_SPANISH);
    text[0] = '\0';
    print_hash_pv(9, text, sizeof text, false);
    // Without marks the moves are still apart.
    EXPECT_STREQ(text, "1. e4 e5 2. Cf3 ");
}
