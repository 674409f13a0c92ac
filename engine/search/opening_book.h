// The opening book reader: finds the book moves of a position in a flat file
// of fixed-size records sorted by position key, and picks one of them with a
// random element. Built for one probe and destroyed after it.
#pragma once

#include "board.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

// Book file
// N records of BOOK_RECORD_SIZE bytes and nothing else; a trailing partial
// record is never read. Each field is an unsigned 32-bit little-endian word:
//   bytes  0-3   key, low 32 bits    the position key after the book move,
//   bytes  4-7   key, high 32 bits   side to move included
//   bytes  8-11  games of the position that white won
//   bytes 12-15  games that black won
//   bytes 16-19  games drawn
//   bytes 20-23  NAG flags of the move that leads here (NAG_*); 0 or any
//                other value is no mark
// Records are sorted in ascending order of the key as one unsigned 64-bit
// number (high word, then low word). Books depend on the position keys of
// board.h: a change to the key tables makes every book unreadable.
constexpr std::size_t BOOK_FIELD_SIZE = 4;
constexpr std::size_t BOOK_RECORD_SIZE = 24;
constexpr std::size_t BOOK_KEY_LOW_OFFSET = 0;
constexpr std::size_t BOOK_KEY_HIGH_OFFSET = 4;
constexpr std::size_t BOOK_WHITE_WINS_OFFSET = 8;
constexpr std::size_t BOOK_BLACK_WINS_OFFSET = 12;
constexpr std::size_t BOOK_DRAWS_OFFSET = 16;
constexpr std::size_t BOOK_NAG_OFFSET = 20;
constexpr int BOOK_KEY_HIGH_SHIFT = 32;

// Move-quality marks. A mark scales the move's score by multiplier / divisor
// (divisions truncate toward zero).
constexpr uint32_t NAG_BRILLIANT = 1;    // "!!", score x 4
constexpr uint32_t NAG_GOOD = 2;         // "!", score x 3
constexpr uint32_t NAG_INTERESTING = 4;  // "!?", score x 2
constexpr uint32_t NAG_DUBIOUS = 8;      // "?!", score / 2
constexpr uint32_t NAG_MISTAKE = 16;     // "?", score / 3
constexpr uint32_t NAG_BLUNDER = 32;     // "??", score / 4

struct NagMark {
    uint32_t flag;
    const char *text;
    int64_t multiplier;
    int64_t divisor;
};
inline constexpr NagMark NAG_MARKS[] = {
    {NAG_BRILLIANT, "!!", 4, 1}, {NAG_GOOD, "!", 3, 1},    {NAG_INTERESTING, "!?", 2, 1},
    {NAG_DUBIOUS, "?!", 1, 2},   {NAG_MISTAKE, "?", 1, 3}, {NAG_BLUNDER, "??", 1, 4},
};
// The text of a value that is no mark.
inline constexpr const char *NAG_NO_MARK_TEXT = " ";

// Choosing a move
// Scores start below every real score; a choice must beat this floor.
constexpr int64_t BOOK_SCORE_FLOOR = -32767;
// A candidate stays in the draw only while BOOK_CANDIDATE_SHARE x its score
// exceeds the best score; it then gets a random bonus of up to
// BOOK_BONUS_FACTOR x the best score, in single precision.
constexpr int64_t BOOK_CANDIDATE_SHARE = 15;
constexpr float BOOK_BONUS_FACTOR = 1.2f;
// Occurrences of a position, itself included, that end book play in a game.
constexpr int BOOK_REPETITION_LIMIT = 3;

// One record of the file, in the file's field order.
struct BookRecord {
    uint32_t key_low;
    uint32_t key_high;
    uint32_t white_wins;
    uint32_t black_wins;
    uint32_t draws;
    uint32_t nag;

    uint64_t key() const { return (uint64_t(key_high) << BOOK_KEY_HIGH_SHIFT) | key_low; }
};

class OpeningBook {
public:
    explicit OpeningBook(const std::string &file) : file_name(file) {}
    // Closes the file.
    ~OpeningBook() = default;

    // Opens the file afresh for binary reading, positioned at its start;
    // true when it is open.
    bool open();
    // True when the board's position key is in the file; record then holds
    // its entry. A record that cannot be read counts as not found.
    bool find_record(const Board &board, BookRecord &record);
    // Counts the book moves of the position into move_count and sums their
    // results into the three counters; returns the number of games. Moves
    // into a position played for the third time are not book moves.
    uint64_t collect_moves(Board &board, int &move_count, uint64_t &white_wins, uint64_t &black_wins,
                           uint64_t &draws);
    // A book move for the side to move, or NO_MOVE. Reseeds the random
    // generator on every call. A legal move that would repeat a position for
    // the third time ends book use for the game (game_ply becomes
    // GAME_PLY_NO_BOOK).
    Move choose_move(Board &board);

    // The text of a NAG value: one of the marks, or a single blank.
    static const char *nag_text(uint32_t nag);
    // The score of a book move for the side that made it, scaled by its mark.
    static int64_t move_score(const BookRecord &record, bool white_moved);

    std::string file_name;
    // When set, every probe seeds the generator with this value instead of
    // the clock's seconds, so that tests can replay a choice.
    std::optional<uint32_t> fixed_seed;

private:
    std::ifstream stream;

    bool read_record(uint64_t index, BookRecord &record);
    // Plays the move and keeps it when it is legal; false (nothing changed)
    // otherwise.
    static bool make_legal_move(Board &board, Move move);
    // The position on the board has occurred BOOK_REPETITION_LIMIT times.
    static bool repeats_too_often(const Board &board);
    void log_cannot_open();
};
