// The platform layer: the input poll must see every waiting byte without
// blocking, and line reading must hand out lines the way the engine expects.
#include "platform.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Runs body in a child process whose standard input is a fresh pipe; the
// child's exit code is the failed-check count. The write end stays with the
// body so that it can feed and close the pipe.
template <typename Body>
void with_piped_stdin(Body body) {
    EXPECT_EXIT(
        {
            int fds[2];
            if (pipe(fds) != 0) std::_Exit(100);
            dup2(fds[0], 0);
            close(fds[0]);
            std::_Exit(body(fds[1]));
        },
        ::testing::ExitedWithCode(0), "");
}

void put(int fd, const char *text) {
    if (write(fd, text, std::strlen(text)) != ssize_t(std::strlen(text))) std::_Exit(101);
}

}  // namespace

TEST(InputPoll, EmptyPipeIsZeroAndClosedPipeCountsAsWaiting) {
    with_piped_stdin([](int writer) {
        int failures = 0;
        failures += input_available() != 0;
        put(writer, "go\n");
        failures += input_available() < 3;
        close(writer);
        char line[16];
        failures += !read_input_line(line, sizeof line) || std::strcmp(line, "go\n") != 0;
        failures += input_available() != 1;  // end of input is reported, not hidden
        failures += read_input_line(line, sizeof line);  // and reads as the end
        return failures;
    });
}

TEST(InputPoll, LinesReadAheadStayVisible) {
    with_piped_stdin([](int writer) {
        int failures = 0;
        put(writer, "ping 1\nping 2\n");
        char line[64];
        failures += !read_input_line(line, sizeof line) || std::strcmp(line, "ping 1\n") != 0;
        // The pipe itself is empty now, but the second line waits in our buffer.
        failures += input_available() == 0;
        failures += !read_input_line(line, sizeof line) || std::strcmp(line, "ping 2\n") != 0;
        failures += input_available() != 0;
        return failures;
    });
}

TEST(InputPoll, PipeIsNotATerminal) {
    with_piped_stdin([](int) { return input_is_pipe() ? 0 : 1; });
}

TEST(ReadWholeInputLine, LinesOfAnyLengthUpToTheLimitComeWhole) {
    with_piped_stdin([](int writer) {
        int failures = 0;
        // Lines longer than the input buffer arrive in several reads, and a
        // CR LF ending may fall across two of them.
        const std::string whole(INPUT_BUFFER_SIZE + 100, 'w');
        const std::string crlf(INPUT_BUFFER_SIZE - 1, 'c');
        const std::string overlong(INPUT_BUFFER_SIZE * 2, 'o');
        const std::string text = whole + "\n" + crlf + "\r\n" + overlong + "\nping 1\r\n\nlast";
        const std::size_t limit = INPUT_BUFFER_SIZE + 100;
        std::size_t done = 0;
        // The reader takes from the pipe while a second process fills it.
        if (fork() == 0) {
            while (done < text.size()) {
                const ssize_t n = write(writer, text.data() + done, text.size() - done);
                if (n <= 0) std::_Exit(1);
                done += std::size_t(n);
            }
            std::_Exit(0);
        }
        close(writer);
        std::string line;
        failures += read_whole_input_line(line, limit) != InputLine::WHOLE || line != whole + "\n";
        failures += read_whole_input_line(line, limit) != InputLine::WHOLE || line != crlf + "\n";
        // Refused as a whole; its rest is not the next line.
        failures += read_whole_input_line(line, limit) != InputLine::TOO_LONG || line != overlong.substr(0, limit);
        failures += read_whole_input_line(line, limit) != InputLine::WHOLE || line != "ping 1\n";
        failures += read_whole_input_line(line, limit) != InputLine::WHOLE || line != "\n";
        failures += read_whole_input_line(line, limit) != InputLine::WHOLE || line != "last";
        failures += read_whole_input_line(line, limit) != InputLine::END || !line.empty();
        return failures;
    });
}

TEST(ReadInputLine, SplitsCutsAndCleansLines) {
    with_piped_stdin([](int writer) {
        int failures = 0;
        put(writer, "usermove e2e4\r\n0123456789abc\nlast");
        close(writer);
        char line[8];
        const char *expected[] = {"usermov", "e e2e4\n", "0123456", "789abc\n", "last"};
        for (const char *want : expected)
            failures += !read_input_line(line, sizeof line) || std::strcmp(line, want) != 0;
        failures += read_input_line(line, sizeof line);
        return failures;
    });
}

TEST(ReadInputChar, MixesWithLinesAndGivesOneByteBack) {
    with_piped_stdin([](int writer) {
        int failures = 0;
        put(writer, "?x\nrest\n");
        close(writer);
        failures += read_input_char() != '?';
        failures += read_input_char() != 'x';
        unread_input_char();
        char line[16];
        failures += !read_input_line(line, sizeof line) || std::strcmp(line, "x\n") != 0;
        failures += input_available() == 0;  // the byte-wise reads hid nothing
        failures += !read_input_line(line, sizeof line) || std::strcmp(line, "rest\n") != 0;
        failures += read_input_char() != -1;
        return failures;
    });
}

TEST(Paths, BackslashesBecomeSlashesAndCaseIsKept) {
    EXPECT_EQ(native_path("logs\\"), "logs/");
    EXPECT_EQ(native_path("C/Tables\\KRK"), "C/Tables/KRK");
    EXPECT_TRUE(is_path_separator('\\'));
    EXPECT_TRUE(is_path_separator('/'));
    EXPECT_FALSE(is_path_separator(':'));
}

TEST(Paths, MakeDirectoryTellsCreatedFromExisting) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tolvek-mkdir-" + std::to_string(getpid()));
    fs::remove_all(dir);
    EXPECT_EQ(make_directory(dir.string()), MakeDirectoryResult::CREATED);
    EXPECT_EQ(make_directory(dir.string()), MakeDirectoryResult::ALREADY_EXISTS);
    EXPECT_EQ(make_directory((dir / "missing" / "level").string()), MakeDirectoryResult::FAILED);
    fs::remove_all(dir);
}

TEST(Clock, TicksNeverGoBackwards) {
    uint64_t first = tick_count_ms();
    usleep(20000);
    uint64_t second = tick_count_ms();
    EXPECT_GE(second - first, 15u);
}
