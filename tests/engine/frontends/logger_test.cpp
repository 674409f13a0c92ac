// Log files: numbering, exclusive creation, the header, folder creation and
// what reaches the log from the print routines and the input echo.
#include "application.h"
#include "core_state.h"
#include "logger.h"
#include "settings.h"
#include "scratch_directory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {


// Runs each test in an empty working directory with logging configured on,
// and puts the settings back afterwards.
class LoggerTest : public ::testing::Test {
protected:
    // Logging on with separate numbered files; the new Application's logger is what most tests
    // open, and its error messages land in output.
    void SetUp() override {
        scratch.enter();
        CreateLog = 1;
        LogInSingleFile = 0;
        application = new Application();
        set_output_sink([this](const char *text, std::size_t n) { output.append(text, n); });
    }
    void TearDown() override {
        // Closing before deleting releases a log the test left open.
        application->logger->close();
        delete application->logger;
        delete application;
        application = nullptr;
    }
    // Opens and closes one log, as one run of the engine would.
    void one_run() {
        // A local Logger lives only for this call, so each call leaves one closed file behind, as
        // a finished run would.
        Logger log;
        log.open();
        log.close();
    }

    ScratchDirectory scratch;
    const fs::path &dir = scratch.path();
    std::string output;
    CoreStateRestorer core_state;
};

}  // namespace

// The lowest unused number is taken: once log00000.txt is removed, the third run reuses it instead
// of creating log00002.txt.
TEST_F(LoggerTest, NumberedFilesCountUpAndReuseGaps) {
    one_run();
    one_run();
    EXPECT_TRUE(fs::exists("logs/log00000.txt"));
    EXPECT_TRUE(fs::exists("logs/log00001.txt"));
    fs::remove("logs/log00000.txt");
    one_run();
    EXPECT_TRUE(fs::exists("logs/log00000.txt"));
    EXPECT_FALSE(fs::exists("logs/log00002.txt"));
}

// The second log is opened while the first still holds log00000.txt, so it must move on to
// log00001.txt rather than share the file.
TEST_F(LoggerTest, TwoOpenLogsNeverShareAFile) {
    Logger first, second;
    first.open();
    second.open();
    ASSERT_TRUE(first.enabled && second.enabled);
    first.close();
    second.close();
    EXPECT_TRUE(fs::exists("logs/log00000.txt"));
    EXPECT_TRUE(fs::exists("logs/log00001.txt"));
}

TEST_F(LoggerTest, HeaderAndEchoedLines) {
    application->logger->open();
    ASSERT_TRUE(application->logger->enabled);
    print_and_log("pong %d\n", 3);
    log_print("WB Received: %s\n", "ping 3\n");
    print_and_log("%s", "50% done\n");
    application->logger->close();

    std::string text = read_text_file("logs/log00000.txt");
    const std::string top = "+---------------------------\n+ Tolvek 4.0 LogFile\n+ Info: Release\n+ ";
    ASSERT_EQ(text.compare(0, top.size(), top), 0) << text;
    // The date line ends with asctime's own newline, so an empty line follows.
    std::size_t date_end = text.find("\n\n", top.size());
    ASSERT_NE(date_end, std::string::npos);
    // After the closing rule and an empty line come the printed text, the log_print text with "##
    // ", and an empty line, because the echoed input keeps its own newline.
    EXPECT_EQ(text.substr(date_end + 2),
              "+---------------------------\n\npong 3\n## WB Received: ping 3\n\n50% done\n");
    // Only print_and_log text reaches the output; the echo stays in the log.
    EXPECT_EQ(output, "pong 3\n50% done\n");
}

TEST_F(LoggerTest, NestedFolderIsCreatedLevelByLevel) {
    // Backslashes separate the levels of the folder, and each missing level is made; an absolute
    // folder is tested next.
    LogFolder = "first\\second\\";
    one_run();
    EXPECT_TRUE(fs::exists("first/second/log00000.txt"));
    LogFolder = (dir / "abs/deeper/").string();
    one_run();
    EXPECT_TRUE(fs::exists(dir / "abs/deeper/log00000.txt"));
}

TEST_F(LoggerTest, SingleFileAppendsEveryRun) {
    LogInSingleFile = 1;
    one_run();
    one_run();
    // One file in the working directory gets both runs appended, so the header appears twice and
    // no logs folder is made.
    std::string text = read_text_file("tolveklog.txt");
    std::size_t first = text.find("+ Tolvek 4.0 LogFile");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("+ Tolvek 4.0 LogFile", first + 1), std::string::npos);
    EXPECT_FALSE(fs::exists("logs"));
}

TEST_F(LoggerTest, LoggingOffCreatesNothing) {
    CreateLog = 0;
    one_run();
    // With logging off, no folder or file appears at all.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_FALSE(application->logger->enabled);
}

TEST_F(LoggerTest, FailuresLeaveLoggingOffWithTheirMessage) {
    // A plain file where the folder should be: the folder cannot be made.
    std::ofstream("blocked") << "x";
    // A plain file where a folder level should be gives the folder message and then the file
    // message.
    LogFolder = "blocked\\logs\\";
    application->logger->open();
    EXPECT_FALSE(application->logger->enabled);
    EXPECT_EQ(output, "Error creating directory!\nI can't create a log file!\n");

    output.clear();
    // A 300-character folder name gives only the file message.
    LogFolder = std::string(300, 'f') + "\\";
    application->logger->open();
    EXPECT_FALSE(application->logger->enabled);
    EXPECT_EQ(output, "I can't create a log file!\n");

    output.clear();
    LogInSingleFile = 1;
    // A folder occupying the single log file's name makes its open fail with the file's own
    // message.
    fs::create_directory("tolveklog.txt");
    application->logger->open();
    EXPECT_FALSE(application->logger->enabled);
    EXPECT_EQ(output, "I couldn't open file tolveklog.txt\n");
}

TEST_F(LoggerTest, CloseIsHarmlessTwice) {
    application->logger->open();
    application->logger->close();
    // A second close must neither fail nor leave state behind: logging stays off and the file
    // pointer stays null.
    application->logger->close();
    EXPECT_FALSE(application->logger->enabled);
    EXPECT_EQ(application->logger->file, nullptr);
}
