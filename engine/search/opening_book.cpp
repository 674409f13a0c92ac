/*
 * Looks up a position's book moves in a file of fixed-size records sorted by position key, and
 * picks one of them. Each public probe reopens the file through open(), and every later step reads
 * through that one shared stream. find_record binary-searches the file for a key. collect_moves
 * and choose_move make each legal move on the board, look up the key of the resulting position,
 * and undo the move. That keeps the board unchanged except when repetition ends book use.
 * choose_move scores the moves it finds, gives moves close to the best score a random bonus, and
 * returns the highest.
 */
#include "opening_book.h"

#include "engine_io.h"
#include "notation.h"
#include "platform.h"
#include "runtime_random.h"

#include <algorithm>
#include <cinttypes>
#include <ctime>
#include <vector>

namespace {

// The draw factor of the bonus: the single-precision value nearest to 1/32767.
constexpr float BOOK_RANDOM_SCALE = 1.0f / float(RUNTIME_RAND_MAX);

constexpr int BITS_PER_BYTE = 8;

// The little-endian word at offset, whatever the machine's byte order.
uint32_t read_word(const unsigned char *bytes, std::size_t offset) {
    // Byte i is shifted left by 8·i, so bytes 01 02 00 00 give 0x0201 = 513 on any host.
    uint32_t word = 0;
    for (std::size_t i = 0; i < BOOK_FIELD_SIZE; ++i) word |= uint32_t(bytes[offset + i]) << (BITS_PER_BYTE * i);
    return word;
}

// Score of a book move; step 6 overwrites it with the randomized value or with 0.
struct Candidate {
    Move move;
    int64_t score;
};

}  // namespace

// Reading the file

bool OpeningBook::open() {
    if (stream.is_open()) stream.close();
    stream.open(native_path(file_name), std::ios::in | std::ios::binary);
    if (!stream.is_open()) return false;
    // Resets error flags left by earlier reads so the seek that follows can succeed.
    stream.clear();
    stream.seekg(0, std::ios::beg);
    return true;
}

void OpeningBook::log_cannot_open() { log_print("I can't open file %s!\n", file_name.c_str()); }

bool OpeningBook::read_record(uint64_t index, BookRecord &record) {
    unsigned char bytes[BOOK_RECORD_SIZE];
    // A previous read that reached end of file leaves failbit set, and the seek would then fail
    // without this reset.
    stream.clear();
    if (!stream.seekg(std::streamoff(index * BOOK_RECORD_SIZE), std::ios::beg)) return false;
    // A short read, as at a trailing partial record, counts as a failed read.
    if (!stream.read(reinterpret_cast<char *>(bytes), sizeof bytes) || stream.gcount() != std::streamsize(sizeof bytes))
        return false;
    record.key_low = read_word(bytes, BOOK_KEY_LOW_OFFSET);
    record.key_high = read_word(bytes, BOOK_KEY_HIGH_OFFSET);
    record.white_wins = read_word(bytes, BOOK_WHITE_WINS_OFFSET);
    record.black_wins = read_word(bytes, BOOK_BLACK_WINS_OFFSET);
    record.draws = read_word(bytes, BOOK_DRAWS_OFFSET);
    record.nag = read_word(bytes, BOOK_NAG_OFFSET);
    return true;
}

bool OpeningBook::find_record(const Board &board, BookRecord &record) {
    if (!stream.is_open()) return false;
    stream.clear();
    if (!stream.seekg(0, std::ios::end)) return false;
    const std::streamoff size = stream.tellg();
    if (size <= 0) return false;
    // Integer division drops a partial record: a 50-byte file holds 2 records.
    const uint64_t records = uint64_t(size) / BOOK_RECORD_SIZE;
    if (records == 0) return false;

    // Signed bounds: high falls below 0 when the key is smaller than the first record's.
    int64_t low = 0, high = int64_t(records) - 1;
    while (low <= high) {
        const int64_t middle = (low + high) / 2;
        if (!read_record(uint64_t(middle), record)) return false;
        const uint64_t key = record.key();
        if (key == board.position_key) return true;
        // Keys are sorted ascending, so a larger key means the target lies in the lower half.
        if (key > board.position_key)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return false;
}

// Moves and scores

bool OpeningBook::make_legal_move(Board &board, Move move) {
    if (!board.make_move(move)) return false;
    // The move left the mover's own king attacked, so it is undone and rejected.
    if (board.opponent_in_check()) {
        board.unmake_move();
        return false;
    }
    return true;
}

bool OpeningBook::repeats_too_often(const Board &board) {
    int in_search = 0, in_game = 0;
    board.repetition_count(0, in_search, in_game);
    return in_game >= BOOK_REPETITION_LIMIT;
}

const char *OpeningBook::nag_text(uint32_t nag) {
    // The flag must equal a mark exactly, so a combined value such as 3 shows no mark.
    for (const NagMark &mark : NAG_MARKS)
        if (mark.flag == nag) return mark.text;
    return NAG_NO_MARK_TEXT;
}

// Counted in 64 bits, so that no count a file can hold overflows.
int64_t OpeningBook::move_score(const BookRecord &record, bool white_moved) {
    const int64_t own_wins = white_moved ? record.white_wins : record.black_wins;
    const int64_t other_wins = white_moved ? record.black_wins : record.white_wins;
    // With draws 5, own wins 10 and other wins 4, the score is 5/2 + 10 − 4 = 8. The mark "!"
    // makes it 24, and "?" makes it 8/3 = 2.
    const int64_t score = int64_t(record.draws) / 2 + own_wins - other_wins;
    for (const NagMark &mark : NAG_MARKS)
        if (mark.flag == record.nag) return score * mark.multiplier / mark.divisor;
    return score;
}

uint64_t OpeningBook::collect_moves(Board &board, int &move_count, uint64_t &white_wins, uint64_t &black_wins,
                                    uint64_t &draws) {
    move_count = 0;
    white_wins = black_wins = draws = 0;
    if (!open()) {
        log_cannot_open();
        return 0;
    }
    Move moves[MOVE_LIST_CAPACITY];
    board.generate_captures(moves);
    board.generate_noncaptures(moves);
    const int count = board.move_count;

    uint64_t games = 0;
    for (int i = 0; i < count; ++i) {
        // The lookup uses the position after the move, which is the key the book file stores.
        if (!make_legal_move(board, moves[i])) continue;
        BookRecord record;
        if (!repeats_too_often(board) && find_record(board, record)) {
            ++move_count;
            white_wins += record.white_wins;
            black_wins += record.black_wins;
            draws += record.draws;
            // Summed in 64 bits because three 32-bit counts can exceed 32 bits.
            games += uint64_t(record.white_wins) + record.black_wins + record.draws;
        }
        board.unmake_move();
    }
    return games;
}

// Choosing

Move OpeningBook::choose_move(Board &board) {
    // Step 1. Open the book
    if (!open()) {
        log_cannot_open();
        return NO_MOVE;
    }
    // Step 2. A fresh sequence for every probe
    runtime_srand(fixed_seed.value_or(static_cast<uint32_t>(std::time(nullptr))));

    // Step 3. Is the position in the book at all?
    int book_moves = 0;
    uint64_t white_wins = 0, black_wins = 0, draws = 0;
    // Used only to count and log the book moves; it reopens the file and leaves the board as it
    // found it.
    const uint64_t games = collect_moves(board, book_moves, white_wins, black_wins, draws);
    if (book_moves == 0) {
        log_print("This position don't have moves in the book\n");
        return NO_MOVE;
    }
    log_print("This position has been played %" PRIu64 " times\n", games);
    log_print("and there are %d possible moves in the book\n", book_moves);

    // Step 4. Score the book moves in generation order
    Move moves[MOVE_LIST_CAPACITY];
    // The list is generated again here because collect_moves filled its own array; the generation
    // order matches.
    board.generate_captures(moves);
    board.generate_noncaptures(moves);
    const int count = board.move_count;
    const bool white_moves = board.side_to_move == SIDE_WHITE;
    std::vector<Candidate> candidates;
    for (int i = 0; i < count; ++i) {
        if (!make_legal_move(board, moves[i])) continue;
        if (repeats_too_often(board)) {
            // The game is going round in circles: the book has nothing more to offer.
            board.game_ply = GAME_PLY_NO_BOOK;
            // The move is undone before returning, so the board comes back at the root with only
            // game_ply changed.
            board.unmake_move();
            return NO_MOVE;
        }
        BookRecord record;
        if (find_record(board, record)) {
            const int64_t score = move_score(record, white_moves);
            log_print("(%s%s) + %5u - %5u = %5u score %5" PRId64 "\n", move_to_text(moves[i]).c_str(),
                                   nag_text(record.nag), record.white_wins, record.black_wins, record.draws, score);
            candidates.push_back({moves[i], score});
        }
        board.unmake_move();
    }

    // Step 5. The best score
    int64_t best = BOOK_SCORE_FLOOR;
    // With candidate scores 8, 24 and 1, best becomes 24.
    for (const Candidate &c : candidates) best = std::max(best, c.score);

    // Step 6. Moves near the best get a random bonus; the rest drop out
    for (Candidate &c : candidates) {
        // A candidate stays only if 15 × its score exceeds the best. With best 24: 15 × 1 = 15
        // drops out, while 15 × 8 = 120 stays.
        if (BOOK_CANDIDATE_SHARE * c.score > best) {
            // The draw lies in [0, 1], so the bonus reaches at most best × 1.2. For best 24 that
            // is 28.8, truncated to 28.
            const float draw = float(runtime_rand()) * BOOK_RANDOM_SCALE;
            c.score += int64_t(draw * (float(best) * BOOK_BONUS_FACTOR));
        } else {
            // If no score is above 0 (for example best −5, where 15 × −5 = −75), every candidate
            // drops to 0. Zero still beats the floor, so the earliest move is then picked.
            c.score = 0;
        }
    }

    // Step 7. The highest score, the earliest on ties
    Move chosen = NO_MOVE;
    int64_t chosen_score = BOOK_SCORE_FLOOR;
    for (const Candidate &c : candidates) {
        // The strict comparison keeps the earlier move when scores are equal.
        if (c.score > chosen_score) {
            chosen = c.move;
            chosen_score = c.score;
        }
    }
    return chosen;
}
