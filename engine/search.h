// The search object: what the front ends set before a search and read after
// it, and the state the search keeps between moves.
#pragma once

#include <cstdint>

class Board;

// Search modes; the lowest bit is set while a search runs.
constexpr int32_t SEARCH_IDLE = 0;
constexpr int32_t SEARCH_THINKING = 1;
constexpr int32_t SEARCH_PONDERING = 3;
constexpr int32_t SEARCH_ANALYSING = 5;

// Game results
constexpr int32_t RESULT_NONE = 0;
constexpr int32_t RESULT_STALEMATE = 1;
constexpr int32_t RESULT_BLACK_MATES = 2;
constexpr int32_t RESULT_WHITE_MATES = 3;
constexpr int32_t RESULT_FIFTY_MOVES = 4;
constexpr int32_t RESULT_REPETITION = 5;
constexpr int32_t RESULT_INSUFFICIENT_MATERIAL = 6;

// Perft
constexpr int PERFT_COUNTERS = 16;
constexpr int MAX_PERFT_DEPTH = PERFT_COUNTERS - 1;
constexpr int MAX_DIVIDE_DEPTH = PERFT_COUNTERS - 2;

class Search {
public:
    Search();

    uint32_t stopwatch;   // centiseconds at the start of the search
    Board *board;         // the position searched
    int32_t search_mode;  // one of SEARCH_*
    uint8_t abort_search;
    uint8_t ponder;
    uint8_t post;
    int32_t game_result;  // one of RESULT_*

    // Perft and divide: leaf counts by depth (index = depth).
    uint64_t perft_counts[PERFT_COUNTERS];
    int32_t perft_limit;  // requested depth + 1

    // Counts the moves of every depth below the board's position and prints
    // the table; depths above MAX_PERFT_DEPTH are refused.
    void run_perft(const Board &position, int depth);
    // Like perft, listing the leaves below each root move first.
    void run_divide(const Board &position, int depth);
    void perft_count(int level);
    void divide_root(int depth);
    uint64_t divide_count(int level);

private:
    void print_perft_table(const char *kind, int depth, uint32_t start_ticks);
};

extern Search searcher;
