// Shared set-up for engine tests: built tables, piece values, the core's
// printed text and log copy captured instead of written out, and every
// global of the core put back as the test found it.
#pragma once

#include "bitboard.h"
#include "board.h"
#include "core_state.h"
#include "engine_io.h"
#include "evaluation.h"
#include "hash_tables.h"
#include "search.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <string>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_output_sink([this](const char *text, std::size_t n) { output.append(text, n); });
        set_log_sink([this](const char *text, std::size_t n) { logged.append(text, n); });
    }
    // Empty hash tables of the configured sizes, as a front end makes them.
    static void allocate_hash_tables() {
        main_hash.allocate();
        eval_hash.allocate();
        pawn_hash.allocate();
    }
    // What a front end tells the search before it thinks.
    static void use_output(SearchOutput output) {
        searcher.output = output;
        searcher.root_draw_test = output == SearchOutput::WINBOARD;
        searcher.moves_to_go_from_game = output == SearchOutput::WINBOARD;
    }
    // Sets up game_board from FEN and insists that it was accepted.
    Board &position(const char *fen) {
        output.clear();
        game_board.set_from_fen(fen);
        EXPECT_EQ(output, "") << fen;
        return game_board;
    }
    std::string output;
    std::string logged;  // the log's copy of what was printed and logged
    CoreStateRestorer core_state;
};
