// Settings of tolvek-classic: the defaults, the configuration file tolvek.ini
// in the working directory (read once at start-up), the banner and the
// settings report, and the mode the program runs in.
#pragma once

#include <cstddef>
#include <cstdint>

// The mode: the console at start-up; "xboard" or "uci" sets one of the
// others for good.
extern uint8_t console_mode;
extern uint8_t winboard_mode;
extern uint8_t uci_mode;

// Settings
constexpr int64_t MEGABYTE = 1 << 20;
constexpr int64_t DEFAULT_HASH_BYTES = 16 * MEGABYTE;
constexpr int64_t DEFAULT_EGTB_CACHE_BYTES = 2 * MEGABYTE;
constexpr int32_t DEFAULT_RESIGN_VALUE = -650;
constexpr std::size_t EGTB_DIRECTORY_SIZE = 256;  // at most 255 characters
constexpr std::size_t BOOK_FILE_NAME_SIZE = 208;  // at most 207 characters

// Size of the transposition table in bytes (tt_allocate reads it).
extern int64_t hash_size_bytes;
// Tablebase directory as shown (lower-cased from the file) and as written.
extern char egtb_directory[EGTB_DIRECTORY_SIZE];
extern char egtb_directory_as_written[EGTB_DIRECTORY_SIZE];
extern int64_t egtb_cache_bytes;
extern uint8_t resign_on;
extern int32_t resign_value;  // centipawns
extern uint8_t use_book;
// Book file name as shown (lower-cased from the file) and as written; a file
// is opened by the name as written first, then lower-cased.
extern char book_file_name[BOOK_FILE_NAME_SIZE];
extern char book_file_name_as_written[BOOK_FILE_NAME_SIZE];
extern uint8_t extra_info;

// Sets the defaults, then reads tolvek.ini when it exists.
void read_config();
// The start-up banner, in colour on a terminal.
void print_banner();
// The settings report after the configuration has been read.
void print_settings();
