// The application shell: the one Application object, the abstract protocol
// front end, the loop that switches between front ends, the two print
// routines every reply goes through, line input and the one exit routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class Logger;

// Protocol numbers
constexpr int32_t PROTOCOL_NONE = 0;
constexpr int32_t PROTOCOL_EXTRA = 1;
constexpr int32_t PROTOCOL_UCI = 2;
constexpr int32_t PROTOCOL_WINBOARD = 3;

// Size of the buffer every command line is read into.
constexpr std::size_t LINE_BUFFER_SIZE = 4096;

// Product strings
extern const char *const engine_version;
extern const char *const engine_name;
extern const char *const build_kind;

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

// Receives everything printed for the user or GUI.
using OutputSink = std::function<void(const char *text, std::size_t length)>;

class Application {
public:
    Application();
    ~Application();

    int32_t current_protocol;
    int32_t requested_protocol;
    Logger *logger;
    ProtocolHandler *handler;

    // Output

    // printf-style text to standard output, flushed at once, and copied into
    // the log when it is on.
    void print_and_log(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // printf-style diagnostic for the log alone, prefixed "## ".
    void log_print(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // Text for standard output alone, never copied into the log.
    void write_output(const std::string &text) { output_sink(text.data(), text.size()); }
    // Replaces where printed text goes (standard output by default).
    void set_output_sink(OutputSink sink);

    // Input

    // Reads one line (at most size - 1 characters, newline kept) and copies it
    // into the log. End of input reads as the line "quit".
    bool read_line(char *buffer, std::size_t size);
    // Reads and dispatches one waiting line to the current front end; returns
    // false at once when nothing waits.
    bool poll_input();

    // Splits a line into blank-separated words; the array ends in a null.
    static char **split_words(const char *line);
    static void free_words(char **words);

private:
    void emit(const std::string &text);
    OutputSink output_sink;
};

extern Application *application;

// Makes standard output unbuffered (standard input too when it is a pipe)
// and flushes all output streams.
void unbuffer_standard_streams();

// Runs the current front end and switches to the one it asks for; never returns.
[[noreturn]] void run_protocol_loop(Application *app);

// Closes the front end and the log and ends the process.
[[noreturn]] void exit_program(int code);
