// Word splitting and the atoi-style number reader shared by the configuration
// file and the UCI commands.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "words.h"

namespace {

std::vector<std::string> words_of(const char *text) {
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
    const std::pair<const char *, int32_t> cases[] = {
        {"64", 64},           {"  -650", -650},         {"+7", 7},
        {"12abc", 12},        {"abc", 0},               {"", 0},
        {"- 5", 0},           {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
    };
    for (const auto &[text, expected] : cases) EXPECT_EQ(leading_number(text), expected) << '"' << text << '"';
}
