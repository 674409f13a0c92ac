// The application shell: the one Application object, the abstract protocol
// front end and line input. It installs the core's output, log, exit and
// input-poll hooks (engine_io.h); main runs the loop between front ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine_io.h"
#include "platform.h"
#include "search.h"
#include "version.h"

class Logger;

// Protocol numbers
constexpr int32_t PROTOCOL_NONE = 0;
constexpr int32_t PROTOCOL_EXTRA = 1;
constexpr int32_t PROTOCOL_UCI = 2;
constexpr int32_t PROTOCOL_WINBOARD = 3;

// Size of the buffers that hold texts made from a command line.
constexpr std::size_t LINE_BUFFER_SIZE = 4096;
// Longest command line taken: room for a "position" line with a FEN and the
// longest game the history holds. A longer line is refused as a whole.
constexpr std::size_t MAX_LINE_LENGTH = 16384;

class Application;

// One protocol front end. A front end handles single lines through command,
// both from its own run loop and from the search's input poll, and its run
// loop returns once leave_loop is set.
class ProtocolHandler {
public:
    explicit ProtocolHandler(Application *app) : owner(app), leave_loop(0) {}
    virtual ~ProtocolHandler() { owner = nullptr; }

    virtual void command(const char *line) = 0;
    virtual void run() = 0;

    Application *owner;
    uint8_t leave_loop;
};

class Application {
public:
    // Installs the core's log, exit and input-poll hooks; the destructor
    // takes them away again.
    Application();
    ~Application();

    int32_t current_protocol;
    int32_t requested_protocol;
    Logger *logger;
    ProtocolHandler *handler;

    // The depth and node limits of the next think ("sd", "go depth", "go
    // nodes" ...): set by one front end, they hold under the next until a
    // command changes them.
    int32_t max_depth = MAX_ITERATIONS;  // MAX_ITERATIONS means no limit
    uint64_t node_limit = 0;             // 0: none

    // Input

    // Reads one line from standard input (newline kept) and copies it into
    // the log: whole when it holds at most max_length characters, else its
    // first max_length characters with TOO_LONG. End of input reads as the
    // line "quit".
    InputLine read_input(std::string &line, std::size_t max_length = MAX_LINE_LENGTH);
    // The next command line for a front end: the lines kept back during a
    // search first, in the order they came, then standard input. A line
    // longer than MAX_LINE_LENGTH is refused and reads as an empty line.
    void read_line(std::string &line);

    // Lines while a search runs. They come in the order they were sent: the
    // kept lines that the search has not seen yet (a search started by a kept
    // line sees those behind it), then standard input.

    // Tells that a search starts: every kept line is new to it.
    void search_starts() { kept_lines_seen = 0; }
    // Hands the next line to the current front end; returns false at once
    // when none waits.
    bool poll_input();
    // The same, waiting for a line.
    void await_input();
    // Keeps the line just handed over until the running search has returned;
    // read_line gives it out then, in its place among the others.
    void keep_for_later(const char *line);
    bool has_kept_lines() const { return !kept_lines.empty(); }

    // Splits a line into blank-separated words; the array ends in a null.
    static char **split_words(const char *line);
    static void free_words(char **words);

private:
    // A line from standard input, an overlong one refused as empty.
    void read_new_line(std::string &line);
    // Hands line to the current front end.
    void dispatch(const std::string &line);

    std::deque<std::string> kept_lines;
    // Kept lines the running search has seen, from the first: the next one
    // it is handed is the one after them.
    std::size_t kept_lines_seen = 0;
};

extern Application *application;

// Makes standard output unbuffered (standard input too when it is a pipe)
// and flushes all output streams.
void unbuffer_standard_streams();

// The exit hook: closes the front end and the log and deletes the application.
void close_application();
