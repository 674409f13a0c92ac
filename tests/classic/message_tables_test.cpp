// Every message table of the classic engine: each text exists in both
// languages, and both carry the same printf conversions in the same order,
// so that one argument list serves either language.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "fen.h"
#include "hash.h"
#include "logging.h"
#include "output.h"
#include "perft.h"

namespace {

std::vector<std::string> conversions(const char *text) {
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?(hh|h|ll|l|z)?[diouxXeEfgGcsp%]");
    std::vector<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), conversion); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

template <std::size_t N>
void expect_both_languages(const char *area, const Message *const (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        const Message &message = *table[i];
        ASSERT_NE(message.english, nullptr) << area << " " << i;
        ASSERT_NE(message.spanish, nullptr) << area << " " << i;
        EXPECT_STRNE(message.english, "") << area << " " << i;
        EXPECT_STRNE(message.spanish, "") << area << " " << i;
        EXPECT_EQ(conversions(message.english), conversions(message.spanish)) << area << ": " << message.english;
    }
}

}  // namespace

TEST(ClassicMessages, EveryTableHasBothLanguagesWithTheSameConversions) {
    expect_both_languages("output", output_messages::ALL);
    expect_both_languages("logging", logging_messages::ALL);
    expect_both_languages("hash", hash_messages::ALL);
    expect_both_languages("fen", fen_messages::ALL);
    expect_both_languages("perft", perft_messages::ALL);
}
