// Position keys drawn bit for bit as the book files expect them.
#include "board_fixture.h"

#include "keys.h"
#include "runtime_random.h"

// The opening books are keyed by these numbers: a wrong shift or draw order
// would silently make every book unreadable.
TEST_F(ClassicMoves, KeysAreDrawnInTheBooksOrder) {
    runtime_srand(ZOBRIST_SEED);
    const int first_draws[] = {24307, 18886, 18796, 17934, 27032};
    for (int draw : first_draws) EXPECT_EQ(runtime_rand(), draw);
    init_zobrist_keys();
    EXPECT_EQ(PIECE_SQUARE_KEYS[1][0], 0x88C1D25B24E35EF3ull);
    EXPECT_EQ(PIECE_SQUARE_KEYS[12][143], 0xD52BDC57FCE07A6Cull);
    EXPECT_EQ(SIDE_KEYS[0], 0x892FEC0506BE92F6ull);
    EXPECT_EQ(SIDE_KEYS[1], 0xFE13B8269004EC6Cull);
    for (int square = 0; square < MAILBOX_SIZE; ++square) {
        EXPECT_EQ(PIECE_SQUARE_KEYS[OFF_BOARD][square], 0u);
        EXPECT_EQ(PIECE_SQUARE_KEYS[EMPTY_SQUARE][square], 0u);
    }
    EXPECT_EQ(EP_KEYS[0], 0u);
    EXPECT_NE(CASTLING_KEYS[0], 0u);
}
