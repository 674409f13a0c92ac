/*
 * Compiles a pattern once into a std::regex kept behind TextPattern's Compiled struct, then
 * answers whole-text matches, searches, group lists and replacements with the standard regex
 * calls. The free functions build a temporary TextPattern on each call and drop it on return.
 */
#include "text_pattern.h"

#include <regex>

// Compiled is complete only in this file, so the header can hold it through unique_ptr; the
// destructor is defaulted below for that reason.
struct TextPattern::Compiled {
    std::regex regex;
};

namespace {

// Copies every sub-match in order, so [0] is the whole match; a group that took no part gives an
// empty string.
std::vector<std::string> groups_of(const std::smatch &match) {
    std::vector<std::string> groups;
    for (const auto &group : match) groups.push_back(group.str());
    return groups;
}

}  // namespace

// std::regex uses ECMAScript syntax by default; an ill-formed pattern throws std::regex_error
// here.
TextPattern::TextPattern(const std::string &pattern) : compiled_(new Compiled{std::regex(pattern)}) {}

TextPattern::~TextPattern() = default;

bool TextPattern::matches(const std::string &text) const { return std::regex_match(text, compiled_->regex); }

bool TextPattern::found_in(const std::string &text) const { return std::regex_search(text, compiled_->regex); }

std::optional<std::vector<std::string>> TextPattern::match_groups(const std::string &text) const {
    std::smatch match;
    if (!std::regex_match(text, match, compiled_->regex)) return std::nullopt;
    return groups_of(match);
}

// The groups are copied into strings because the smatch only points into text. Example: "b+" in
// "abbc" gives position 1 and groups {"bb"}.
std::optional<PatternFound> TextPattern::search(const std::string &text) const {
    std::smatch match;
    if (!std::regex_search(text, match, compiled_->regex)) return std::nullopt;
    return PatternFound{static_cast<std::size_t>(match.position(0)), groups_of(match)};
}

// Every non-overlapping match is replaced, left to right.
std::string TextPattern::replace(const std::string &text, const std::string &format) const {
    return std::regex_replace(text, compiled_->regex, format);
}

bool matches_pattern(const std::string &text, const std::string &pattern) { return TextPattern(pattern).matches(text); }

bool contains_pattern(const std::string &text, const std::string &pattern) {
    return TextPattern(pattern).found_in(text);
}

std::optional<std::vector<std::string>> match_groups(const std::string &text, const std::string &pattern) {
    return TextPattern(pattern).match_groups(text);
}

std::optional<PatternFound> search_pattern(const std::string &text, const std::string &pattern) {
    return TextPattern(pattern).search(text);
}

std::string replace_pattern(const std::string &text, const std::string &pattern, const std::string &format) {
    return TextPattern(pattern).replace(text, format);
}
