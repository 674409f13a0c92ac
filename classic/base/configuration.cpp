/*
 * Holds the engine's settings as globals, fills them from defaults and then from tolvek.ini, and
 * reports them. read_config resets everything through set_defaults before reading, so each call
 * starts from the same state. Each line piece is split into blank-separated words, lower-cased and
 * passed to apply_setting, which matches the key and stores the value. File and directory names
 * are stored twice, lower-cased for display and as written, and configured_path later picks
 * between the two when opening. print_banner and print_settings only read the globals and write
 * through print_out in colour.
 */
#include "configuration.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "logging.h"
#include "output.h"
#include "platform.h"
#include "version.h"
#include "words.h"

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

namespace {

constexpr char DEFAULT_EGTB_DIRECTORY[] = "d:\\egtb";
constexpr char DEFAULT_BOOK_FILE_NAME[] = "libro.bin";
constexpr char BANNER_RULE[] = "*----------------------------------------------\n";

// Banner colours (console attributes).
constexpr int32_t FRAME_COLOUR = 9;
constexpr int32_t LABEL_COLOUR = 15;
constexpr int32_t NAME_COLOUR = 14;
constexpr int32_t VALUE_COLOUR = 10;
constexpr int32_t PLAIN_COLOUR = 7;

// Copies text into a buffer of size bytes, cut at size - 1 characters.
template <std::size_t N>
void copy_bounded(char (&buffer)[N], const char *text) {
    // strnlen stops at N - 1, so a longer text is cut and the terminator always fits: a 256-byte
    // buffer takes at most 255 characters.
    const std::size_t length = strnlen(text, N - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

void lower_case(char *text) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (; *text; ++text) *text = char(std::tolower(static_cast<unsigned char>(*text)));
}

// Puts back every setting apply_setting can change, so a key absent from the file keeps its
// default even when read_config runs again.
void set_defaults() {
    hash_size_bytes = DEFAULT_HASH_BYTES;
    resign_on = 1;
    resign_value = DEFAULT_RESIGN_VALUE;
    // set_language also reloads the board letters, so the defaults reset them to English as well.
    set_language(LANGUAGE_ENGLISH);
    extra_info = 0;
    logging = 0;
    copy_bounded(egtb_directory, DEFAULT_EGTB_DIRECTORY);
    copy_bounded(egtb_directory_as_written, DEFAULT_EGTB_DIRECTORY);
    copy_bounded(book_file_name, DEFAULT_BOOK_FILE_NAME);
    copy_bounded(book_file_name_as_written, DEFAULT_BOOK_FILE_NAME);
    egtb_cache_bytes = DEFAULT_EGTB_CACHE_BYTES;
    use_book = 1;
}

// A size in megabytes: zero, negative or no number gives the default.
int64_t size_in_bytes(const char *value, int64_t default_bytes) {
    const int32_t megabytes = leading_number(value);
    // The 32-bit count is multiplied by the 64-bit MEGABYTE in 64 bits: "64" gives 64 x 1048576 =
    // 67108864 bytes, while "0", "-8" or "abc" give default_bytes.
    return megabytes > 0 ? megabytes * MEGABYTE : default_bytes;
}

// Reads the next piece of a line as the runtime's text-mode line reader does:
// up to and including the newline, at most CONFIG_READ_SIZE - 1 characters; a
// carriage return before the newline is dropped. False at the end of the file.
bool read_config_piece(FILE *file, char (&piece)[CONFIG_READ_SIZE]) {
    std::size_t length = 0;
    while (length < CONFIG_READ_SIZE - 1) {
        int c = std::getc(file);
        if (c == EOF) break;
        // A carriage return followed by a newline is stored as the newline alone; a lone one stays
        // in the piece and the byte after it is pushed back for the next read.
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n') {
                c = next;
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        // At the size limit the loop ends without a newline, and the next call carries on with the
        // rest of the same line.
        piece[length++] = char(c);
        if (c == '\n') break;
    }
    piece[length] = '\0';
    // Every stored byte makes length positive, so an empty piece only comes at end of file.
    return length > 0;
}

// One key and its value, both lower-cased; value_as_written keeps the letters.
void apply_setting(const char *key, const char *value, const char *value_as_written) {
    // Any value other than exactly "true" after lower-casing turns a flag off, so "yes" or "1"
    // count as false.
    const bool is_true = std::strcmp(value, "true") == 0;
    // Keys keep their trailing colon because words split only at blanks, as in "hashmb: 64"; an
    // unknown key matches no branch and is ignored.
    if (std::strcmp(key, "hashmb:") == 0) {
        hash_size_bytes = size_in_bytes(value, DEFAULT_HASH_BYTES);
    } else if (std::strcmp(key, "egtbdir:") == 0) {
        copy_bounded(egtb_directory, value);
        copy_bounded(egtb_directory_as_written, value_as_written);
    } else if (std::strcmp(key, "egtbcachemb:") == 0) {
        egtb_cache_bytes = size_in_bytes(value, DEFAULT_EGTB_CACHE_BYTES);
    } else if (std::strcmp(key, "resign:") == 0) {
        resign_on = is_true;
    } else if (std::strcmp(key, "resignvalue:") == 0) {
        // A value without digits gives 0, since leading_number returns 0 when no digit comes.
        resign_value = leading_number(value);
    } else if (std::strcmp(key, "log:") == 0) {
        logging = is_true;
    } else if (std::strcmp(key, "openingsbook:") == 0) {
        use_book = is_true;
    } else if (std::strcmp(key, "opnbookfile:") == 0) {
        copy_bounded(book_file_name, value);
        copy_bounded(book_file_name_as_written, value_as_written);
    } else if (std::strcmp(key, "language:") == 0) {
        // Only the value "esp" selects Spanish; anything else falls back to English.
        set_language(std::strcmp(value, "esp") == 0 ? LANGUAGE_SPANISH : LANGUAGE_ENGLISH);
    } else if (std::strcmp(key, "extrainfo:") == 0) {
        extra_info = is_true;
    }
}

}  // namespace

void read_config() {
    // Defaults come first, so a missing file or missing keys leave known values.
    set_defaults();
    FILE *file = std::fopen(CONFIG_FILE_NAME, "r");
    // A missing or unreadable file is not an error: the defaults stand.
    if (!file) return;
    char piece[CONFIG_READ_SIZE];
    while (read_config_piece(file, piece)) {
        char **words = split_words(piece);
        // split_words returns null only when memory runs out; the file is closed before
        // exit_engine ends the program.
        if (!words) {
            std::fclose(file);
            exit_engine(0);
        }
        // Only the key and its value count; further words are ignored.
        if (words[0] && words[1]) {
            char value_as_written[CONFIG_READ_SIZE];
            // The value is copied before lower-casing so names keep their letters; a value
            // containing blanks keeps only its first word.
            copy_bounded(value_as_written, words[1]);
            lower_case(words[0]);
            lower_case(words[1]);
            apply_setting(words[0], words[1], value_as_written);
        }
        free_words(words);
    }
    std::fclose(file);
}

std::string configured_path(const char *as_written, const char *lower_cased) {
    const std::string written = native_path(as_written);
    std::error_code error;
    // The error_code overload reports failure instead of throwing; a failure counts as not
    // existing and falls back to the lower-cased name.
    if (std::filesystem::exists(written, error)) return written;
    return native_path(lower_cased);
}

void print_banner() {
    set_text_colour(FRAME_COLOUR);
    print_out("%s", BANNER_RULE);
    print_out("| ");
    set_text_colour(LABEL_COLOUR);
    print_out("Tolvek ");
    set_text_colour(NAME_COLOUR);
    print_out("WinBoard");
    set_text_colour(LABEL_COLOUR);
    print_out(" and ");
    set_text_colour(NAME_COLOUR);
    print_out("UCI");
    set_text_colour(LABEL_COLOUR);
    print_out(" Chess Engine\n");

    // One framed line per fact: label, then the value in its colour.
    auto framed = [](const char *label, int32_t colour) {
        set_text_colour(FRAME_COLOUR);
        print_out("| ");
        set_text_colour(LABEL_COLOUR);
        print_out("%s", label);
        set_text_colour(colour);
    };
    framed("Version: ", VALUE_COLOUR);
    print_out("%s\n", ENGINE_VERSION);
    framed("Author: ", NAME_COLOUR);
    print_out("%s\n", ENGINE_AUTHOR);
    framed("Compilation date: ", VALUE_COLOUR);
    print_out("%s - %s\n", __DATE__, __TIME__);

    set_text_colour(FRAME_COLOUR);
    print_out("%s", BANNER_RULE);
    // Returning to plain grey keeps later text from inheriting the frame colour.
    set_text_colour(PLAIN_COLOUR);
    print_out("\n");
}

void print_settings() {
    namespace m = configuration_messages;
    // Sizes are shown in whole megabytes: the default table of 16 x 1048576 bytes prints 16.
    print_out(say(m::HASH_SIZE), int(hash_size_bytes / MEGABYTE));
    print_out(say(m::EGTB_DIRECTORY), egtb_directory);
    print_out(say(m::EGTB_CACHE), int(egtb_cache_bytes / MEGABYTE));
    // resign_value is in centipawns and shown in pawns: the default -650 prints -6.50.
    if (resign_on)
        print_out(say(m::RESIGN_ON), resign_value / 100.0);
    else
        print_out("%s", say(m::RESIGN_OFF));
    if (logging)
        print_out(say(m::LOG_ON), log_file_name);
    else
        print_out("%s", say(m::LOG_OFF));
    if (use_book)
        print_out(say(m::BOOK_ON), book_file_name);
    else
        print_out("%s", say(m::BOOK_OFF));
    print_out("%s", say(extra_info ? m::EXTRA_ON : m::EXTRA_OFF));
    print_out("\n");
    std::fflush(stdout);
}
