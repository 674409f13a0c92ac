/*
 * Splits a line into heap-allocated blank-separated words and reads decimal numbers the way atoi
 * and scanf do, held to the 32-bit range. count_words sizes the array first, then split_words
 * copies each word in a second pass.
 */
#include "words.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool ends_text(char c) { return c == '\0' || c == '\n'; }

int count_words(const char *text) {
    int count = 0;
    for (const char *p = text; !ends_text(*p); ++p)
        if (*p != ' ' && (p == text || p[-1] == ' ')) ++count;
    return count;
}

}  // namespace

char **split_words(const char *text) {
    const int count = count_words(text);
    // calloc zeroes the array, so the entry after the last word is the null end marker.
    char **words = static_cast<char **>(std::calloc(count + 1, sizeof(char *)));
    if (!words) return nullptr;
    const char *p = text;
    for (int i = 0; i < count; ++i) {
        while (*p == ' ') ++p;
        std::size_t length = 0;
        while (p[length] != ' ' && !ends_text(p[length])) ++length;
        words[i] = static_cast<char *>(std::malloc(length + 1));
        if (!words[i]) {
            free_words(words);  // the entries after i are still null
            return nullptr;
        }
        std::memcpy(words[i], p, length);
        words[i][length] = '\0';
        p += length;
    }
    return words;
}

void free_words(char **words) {
    if (!words) return;
    for (char **word = words; *word; ++word) std::free(*word);
    std::free(words);
}

int32_t leading_number(const char *text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        if (number <= INT_MAX) number = number * 10 + (*text - '0');
    if (negative) number = -number;
    return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : int32_t(number);
}

bool scan_number(const char **text, int32_t *value) {
    const char *p = *text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') ++p;
    // The digit check comes first so nothing is read on failure; leading_number then parses from
    // the original position, skipping the same blanks and sign.
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    *value = leading_number(*text);
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    *text = p;
    return true;
}

const char *after_first_word(const char *line) {
    while (std::isspace(static_cast<unsigned char>(*line))) ++line;
    while (*line && !std::isspace(static_cast<unsigned char>(*line))) ++line;
    while (std::isspace(static_cast<unsigned char>(*line))) ++line;
    return line;
}
