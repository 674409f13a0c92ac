// Matching test output against ECMAScript patterns. Only text_pattern.cpp
// includes <regex>, so its templates are compiled once for all the tests
// rather than once in every test file that matches a line.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The first match anywhere in a text: where it starts, and its groups: [0] is
// the whole match, [1].. the captures (empty for a group that took no part).
struct PatternFound {
    std::size_t position;
    std::vector<std::string> groups;
};

// Matching with a pattern given each time, compiled on every call.
// Whether the pattern matches the whole text.
bool matches_pattern(const std::string &text, const std::string &pattern);
// Whether the pattern matches anywhere in the text.
bool contains_pattern(const std::string &text, const std::string &pattern);
// The groups of a match of the whole text ([0] is the text); nothing without one.
std::optional<std::vector<std::string>> match_groups(const std::string &text, const std::string &pattern);
// The first match anywhere in the text; nothing without one.
std::optional<PatternFound> search_pattern(const std::string &text, const std::string &pattern);
// The text with every match replaced by format ($& is the match, $1 a group).
std::string replace_pattern(const std::string &text, const std::string &pattern, const std::string &format);

// A pattern compiled once, for a loop over many lines: compiling costs a
// sanitized build about ten milliseconds a pattern.
class TextPattern {
public:
    explicit TextPattern(const std::string &pattern);
    ~TextPattern();
    TextPattern(const TextPattern &) = delete;
    TextPattern &operator=(const TextPattern &) = delete;

    bool matches(const std::string &text) const;
    bool found_in(const std::string &text) const;
    std::optional<std::vector<std::string>> match_groups(const std::string &text) const;
    std::optional<PatternFound> search(const std::string &text) const;
    std::string replace(const std::string &text, const std::string &format) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};
