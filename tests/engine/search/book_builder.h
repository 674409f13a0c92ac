// Builds small opening-book files for tests: records keyed by the engine's
// own position keys, written byte by byte in the file's little-endian layout
// (independently of the reader's decoding).
#pragma once

#include "board.h"
#include "opening_book.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace book_builder {

// The key of the position after the coordinate move on board; the board is
// left as it was. Throws when the move is not legal there.
inline uint64_t key_after(Board &board, const char *move_text) {
    const Move move = board.parse_move(move_text);
    if (move == NO_MOVE || !board.make_move(move)) throw std::invalid_argument(move_text);
    const uint64_t key = board.position_key;
    board.unmake_move();
    return key;
}

// A record for the position after the move on board.
inline BookRecord entry(Board &board, const char *move_text, uint32_t white_wins, uint32_t black_wins,
                        uint32_t draws, uint32_t nag = 0) {
    const uint64_t key = key_after(board, move_text);
    return BookRecord{uint32_t(key), uint32_t(key >> 32), white_wins, black_wins, draws, nag};
}

inline BookRecord entry_for_key(uint64_t key, uint32_t white_wins = 0, uint32_t black_wins = 0,
                                uint32_t draws = 0, uint32_t nag = 0) {
    return BookRecord{uint32_t(key), uint32_t(key >> 32), white_wins, black_wins, draws, nag};
}

// Writes the records sorted by key, then trailing_bytes bytes of 0xFF (a
// partial record the reader must never take for one).
inline void write_book(const std::string &path, std::vector<BookRecord> records, std::size_t trailing_bytes = 0) {
    std::sort(records.begin(), records.end(),
              [](const BookRecord &a, const BookRecord &b) { return a.key() < b.key(); });
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto put_word = [&out](uint32_t word) {
        for (std::size_t byte = 0; byte < BOOK_FIELD_SIZE; ++byte) out.put(char(word >> (8 * byte)));
    };
    for (const BookRecord &r : records) {
        put_word(r.key_low);
        put_word(r.key_high);
        put_word(r.white_wins);
        put_word(r.black_wins);
        put_word(r.draws);
        put_word(r.nag);
    }
    for (std::size_t i = 0; i < trailing_bytes; ++i) out.put(char(0xFF));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace book_builder
