/*
 * Keeps one numbered log file open while logging is on and copies input lines into it. log_open
 * picks the first free number, creates the file exclusively and writes a date and time header,
 * clearing logging on failure; log_close closes the stream and clears logging. open_log_stream is
 * what print_out and log_input_line ask before writing, so turning logging off silences the log
 * even while its stream stays open.
 */
#include "logging.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "version.h"

uint8_t logging = 0;
char log_file_name[LOG_NAME_SIZE] = "xxxxxxxx.xxx";

namespace {

FILE *log_stream = nullptr;

bool file_exists(const char *name) {
    FILE *file = std::fopen(name, "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

void write_header() {
    char date[16], clock[16];
    const std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    std::strftime(date, sizeof date, "%m/%d/%y", local);
    std::strftime(clock, sizeof clock, "%H:%M:%S", local);
    std::fputs("**************\n", log_stream);
    std::fprintf(log_stream, "TOLVEK %s\n", ENGINE_VERSION);
    std::fprintf(log_stream, say(logging_messages::DATE), date);
    std::fprintf(log_stream, say(logging_messages::TIME), clock);
    std::fputs("**************\n", log_stream);
    std::fflush(log_stream);
}

void open_failed() {
    logging = 0;
    std::printf(say(logging_messages::CANNOT_OPEN), log_file_name);
    std::fflush(stdout);
}

}  // namespace

void log_open() {
    // A call with a log already open does nothing, so each file gets its header once.
    if (log_stream || !logging) return;
    for (unsigned number = 0; number < LOG_NUMBERS; ++number) {
        std::snprintf(log_file_name, sizeof log_file_name, LOG_NAME_FORMAT, number);
        if (file_exists(log_file_name)) continue;
        // Created exclusively: two engines started in one folder never share
        // a file, and a name that exists but cannot be read is passed over.
        log_stream = std::fopen(log_file_name, "wx");
        // EEXIST means the name appeared between the check and the create, so the next number is
        // tried.
        if (!log_stream && errno == EEXIST) continue;
        if (!log_stream) return open_failed();
        return write_header();
    }
    // After the loop log_file_name holds the last number's name, tolvek999.log, and the log is
    // appended to that file.
    log_stream = std::fopen(log_file_name, "a");
    if (!log_stream) return open_failed();
    write_header();
}

void log_close() {
    if (log_stream) std::fclose(log_stream);
    log_stream = nullptr;
    logging = 0;
}

FILE *open_log_stream() { return logging ? log_stream : nullptr; }

void log_input_line(const char *line) {
    if (FILE *log = open_log_stream()) {
        std::fprintf(log, "%s\n", line);
        // Each line is flushed at once so the log stays complete if the program ends abruptly.
        std::fflush(log);
    }
}
