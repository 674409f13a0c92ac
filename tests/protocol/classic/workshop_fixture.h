// The book workshop of the real tolvek-classic driven through pipes, and the
// books it writes read back with Berkeley DB's own calls and compared with
// positions this test process plays itself.
#pragma once

#include "console_fixture.h"

#include <db.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>

#include "bitboards.h"
#include "board.h"
#include "book.h"
#include "game.h"
#include "hash.h"
#include "make_move.h"
#include "messages.h"
#include "notation.h"
#include "position.h"

inline const std::string W = "Tolvek/Book Edition> ";
inline const std::string SPANISH_W = "Tolvek/Edici\242n Libro> ";
inline const std::string E = "Tolvek/Book edition/Manual edition> ";
inline const std::string BUILD_PROMPTS =
    "Binary book name: Number of times that a position must be played to be added (default 2): "
    "Primary cache size in Mb (default 32Mb): Secondary cache size in Mb (default 16Mb): ";

// A book as its records: key halves to "white/black/draws nag".
using BookKeyHalves = std::pair<uint32_t, uint32_t>;
using BookRecords = std::map<BookKeyHalves, std::string>;

inline std::string record_text(const BookStats &s) {
    return std::to_string(s.white_wins) + "/" + std::to_string(s.black_wins) + "/" + std::to_string(s.draws) + " " +
           std::to_string(s.nag);
}

class ClassicWorkshop : public ClassicConsole {
protected:
    void SetUp() override {
        ClassicConsole::SetUp();
        set_language(LANGUAGE_ENGLISH);
    }

    // Enters the workshop, sends the lines and ends the input: what the
    // workshop printed after its first prompt, up to the console prompt that
    // ends the program.
    std::string workshop(const std::string &lines, const std::string &enter = "book") {
        const Transcript r = run(enter + "\n" + lines);
        EXPECT_EQ(r.code, 0);
        const std::string console = console_part(r.output);
        const std::string start = "\n" + P + "\n" + (message_language_of_run ? SPANISH_W : W);
        const std::string end = P + (message_language_of_run ? "Nos vemos!\n" : "Good bye!\n");
        EXPECT_EQ(console.substr(0, start.size()), start) << r.output;
        EXPECT_GE(console.size(), start.size() + end.size()) << r.output;
        if (console.size() < start.size() + end.size()) return console;
        EXPECT_EQ(console.substr(console.size() - end.size()), end) << r.output;
        return console.substr(start.size(), console.size() - start.size() - end.size());
    }

    // Every record of a book in the working directory, read with Berkeley DB's own calls.
    BookRecords read_book(const std::string &name) {
        BookRecords records;
        DB *db = nullptr;
        EXPECT_EQ(db_create(&db, nullptr, 0), 0);
        if (db->open(db, nullptr, (dir / name).c_str(), nullptr, DB_BTREE, DB_RDONLY, 0) != 0) {
            ADD_FAILURE() << "no book " << name;
            db->close(db, 0);
            return records;
        }
        DBC *cursor = nullptr;
        EXPECT_EQ(db->cursor(db, nullptr, &cursor, 0), 0);
        DBT key{}, data{};
        while (cursor->c_get(cursor, &key, &data, DB_NEXT) == 0) {
            EXPECT_EQ(key.size, 8u);
            EXPECT_EQ(data.size, 16u);
            const uint8_t *k = static_cast<const uint8_t *>(key.data);
            auto u32 = [](const uint8_t *b) { return uint32_t(b[0]) | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24; };
            uint8_t bytes[BOOK_STATS_BYTES];
            std::memcpy(bytes, data.data, sizeof bytes);
            records[{u32(k), u32(k + 4)}] = record_text(decode_book_stats(bytes));
        }
        cursor->c_close(cursor);
        db->close(db, 0);
        return records;
    }

    // The book key after playing the moves (coordinate text or English SAN)
    // from the initial position, here in the test process.
    static BookKeyHalves key_after(std::initializer_list<const char *> moves) {
        new_game();
        for (const char *text : moves) {
            MoveRecord move;
            const bool found = looks_like_move(text) ? parse_move_text(text, &move) : find_san_move(text, &move);
            EXPECT_TRUE(found) << text;
            search_ply = 0;
            make_move(move);
            rebuild_position();
        }
        const BookKey key = book_key();
        return {key.low, key.high};
    }

    // Set when the run speaks Spanish (its farewell differs).
    bool message_language_of_run = false;
};
