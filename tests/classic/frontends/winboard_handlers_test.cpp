// WinBoard's handlers run in this process, a line at a time through the
// command table: the replies they print and the clock and game settings they
// leave, which a GUI only sees in the engine's later moves.
#include "frontends_fixture.h"

#include "board.h"
#include "game.h"
#include "time_control.h"
#include "version.h"

TEST_F(ClassicFrontends, WinboardRepliesToOneLine) {
    struct Case {
        const char *line;
        std::string reply;
    } cases[] = {
        {"ping 7", "pong 7\n"},
        {"protover 2", std::string("feature setboard=1 playother=0 myname=\"Tolvek ") + ENGINE_VERSION +
                           "\" draw=0 analyze=1 usermove=1 ics=1 done=1\n"},
        {"protover 1", ""},
        {"setboard", "Error: not fen in setboard command.\n"},
        {"usermove e2e5", "Illegal move: e2e5\n"},
        // Not a move at all: still refused aloud, or GUI and engine would both wait.
        {"usermove hello", "Illegal move: hello\n"},
        {"accepted setboard", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(winboard(c.line), c.reply);
    }
}

TEST_F(ClassicFrontends, WinboardTimeControlsSetTheClockSettings) {
    extra_info = 1;
    const ClockSettings &clock = clock_settings;
    EXPECT_EQ(winboard("level 40 5 0"), "Conventional time control: 40 moves in 5 minutes and 0 seconds\n");
    EXPECT_EQ(clock.movs_sct, 40);
    EXPECT_EQ(clock.movestogo, 80);
    EXPECT_EQ(clock.tiempo_disp, 30000);
    EXPECT_EQ(clock.opponent_clock, 30000);
    EXPECT_EQ(clock.own_increment, 0);

    EXPECT_EQ(winboard("level 0 2:30 12"), "Incremental time control: (2':30\")+12\"\n");
    EXPECT_EQ(clock.movs_sct, 0);
    EXPECT_EQ(clock.tiempo_disp, 15000);
    EXPECT_EQ(clock.own_increment, 1200);
    EXPECT_EQ(clock.opponent_increment, 1200);
    // A level without its increment changes nothing.
    EXPECT_EQ(winboard("level 40 5"), "");
    EXPECT_EQ(clock.movs_sct, 0);

    EXPECT_EQ(winboard("st 10"), "Fixed time control = 10 sec\n");
    EXPECT_EQ(clock.fixed_move_time, 1000);
    // No iteration goes deeper than the search's tables; sd 0 lifts the limit.
    EXPECT_EQ(winboard("sd 99"), "Max depth set to 40\n");
    EXPECT_EQ(clock.fixed_depth, 1);
    EXPECT_EQ(winboard("sd 0"), "Max depth set to 40\n");
    EXPECT_EQ(clock.fixed_depth, 0);

    // "time" is the engine's clock and "otim" the opponent's, by the colour it plays.
    engine_colour = BLACK;
    winboard("time 1234");
    winboard("otim 999");
    EXPECT_EQ(clock.tiempo_disp, 1234);
    EXPECT_EQ(clock.black_clock, 1234);
    EXPECT_EQ(clock.opponent_clock, 999);
    EXPECT_EQ(clock.white_clock, 999);
}

TEST_F(ClassicFrontends, WinboardMovesGoIntoTheGameAndItsHistory) {
    EXPECT_EQ(winboard("usermove e2e4"), "");
    EXPECT_EQ(winboard("e7e5"), "");
    EXPECT_EQ(line_taken, 1);
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(winboard("history"), "1. e2e4  e7e5\n\n");
    EXPECT_EQ(winboard("undo"), "");
    EXPECT_EQ(winboard("history"), "1. e2e4 \n");
    // A line that is no command and no move is left for the loop to refuse.
    line_taken = 0;
    EXPECT_EQ(winboard("hello"), "");
    EXPECT_EQ(line_taken, 0);
}
