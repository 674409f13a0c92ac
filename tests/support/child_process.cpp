/*
 * Runs a program behind two pipes and gives tests line-based reads of its output, each bounded by
 * a deadline. fill appends raw output bytes to pending_, read_line splits complete lines off it,
 * and read_until, read_until_prefix, read_all and silent_for are built on these two. Each reader
 * turns its timeout into one deadline, so repeated polls never stretch the total wait.
 * exit_status_ stays -2 until wait_exit reaps the child, and the destructor kills and reaps only
 * in that state.
 */
#include "child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll treats a negative timeout as waiting forever.
int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

}  // namespace

ChildProcess::ChildProcess(const std::string &program, const std::vector<std::string> &args,
                           const std::string &working_directory, bool merge_stderr) {
    // With SIGPIPE ignored, writing to a child that has exited makes write fail, so write_raw
    // returns false instead of the test process being killed.
    std::signal(SIGPIPE, SIG_IGN);
    int in_pipe[2], out_pipe[2];
    // O_CLOEXEC keeps these descriptors from leaking into the executed program; the dup2 copies
    // onto 0, 1 and 2 do not carry the flag, so they survive execv.
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // Child side: exit code 126 marks a failed chdir and 127 a failed execv, and wait_exit reports
    // either one as the exit code.
    if (pid_ == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        if (merge_stderr) dup2(out_pipe[1], 2);
        if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(126);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent must drop the child's pipe ends, or reading from_child_ would never reach end of
    // file while the parent still held a write end.
    close(in_pipe[0]);
    close(out_pipe[1]);
    to_child_ = in_pipe[1];
    from_child_ = out_pipe[0];
}

ChildProcess::~ChildProcess() {
    close_input();
    // Only a child that wait_exit never reaped is killed and then waited for, so no zombie
    // remains.
    if (exit_status_ == -2 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (from_child_ >= 0) close(from_child_);
}

bool ChildProcess::write_raw(const std::string &text) {
    if (to_child_ < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop resumes at done; EINTR is retried.
        ssize_t n = ::write(to_child_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool ChildProcess::write_line(const std::string &line) { return write_raw(line + "\n"); }

void ChildProcess::close_input() {
    if (to_child_ >= 0) {
        close(to_child_);
        to_child_ = -1;
    }
}

bool ChildProcess::fill(int timeout_ms) {
    if (output_ended_) return false;
    pollfd pfd{from_child_, POLLIN, 0};
    int r = ::poll(&pfd, 1, timeout_ms);
    // A timeout or poll error returns false and leaves output_ended_ unchanged; only a read of
    // zero bytes or a failed read marks the output ended.
    if (r <= 0) return false;
    char buf[4096];
    ssize_t n = ::read(from_child_, buf, sizeof buf);
    if (n <= 0) {
        output_ended_ = true;
        return false;
    }
    pending_.append(buf, std::size_t(n));
    return true;
}

std::optional<std::string> ChildProcess::read_line(int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Lines already buffered are returned even after the output ended, but a final fragment
        // without a newline is never returned as a line.
        auto nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return line;
        }
        if (output_ended_ || remaining_ms(deadline) == 0) return std::nullopt;
        fill(remaining_ms(deadline));
    }
}

std::optional<std::vector<std::string>> ChildProcess::read_until(const std::string &expected, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::vector<std::string> lines;
    for (;;) {
        auto line = read_line(remaining_ms(deadline));
        // On timeout or end of output, the lines collected so far are discarded.
        if (!line) return std::nullopt;
        if (*line == expected) return lines;
        lines.push_back(*line);
    }
}

std::optional<std::vector<std::string>> ChildProcess::read_until_prefix(const std::string &prefix, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::vector<std::string> lines;
    for (;;) {
        auto line = read_line(remaining_ms(deadline));
        if (!line) return std::nullopt;
        if (line->rfind(prefix, 0) == 0) {
            last_line_ = *line;
            return lines;
        }
        lines.push_back(*line);
    }
}

std::string ChildProcess::read_all(int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!output_ended_ && remaining_ms(deadline) > 0) fill(remaining_ms(deadline));
    std::string all;
    // Unlike read_line, this also hands over a trailing fragment that has no newline.
    all.swap(pending_);
    return all;
}

bool ChildProcess::silent_for(int timeout_ms) {
    // Bytes already buffered but not yet read count as output.
    if (!pending_.empty()) return false;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (remaining_ms(deadline) > 0 && !output_ended_) {
        if (fill(remaining_ms(deadline))) return false;
    }
    return pending_.empty();
}

int ChildProcess::wait_exit(int timeout_ms) {
    if (exit_status_ != -2) return exit_status_;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // For example, a child ended by SIGKILL (signal 9) gives 137.
            exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_status_;
        }
        if (remaining_ms(deadline) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exit_status_ = -1;
            return -1;
        }
        // Polls every 5 ms until the child exits or the deadline passes.
        usleep(5000);
    }
}
