/*
 * Stores the opening book as a Berkeley DB B-tree whose 8-byte keys name the position reached
 * after a book move and whose 16-byte records hold white wins, black wins, draws and an
 * annotation, all little-endian through put_u32 and get_u32. The open handle lives in the global
 * book_db. book_create_handle makes it, book_set_cache (when used) sizes it, book_open attaches a
 * file, the get, put, delete and count calls work on it, and book_close releases it, so callers
 * keep that order. book_choose_move runs that whole cycle for one move in play. It scores the
 * position after each legal move, adds a random share of the best score to every score, and
 * returns the highest.
 */
#include "book.h"

#include <db.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "attacks.h"
#include "configuration.h"
#include "game.h"
#include "make_move.h"
#include "movegen.h"
#include "notation.h"
#include "output.h"
#include "repetition.h"
#include "runtime_random.h"

// book_get, book_put and book_delete pass Berkeley DB's result codes straight through while
// callers compare them with these constants, so the build stops if the two pairs ever differ.
static_assert(BOOK_NOT_FOUND == DB_NOTFOUND && BOOK_KEY_EXISTS == DB_KEYEXIST,
              "the book's result codes are Berkeley DB's");

// Null whenever no book is open; book_close always resets it, so a second book_close does nothing.
DB *book_db = nullptr;
uint64_t secondary_cache_size = 0;

namespace {

// Berkeley DB takes a cache size as whole gigabytes plus extra bytes; book_set_cache splits
// secondary_cache_size with this.
constexpr uint64_t GIGABYTE = uint64_t(1) << 30;
// 1/32767 as the runtime's single-precision constant gives it.
const double RANDOM_SCALE = static_cast<float>(1.0 / RUNTIME_RAND_MAX);

// The default seed source: the current time cut to 32 bits for runtime_srand.
uint32_t seconds_now() { return static_cast<uint32_t>(std::time(nullptr)); }

// Least significant byte first whatever the machine's byte order, e.g. 0x01020304 is written as 04
// 03 02 01.
void put_u32(uint8_t *bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The inverse of put_u32: byte 0 is the lowest.
uint32_t get_u32(const uint8_t *bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// A zeroed DBT over a buffer of ours.
DBT buffer_dbt(void *data, uint32_t size) {
    DBT dbt;
    // Zeroing leaves flags, ulen and every other field Berkeley DB reads at 0, so only data and
    // size are set; callers add flags afterwards where they need them.
    std::memset(&dbt, 0, sizeof dbt);
    dbt.data = data;
    dbt.size = size;
    return dbt;
}

// A legal book move with enough games; its score gets the random share added in place before the
// final pick.
struct Candidate {
    MoveRecord move;
    int64_t score;
};

}  // namespace

uint32_t (*book_seed_source)() = seconds_now;

// Records

void encode_book_key(const BookKey &key, uint8_t (&bytes)[BOOK_KEY_BYTES]) {
    // The low half goes first, so bytes 0-3 carry the side-to-move bit that book_key puts there.
    put_u32(bytes, key.low);
    put_u32(bytes + 4, key.high);
}

void encode_book_stats(const BookStats &stats, uint8_t (&bytes)[BOOK_STATS_BYTES]) {
    put_u32(bytes, stats.white_wins);
    put_u32(bytes + 4, stats.black_wins);
    put_u32(bytes + 8, stats.draws);
    // Only the NAG's lowest byte is kept; the three bytes above it are written as zero.
    put_u32(bytes + 12, stats.nag & NAG_BYTE_MASK);
}

BookStats decode_book_stats(const uint8_t (&bytes)[BOOK_STATS_BYTES]) {
    // Only byte 12 of the NAG word is read, so whatever bytes 13-15 hold is ignored.
    return BookStats{get_u32(bytes), get_u32(bytes + 4), get_u32(bytes + 8), bytes[12]};
}

BookKey book_key() {
    // Flipping bit 0 of the low half when black is to move gives the same placement a different
    // key for each side; e.g. a low half of 0x10 becomes 0x11.
    const uint32_t low = static_cast<uint32_t>(position_key) ^ (side_to_move == BLACK ? 1u : 0u);
    return BookKey{low, static_cast<uint32_t>(position_key >> 32)};
}

uint32_t book_games(const BookStats &stats) { return stats.white_wins + stats.black_wins + stats.draws; }

const char *nag_text(uint32_t nag) {
    // Masking first means a NAG word with stray high bits still prints by its lowest byte.
    switch (nag & NAG_BYTE_MASK) {
    case NAG_DUBIOUS: return "?";
    case NAG_BLUNDER: return "??";
    case NAG_GOOD: return "!";
    case NAG_BRILLIANT: return "!!";
    default: return "  ";
    }
}

int64_t book_score(const BookStats &stats, int32_t side) {
    const uint32_t own = side == WHITE ? stats.white_wins : stats.black_wins;
    const uint32_t other = side == WHITE ? stats.black_wins : stats.white_wins;
    // Signed 32-bit arithmetic, as the book files have always been scored.
    const int64_t score = static_cast<int32_t>(own - other + stats.draws / 2);
    switch (stats.nag & NAG_BYTE_MASK) {
    case NAG_DUBIOUS: return score >= 0 ? score / 2 : 2 * score;
    case NAG_BLUNDER: return score >= 0 ? score / 5 : 5 * score;
    case NAG_GOOD: return score >= 0 ? 2 * score : score / 2;
    case NAG_BRILLIANT: return score >= 0 ? 5 * score : score / 5;
    default: return score;
    }
}

// The Berkeley DB file

bool book_create_handle() {
    // Cleared first so book_db is never left pointing at an earlier, closed handle.
    book_db = nullptr;
    if (db_create(&book_db, nullptr, 0) != 0) {
        book_db = nullptr;
        print_out("%s", say(book_messages::CANNOT_CREATE_HANDLE));
        return false;
    }
    // Berkeley DB's own words never mix with the replies on standard output.
    book_db->set_errfile(book_db, stderr);
    return true;
}

bool book_set_cache() {
    assert(book_db);
    // Example: 1.5 GiB (1610612736) gives 1 gigabyte plus 536870912 bytes.
    const uint32_t gigabytes = static_cast<uint32_t>(secondary_cache_size / GIGABYTE);
    const uint32_t bytes = static_cast<uint32_t>(secondary_cache_size % GIGABYTE);
    // Berkeley DB accepts a cache size only before the handle is opened, so this comes between
    // book_create_handle and book_open.
    if (book_db->set_cachesize(book_db, gigabytes, bytes, 0) != 0) {
        print_out("%s", say(book_messages::CANNOT_SET_CACHE));
        return false;
    }
    return true;
}

int book_open(const char *path, BookOpenMode mode) {
    assert(book_db);
    // Berkeley DB reads an empty name as a temporary database of its own; a
    // book always has a file.
    if (!*path) return ENOENT;
    // PLAY opens read-only, CREATE makes a missing file, and EXTEND passes no flag, so open fails
    // when the file is missing.
    const uint32_t flags = mode == BookOpenMode::PLAY ? DB_RDONLY : mode == BookOpenMode::CREATE ? DB_CREATE : 0;
    // The permission bits matter only when a file is created; a read-only open passes 0.
    const int file_mode = mode == BookOpenMode::PLAY ? 0 : BOOK_FILE_MODE;
    return book_db->open(book_db, nullptr, path, nullptr, DB_BTREE, flags, file_mode);
}

int book_get(const BookKey &key, BookStats *stats) {
    uint8_t key_bytes[BOOK_KEY_BYTES];
    encode_book_key(key, key_bytes);
    DBT key_dbt = buffer_dbt(key_bytes, BOOK_KEY_BYTES);
    // Berkeley DB copies the data straight into our buffer; a longer record
    // does not fit and a shorter one is refused below.
    uint8_t data_bytes[BOOK_STATS_BYTES];
    // With DB_DBT_USERMEM and ulen 16, a longer record makes get return DB_BUFFER_SMALL instead of
    // writing past data_bytes.
    DBT data_dbt = buffer_dbt(data_bytes, 0);
    data_dbt.ulen = BOOK_STATS_BYTES;
    data_dbt.flags = DB_DBT_USERMEM;
    const int result = book_db->get(book_db, nullptr, &key_dbt, &data_dbt, 0);
    // DB_BUFFER_SMALL becomes BOOK_BAD_RECORD; DB_NOTFOUND and every other error pass through
    // unchanged.
    if (result != 0) return result == DB_BUFFER_SMALL ? BOOK_BAD_RECORD : result;
    if (data_dbt.size != BOOK_STATS_BYTES) return BOOK_BAD_RECORD;
    *stats = decode_book_stats(data_bytes);
    return BOOK_OK;
}

int book_put(const BookKey &key, const BookStats &stats, bool no_overwrite) {
    uint8_t key_bytes[BOOK_KEY_BYTES];
    uint8_t data_bytes[BOOK_STATS_BYTES];
    encode_book_key(key, key_bytes);
    encode_book_stats(stats, data_bytes);
    DBT key_dbt = buffer_dbt(key_bytes, BOOK_KEY_BYTES);
    DBT data_dbt = buffer_dbt(data_bytes, BOOK_STATS_BYTES);
    // With no_overwrite an existing key is left alone and Berkeley DB answers DB_KEYEXIST, which
    // equals BOOK_KEY_EXISTS.
    return book_db->put(book_db, nullptr, &key_dbt, &data_dbt, no_overwrite ? DB_NOOVERWRITE : 0);
}

int book_delete(const BookKey &key) {
    uint8_t key_bytes[BOOK_KEY_BYTES];
    encode_book_key(key, key_bytes);
    DBT key_dbt = buffer_dbt(key_bytes, BOOK_KEY_BYTES);
    return book_db->del(book_db, nullptr, &key_dbt, 0);
}

int count_book_records(uint64_t *count) {
    DBC *cursor = nullptr;
    const int result = book_db->cursor(book_db, nullptr, &cursor, 0);
    if (result != 0) return result;
    // Without user-memory flags Berkeley DB supplies each key and record itself; they are only
    // counted, never read.
    DBT key_dbt = buffer_dbt(nullptr, 0);
    DBT data_dbt = buffer_dbt(nullptr, 0);
    *count = 0;
    while (cursor->c_get(cursor, &key_dbt, &data_dbt, DB_NEXT) == 0) ++*count;
    // The walk ends at the last record or at any read error; either way the count so far comes
    // back with BOOK_OK.
    cursor->c_close(cursor);
    return BOOK_OK;
}

void print_book_total() {
    // Needs book_db open; the count costs one cursor step per record.
    uint64_t records = 0;
    if (count_book_records(&records) != BOOK_OK)
        print_out("%s", say(book_messages::NO_CURSOR));
    else
        print_out(say(book_messages::TOTAL_POSITIONS), static_cast<unsigned long>(records));
}

void book_close() {
    if (book_db) book_db->close(book_db, 0);
    book_db = nullptr;
}

// Listings

void print_book_move_line(const MoveRecord &move, const BookStats &stats) {
    char san[SAN_TEXT_SIZE];
    // The SAN follows the screen's language, unlike the English SAN the EPD runner writes.
    san_text(move, san);
    print_out("[%4s%2s] -> (+%5lu -%5lu =%5lu) ->", san, nag_text(stats.nag), (unsigned long)stats.white_wins,
              (unsigned long)stats.black_wins, (unsigned long)stats.draws);
}

// Example: 30 of 120 games gives 25.0.
double book_percentage(uint64_t part, uint64_t whole) { return whole == 0 ? 0.0 : 100.0 * double(part) / double(whole); }

// Move choice in play

MoveRecord book_choose_move() {
    namespace m = book_messages;
    // Step 1. A fresh random sequence for every choice.
    runtime_srand(book_seed_source());

    // Steps 2 and 3. The book, read only.
    if (!book_create_handle()) return NULL_MOVE;
    const std::string path = configured_path(book_file_name_as_written, book_file_name);
    // Read-only, so play never changes the book; every return after this point closes the handle
    // first.
    if (book_open(path.c_str(), BookOpenMode::PLAY) != 0) {
        print_out(say(m::CANNOT_OPEN), book_file_name);
        book_close();
        return NULL_MOVE;
    }

    // Step 4. One list for both passes. The moves are tried at the root, so
    // that a repetition means one in the game itself.
    const int32_t caller_search_ply = search_ply;
    // Setting ply 0 makes the repetition test look at the game itself; every return after this
    // point restores the caller's ply.
    search_ply = 0;
    MoveRecord moves[MAX_MOVES];
    // The list can hold moves that leave the king in check; both passes make each move and test it
    // with move_was_legal.
    generate_moves(moves);
    const int count = move_count;
    // Taken before any move is made, because the legality test needs the check state of the
    // position the moves start from.
    const bool was_in_check = in_check();

    // Step 5. Pass 1: games played from this position.
    uint32_t position_games = 0;
    // Pass 1 sums games over every legal, non-repeating move, including moves later dropped for
    // too few games, so the percentages in pass 2 are shares of all book games from here.
    for (int i = 0; i < count; ++i) {
        make_move(moves[i]);
        if (move_was_legal(moves[i], was_in_check) && !is_repetition()) {
            BookStats stats;
            const int result = book_get(book_key(), &stats);
            if (result == BOOK_OK)
                position_games += book_games(stats);
            else if (result != BOOK_NOT_FOUND)
                print_out("%s", say(m::CANNOT_READ));
        }
        // Every move is unmade whatever happened, so the position is unchanged after the pass.
        unmake_move(moves[i]);
    }

    // Step 6.
    if (extra_info) print_out(say(m::POSITION_PLAYED), long(position_games));

    // Step 7. Pass 2: the candidates, every one with its score.
    std::vector<Candidate> candidates;
    for (int i = 0; i < count; ++i) {
        make_move(moves[i]);
        if (!move_was_legal(moves[i], was_in_check)) {
            unmake_move(moves[i]);
            continue;
        }
        // Unlike pass 1, which only skipped such a move, any legal move into a repetition ends the
        // whole choice here, even when other book moves exist.
        if (is_repetition()) {
            // Book play ends for this game.
            moves_played = SET_UP_MOVES_PLAYED;
            unmake_move(moves[i]);
            book_close();
            search_ply = caller_search_ply;
            return NULL_MOVE;
        }
        BookStats stats;
        const int result = book_get(book_key(), &stats);
        // Unmade before the result is checked, so every continue below leaves the position
        // restored.
        unmake_move(moves[i]);
        // Missing records and read errors are skipped silently; pass 1 has already reported read
        // errors.
        if (result != BOOK_OK) continue;

        const uint32_t games = book_games(stats);
        // Example: a move seen in only one game makes no candidate.
        if (games < MIN_CANDIDATE_GAMES) {
            if (extra_info) print_out("%s", say(m::NO_SCORE));
            continue;
        }
        // After unmake_move, side_to_move is again the side that plays the move, which is the view
        // book_score needs.
        const int64_t score = book_score(stats, side_to_move);
        if (extra_info) {
            print_book_move_line(moves[i], stats);
            print_out(say(m::MOVE_PLAYED), long(games), book_percentage(games, position_games));
            print_out(say(m::SCORE), long(score));
        }
        candidates.push_back({moves[i], score});
    }

    // Step 8.
    book_close();
    search_ply = caller_search_ply;
    if (candidates.empty()) return NULL_MOVE;

    // Steps 9 and 10. Every candidate moves by its own random share of the best score.
    int64_t best_score = BOOK_SCORE_FLOOR;
    for (const Candidate &c : candidates)
        if (c.score > best_score) best_score = c.score;
    // Example: a best score of 20 gives a spread of 27, so each candidate gains between 0 and
    // about 27, truncated toward zero.
    const double spread = BOOK_PERTURBATION * double(best_score);
    for (Candidate &c : candidates) c.score += static_cast<int64_t>(runtime_rand() * RANDOM_SCALE * spread);

    // Step 11. The first of the highest scores; none above the floor gives no move.
    MoveRecord chosen = NULL_MOVE;
    // The strict > keeps the first of equal scores. A candidate whose perturbed score is at or
    // below the floor is never chosen, so NULL_MOVE can come back even when candidates exist.
    int64_t chosen_score = BOOK_SCORE_FLOOR;
    for (const Candidate &c : candidates) {
        if (c.score > chosen_score) {
            chosen = c.move;
            chosen_score = c.score;
        }
    }
    return chosen;
}
