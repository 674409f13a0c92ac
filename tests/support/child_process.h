// Starts a program with its standard input and output on pipes, as a GUI
// does, so that tests can write command lines and read the exact replies.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // Starts program with args. An empty working_directory keeps ours.
    // Standard error goes to the same pipe as standard output when merge_stderr.
    explicit ChildProcess(const std::string &program, const std::vector<std::string> &args = {},
                          const std::string &working_directory = "", bool merge_stderr = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Writes text and a newline; false when the pipe is closed.
    bool write_line(const std::string &line);
    bool write_raw(const std::string &text);
    // Closes the program's standard input (end of input).
    void close_input();

    // Returns the next output line without its newline, or nothing when no
    // whole line arrived within timeout_ms or output ended.
    std::optional<std::string> read_line(int timeout_ms = 5000);
    // Reads lines until one equals expected; returns every line read before it
    // (not the expected one), or nothing on timeout.
    std::optional<std::vector<std::string>> read_until(const std::string &expected, int timeout_ms = 5000);
    // Reads lines until one begins with prefix; returns every line read
    // before it, or nothing on timeout. last_line() then holds the match.
    std::optional<std::vector<std::string>> read_until_prefix(const std::string &prefix, int timeout_ms = 5000);
    const std::string &last_line() const { return last_line_; }
    // Everything printed until output ends or timeout_ms passes.
    std::string read_all(int timeout_ms = 5000);
    // True when no output at all arrives within timeout_ms.
    bool silent_for(int timeout_ms);

    // Waits for the program to end: its exit code, 128 + signal when a signal
    // ended it, or -1 when it still runs after timeout_ms (it is then killed).
    int wait_exit(int timeout_ms = 5000);

    pid_t pid() const { return pid_; }

private:
    bool fill(int timeout_ms);

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    bool output_ended_ = false;
    std::string pending_;
    std::string last_line_;
    int exit_status_ = -2;
};
