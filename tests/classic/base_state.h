// The classic engine's base floor for test fixtures: a restorer's share of
// the globals of the base floor (modes and settings, language, colours, the
// log, the runtime generator) and the fixture of the base floor's tests,
// which puts them all back after each test.
#pragma once

#include <gtest/gtest.h>

#include "configuration.h"
#include "global_restorer.h"
#include "logging.h"
#include "messages.h"
#include "output.h"
#include "runtime_random.h"

// What is undone by calls: the runtime generator reseeded, and a log the
// test left open closed before its flag and name come back.
inline void keep_base_calls(GlobalRestorer &saved) {
    saved.on_restore([] { runtime_srand(RUNTIME_RAND_DEFAULT_SEED); });
    saved.keep_all(logging, log_file_name);
    saved.on_restore([log_was_open = open_log_stream() != nullptr] {
        if (!log_was_open) log_close();
    });
}

inline void keep_base_values(GlobalRestorer &saved) {
    saved.keep_all(console_mode, winboard_mode, uci_mode, hash_size_bytes, egtb_directory, egtb_directory_as_written,
                   egtb_cache_bytes, resign_on, resign_value, use_book, book_file_name, book_file_name_as_written,
                   extra_info, message_language, piece_letters, text_colour, background_colour);
}

// The base of the base floor's test fixtures.
class ClassicBaseTest : public ::testing::Test {
protected:
    ClassicBaseTest() {
        keep_base_calls(classic_state);
        keep_base_values(classic_state);
    }
    GlobalRestorer classic_state;
};
