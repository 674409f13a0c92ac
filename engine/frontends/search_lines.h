// The lines a think writes for the front end that asked for it (UCI's info
// lines, WinBoard's and the console's thinking, status, book and hint lines,
// the PV text), the tables of perft and divide, the statistics and whisper.
#pragma once

#include <cstdint>
#include <string>

#include "board.h"
#include "search.h"
#include "search_stats.h"

// Whose lines a think writes. Under WinBoard the book move and the ponder
// hint are announced and the root move in progress is shown in SAN; under
// UCI the info lines tell, and no statistics go into the log.
enum class SearchOutput : int32_t { CONSOLE, WINBOARD, UCI };

// UCI info line kinds
constexpr int UCI_INFO_PV = 0;
constexpr int UCI_INFO_CURRMOVE = 1;
constexpr int UCI_INFO_NODES = 2;
constexpr int UCI_INFO_CURRMOVE_DEPTH = 3;

// Progress lines: under UCI after this many centiseconds of a think, sooner
// while analysing; WinBoard's status line while analysing from an iteration.
constexpr uint32_t UCI_PROGRESS_DELAY = 500;
constexpr uint32_t UCI_ANALYSIS_PROGRESS_DELAY = 100;
constexpr int STATUS_LINE_MIN_ITERATION = 7;

// The search's listener of one front end: it writes that front end's lines.
class SearchLines : public SearchListener {
public:
    explicit SearchLines(SearchOutput lines_for) : output(lines_for) {}

    void book_move(Board &board, Move move) override;
    void ponder_hint(Board &board, Move move) override;
    void root_move_started(Board &root, Move move, bool first_move) override;
    void new_best(int score) override;
    void bound(int score, int bound) override;
    void iteration_done(int score, double branching_factor) override;
    void nodes_tick() override;
    void finished(Board &board) override;

    // The lines themselves, on the search's board and figures.
    // An info line of a kind (UCI_INFO_*) with a bound (BOUND_REPORT_*).
    void send_uci_info(int score, int kind, int bound);
    // The thinking line unless status_only, then the "stat01" status line
    // when status_line is set.
    void send_winboard_thinking(int score, bool end_of_iteration, int bound, bool status_only, bool status_line,
                                double branching_factor);
    // The line of a new best line, a bound or an iteration: an info line
    // under UCI, elsewhere a thinking line while post is on; none before
    // OUTPUT_MIN_ITERATION.
    void send_search_output(int score, int kind, int bound, double branching_factor);
    // WinBoard's answer to "." during a search: the status line.
    void send_analysis_status();

    const SearchOutput output;
    // The root move in progress: SAN under WinBoard, coordinate text otherwise.
    std::string current_move_text;

    // Thinking lines on ("post") or off ("nopost"): set by the WinBoard
    // front end, kept across front ends, read by the console's lines too.
    static uint8_t post;
};

// The principal variation of board's table as text: SAN with move numbers
// (mode 0) or coordinate text (mode 1), continued from the hash table.
constexpr int PV_TEXT_SAN = 0;
constexpr int PV_TEXT_COORDINATES = 1;
std::string pv_to_text(Board &board, int mode);
void pv_from_hash(Board &board, int count, std::string &text, bool brackets, bool coordinate);

// Perft and divide of a position, with their tables (WinBoard's "perft").
void send_perft(const Board &position, int depth);
void send_divide(const Board &position, int depth);

// Statistics: into the log, or as an ICS whisper line.
constexpr int STATS_LOG = 0;
constexpr int STATS_WHISPER = 1;
void print_search_stats(const SearchStats &stats, Board &board, int mode);
