// The opening book of tolvek-classic: records in a Berkeley DB B-tree file
// that map the position after a book move to the results of the games that
// reached it and an annotation, every call this program makes into Berkeley
// DB, and the choice of a book move during play.
#pragma once

#include <cstdint>

#include "board.h"
#include "messages.h"

// Records
// A record's key is the position after the move. Bytes 0-3: the low half of
// its position key, XOR 1 when black is to move there (after a white move);
// bytes 4-7: the high half. Both little-endian, so a book is the same file on
// every machine.
struct BookKey {
    uint32_t low;
    uint32_t high;
};
constexpr int BOOK_KEY_BYTES = 8;

// A record's data, four little-endian 32-bit words: white wins, black wins,
// draws (games that reached the position), then the NAG, of which only the
// lowest byte means anything (written with three zero bytes above it).
struct BookStats {
    uint32_t white_wins;
    uint32_t black_wins;
    uint32_t draws;
    uint32_t nag;
};
constexpr int BOOK_STATS_BYTES = 16;

void encode_book_key(const BookKey &key, uint8_t (&bytes)[BOOK_KEY_BYTES]);
void encode_book_stats(const BookStats &stats, uint8_t (&bytes)[BOOK_STATS_BYTES]);
BookStats decode_book_stats(const uint8_t (&bytes)[BOOK_STATS_BYTES]);

// The key of the position on the board; callers make the book move first.
BookKey book_key();

// Annotations
enum BookNag : uint32_t {
    NAG_NONE = 0,
    NAG_DUBIOUS = 1,  // "?"
    NAG_BLUNDER = 2,  // "??"
    NAG_GOOD = 3,     // "!"
    NAG_BRILLIANT = 4,  // "!!"
};
constexpr uint32_t NAG_BYTE_MASK = 0xFF;
// Two blanks for no annotation and for any value past 4.
const char *nag_text(uint32_t nag);

// The games a record counts: white wins + black wins + draws (unsigned 32-bit).
uint32_t book_games(const BookStats &stats);

// Games with a move count less than this make no candidate in play.
constexpr uint32_t MIN_CANDIDATE_GAMES = 2;
// Own wins - opponent's wins + draws / 2 from the view of side (the side that
// plays the move), then scaled by the NAG: "?" halves a gain and doubles a
// loss, "??" by five, "!" and "!!" the other way round.
int64_t book_score(const BookStats &stats, int32_t side);

// The Berkeley DB file
// The handle of the open book; it lives only as long as one choice of a move
// or one workshop operation.
struct __db;
extern struct __db *book_db;
// Cache of the workshop's handles in bytes (0: Berkeley DB's own minimum);
// every build or import run sets it, and play never uses it.
extern uint64_t secondary_cache_size;

// Results of the calls below: 0, or one of these, or another Berkeley DB or
// system error number.
constexpr int BOOK_OK = 0;
constexpr int BOOK_NOT_FOUND = -30988;   // DB_NOTFOUND
constexpr int BOOK_KEY_EXISTS = -30994;  // DB_KEYEXIST
// A record whose data is not 16 bytes: not a book this program wrote.
constexpr int BOOK_BAD_RECORD = -1;
constexpr int BOOK_FILE_MODE = 0664;

enum class BookOpenMode {
    PLAY,    // read only
    CREATE,  // made when missing; an existing book is kept
    EXTEND,  // must exist
};

// Makes book_db; on failure says so and returns false. Berkeley DB's own
// diagnostics go to standard error.
bool book_create_handle();
// Gives book_db the secondary cache; on failure says so and returns false.
bool book_set_cache();
int book_open(const char *path, BookOpenMode mode);
// Looks a position up; the data is copied out of Berkeley DB at once.
int book_get(const BookKey &key, BookStats *stats);
// Stores a record; with no_overwrite an existing one is kept (BOOK_KEY_EXISTS).
int book_put(const BookKey &key, const BookStats &stats, bool no_overwrite);
int book_delete(const BookKey &key);
// Walks every record with a cursor; BOOK_OK and the count, else the error of
// making the cursor.
int count_book_records(uint64_t *count);
// Counts the records of the open book and prints the total, or the error of
// making the cursor (the workshop after a run, the editor's "total").
void print_book_total();
// Closes book_db when one exists.
void book_close();

// Move choice in play
// Where the move choice takes its random seed: the time in seconds unless a
// test installs a fixed seed.
extern uint32_t (*book_seed_source)();

// The book move for the side to move, NULL_MOVE when the book gives none.
// Opens the configured book read-only and closes it again; leaves the
// position as it found it. With extra_info it lists the candidates. A legal
// move into a repeated position ends book play for the game (moves_played
// becomes SET_UP_MOVES_PLAYED) and gives NULL_MOVE.
MoveRecord book_choose_move();

// Listings
// Prints "[SAN NAG] -> (+w -b =d) ->" for a move of the position (not yet
// made), its SAN in the current language.
void print_book_move_line(const MoveRecord &move, const BookStats &stats);
// 100 x part / whole, 0 when the whole is 0.
double book_percentage(uint64_t part, uint64_t whole);

// Scores at or below this never win the choice.
constexpr int64_t BOOK_SCORE_FLOOR = -10000;
// Every candidate's score moves by up to this times the best score.
constexpr double BOOK_PERTURBATION = 1.35;

namespace book_messages {
inline constexpr Message CANNOT_CREATE_HANDLE{"Error: I can't create the controller!\n",
                                              "Error: \255No puedo crear el controlador!\n"};
inline constexpr Message CANNOT_SET_CACHE{"I can't allocate the cache memory for the book\n",
                                          "No puedo alojar memoria cache para el libro\n"};
inline constexpr Message CANNOT_OPEN{"I can't open the file %s!\n", "\255No puedo abrir el archivo %s!\n"};
inline constexpr Message CANNOT_READ{"Error: I can't read the book!\n", "Error: \255No puedo leer el libro!\n"};
inline constexpr Message POSITION_PLAYED{"This position has been played %ld times\n",
                                         "Esta posici\242n ha sido jugada %ld veces\n"};
inline constexpr Message NO_SCORE{"S = NA\n", "P = ND\n"};
inline constexpr Message MOVE_PLAYED{"%6ld times played (%3.2f%%) ", "%6ld veces jugado (%3.2f%%) "};
inline constexpr Message SCORE{"S = %ld\n", "P = %ld\n"};
inline constexpr Message NO_CURSOR{"Error: I can't create the cursor!\n", "Error: \255No puedo crear el cursor!\n"};
inline constexpr Message TOTAL_POSITIONS{"Total positions in the book: %lu\n", "Total de posiciones en el libro: %lu\n"};
inline constexpr const Message *ALL[] = {&CANNOT_CREATE_HANDLE, &CANNOT_SET_CACHE, &CANNOT_OPEN, &CANNOT_READ,
                                         &POSITION_PLAYED,     &NO_SCORE,         &MOVE_PLAYED, &SCORE,
                                         &NO_CURSOR,           &TOTAL_POSITIONS};
}  // namespace book_messages

