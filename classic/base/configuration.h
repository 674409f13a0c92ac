// Settings of tolvek-classic: the defaults, the configuration file tolvek.ini
// in the working directory (read once at start-up), the banner and the
// settings report, and the mode the program runs in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "messages.h"

// The mode: the console at start-up; "xboard" or "uci" sets one of the
// others for good.
extern uint8_t console_mode;
extern uint8_t winboard_mode;
extern uint8_t uci_mode;

// The configuration file
constexpr char CONFIG_FILE_NAME[] = "tolvek.ini";
// Lines are read in pieces of at most 255 characters: a longer line counts
// as several lines.
constexpr std::size_t CONFIG_READ_SIZE = 256;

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

// Sets the defaults, then reads tolvek.ini when it exists. Keys and values
// are lower-cased; file and directory names are kept as written as well.
void read_config();

// The path by which to open a configured file or directory: as written when
// that exists, else the lower-cased name; either way with `\` and `/` both
// separating directories.
std::string configured_path(const char *as_written, const char *lower_cased);
// The start-up banner, in colour on a terminal.
void print_banner();
// The settings report after the configuration has been read.
void print_settings();

namespace configuration_messages {
inline constexpr Message HASH_SIZE{"Transposition Hash Tables: %d MBs.\n", "Tablas hash de transposiciones: %d MBs.\n"};
inline constexpr Message EGTB_DIRECTORY{"EGTB's Dir: %s.\n", "Directorio EGTBs: %s.\n"};
inline constexpr Message EGTB_CACHE{"EGTBs Cache: %d MBs.\n", "EGTBs Cache: %d MBs.\n"};
inline constexpr Message RESIGN_ON{"Resign: score < to %.2f\n", "Abandonar: puntaje < a %.2f\n"};
inline constexpr Message RESIGN_OFF{"Resign deactivated.\n", "Abandonar desactivado.\n"};
inline constexpr Message LOG_ON{"Logfile: ON (%s)\n", "Archivo log: ON (%s)\n"};
inline constexpr Message LOG_OFF{"Logfile: OFF\n", "Archivo log: OFF\n"};
inline constexpr Message BOOK_ON{"Openings book: ON (%s)\n", "Libro de aperturas: ON (%s)\n"};
inline constexpr Message BOOK_OFF{"Openings book: OFF\n", "Libro de aperturas: OFF\n"};
inline constexpr Message EXTRA_ON{"Extra messages: ON\n", "Mensajes extra: ON\n"};
inline constexpr Message EXTRA_OFF{"Extra info: OFF\n", "Info extra: OFF\n"};
inline constexpr const Message *ALL[] = {&HASH_SIZE, &EGTB_DIRECTORY, &EGTB_CACHE, &RESIGN_ON,
                                         &RESIGN_OFF, &LOG_ON,         &LOG_OFF,    &BOOK_ON,
                                         &BOOK_OFF,  &EXTRA_ON,       &EXTRA_OFF};
}  // namespace configuration_messages
