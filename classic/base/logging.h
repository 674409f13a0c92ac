// The numbered log files of tolvek-classic (tolvek000.log ... tolvek999.log in
// the working directory): every printed text and every input line read while
// logging is on.
#pragma once

#include <cstdint>
#include <cstdio>

#include "messages.h"

constexpr int LOG_NUMBERS = 1000;
constexpr char LOG_NAME_FORMAT[] = "tolvek%03u.log";
constexpr int LOG_NAME_SIZE = 16;

// Set by the configuration, the console "log" command and the UCI Log option;
// the log itself opens in log_open.
extern uint8_t logging;
// The name of the log opened last ("xxxxxxxx.xxx" before the first).
extern char log_file_name[LOG_NAME_SIZE];

// Opens the next free numbered log and writes its header, when logging is on
// and no log is open yet. When every number is taken, appends to the last.
// A failure says so and turns logging off.
void log_open();
// Closes the log; logging is off afterwards.
void log_close();
// The open log while logging is on, else null.
FILE *open_log_stream();
// Copies an input line into the log, followed by a newline.
void log_input_line(const char *line);

namespace logging_messages {
inline constexpr Message CANNOT_OPEN{"I can't open the log file %s\n", "No puedo abrir el archivo log %s\n"};
inline constexpr Message DATE{"DATE: %s\n", "FECHA: %s\n"};
inline constexpr Message TIME{"TIME: %s\n", "HORA: %s\n"};
inline constexpr const Message *ALL[] = {&CANNOT_OPEN, &DATE, &TIME};
}  // namespace logging_messages
