// The real tolvek-classic under WinBoard, driven as a GUI drives it: started
// in an empty directory with its own tolvek.ini (the book off unless a test
// says otherwise), switched to the protocol by "xboard", and read line by
// line, every move it sends checked against the legal moves of the position
// the GUI meant.
#pragma once

#include "stockfish_referee.h"
#include "console_fixture.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr const char *START_POSITION_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline const std::string NO_BOOK_INI = "openingsbook: false\n";
inline const std::string EXTRA_INFO_INI = "openingsbook: false\nextrainfo: true\n";
constexpr int SEARCH_TIMEOUT_MS = 30000;

class ClassicWinboard : public ClassicConsole {
protected:
    // Starts the engine with the configuration and enters the protocol; the
    // console's own output is read and dropped.
    void start_winboard(const std::string &ini = NO_BOOK_INI) {
        write_file("tolvek.ini", ini);
        engine = start();
        engine->write_line("xboard");
        engine->write_line("ping 1000");
        ASSERT_TRUE(engine->read_until("pong 1000", 10000).has_value());
    }
    void send(const std::string &line) { engine->write_line(line); }
    // Several lines in one write, as a GUI's burst arrives.
    void burst(const std::vector<std::string> &lines) {
        std::string text;
        for (const std::string &line : lines) text += line + "\n";
        engine->write_raw(text);
    }
    // Sends a line, then a ping, and returns what came before the pong. In
    // WinBoard mode the ping ends a search, so only lines that start none, or
    // whose search may stop at once, are asked this way.
    std::vector<std::string> ask(const std::string &line) {
        const std::string pong = "pong " + std::to_string(++pings);
        engine->write_line(line);
        engine->write_line("ping " + std::to_string(pings));
        auto lines = engine->read_until(pong, SEARCH_TIMEOUT_MS);
        EXPECT_TRUE(lines.has_value()) << line;
        return lines.value_or(std::vector<std::string>{});
    }
    // Reads up to the engine's move line and checks it against the referee's
    // position, where it is then played; no line on the way may refuse a
    // move or a command. The lines before the move line go into before.
    std::string expect_legal_move(StockfishReferee &referee, const std::string &what,
                                  std::vector<std::string> *before = nullptr) {
        while (auto line = engine->read_line(SEARCH_TIMEOUT_MS)) {
            EXPECT_EQ(line->find("Illegal"), std::string::npos) << what << ": " << *line;
            EXPECT_NE(line->rfind("Error", 0), 0u) << what << ": " << *line;
            if (line->rfind("move ", 0) != 0) {
                if (before) before->push_back(*line);
                continue;
            }
            const std::string move = line->substr(5);
            EXPECT_TRUE(referee.play(move)) << what << ": the engine played " << move;
            return move;
        }
        ADD_FAILURE() << what << ": no move";
        return "";
    }
    // Sets fen up in the engine, with thinking lines off and searches to
    // depth plies; a referee on the same position.
    StockfishReferee set_up(const std::string &fen, int depth) {
        ask("nopost");
        ask("sd " + std::to_string(depth));
        ask("setboard " + fen);
        StockfishReferee referee;
        EXPECT_TRUE(referee.set_position(fen)) << fen;
        return referee;
    }
    // The next count lines that are not empty, each engine move checked
    // against the referee's position and played there; a move line reads
    // "move" unless moves_by_name.
    std::vector<std::string> next_lines(StockfishReferee &referee, std::size_t count, const std::string &what,
                                        bool moves_by_name = false) {
        std::vector<std::string> lines;
        while (lines.size() < count) {
            auto line = engine->read_line(SEARCH_TIMEOUT_MS);
            if (!line) {
                ADD_FAILURE() << what << ": " << lines.size() << " of " << count << " lines";
                break;
            }
            if (line->empty()) continue;
            const bool is_move = line->rfind("move ", 0) == 0;
            if (is_move) {
                EXPECT_TRUE(referee.play(line->substr(5))) << what << ": " << *line;
            }
            lines.push_back(is_move && !moves_by_name ? "move" : *line);
        }
        return lines;
    }
    // Reads until a line that begins with prefix; returns it, empty on timeout.
    std::string line_starting(const std::string &prefix, int timeout_ms = SEARCH_TIMEOUT_MS) {
        while (auto line = engine->read_line(timeout_ms))
            if (line->rfind(prefix, 0) == 0) return *line;
        return "";
    }

    std::unique_ptr<ChildProcess> engine;
    int pings = 0;
};
