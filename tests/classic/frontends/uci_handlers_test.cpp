// UCI's handlers run in this process, a line at a time through the command
// table: "go" read into the clock settings by the colour the engine plays,
// positions, options, and the replies a GUI reads.
#include "frontends_fixture.h"

#include "board.h"
#include "configuration.h"
#include "time_control.h"

TEST_F(ClassicFrontends, UciGoReadsItsKeywordsForTheSideToMove) {
    struct Case {
        const char *position;
        const char *go;
        int32_t own_clock, opponent_clock, own_increment, opponent_increment, movestogo;
    } cases[] = {
        {"position startpos", "go wtime 60000 btime 50000 winc 1000 binc 2000 movestogo 20", 6000, 5000, 100, 200, 20},
        {"position startpos moves e2e4", "go wtime 60000 btime 50000 winc 1000 binc 2000 movestogo 20", 5000, 6000,
         200, 100, 20},
        // A keyword without its number is skipped; an unknown word too.
        {"position startpos", "go wtime", 0, 0, 0, 0, 0},
        {"position startpos", "go sometimes btime 70", 0, 7, 0, 0, 0},
    };
    const ClockSettings &clock = clock_settings;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.position) + " / " + c.go);
        EXPECT_EQ(uci(c.position), "");
        EXPECT_EQ(uci(c.go), "");
        EXPECT_EQ(uci_go_pending, 1);
        EXPECT_EQ(engine_colour, side_to_move);
        EXPECT_EQ(clock.tiempo_disp, c.own_clock);
        EXPECT_EQ(clock.opponent_clock, c.opponent_clock);
        EXPECT_EQ(clock.own_increment, c.own_increment);
        EXPECT_EQ(clock.opponent_increment, c.opponent_increment);
        EXPECT_EQ(clock.movestogo, c.movestogo);
    }
}

TEST_F(ClassicFrontends, UciGoLimitsHoldForThatGoAlone) {
    const ClockSettings &clock = clock_settings;
    uci("go depth 99 nodes 5000 movetime 2500 infinite ponder");
    EXPECT_EQ(clock.max_depth, NO_DEPTH_LIMIT);  // held to the search's reach
    EXPECT_EQ(clock.fixed_depth, 1);
    EXPECT_EQ(node_limit, 5000u);
    EXPECT_EQ(clock.fixed_move_time, 250);
    EXPECT_EQ(analyze_mode, 1);
    EXPECT_EQ(pondering, 1);
    uci("go depth 0");
    EXPECT_EQ(clock.max_depth, 1);
    uci("go");
    EXPECT_EQ(clock.fixed_depth, 0);
    EXPECT_EQ(node_limit, 0u);
    EXPECT_EQ(clock.fixed_move_time, 0);
    EXPECT_EQ(analyze_mode, 0);
    EXPECT_EQ(pondering, 0);
    // Refused keywords answer with an info string and start no search.
    EXPECT_EQ(uci("go mate 3"), "info string mate don't implemented\n");
    EXPECT_EQ(uci_go_pending, 0);
}

TEST_F(ClassicFrontends, UciRepliesPositionsAndOptions) {
    EXPECT_EQ(uci("isready"), "readyok\n");
    EXPECT_EQ(uci("hello there"), "info string Error (unknown command): hello there\n");
    // The legal moves of the list are played, the others refused.
    EXPECT_EQ(uci("position startpos moves e2e4 e2e4 e7e5"), "Illegal move: e2e4\n");
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(mailbox[SQ_E1 + 3 * STEP_FILE], WHITE_PAWN);
    // A FEN the board cannot hold leaves the position and plays no move.
    EXPECT_EQ(uci("position fen 9/8/8/8/8/8/8/8 w - - 0 1 moves e7e5"),
              "Error: a rank of the FEN holds more than eight squares; the position is unchanged.\n");
    EXPECT_EQ(game_ply, 2);

    EXPECT_EQ(uci("setoption name OwnBook value false"), "");
    EXPECT_EQ(use_book, 0);
    EXPECT_EQ(uci("setoption name Ponder value maybe"), "");
    EXPECT_EQ(uci("setoption name Ponder value false"), "");
    EXPECT_EQ(ponder_enabled, 0);
    EXPECT_EQ(uci("setoption name NalimovPath value " + std::string(EGTB_DIRECTORY_SIZE, 'x')),
              "info string Error (NalimovPath longer than 255 characters refused)\n");
}
