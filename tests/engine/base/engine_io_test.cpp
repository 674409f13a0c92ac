// The core's output module: the print routine with its log copy, the
// log-only routine, the fatal exit with its clean-up hook, and the poll.
#include "engine_io.h"
#include "global_restorer.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>

namespace {

// Printed text and the log's copy captured; the hooks put back as a process
// starts with them.
class EngineIo : public ::testing::Test {
protected:
    void SetUp() override {
        set_output_sink([this](const char *text, std::size_t n) { output.append(text, n); });
        set_log_sink([this](const char *text, std::size_t n) { logged.append(text, n); });
        hooks.on_restore([] {
            set_output_sink(nullptr);
            set_log_sink(nullptr);
            set_exit_hook(nullptr);
            set_input_poll(nullptr);
        });
    }
    std::string output;
    std::string logged;
    GlobalRestorer hooks;
};

}  // namespace

TEST_F(EngineIo, PrintAndLogFormatsAndLogPrintStaysOutOfTheOutput) {
    print_and_log("pong %d\n", 7);
    print_and_log("%s", "100% literal\n");
    log_print("hidden %s\n", "diagnostic");
    write_output("listing\n");
    EXPECT_EQ(output, "pong 7\n100% literal\nlisting\n");
    EXPECT_EQ(logged, "pong 7\n100% literal\n## hidden diagnostic\n");
}

TEST_F(EngineIo, LongOutputIsNotCut) {
    std::string long_text(3000, 'x');
    print_and_log("%s\n", long_text.c_str());
    EXPECT_EQ(output, long_text + "\n");
    EXPECT_EQ(logged, long_text + "\n");
}

TEST_F(EngineIo, WithoutALogSinkNothingIsLogged) {
    set_log_sink(nullptr);
    log_print("nowhere\n");
    print_and_log("seen\n");
    EXPECT_EQ(output, "seen\n");
    EXPECT_EQ(logged, "");
}

TEST_F(EngineIo, ExitRunsTheCleanUpFirst) {
    EXPECT_EXIT(
        {
            set_exit_hook([] { std::fputs("cleaned\n", stderr); });
            exit_program(3);
        },
        ::testing::ExitedWithCode(3), "^cleaned\n$");
}

TEST_F(EngineIo, PollFindsNothingWithoutAFrontEnd) {
    EXPECT_FALSE(poll_input());
    set_input_poll([] { return true; });
    EXPECT_TRUE(poll_input());
    set_input_poll(nullptr);
}
