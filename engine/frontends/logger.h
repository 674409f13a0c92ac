// The log file: a copy of everything received and printed, and diagnostics
// only the log sees. Owned by the Application; off until opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Numbered logs run from log00000.txt to log99999.txt in the log folder.
constexpr int LOG_NUMBER_LIMIT = 100000;
// Longest log-file name, and so the longest log folder ("log00000.txt" is 12).
constexpr std::size_t LOG_NAME_MAX = 255;
constexpr std::size_t LOG_FOLDER_MAX = 243;
// The one file used when every run shares a log.
constexpr const char *SINGLE_LOG_FILE = "tolveklog.txt";

class Logger {
public:
    Logger() : enabled(0), file(nullptr) {}

    // Opens a log when logging is configured and none is open yet.
    void open();
    // Ends logging and closes the file; harmless when nothing is open.
    void close();
    // Writes the banner that opens every log.
    void write_header();
    // Appends text unchanged while logging is on.
    void write(const char *text, std::size_t length);

    uint8_t enabled;
    FILE *file;
};

// Creates the folder and every missing folder above it. Both '\' and '/'
// separate levels.
void make_log_folder(const std::string &folder);
