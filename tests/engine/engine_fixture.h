// Shared set-up for engine tests: built tables, piece values, and an
// Application whose printed text is captured instead of written out.
#pragma once

#include "application.h"
#include "bitboard.h"
#include "board.h"
#include "configuration.h"
#include "evaluation.h"
#include "hash_tables.h"
#include "logger.h"

#include <gtest/gtest.h>
#include <string>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool tables_built = false;
        if (!tables_built) {
            game_board.init_zobrist_keys();
            init_tables();
            tables_built = true;
        }
        update_piece_values();
        Variant = VARIANT_NORMAL;
        application = new Application();
        application->set_output_sink([this](const char *text, std::size_t n) { output.append(text, n); });
    }
    void TearDown() override {
        Variant = VARIANT_NORMAL;
        delete application->logger;
        delete application;
        application = nullptr;
    }
    // Empty hash tables of the configured sizes, as a front end makes them.
    static void allocate_hash_tables() {
        main_hash.allocate();
        eval_hash.allocate();
        pawn_hash.allocate();
    }
    // Sets up game_board from FEN and insists that it was accepted.
    Board &position(const char *fen) {
        output.clear();
        game_board.set_from_fen(fen);
        EXPECT_EQ(output, "") << fen;
        return game_board;
    }
    std::string output;
};
