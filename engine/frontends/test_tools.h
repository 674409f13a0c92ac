// Tools that check the evaluation, the search and the move generator from
// outside a game: the evaluation symmetry test, the EPD suite runner, the
// generator speed test, and printouts of moves, move lists and bitboards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bitboard.h"
#include "board.h"

// File names typed at a prompt keep at most this many characters; the rest of
// the line is dropped.
constexpr std::size_t MAX_FILE_NAME_LENGTH = 259;

// Reads a line typed at a prompt: the line end is dropped, and the line is
// cut to max_length characters. A longer line is read to its end, so that its
// rest is never taken for the next command.
std::string read_prompt_line(std::size_t max_length);

// Evaluation test

// Both positions of a pair are evaluated with this window, wide enough that
// the lazy exit never fires.
constexpr int EVALTEST_WINDOW = 32767;

struct EvaltestTally {
    int pairs = 0;
    int good = 0;
    int wrong = 0;
    int invalid = 0;  // a position of the pair could not be read
    bool opened = false;
};

// Reads the file in pairs of lines, a position and its colour-mirrored twin,
// and prints each pair with its verdict: GOOD when both evaluate alike (each
// from its own side to move), WRONG when they differ, INVALID when the FEN
// reader rejected either text. An unpaired last line is ignored.
EvaltestTally run_evaltest_file(const std::string &file_name);

// EPD suites

constexpr int EPD_MAX_DEPTH = 40;
constexpr int EPD_SEPARATOR_WIDTH = 80;
// Longer thinking times would overflow the clock's centiseconds.
constexpr long EPD_MAX_SECONDS = 1000000;

struct EpdSuiteResult {
    bool ran = false;  // false when a file could not be opened or the time was refused
    int positions = 0;
    int found = 0;
    double seconds = 0;
    uint64_t nodes = 0;
};

// Asks for the suite's file name and the seconds per position on standard
// input, then runs the suite as below.
EpdSuiteResult run_epd_suite();
// Searches every position of the suite for the given time on game_board and
// checks the move against its "bm" or "am" operation. Appends a report to
// base + "-results.txt" and the positions not solved to base +
// "-notfound.epd", base being the file name up to the first point of its
// last path component.
EpdSuiteResult run_epd_suite(const std::string &file_name, long seconds);
// The result files' common start: the file name without the extension of
// its last path component.
std::string epd_base_name(const std::string &file_name);
// Whether move, played on board, solves the EPD line: the SAN is among the
// "bm" moves when the line has them, else it is none of the "am" moves; a
// line with neither is never solved. Check and mate marks and annotation
// signs are ignored on both sides.
bool epd_solution_found(Board &board, const char *line, Move move);

// Speed test

constexpr int SPEED_TEST_ROUNDS = 1000000;

// Generates the captures and quiet moves of board's position rounds times,
// then generates, makes and unmakes them rounds times, printing the moves
// handled, the seconds and the moves per second of each run.
void speed_test(Board &board, int rounds = SPEED_TEST_ROUNDS);

// Printouts (standard output alone)

// The Move's fields as numbers, one labelled line each.
void dump_move(Move move);
// Eight rows of eight squares, a8 first: "X" set, "." clear; then an empty line.
void print_bitboard(Bitboard bitboard);
// One line per entry: index, move text and ordering score.
void list_scored_moves(const Move *moves, const int *scores, int count);
