/*
 * Defines the settings declared in configuration.h with their start-up values; each as-written
 * name starts equal to its shown copy, and the three mode flags start at zero.
 */
#include "configuration.h"

uint8_t console_mode = 0;
uint8_t winboard_mode = 0;
uint8_t uci_mode = 0;

int64_t hash_size_bytes = DEFAULT_HASH_BYTES;
char egtb_directory[EGTB_DIRECTORY_SIZE] = "d:\\egtb";
char egtb_directory_as_written[EGTB_DIRECTORY_SIZE] = "d:\\egtb";
int64_t egtb_cache_bytes = DEFAULT_EGTB_CACHE_BYTES;
uint8_t resign_on = 1;
int32_t resign_value = DEFAULT_RESIGN_VALUE;
uint8_t use_book = 1;
char book_file_name[BOOK_FILE_NAME_SIZE] = "libro.bin";
char book_file_name_as_written[BOOK_FILE_NAME_SIZE] = "libro.bin";
uint8_t extra_info = 0;
