// WinBoard's poll of a running search: the bytes "?" and "." and any other
// line, as the search meets them before, between and inside its iterations.
#include "search_fixture.h"
#include "text_pattern.h"

#include <string>

#include "winboard.h"

class WinboardPoll : public ClassicSearch {
protected:
    void SetUp() override {
        ClassicSearch::SetUp();
        winboard_mode = 1;
        input_poll_hook = winboard_poll;
    }
};

TEST_F(WinboardPoll, InputPollInWinBoardMode) {
    iteration = 4;
    search_counters.nodes = 10;
    search_start = read_clock();
    root_move_count = 20;
    root_moves_left = 20;
    root_move_text[0] = '\0';
    // "." prints the status, takes the dot and its line end, and goes on.
    for (const char *dot : {".\n", ".\r\n"}) {
        send_input(dot);
        CapturedOutput out;
        EXPECT_EQ(input_pending(), 0);
        const std::string status = out.text();
        EXPECT_TRUE(matches_pattern(status, "stat01: [0-9]+ 10 4 20 20 \n")) << status;
        EXPECT_EQ(input_available(), 0);
    }
    // "?" stops; its line end is left for the loop, read as an empty line.
    send_input("?\n");
    EXPECT_EQ(input_pending(), 1);
    char line[LINE_SIZE];
    ASSERT_TRUE(read_line(line, sizeof line));
    EXPECT_STREQ(line, "");
    // Any other line stops the search and is read whole afterwards.
    send_input("usermove e2e4\n");
    EXPECT_EQ(input_pending(), 1);
    ASSERT_TRUE(read_line(line, sizeof line));
    EXPECT_STREQ(line, "usermove e2e4");
    EXPECT_EQ(input_pending(), 0);
}

TEST_F(WinboardPoll, AQuestionMarkEndsANormalWinBoardThink) {
    // The "?" comes in while the first iteration runs: after it, the think stops.
    post_mode = 0;
    use_book = 1;
    book_move_hook = [] {
        send_input("?\n");
        return NULL_MOVE;
    };
    const MoveRecord move = think_to_depth(6);
    EXPECT_EQ(iteration, 1);
    EXPECT_FALSE(is_null_move(move));
    char line[LINE_SIZE];
    ASSERT_TRUE(read_line(line, sizeof line));
    EXPECT_STREQ(line, "");
}
