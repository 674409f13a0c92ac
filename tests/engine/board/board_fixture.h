// Shared set-up for the engine's tests: built tables and piece values,
// printed text and the log's copy captured instead of written out, and every
// global a floor's restorer keeps put back as the test found it. The board
// floor's tests keep the board floor's globals (BoardFixture); the search
// floor's fixture (engine_fixture.h) keeps the search's as well.
#pragma once

#include "board.h"
#include "board_state.h"
#include "engine_io.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

// Every bit of a 64-bit key.
constexpr uint64_t ALL_BITS = ~uint64_t(0);

// The part of a FEN that places the men.
inline std::string placement(const std::string &fen) { return fen.substr(0, fen.find(' ')); }

// The bitboard of the listed squares.
inline Bitboard squares_of(std::initializer_list<int> squares) {
    Bitboard b = 0;
    for (int s : squares) b |= Bitboard(1) << s;
    return b;
}

template <typename StateRestorer>
class CapturingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        set_output_sink([this](const char *text, std::size_t n) { output.append(text, n); });
        set_log_sink([this](const char *text, std::size_t n) { logged.append(text, n); });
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
    StateRestorer state;
};

using BoardFixture = CapturingFixture<BoardStateRestorer>;
