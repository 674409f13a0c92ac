/*
 * Holds the engine's settings as globals with their defaults and fills them from the configuration
 * file. load_configuration reads the file line by line, takes the first two blank-separated words
 * of each line as key and value, and passes them to apply_setting. apply_setting looks the key up
 * first in tables of sizes, flags, extensions and piece values, then among a few single keys.
 * Every numeric key ignores a number that does not fit in 64 bits. A changed piece value reaches
 * the evaluation at once through update_piece_values.
 */
#include "configuration.h"

#include "evaluation.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Table sizes in megabytes. A value from the file replaces one only when size_setting accepts it
// against that table's maximum.
int32_t HashMB = 1;
int32_t PHashMB = 1;
int32_t EHashMB = 1;

std::string OPNBookFile = "libro.bin";
std::string LogFolder = "logs\\";
std::string EGTBDir;
// The value as stored. From the file it is the megabyte count shifted left by EGTB_CACHE_SHIFT,
// not the number written.
int32_t EGTBCacheMB = 1 << 20;

uint8_t Resign = 1;
int32_t ResignValue = -850;

uint8_t CreateLog = 0;
uint8_t LogInSingleFile = 0;
uint8_t UniqueLogPerGame = 0;

uint8_t OpeningsBook = 1;
uint8_t ExtraInfo = 1;
uint8_t LazyEval = 0;
uint8_t NullMove = 1;
uint8_t Futility = 0;
uint8_t DeltaPrune = 0;
uint8_t IID = 1;
int16_t AspirationWindow = 35;

// Stored in sixteenths but given in percent in the file, so the default 16 is what a file value of
// 100 gives.
int16_t NullMoveMin = 32;
int16_t NullMoveMax = 48;
int16_t CheckExtension = 16;
int16_t RecapExtension = 12;
int16_t SingleRepCheckExtension = 12;
int16_t MateThreatExtension = 12;
int16_t PawnPushExtension = 12;

int16_t PawnValue = 100;
int16_t KnightValue = 300;
int16_t BishopValue = 300;
int16_t RookValue = 500;
int16_t QueenValue = 900;

int32_t Variant = VARIANT_NORMAL;

// Both bounds are inclusive, so 0 and every negative size fail the first test.
bool size_setting(long long megabytes, int32_t max) { return megabytes >= 1 && megabytes <= max; }

// For example, 150 gives 1 * 16 + 50 * 16 / 100 = 24, and 75 gives 0 + 1200 / 100 = 12.
int16_t percent_to_sixteenths(long long percent) {
    // Hundreds and the rest apart, so that no 64-bit value overflows; the
    // result is the truncated percent x 16 / 100 all the same.
    return int16_t(percent / 100 * 16 + percent % 100 * 16 / 100);
}

namespace {

// The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
// accept.
std::string lower_case(std::string text) {
    for (char &c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The leading optionally signed decimal number of a word; 0 without one.
long long decimal(const std::string &word) { return std::strtoll(word.c_str(), nullptr, 10); }

// A number beyond 64 bits fits no setting: it is ignored like any other
// value out of its setting's range.
bool beyond_64_bits(const std::string &word) {
    // strtoll sets errno only on a failure, so a leftover ERANGE from an earlier call must be
    // cleared first.
    errno = 0;
    std::strtoll(word.c_str(), nullptr, 10);
    return errno == ERANGE;
}

// Any other word, "1" or "yes" included, turns the flag off; "TRUE" turns it on.
bool flag(const std::string &word) { return lower_case(word) == "true"; }

// Applies one key and value; keys are matched exactly, colon included.
void apply_setting(const std::string &key, const std::string &value) {
    // Worked out once for every key, though only the numeric keys use it.
    const bool number_fits = !beyond_64_bits(value);
    struct Size {
        const char *key;
        int32_t *setting;
        int32_t max;
    };
    static const Size sizes[] = {{"HashMB:", &HashMB, HASH_MB_MAX},
                                 {"PHashMB:", &PHashMB, PHASH_MB_MAX},
                                 {"EHashMB:", &EHashMB, EHASH_MB_MAX}};
    for (const Size &s : sizes) {
        // Comparing std::string with the table's text is exact and case-sensitive, so "hashmb:"
        // matches nothing and is ignored.
        if (key != s.key) continue;
        // 0, and sizes the tables cannot take, leave the setting as it is.
        if (number_fits && size_setting(decimal(value), s.max)) *s.setting = int32_t(decimal(value));
        // Returning at the first match keeps the later tables and keys from being tried.
        return;
    }
    struct Flag {
        const char *key;
        uint8_t *setting;
    };
    static const Flag flags[] = {{"Resign:", &Resign},           {"CreateLog:", &CreateLog},
                                 {"LogInSingleFile:", &LogInSingleFile}, {"UniqueLogPerGame:", &UniqueLogPerGame},
                                 {"OpeningsBook:", &OpeningsBook}, {"ExtraInfo:", &ExtraInfo},
                                 {"LazyEval:", &LazyEval},       {"NullMove:", &NullMove},
                                 {"Futility:", &Futility},       {"DeltaPrune:", &DeltaPrune},
                                 {"IID:", &IID}};
    for (const Flag &f : flags) {
        if (key != f.key) continue;
        *f.setting = flag(value);
        return;
    }
    struct Plies {
        const char *key;
        int16_t *setting;
    };
    static const Plies plies[] = {{"NullMoveMin:", &NullMoveMin},
                                  {"NullMoveMax:", &NullMoveMax},
                                  {"CheckExtension:", &CheckExtension},
                                  {"RecapExtension:", &RecapExtension},
                                  {"SingleRepCheckExtension:", &SingleRepCheckExtension},
                                  {"MateThreatExtension:", &MateThreatExtension},
                                  {"PawnPushExtension:", &PawnPushExtension}};
    for (const Plies &p : plies) {
        if (key != p.key) continue;
        // A number that does not fit is dropped, and the setting keeps its value.
        if (number_fits) *p.setting = percent_to_sixteenths(decimal(value));
        return;
    }
    struct Value {
        const char *key;
        int16_t *setting;
    };
    static const Value values[] = {{"PawnValue:", &PawnValue},
                                   {"KnightValue:", &KnightValue},
                                   {"BishopValue:", &BishopValue},
                                   {"RookValue:", &RookValue},
                                   {"QueenValue:", &QueenValue}};
    for (const Value &v : values) {
        if (key != v.key) continue;
        if (!number_fits) return;
        *v.setting = int16_t(decimal(value));
        // Every accepted change refreshes piece_value, so the evaluation never uses the old value.
        update_piece_values();
        return;
    }
    // Out-of-range megabyte counts leave the stored cache size unchanged.
    if (key == "EGTBCacheMB:") {
        if (number_fits && size_setting(decimal(value), EGTB_CACHE_MB_MAX))
            EGTBCacheMB = int32_t(decimal(value)) << EGTB_CACHE_SHIFT;
    } else if (key == "OPNBookFile:") {
        // File names keep their letter case: this file system tells them apart.
        OPNBookFile = value;
    } else if (key == "LogFolder:") {
        LogFolder = value;
    } else if (key == "EGTBDir:") {
        EGTBDir = value;
    } else if (key == "ResignValue:") {
        if (number_fits) ResignValue = int32_t(decimal(value));
    } else if (key == "AspirationWindow:") {
        if (number_fits) AspirationWindow = int16_t(decimal(value));
    } else if (key == "Variant:") {
        // Any word that is not a known variant name sets VARIANT_NORMAL.
        Variant = variant_from_word(value.c_str());
    }
}

}  // namespace

// Letter case does not count here, so "FRC" and "frc" both give VARIANT_FRC.
int32_t variant_from_word(const char *word) {
    const std::string name = lower_case(word);
    if (name == "frc") return VARIANT_FRC;
    if (name == "nocastle") return VARIANT_NOCASTLE;
    return VARIANT_NORMAL;
}

void load_configuration() {
    FILE *file = std::fopen(CONFIGURATION_FILE, "r");
    // Without the file, every setting keeps its default.
    if (!file) return;
    char line[CONFIGURATION_LINE_SIZE];
    while (std::fgets(line, sizeof line, file)) {
        const std::size_t length = std::strlen(line);
        // A full buffer without the line's end: the line fits only when its
        // newline or the end of the file comes next; a longer one ends the reading.
        if (length == sizeof line - 1 && line[length - 1] != '\n') {
            // This reads and uses up one character. A newline or the end of the file means the
            // line was whole; anything else stops the reading, and later lines are never applied.
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF) break;
        }
        std::istringstream words(line);
        std::string key, value;
        // Lines with fewer than two words are skipped, and words after the second are ignored. A
        // value can therefore never contain a blank.
        if (!(words >> key >> value)) continue;
        // key holds at least one character once extraction succeeded. Lines that start with ';' or
        // '[' are skipped as comments and section headings.
        if (key[0] == ';' || key[0] == '[') continue;
        apply_setting(key, value);
    }
    std::fclose(file);
}
