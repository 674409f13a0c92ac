// Shared set-up of the classic engine's search tests: a small transposition
// table made for the suite, standard input replaced by a pipe the test writes
// to (so the input poll sees exactly what a test sends) and put back after the
// suite, every search setting back at its default before each test, and the
// capture of what a search prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "bitboards.h"
#include "board.h"
#include "classic_state.h"
#include "configuration.h"
#include "evaluation.h"
#include "fen.h"
#include "game.h"
#include "hash.h"
#include "input.h"
#include "make_move.h"
#include "messages.h"
#include "movegen.h"
#include "notation.h"
#include "platform.h"
#include "search.h"
#include "search_control.h"
#include "search_output.h"
#include "search_stats.h"
#include "think.h"
#include "time_control.h"

// Everything print_out writes while it lives; text() ends the capture.
class CapturedOutput {
public:
    CapturedOutput() {
        std::fflush(stdout);
        file_ = std::tmpfile();
        saved_ = dup(1);
        dup2(fileno(file_), 1);
    }
    ~CapturedOutput() { stop(); }
    std::string text() {
        stop();
        std::string out;
        std::rewind(file_);
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
        return out;
    }

private:
    void stop() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
    }
    FILE *file_;
    int saved_ = -1;
};

class ClassicSearch : public ClassicTest {
protected:
    // The suite's table and standard input, put back after its last test.
    static void SetUpTestSuite() {
        suite_state = std::make_unique<ClassicStateRestorer>();
        hash_size_bytes = 4 * MEGABYTE;
        tt_allocate();
        // Standard input: an empty pipe that stays open, written by the tests.
        saved_input = dup(0);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        dup2(fds[0], 0);
        close(fds[0]);
        input_writer = fds[1];
    }
    static void TearDownTestSuite() {
        drain_input();
        dup2(saved_input, 0);
        close(saved_input);
        close(input_writer);
        saved_input = input_writer = -1;
        suite_state.reset();
    }
    void SetUp() override {
        set_language(LANGUAGE_ENGLISH);
        console_mode = 1;
        winboard_mode = uci_mode = 0;
        extra_info = 0;
        use_book = 0;
        analyze_mode = pondering = ponder_enabled = 0;
        node_limit = 0;
        book_move_hook = nullptr;
        tablebase_probe_hook = nullptr;
        tablebase_men = 0;
        input_poll_hook = nullptr;
        clock_settings.fixed_move_time = 0;
        ponder_move = ponder_result_move = NULL_MOVE;
        ponder_result_ready = 0;
        root_score = 0;
        new_game();
        tt_clear();
        reset_statistics();
        clear_search_tables();
    }
    // Input a test sent and its search left unread must not reach the next test.
    void TearDown() override { drain_input(); }
    static void drain_input() {
        while (input_available() > 0) read_input_char();
    }

    static void position(const std::string &fen) { ASSERT_TRUE(parse_fen(fen.c_str())) << fen; }

    // think to a fixed depth, as the test tools run it; no thinking lines.
    static MoveRecord think_to_depth(int depth) {
        post_mode = 0;
        clock_settings.max_depth = depth;
        clock_settings.fixed_depth = 1;
        search_start = read_clock();
        searching = 1;
        const MoveRecord move = think();
        searching = 0;
        return move;
    }

    // Sends text to our own standard input.
    static void send_input(const std::string &text) {
        ASSERT_EQ(write(input_writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    static std::string text_of(const MoveRecord &move) {
        char text[MOVE_TEXT_SIZE];
        move_text(move, text);
        return text;
    }
    // The legal move of the current position with this coordinate text.
    static MoveRecord move_of(const char *text) {
        MoveRecord move = NULL_MOVE;
        EXPECT_TRUE(parse_move_text(text, &move)) << text;
        return move;
    }

    static inline int input_writer = -1;
    static inline int saved_input = -1;
    static inline std::unique_ptr<ClassicStateRestorer> suite_state;
};
