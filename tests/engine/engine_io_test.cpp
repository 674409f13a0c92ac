// The core's output module: the print routine with its log copy, the
// log-only routine, the fatal exit with its clean-up hook, and the poll.
#include "engine_fixture.h"
#include "engine_io.h"

#include <cstdio>
#include <string>

TEST_F(EngineTest, PrintAndLogFormatsAndLogPrintStaysOutOfTheOutput) {
    print_and_log("pong %d\n", 7);
    // Formatting with "%s" keeps the percent sign in the text from being read as a conversion, so
    // it comes out literally in both the output and the log copy.
    print_and_log("%s", "100% literal\n");
    // log_print reaches only the log sink, where its text carries a "## " prefix; write_output
    // reaches only the output.
    log_print("hidden %s\n", "diagnostic");
    write_output("listing\n");
    EXPECT_EQ(output, "pong 7\n100% literal\nlisting\n");
    EXPECT_EQ(logged, "pong 7\n100% literal\n## hidden diagnostic\n");
}

TEST_F(EngineTest, LongOutputIsNotCut) {
    // A 3000-character line checks that neither the printed text nor its log copy is cut short.
    std::string long_text(3000, 'x');
    print_and_log("%s\n", long_text.c_str());
    EXPECT_EQ(output, long_text + "\n");
    EXPECT_EQ(logged, long_text + "\n");
}

TEST_F(EngineTest, WithoutALogSinkNothingIsLogged) {
    set_log_sink(nullptr);
    log_print("nowhere\n");
    print_and_log("seen\n");
    EXPECT_EQ(output, "seen\n");
    EXPECT_EQ(logged, "");
}

TEST_F(EngineTest, ExitRunsTheCleanUpFirst) {
    // EXPECT_EXIT runs the block in a child process, and the hook's line must be the only text on
    // stderr before the exit with code 3.
    EXPECT_EXIT(
        {
            set_exit_hook([] { std::fputs("cleaned\n", stderr); });
            exit_program(3);
        },
        ::testing::ExitedWithCode(3), "^cleaned\n$");
}

TEST_F(EngineTest, PollFindsNothingWithoutAFrontEnd) {
    EXPECT_FALSE(poll_input());
    set_input_poll([] { return true; });
    EXPECT_TRUE(poll_input());
    // Puts the poll back so later tests start with no front end polling.
    set_input_poll(nullptr);
}
