// What a running search of tolvek-classic prints: UCI info lines, the
// WinBoard and console thinking lines with their score faces, the "stat01:"
// status line, and the ICS whisper after an engine move.
#pragma once

#include <cstddef>
#include <cstdint>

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
