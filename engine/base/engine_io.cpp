/*
 * Keeps the installed sinks and hooks behind the core's print, log, exit and poll routines. Text
 * is first formatted into a string. print_and_log then hands it to the output sink and, when one
 * is set, to the log sink. log_print formats nothing when there is no log sink.
 */
#include "engine_io.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

void write_standard_output(const char *text, std::size_t length) {
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
}

TextSink output_sink = write_standard_output;
TextSink log_sink;
void (*exit_hook)() = nullptr;
bool (*input_poll)() = nullptr;

// Tries a 512-byte buffer first. When vsnprintf needs n characters or more, it formats again into
// n + 1 bytes so the terminating null fits, then trims to n. The first pass uses a copy because a
// va_list can be walked only once.
std::string format_text(const char *format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (std::size_t(n) < sizeof small) return std::string(small, std::size_t(n));
    std::string text(std::size_t(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(std::size_t(n));
    return text;
}

}  // namespace

void print_and_log(const char *format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = format_text(format, args);
    va_end(args);
    output_sink(text.data(), text.size());
    if (log_sink) log_sink(text.data(), text.size());
}

void log_print(const char *format, ...) {
    if (!log_sink) return;
    va_list args;
    va_start(args, format);
    const std::string text = "## " + format_text(format, args);
    va_end(args);
    log_sink(text.data(), text.size());
}

void write_output(const std::string &text) { output_sink(text.data(), text.size()); }

void exit_program(int code) {
    if (exit_hook) exit_hook();
    std::exit(code);
}

bool poll_input() { return input_poll && input_poll(); }

// An empty sink puts standard output back, so output_sink is never empty when called.
void set_output_sink(TextSink sink) { output_sink = sink ? std::move(sink) : TextSink(write_standard_output); }

void set_log_sink(TextSink sink) { log_sink = std::move(sink); }

void set_exit_hook(void (*hook)()) { exit_hook = hook; }

void set_input_poll(bool (*poll)()) { input_poll = poll; }
