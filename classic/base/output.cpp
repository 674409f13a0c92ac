/*
 * Sends formatted text to standard output or an installed sink and copies it to the open log,
 * tracks the console colours and turns them into terminal escape sequences, and ends the program
 * through an optional hook.
 */
#include "output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

#include "logging.h"
#include "messages.h"

int32_t text_colour = 7;
int32_t background_colour = 0;

namespace {

void (*exit_hook)() = nullptr;
OutputSink output_sink;

bool output_is_terminal() {
    // isatty is asked once; the cached answer serves every later colour change.
    static const bool terminal = isatty(1);
    return terminal;
}

// Console colours keep blue in bit 0 and red in bit 2; terminal colours the other way round.
int terminal_colour(int32_t colour) {
    const int base = colour & 7;
    // Bits 0 and 2 swap: attribute 9 has base 1 (blue), which becomes terminal colour 4, and the
    // bright bit then makes it 94.
    return ((base & 1) << 2) | (base & 2) | ((base & 4) >> 2);
}

void apply_colours() {
    if (output_is_terminal()) {
        std::fputs(colour_escape(background_colour * 16 + text_colour), stdout);
        std::fflush(stdout);
    }
}

}  // namespace

void print_out(const char *format, ...) {
    va_list args;
    va_start(args, format);
    va_list log_args;
    // The log needs its own va_list, since formatting for the screen consumes args.
    va_copy(log_args, args);
    if (output_sink) {
        va_list size_args;
        va_copy(size_args, args);
        // Measuring with a null buffer sizes the string exactly; an empty or failed format never
        // reaches the sink.
        const int length = std::vsnprintf(nullptr, 0, format, size_args);
        va_end(size_args);
        if (length > 0) {
            std::string text(std::size_t(length) + 1, '\0');
            std::vsnprintf(text.data(), text.size(), format, args);
            output_sink(text.data(), std::size_t(length));
        }
    } else {
        std::vfprintf(stdout, format, args);
        std::fflush(stdout);
    }
    va_end(args);
    if (FILE *log = open_log_stream()) {
        std::vfprintf(log, format, log_args);
        std::fflush(log);
    }
    va_end(log_args);
}

void set_output_sink(OutputSink sink) { output_sink = std::move(sink); }

const char *colour_escape(int32_t attribute) {
    // The static buffer is rewritten by each call, so a result must be used before the next call.
    static char escape[32];
    const int text = attribute & 15, background = (attribute >> 4) & 15;
    std::snprintf(escape, sizeof escape, "\033[%d;%dm", (text & 8 ? 90 : 30) + terminal_colour(text),
                  (background & 8 ? 100 : 40) + terminal_colour(background));
    return escape;
}

void set_text_colour(int32_t colour) {
    text_colour = colour;
    apply_colours();
}

void set_background_colour(int32_t colour) {
    background_colour = colour;
    apply_colours();
}

void set_exit_hook(void (*hook)()) { exit_hook = hook; }

void exit_engine(int code) {
    if (exit_hook) exit_hook();
    // Closing the log first keeps the farewell out of it.
    log_close();
    print_out("%s", say(output_messages::GOOD_BYE));
    std::exit(code);
}
