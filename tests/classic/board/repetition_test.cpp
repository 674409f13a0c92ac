// Repetition: one earlier occurrence since the root is a draw, the game before
// the root needs two, and the fifty-move counter bounds the look-back.
#include <gtest/gtest.h>

#include <algorithm>

#include "board.h"
#include "board_state.h"
#include "repetition.h"

namespace {

constexpr uint64_t KEY = 0x1234567890ABCDEFull;

// A game 10 plies long whose last fifty_counter plies were reversible, with
// the search `depth` plies below a root at search ply 1, and KEY at the given
// plies of the history.
bool repeats(int reversible, int depth, std::initializer_list<int> plies_with_key) {
    std::fill(std::begin(key_history), std::end(key_history), 0);
    for (int ply : plies_with_key) key_history[ply] = KEY;
    position_key = KEY;
    game_ply = 10;
    search_ply = 1 + depth;
    fifty_counter = reversible;
    return is_repetition();
}

// The tests write the game's history; the fixture puts it back.
class ClassicRepetition : public ClassicBoardTest {};

}  // namespace

TEST_F(ClassicRepetition, OnceInsideTheSearchTwiceBeforeTheRoot) {
    // The root stood at game ply 8; two plies below it the position came back.
    EXPECT_TRUE(repeats(10, 2, {8}));
    // Seen once in the game before the root: not yet a draw.
    EXPECT_FALSE(repeats(10, 2, {4}));
    EXPECT_TRUE(repeats(10, 2, {4, 0}));
    // At the root itself only the game counts, and it needs two occurrences.
    EXPECT_FALSE(repeats(10, 0, {8}));
    EXPECT_TRUE(repeats(10, 0, {8, 6}));
}

TEST_F(ClassicRepetition, FiftyMoveCounterBoundsTheLookBack) {
    // Fewer than four reversible plies can hold no repetition.
    EXPECT_FALSE(repeats(3, 2, {8}));
    // A capture five plies ago hides everything before it.
    EXPECT_FALSE(repeats(5, 0, {8, 6}));
    EXPECT_FALSE(repeats(6, 0, {6, 2}));
    EXPECT_TRUE(repeats(6, 0, {6, 4}));
    // The other side to move never counts.
    EXPECT_FALSE(repeats(10, 2, {7, 5, 3}));
}
