// The real tolvek-classic under UCI, driven as a GUI drives it, and the check
// of every answer against the legal moves of the position the GUI meant, as
// stockfish knows them.
#pragma once

#include "console_fixture.h"
#include "stockfish_referee.h"

#include <optional>
#include <sstream>

// Enough for any search these tests start to answer, on a loaded machine too.
constexpr int ANSWER_TIMEOUT_MS = 20000;

class ClassicUci : public ClassicConsole {
protected:
    // No book: a missing one would be reported before every early search.
    void SetUp() override {
        if (!fs::exists(STOCKFISH)) GTEST_SKIP() << STOCKFISH << " referees the moves and is not installed";
        ClassicConsole::SetUp();
        write_file("tolvek.ini", "OpeningsBook: false\n");
    }
    // The program in UCI mode, its identity block read.
    std::unique_ptr<ChildProcess> start_uci() {
        auto engine = start();
        engine->write_line("uci");
        EXPECT_TRUE(engine->read_until("uciok"));
        return engine;
    }
};

// The answer of a bestmove line, or nothing when the line is none.
struct BestMove {
    std::string move;
    std::string ponder;  // empty without a ponder move
};
inline std::optional<BestMove> parse_bestmove(const std::string &line) {
    std::istringstream words(line);
    std::string keyword, ponder_word;
    BestMove answer;
    if (!(words >> keyword >> answer.move) || keyword != "bestmove") return std::nullopt;
    if (words >> ponder_word && (ponder_word != "ponder" || !(words >> answer.ponder))) return std::nullopt;
    return answer;
}

// Whether a bestmove line answers the position meant: a legal move, "xxxx"
// only when there is none, and an expected reply, when one is given, legal
// after the move. why tells what is wrong.
inline bool is_lawful_bestmove(StockfishReferee &meant, const std::string &line, std::string &why) {
    const std::optional<BestMove> answer = parse_bestmove(line);
    if (!answer) {
        why = "\"" + line + "\" is no bestmove line";
        return false;
    }
    if (answer->move == "xxxx") {
        if (meant.legal_moves().empty()) return answer->ponder.empty();
        why = "\"" + line + "\" answers no move where legal moves exist";
        return false;
    }
    if (!meant.is_legal(answer->move)) {
        why = "\"" + line + "\" answers an illegal move";
        return false;
    }
    if (answer->ponder.empty()) return true;
    StockfishReferee after = meant;
    after.play(answer->move);
    if (after.is_legal(answer->ponder)) return true;
    why = "\"" + line + "\" expects an illegal reply";
    return false;
}

// Reads up to the next bestmove line and checks it against the position
// meant; returns the line, empty when none came.
inline std::string expect_lawful_bestmove(ChildProcess &engine, StockfishReferee &meant,
                                          int timeout_ms = ANSWER_TIMEOUT_MS) {
    if (!engine.read_until_prefix("bestmove", timeout_ms)) {
        ADD_FAILURE() << "no bestmove within " << timeout_ms << " ms";
        return "";
    }
    std::string why;
    EXPECT_TRUE(is_lawful_bestmove(meant, engine.last_line(), why)) << why;
    return engine.last_line();
}

// The lines up to the "readyok" that answers an "isready" sent now.
inline std::vector<std::string> lines_until_ready(ChildProcess &engine) {
    engine.write_line("isready");
    auto lines = engine.read_until("readyok");
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(std::vector<std::string>{});
}

// The referee's position of a UCI "position" line.
inline StockfishReferee position_of(const std::string &line) {
    StockfishReferee meant;
    EXPECT_TRUE(meant.set_uci_position(line)) << line;
    return meant;
}
