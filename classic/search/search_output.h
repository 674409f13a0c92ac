// What a running search of tolvek-classic prints: UCI info lines, the
// WinBoard and console thinking lines with their score faces, the "stat01:"
// status line, the ICS whisper after an engine move, and the reports through
// which the driver and the node search say what happened, each printing the
// line the protocol in use shows for it, or nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board.h"
#include "configuration.h"
#include "messages.h"
#include "search_state.h"
#include "search_stats.h"

// Kinds of UCI info line.
enum UciInfoKind : int32_t {
    UCI_INFO_SCORE = 0,           // score, depth, time, nodes and the PV
    UCI_INFO_CURRENT_MOVE = 1,    // the root move being searched
    UCI_INFO_NODES = 2,           // nodes so far, while analysing
    UCI_INFO_DEPTH_AND_MOVE = 3,  // the first root move of an iteration
};

// Formats of a thinking line.
constexpr int32_t THINKING_NEW_BEST = 0;        // "%2d  ": a new best move within an iteration
constexpr int32_t THINKING_ITERATION_DONE = 1;  // "%2d. ": a completed iteration

// The UCI PV text holds at most this many characters.
constexpr std::size_t UCI_PV_TEXT_CHARS = 255;
// Moves of the table's continuation after the PV in a thinking line.
constexpr int HASH_PV_MOVES = 8;

// The face shown before a thinking line's PV with extra information, by score:
// up to -500, -250, -50, 50, 250, 500, and above.
constexpr int SCORE_FACE_COUNT = 7;
inline constexpr int32_t SCORE_FACE_LIMITS[SCORE_FACE_COUNT - 1] = {-500, -250, -50, 50, 250, 500};
inline constexpr const char *SCORE_FACES[SCORE_FACE_COUNT] = {"X-( ", ":-'(", ":-( ", ":-| ", ":-) ", ":-))", ":-D "};
const char *score_face(int32_t score);

// One UCI info line of the kind; with_move adds the current root move where
// the kind carries one.
void print_uci_info(int32_t score, int32_t kind, bool with_move);
// A thinking line in the format, then the "stat01:" line while analysing;
// status_only prints the "stat01:" line alone, with the current root move.
void print_thinking_line(int32_t score, int32_t format, bool status_only);
// The answer to ".": the status line, analysing or not.
void print_analysis_status();
// "tellics whisper ..." with the depth, score, nodes, time and the PV (or
// "book move"), in English letters; the engine's move must be taken back.
void whisper_result();

// Reports of the driver
// think is answered from the book.
void report_book_move(const MoveRecord &move);
// A ponder search starts on the reply think expected, legal in the position
// or not (the move kept as it was then).
void report_ponder_move(const MoveRecord &move, bool legal);
// The phase of the game, fixed for the search.
void report_phase();
// The time budget think has just set.
void report_time_budget();
// The budget was doubled once.
void report_time_extension();

// Reports of the root search
// The text of a root move as the thinking lines show it, written before the
// move is made: SAN under WinBoard, coordinates under UCI; at the console text
// stays as it was.
void root_move_name(const MoveRecord &move, char (&text)[ROOT_MOVE_TEXT_SIZE]);
// A legal root move (named by root_move_name) is about to be searched; the
// first of its iteration, or not.
void report_root_move(const char (&text)[ROOT_MOVE_TEXT_SIZE], bool first_move);
// A new best root move, with root_score and the principal variation set.
void report_new_best();
// An iteration has ended with a move.
void report_iteration();

// Reports of the node search
// The nodes line of a UCI analysis, every ANALYSIS_NODES_LINE_INTERVAL nodes.
void print_nodes_line();
// At every node; cheap unless the nodes line is due.
inline void report_nodes() {
    if (uci_mode && analyze_mode && search_counters.nodes >= next_nodes_line) print_nodes_line();
}

namespace search_output_messages {
inline constexpr Message BOOK_MOVE{"0 1 0 0 %s (Book move)\n", "0 1 0 0 %s (Libro)\n"};
inline constexpr Message PHASE_OPENING{"Phase: Opening\n", "Fase: Apertura\n"};
inline constexpr Message PHASE_MIDDLEGAME{"Phase: Middlegame\n", "Fase: Mediojuego\n"};
inline constexpr Message PHASE_ENDING{"Phase: Ending\n", "Fase: Final\n"};
inline constexpr Message THINK_TIME{"I will think for %.2f sec.\n", "Voy a pensar por %.2f seg.\n"};
inline constexpr Message EXTEND_TIME{"I will extend the search time to %.2f sec.\n",
                                     "Voy a extender el tiempo de b\243squeda a %.2f seg.\n"};
inline constexpr const Message *ALL[] = {&BOOK_MOVE, &PHASE_OPENING, &PHASE_MIDDLEGAME, &PHASE_ENDING,
                                         &THINK_TIME, &EXTEND_TIME};
}  // namespace search_output_messages
