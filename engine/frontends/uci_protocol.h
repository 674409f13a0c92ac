// The front end for the Universal Chess Interface: the identity and option
// block, the options, the position, and "go", which runs the search inside
// the command handler and answers "bestmove" when it returns.
#pragma once

#include "application.h"
#include "search_lines.h"
#include "time_control.h"

#include <cstddef>
#include <cstdint>

// Ranges of the options, as advertised in the identity block
constexpr int64_t UCI_HASH_MIN_MB = 1;
constexpr int64_t UCI_HASH_MAX_MB = 1024;
constexpr int64_t UCI_EVAL_HASH_MIN_MB = 1;
constexpr int64_t UCI_EVAL_HASH_MAX_MB = 512;
constexpr int64_t UCI_PAWN_HASH_MIN_MB = 1;
constexpr int64_t UCI_PAWN_HASH_MAX_MB = 64;
constexpr int64_t UCI_EGTB_CACHE_MIN_MB = 1;
constexpr int64_t UCI_EGTB_CACHE_MAX_MB = 64;
constexpr int UCI_EGTB_CACHE_MB_SHIFT = 20;  // the cache is held in bytes
constexpr int UCI_PIECE_VALUE_MIN = -2000;
constexpr int UCI_PIECE_VALUE_MAX = 2000;
constexpr int UCI_NULL_MOVE_MIN_PERCENT = 0;
constexpr int UCI_NULL_MOVE_MAX_PERCENT = 600;
constexpr int UCI_ASPIRATION_MIN = 0;
constexpr int UCI_ASPIRATION_MAX = 9000;
constexpr int UCI_EXTENSION_MIN_PERCENT = 0;
constexpr int UCI_EXTENSION_MAX_PERCENT = 500;
// Null-move and extension settings are held in sixteenths of a ply and shown
// in percent of a ply.
constexpr int PERCENT_PER_PLY = 100;

// "go"
// Milliseconds per centisecond: the clocks are kept in centiseconds.
constexpr double MILLISECONDS_PER_CENTISECOND = 10.0;
// Thinking time, centiseconds, when the clocks given leave none to allot.
constexpr uint32_t SHORTEST_MOVE_TIME = 1;
// "go depth" keeps the last iteration between this and MAX_ITERATIONS.
constexpr int32_t UCI_MIN_DEPTH = 1;

// "position"
// Longest FEN text handed to the board; longer text is cut.
constexpr std::size_t UCI_FEN_TEXT_LIMIT = 255;

// What a "go" line asks for.
struct GoRequest {
    bool infinite = false;  // analyse until "stop"; words after "infinite" are not read
    bool ponder = false;    // think on the opponent's time until "ponderhit" or "stop"
    int32_t max_depth = MAX_ITERATIONS;
    uint64_t node_limit = 0;  // 0: none
    // The clock record the think is to use: the clocks and increments of
    // the side to move ("own") and of the other side, moves to go, or a
    // fixed time per move.
    TimeControl clock{};
};

// Reads the words of a "go" line (words[0] is "go"; the array ends in a
// null) for side to move (SIDE_WHITE or SIDE_BLACK). Words it does not know
// ("searchmoves" and its moves, "mate") are passed over, as is a keyword
// without a value.
GoRequest parse_go(char **words, int32_t side);

class UciProtocol : public ProtocolHandler {
public:
    explicit UciProtocol(Application *app);
    ~UciProtocol() override;

    // Handles one line, from the run loop or from the search's input poll;
    // while a search runs only what cannot wait is done.
    void command(const char *line) override;
    void run() override;

    // The identity and option block, ending in "uciok".
    void send_identity();

private:
    void command_during_search(char **words, const char *line);
    void set_option(char **words);
    void set_position(char **words);
    // Thinks as go asks and answers "bestmove" once the GUI may have it.
    void think(const GoRequest &go);

    // "stop" came for the search that "go" runs.
    bool stop_received = false;
    // The search's info lines.
    SearchLines lines{SearchOutput::UCI};
};
