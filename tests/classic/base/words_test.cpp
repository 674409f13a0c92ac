// Word splitting and the atoi-style number reader shared by the configuration
// file and the UCI commands.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "words.h"

namespace {

std::vector<std::string> words_of(const char *text) {
    // split_words returns an array that ends at a null pointer. The words are copied into strings
    // before free_words releases the array.
    char **words = split_words(text);
    EXPECT_NE(words, nullptr);
    std::vector<std::string> result;
    for (char **word = words; *word; ++word) result.emplace_back(*word);
    free_words(words);
    return result;
}

}  // namespace

TEST(ClassicWords, SplitAtBlanksUpToTheNewline) {
    using Words = std::vector<std::string>;
    // The cases show that only blanks separate words, that nothing after the first newline is
    // read, and that blank or empty text gives no words.
    const std::pair<const char *, Words> cases[] = {
        {"hashmb: 64\n", {"hashmb:", "64"}},
        {"go\n", {"go"}},
        {"a  b\n", {"a", "b"}},
        {"  leading and trailing  \n", {"leading", "and", "trailing"}},
        // A blank before the newline makes no empty word, so a key without a value stays alone.
        {"resignvalue: \n", {"resignvalue:"}},
        {"\n", {}},
        {"", {}},
        {"   ", {}},
        // Only the blank separates: a tab belongs to its word.
        {"tab\tword x", {"tab\tword", "x"}},
        // Nothing after the newline counts.
        {"one\ntwo three", {"one"}},
    };
    for (const auto &[text, expected] : cases) EXPECT_EQ(words_of(text), expected) << '"' << text << '"';
}

TEST(ClassicWords, LeadingNumberReadsAsAtoiWithoutOverflow) {
    // The number is read as atoi reads it: leading blanks and one sign, stopping at the first
    // non-digit. Values out of range saturate to INT_MAX or INT_MIN. A sign followed by a blank
    // gives 0.
    const std::pair<const char *, int32_t> cases[] = {
        {"64", 64},           {"  -650", -650},         {"+7", 7},
        {"12abc", 12},        {"abc", 0},               {"", 0},
        {"- 5", 0},           {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
    };
    for (const auto &[text, expected] : cases) EXPECT_EQ(leading_number(text), expected) << '"' << text << '"';
}

TEST(ClassicWords, ScanNumberReadsOnlyWhatTheTextHolds) {
    struct Case {
        const char *text;
        bool found;
        int32_t value;
        const char *rest;
    } cases[] = {
        {" 7", true, 7, ""},          {"12:30", true, 12, ":30"}, {"-3 x", true, -3, " x"},
        {"", false, 0, ""},           {"  ", false, 0, "  "},    {"x5", false, 0, "x5"},
        {"- 5", false, 0, "- 5"},     {"99999999999", true, INT_MAX, ""},
    };
    // On success, scan_number moves p just past the digits, so "12:30" leaves ":30". On failure, p
    // stays where it was and value stays 0.
    for (const Case &c : cases) {
        const char *p = c.text;
        int32_t value = 0;
        EXPECT_EQ(scan_number(&p, &value), c.found) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_STREQ(p, c.rest) << '"' << c.text << '"';
    }
    // after_first_word skips leading blanks, the first word, and the blanks after it, including a
    // tab, so "setboard \t" leaves nothing.
    const std::pair<const char *, const char *> words[] = {
        {"ping 7", "7"}, {"  name  Ana Bo ", "Ana Bo "}, {"usermove", ""}, {"", ""}, {"setboard \t", ""}};
    for (const auto &[line, rest] : words) EXPECT_STREQ(after_first_word(line), rest) << '"' << line << '"';
}
