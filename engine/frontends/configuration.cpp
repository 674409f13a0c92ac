#include "configuration.h"

#include "evaluation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <strings.h>

namespace {

// The leading optionally signed decimal number of a word; 0 without one.
long long decimal(const std::string &word) { return std::strtoll(word.c_str(), nullptr, 10); }

// A number beyond 64 bits fits no setting: it is ignored like any other
// value out of its setting's range.
bool beyond_64_bits(const std::string &word) {
    errno = 0;
    std::strtoll(word.c_str(), nullptr, 10);
    return errno == ERANGE;
}

bool flag(const std::string &word) { return strcasecmp(word.c_str(), "true") == 0; }

// Applies one key and value; keys are matched exactly, colon included.
void apply_setting(const std::string &key, const std::string &value) {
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
        if (key != s.key) continue;
        // 0, and sizes the tables cannot take, leave the setting as it is.
        if (number_fits && size_setting(decimal(value), s.max)) *s.setting = int32_t(decimal(value));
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
        refresh_piece_values();
        return;
    }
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
        Variant = variant_from_word(value.c_str());
    }
}

}  // namespace

void load_configuration() {
    FILE *file = std::fopen(CONFIGURATION_FILE, "r");
    if (!file) return;
    char line[CONFIGURATION_LINE_SIZE];
    while (std::fgets(line, sizeof line, file)) {
        const std::size_t length = std::strlen(line);
        // A full buffer without the line's end: the line fits only when its
        // newline or the end of the file comes next; a longer one ends the reading.
        if (length == sizeof line - 1 && line[length - 1] != '\n') {
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF) break;
        }
        std::istringstream words(line);
        std::string key, value;
        if (!(words >> key >> value)) continue;
        if (key[0] == ';' || key[0] == '[') continue;
        apply_setting(key, value);
    }
    std::fclose(file);
}
