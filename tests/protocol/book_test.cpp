// The opening book seen from a GUI: a book file in the engine's working
// directory answers the first moves of a game under WinBoard and UCI, and
// the settings and set-up positions that keep the engine out of its book.
#include "book_builder.h"
#include "bitboard.h"
#include "board.h"
#include "child_process.h"
#include "engine_process.h"
#include "scratch_directory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int BOOK_REPLY_MS = 20000;
const std::string BOOK_NAME = "libro.bin";
const std::string LOG_NAME = "tolveklog.txt";
const std::string LOG_SETTINGS = "CreateLog: true\nLogInSingleFile: true\n";
const std::string START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";



// A book for white's first two moves: 1.a3, and 2.h3 after 1...e5, moves
// that no search of the engine would choose. Keys come from this process's
// own board, which uses the engine's key tables.
void write_two_move_book(const fs::path &path) {
    static bool tables_built = false;
    if (!tables_built) {
        game_board.init_zobrist_keys();
        init_tables();
        tables_built = true;
    }
    using book_builder::entry;
    game_board.new_game();
    std::vector<BookRecord> records = {entry(game_board, "a2a3", 10, 0, 0)};
    for (const char *move : {"a2a3", "e7e5"}) game_board.make_move(game_board.parse_move(move));
    records.push_back(entry(game_board, "h2h3", 10, 0, 0));
    book_builder::write_book(path.string(), records);
}

// Each test starts its engines in its own empty working directory.
class Book : public EngineProcessTest {
protected:
    // Starts the engine in folder under WinBoard with the settings file text.
    void start_winboard(const fs::path &folder, const std::string &settings) {
        write_text_file(folder / "tolvek.ini", settings);
        engine = launch(folder);
        engine->write_line("xboard");
        ASSERT_EQ(engine->read_line(), "feature done=0");
        engine->write_line("nopost");
    }
    // Sends the line and returns the lines up to the engine's move line,
    // which ends the list; empty lines are left out.
    std::vector<std::string> until_move(const std::string &line) {
        engine->write_line(line);
        std::vector<std::string> lines;
        while (auto next = engine->read_line(BOOK_REPLY_MS)) {
            if (next->empty()) continue;
            lines.push_back(*next);
            if (next->rfind("move ", 0) == 0) return lines;
        }
        ADD_FAILURE() << "no move after " << line;
        return lines;
    }
    // Ends the engine and returns its log.
    std::string quit_and_read_log(const fs::path &folder) {
        engine->write_line("quit");
        EXPECT_EQ(engine->wait_exit(), 0);
        engine.reset();
        return read_text_file(folder / LOG_NAME);
    }
    static bool has_line(const std::string &text, const std::string &line) {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }
    std::unique_ptr<ChildProcess> engine;
};

TEST_F(Book, WinboardGameOpensFromTheBook) {
    write_two_move_book(dir / BOOK_NAME);
    start_winboard(dir, LOG_SETTINGS);
    engine->write_line("new");
    engine->write_line("sd 2");
    EXPECT_EQ(until_move("go"), (std::vector<std::string>{"0 1 0 0 a3 (Book move)", "move a2a3"}));
    EXPECT_EQ(until_move("usermove e7e5"), (std::vector<std::string>{"0 1 0 0 h3 (Book move)", "move h2h3"}));
    // Out of the book: the engine searches.
    const std::vector<std::string> searched = until_move("usermove b8c6");
    for (const std::string &line : searched) EXPECT_EQ(line.find("(Book move)"), std::string::npos) << line;

    const std::string log = quit_and_read_log(dir);
    EXPECT_TRUE(has_line(log, "## This position has been played 10 times")) << log;
    EXPECT_TRUE(has_line(log, "## and there are 1 possible moves in the book")) << log;
    EXPECT_TRUE(has_line(log, "## (a2a3 ) +    10 -     0 =     0 score    10")) << log;
    EXPECT_TRUE(has_line(log, "## (h2h3 ) +    10 -     0 =     0 score    10")) << log;
    EXPECT_TRUE(has_line(log, "## This position don't have moves in the book")) << log;
}

TEST_F(Book, WinboardWithoutItsBook) {
    struct Case {
        const char *what;
        std::string settings;
        const char *book_name;  // nullptr: no book file
        std::string setup;      // a command before "go", or nothing
        bool book_move;
        const char *log_line;  // expected in the log, or nullptr
    } cases[] = {
        {"no book file", LOG_SETTINGS, nullptr, "", false, "## I can't open file libro.bin!"},
        {"book switched off", LOG_SETTINGS + "OpeningsBook: false\n", "libro.bin", "", false, nullptr},
        {"a set-up position", LOG_SETTINGS, "libro.bin", "setboard " + START_FEN, false, nullptr},
        {"a book named in the settings", LOG_SETTINGS + "OPNBookFile: books\\mine.bin\n", "books/mine.bin", "", true,
         "## This position has been played 10 times"},
    };
    for (const Case &c : cases) {
        const fs::path folder = dir / c.what;
        fs::create_directories(folder);
        if (c.book_name) {
            fs::create_directories((folder / c.book_name).parent_path());
            write_two_move_book(folder / c.book_name);
        }
        start_winboard(folder, c.settings);
        engine->write_line("new");
        engine->write_line("sd 1");
        if (!c.setup.empty()) engine->write_line(c.setup);
        const std::vector<std::string> lines = until_move("go");
        const bool announced = !lines.empty() && lines.front() == "0 1 0 0 a3 (Book move)";
        EXPECT_EQ(announced, c.book_move) << c.what;
        const std::string log = quit_and_read_log(folder);
        if (c.log_line) {
            EXPECT_TRUE(has_line(log, c.log_line)) << c.what << "\n" << log;
        }
        EXPECT_EQ(has_line(log, "## This position has been played 10 times"), c.book_move) << c.what;
    }
}

TEST_F(Book, UciGoAnswersWithTheBookMove) {
    write_two_move_book(dir / BOOK_NAME);
    engine = launch();
    engine->write_line("uci");
    ASSERT_TRUE(engine->read_until("uciok", BOOK_REPLY_MS));
    struct Case {
        const char *position, *bestmove;
    } cases[] = {
        {"position startpos", "bestmove a2a3 "},
        {"position startpos moves a2a3 e7e5", "bestmove h2h3 "},
    };
    for (const Case &c : cases) {
        engine->write_line(c.position);
        engine->write_line("go depth 3");
        std::string reply;
        while (auto line = engine->read_line(BOOK_REPLY_MS))
            if (line->rfind("bestmove ", 0) == 0) {
                reply = *line;
                break;
            }
        EXPECT_EQ(reply, c.bestmove) << c.position;
    }
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}

}  // namespace
