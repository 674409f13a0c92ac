// Shared set-up of the tests that run the front ends' handlers in this
// process: a fresh game, the front ends' own globals put back after each
// test, what print_out writes caught through its sink, and a line handed to
// the row of a command table that its first word names, as the loops do.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "classic_state.h"
#include "commands.h"
#include "input.h"
#include "output.h"
#include "uci.h"
#include "winboard.h"

// Everything print_out writes while it lives, in place of standard output.
class PrintedText {
public:
    PrintedText() {
        set_output_sink([this](const char *text, std::size_t length) { text_.append(text, length); });
    }
    ~PrintedText() { set_output_sink({}); }
    PrintedText(const PrintedText &) = delete;
    PrintedText &operator=(const PrintedText &) = delete;
    // What was printed since the last call.
    std::string take() {
        std::string text;
        text.swap(text_);
        return text;
    }

private:
    std::string text_;
};

class ClassicFrontends : public ClassicTest {
protected:
    void SetUp() override {
        frontends_state.keep_all(force_mode, ics_mode, uci_go_pending, line_taken);
        set_language(LANGUAGE_ENGLISH);
        extra_info = 0;
        new_game();
    }

    // Runs line through the row of table its first word names; what it printed.
    std::string run(const ProtocolCommand *table, const std::string &line) {
        char word[LINE_SIZE];
        if (!first_word(line.c_str(), word, sizeof word)) return "";
        find_protocol_command(table, word)->handler(line.c_str());
        return printed.take();
    }
    std::string winboard(const std::string &line) { return run(WINBOARD_COMMANDS, line); }
    std::string uci(const std::string &line) { return run(UCI_COMMANDS, line); }

    GlobalRestorer frontends_state;
    PrintedText printed;
};
