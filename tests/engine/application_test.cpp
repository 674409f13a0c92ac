// The application shell: word splitting, the print routines and the console
// front end, driven in-process with the output captured.
#include "application.h"
#include "board.h"
#include "evaluation.h"
#include "extra_protocol.h"
#include "logger.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Copies each word up to the null pointer that ends the array, then hands the array back to
// free_words, so no case leaves anything allocated.
std::vector<std::string> words_of(const char *line) {
    std::vector<std::string> out;
    char **words = Application::split_words(line);
    for (char **w = words; *w; ++w) out.push_back(*w);
    Application::free_words(words);
    return out;
}

// An Application whose printed text lands in a string.
class ShellTest : public ::testing::Test {
protected:
    // The tables and piece values are set up first, then a fresh Application whose sink appends
    // each printed chunk, with its length, to output, so tests compare the exact printed text.
    void SetUp() override {
        init_tables();
        update_piece_values();
        application = new Application();
        application->set_output_sink([this](const char *text, std::size_t n) { output.append(text, n); });
    }
    // The handler and logger are deleted separately from the application, and the global pointer
    // is cleared so the next test starts from nothing.
    void TearDown() override {
        delete application->handler;
        delete application->logger;
        delete application;
        application = nullptr;
    }
    std::string output;
};

}  // namespace

// A blank before the newline yields a trailing empty word, and a line of just a newline, or blanks
// then a newline, yields one empty word. Text with no newline and no words yields none.
TEST(SplitWords, BlankIsTheOnlySeparator) {
    struct Case {
        const char *line;
        std::vector<std::string> words;
    } cases[] = {
        {"go\n", {"go"}},
        {"\n", {""}},
        {"a  b\n", {"a", "b"}},
        {"a  b \n", {"a", "b", ""}},
        {"   xboard   now\n", {"xboard", "now"}},
        {"xboard\t\n", {"xboard\t"}},
        {"   \n", {""}},
        {"   ", {}},
        {"", {}},
        {"usermove e2e4", {"usermove", "e2e4"}},
    };
    for (const auto &c : cases) EXPECT_EQ(words_of(c.line), c.words) << "line: [" << c.line << "]";
}

// log_print writes only to the log, so its text must not reach output. The percent sign travels as
// an argument, so it prints literally.
TEST_F(ShellTest, PrintAndLogFormatsAndLogPrintStaysOutOfTheOutput) {
    application->print_and_log("pong %d\n", 7);
    application->print_and_log("%s", "100% literal\n");
    application->log_print("hidden %s\n", "diagnostic");
    EXPECT_EQ(output, "pong 7\n100% literal\n");
}

// A line of 3000 characters plus its newline must reach the sink whole, in one piece.
TEST_F(ShellTest, LongOutputIsNotCut) {
    std::string long_text(3000, 'x');
    application->print_and_log("%s\n", long_text.c_str());
    EXPECT_EQ(output, long_text + "\n");
}

// Only the first word selects a protocol, matched exactly and case-sensitively. Leading blanks are
// skipped, but a tab stays part of the word.
TEST_F(ShellTest, ConsoleSwitchesOnlyOnItsExactCommands) {
    struct Case {
        const char *line;
        int32_t requested;
    } cases[] = {
        {"xboard\n", PROTOCOL_WINBOARD},
        {"uci\n", PROTOCOL_UCI},
        {" xboard\n", PROTOCOL_WINBOARD},
        {"xboard with more words\n", PROTOCOL_WINBOARD},
        {"XBOARD\n", PROTOCOL_NONE},
        {"xboard\t\n", PROTOCOL_NONE},
        {"\n", PROTOCOL_NONE},
        {"    \n", PROTOCOL_NONE},
        {"", PROTOCOL_NONE},
        {"go\n", PROTOCOL_NONE},
    };
    // Each case gets a new console and a reset requested_protocol, so one line's switch cannot
    // carry into the next. leave_loop must be set exactly when a protocol was requested.
    for (const auto &c : cases) {
        ExtraProtocol console(application);
        application->requested_protocol = PROTOCOL_NONE;
        console.command(c.line);
        EXPECT_EQ(application->requested_protocol, c.requested) << "line: [" << c.line << "]";
        EXPECT_EQ(console.leave_loop, c.requested != PROTOCOL_NONE) << "line: [" << c.line << "]";
    }
    EXPECT_EQ(output, "");  // the console never answers
}

// A front end that asks for a protocol that does not exist.
class BadSwitch : public ProtocolHandler {
public:
    using ProtocolHandler::ProtocolHandler;
    // Commands are ignored; run asks for protocol number 7 and leaves the loop at once.
    void command(const char *) override {}
    void run() override {
        owner->requested_protocol = 7;
        leave_loop = 1;
    }
};

// EXPECT_EXIT runs the body in a child process, so the exit leaves this process untouched. The
// pattern requires stderr to hold only the error line.
TEST(ProtocolLoop, UnknownProtocolEndsWithCodeOne) {
    EXPECT_EXIT(
        {
            application = new Application();
            application->set_output_sink([](const char *text, std::size_t n) { fwrite(text, 1, n, stderr); });
            application->handler = new BadSwitch(application);
            run_protocol_loop(application);
        },
        ::testing::ExitedWithCode(1), "^Error: unknown protocol\n$");
}
