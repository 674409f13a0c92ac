// Shared set-up of the classic engine's tests of the search floor that work
// on positions: a new game per test with every global put back after it,
// positions set up from FEN as a game, and the helpers of the board's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board_fixture.h"
#include "classic_state.h"
#include "game.h"

class ClassicGame : public ClassicTest {
protected:
    void SetUp() override {
        set_language(LANGUAGE_ENGLISH);
        new_game();
    }

    // Sets a position the test relies on; a refused FEN fails the test.
    static void position(const std::string &fen) { ASSERT_TRUE(parse_fen(fen.c_str())) << fen; }
};
