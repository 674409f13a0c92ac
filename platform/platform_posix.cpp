// POSIX implementation of the platform services.
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

uint64_t tick_count_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

namespace {

// Bytes read from descriptor 0 but not yet handed out as lines. The poll looks
// here first, so a line read ahead is never hidden from it.
struct InputBuffer {
    char data[INPUT_BUFFER_SIZE];
    std::size_t start = 0;
    std::size_t end = 0;
    bool at_end = false;

    std::size_t pending() const { return end - start; }

    // Blocks until at least one more byte arrived or input ended.
    void fill() {
        if (start > 0) {
            std::memmove(data, data + start, pending());
            end -= start;
            start = 0;
        }
        if (end == sizeof data) return;
        for (;;) {
            ssize_t n = ::read(0, data + end, sizeof data - end);
            if (n > 0) {
                end += std::size_t(n);
                return;
            }
            if (n < 0 && errno == EINTR) continue;
            at_end = true;  // end of input, or an error that will not go away
            return;
        }
    }
};

InputBuffer input;

// State of the poll itself: whether it has looked at standard input yet and
// what it found.
struct PollState {
    bool initialised = false;
    bool is_pipe = false;
};

PollState poll_state;

void init_poll_state() {
    if (poll_state.initialised) return;
    poll_state.initialised = true;
    poll_state.is_pipe = !isatty(0);
}

}  // namespace

bool input_is_pipe() {
    init_poll_state();
    return poll_state.is_pipe;
}

int input_available() {
    init_poll_state();
    if (input.pending() > 0) return int(input.pending() > 0x7fffffff ? 0x7fffffff : input.pending());
    if (input.at_end) return 1;

    int waiting = 0;
    if (ioctl(0, FIONREAD, &waiting) != 0) return 1;
    if (waiting > 0) return waiting;

    // Nothing to read: a closed writer or an exhausted file still has to be
    // reported, so that the reader sees the end of input.
    pollfd pfd{0, POLLIN, 0};
    int r = ::poll(&pfd, 1, 0);
    if (r < 0) return errno == EINTR ? 0 : 1;
    if (r > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return 1;
    return 0;
}

InputLine read_whole_input_line(std::string &line, std::size_t max_length) {
    line.clear();
    bool any = false, too_long = false;
    for (;;) {
        const char *begin = input.data + input.start;
        const char *newline = static_cast<const char *>(std::memchr(begin, '\n', input.pending()));
        // Wait for the line's end while the buffer has room for more of it.
        if (!newline && !input.at_end && input.pending() < sizeof input.data) {
            input.fill();
            continue;
        }
        std::size_t take = newline ? std::size_t(newline - begin) + 1 : input.pending();
        std::size_t text = newline ? take - 1 : take;
        if (newline && text > 0 && begin[text - 1] == '\r') {
            --text;  // the carriage return of a CR LF line ending
        } else if (!newline && !input.at_end && text > 0 && begin[text - 1] == '\r') {
            --take;  // it may start the line ending: look at it again with what follows
            --text;
        }
        if (take == 0 && !newline) {
            if (!any) return InputLine::END;
            break;
        }
        any = true;
        const std::size_t room = max_length - std::min(max_length, line.size());
        if (text > room) too_long = true;
        line.append(begin, std::min(text, room));
        input.start += take;
        if (newline) {
            if (!too_long) line += '\n';
            break;
        }
        if (input.at_end && input.pending() == 0) break;
    }
    return too_long ? InputLine::TOO_LONG : InputLine::WHOLE;
}

bool read_input_line(char *buf, std::size_t size) {
    if (size == 0) return false;
    const std::size_t limit = size - 1;
    for (;;) {
        const char *begin = input.data + input.start;
        const char *newline = static_cast<const char *>(std::memchr(begin, '\n', input.pending()));
        std::size_t take = 0;
        bool whole_line = false;
        if (newline) {
            take = std::size_t(newline - begin) + 1;
            whole_line = true;
        } else if (input.pending() >= limit || input.at_end) {
            take = input.pending();
        } else {
            input.fill();
            continue;
        }
        if (take == 0) {  // end of input with nothing left
            buf[0] = '\0';
            return false;
        }
        if (whole_line && take >= 2 && begin[take - 2] == '\r') {
            // Drop the carriage return of a CR LF line ending.
            std::size_t text = take - 2;
            if (text + 1 <= limit) {
                std::memcpy(buf, begin, text);
                buf[text] = '\n';
                buf[text + 1] = '\0';
                input.start += take;
                return true;
            }
        }
        if (take > limit) take = limit;
        std::memcpy(buf, begin, take);
        buf[take] = '\0';
        input.start += take;
        return true;
    }
}

int read_input_char() {
    if (input.pending() == 0 && !input.at_end) input.fill();
    if (input.pending() == 0) return -1;
    return static_cast<unsigned char>(input.data[input.start++]);
}

void unread_input_char() {
    // fill() only runs when the buffer is empty, so the byte just handed out
    // is still in front of start.
    if (input.start > 0) --input.start;
}

MakeDirectoryResult make_directory(const std::string &path) {
    if (::mkdir(path.c_str(), 0777) == 0) return MakeDirectoryResult::CREATED;
    if (errno == EEXIST) return MakeDirectoryResult::ALREADY_EXISTS;
    return MakeDirectoryResult::FAILED;
}

std::string native_path(const std::string &path) {
    std::string out = path;
    for (char &c : out)
        if (c == '\\') c = '/';
    return out;
}

void ignore_broken_pipe_signal() { std::signal(SIGPIPE, SIG_IGN); }
