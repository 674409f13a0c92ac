// The UCI front end driven through pipes as a GUI drives it: identity and
// options, positions, searches and their bestmove lines, and the lines that
// arrive while a search runs.
#include "child_process.h"
#include "engine_process.h"
#include "move_referee.h"
#include "text_pattern.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int ms_until(Clock::time_point deadline) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// Generous bounds: the tests prove that an answer comes, never how fast.
constexpr int REPLY_MS = 5000;
constexpr int PROMPT_MS = 3000;
constexpr int QUIET_MS = 300;
// Long enough for a search without limits to show that it goes on.
constexpr int RUNNING_MS = 1000;
// "go movetime" in the timing test, and the least of it a search must use.
constexpr int MOVETIME_MS = 1000;
constexpr int MOVETIME_USED_MS = 500;
const std::string BESTMOVE = "bestmove ";
constexpr std::size_t MOVE_TEXT_LENGTH = 4;  // a move without promotion

// The identity block with the start-up defaults, as option name -> the rest
// of its line after "default ", in the order the block sends them.
const std::vector<std::pair<std::string, std::string>> DEFAULT_OPTIONS = {
    {"Hash", "type spin default 1 min 1 max 1024"},
    {"Clear Hash", "type button"},
    {"OwnBook", "type check default true"},
    {"NalimovPath", "type string default "},
    {"NalimovCache", "type spin default 1 min 1 max 64"},
    {"Ponder", "type check default true"},
    {"PlayFRC", "type check default false"},
    {"UseLazyEval", "type check default false"},
    {"UseNullMove", "type check default true"},
    {"EvaluationHash", "type spin default 1 min 1 max 512"},
    {"PawnHash", "type spin default 1 min 1 max 64"},
    {"QueenValue", "type spin default 900 min -2000 max 2000"},
    {"RookValue", "type spin default 500 min -2000 max 2000"},
    {"BishopValue", "type spin default 300 min -2000 max 2000"},
    {"KnightValue", "type spin default 300 min -2000 max 2000"},
    {"PawnValue", "type spin default 100 min -2000 max 2000"},
    {"NullMoveMin", "type spin default 200 min 0 max 600"},
    {"NullMoveMax", "type spin default 300 min 0 max 600"},
    {"AspirationWindow", "type spin default 35 min 0 max 9000"},
    {"CheckExtension", "type spin default 100 min 0 max 500"},
    {"RecaptureExtension", "type spin default 75 min 0 max 500"},
    {"OneReplyCheckExtension", "type spin default 75 min 0 max 500"},
    {"MateTheatExtension", "type spin default 75 min 0 max 500"},
    {"PawnPushExtension", "type spin default 75 min 0 max 500"},
    {"BookFile", "type string default libro.bin"},
    {"CreateLog", "type check default false"},
};

std::string identity_block(const std::vector<std::pair<std::string, std::string>> &options) {
    std::string block = "id name Tolvek 4.0\nid author Ildaro Vastrelli\n";
    for (const auto &[name, rest] : options) block += "option name " + name + " " + rest + "\n";
    return block + "uciok\n";
}

// The same block with one option's default replaced.
void set_default(std::vector<std::pair<std::string, std::string>> &options, const std::string &name,
                 const std::string &value) {
    for (auto &[option, rest] : options)
        if (option == name) {
            const std::size_t at = rest.find("default ") + std::string("default ").size();
            const std::size_t end = rest.find(" min ", at);
            rest = rest.substr(0, at) + value + (end == std::string::npos ? "" : rest.substr(end));
        }
}

const char *const START_MOVES[] = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                                   "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

bool is_start_move(const std::string &move) {
    for (const char *legal : START_MOVES)
        if (move == legal) return true;
    return false;
}

// The bestmove line, the line before it (which must be empty) and how long
// the answer took.
struct Bestmove {
    std::string line;
    std::string before;
    int elapsed_ms = 0;
};

class Uci : public EngineProcessTest {
protected:
    // The engine, switched to UCI, with its identity block read.
    std::unique_ptr<ChildProcess> start(std::string *block = nullptr) {
        auto process = launch();
        process->write_line("uci");
        std::string text;
        while (auto line = process->read_line(REPLY_MS)) {
            text += *line + "\n";
            if (*line == "uciok") break;
        }
        if (block) *block = text;
        return process;
    }

    // The block a new UCI front end shows: switching to WinBoard and back
    // is the one way to have it sent again.
    static std::string current_identity(ChildProcess &engine) {
        engine.write_line("xboard");
        EXPECT_EQ(engine.read_line(REPLY_MS), "feature done=0");
        engine.write_line("uci");
        std::string text;
        while (auto line = engine.read_line(REPLY_MS)) {
            text += *line + "\n";
            if (*line == "uciok") break;
        }
        return text;
    }

    // Reads up to the bestmove line; every line read on the way goes to seen.
    static Bestmove read_bestmove(ChildProcess &engine, int timeout_ms = REPLY_MS,
                                  std::vector<std::string> *seen = nullptr) {
        Bestmove result;
        const auto start_time = Clock::now();
        const auto deadline = start_time + std::chrono::milliseconds(timeout_ms);
        std::string previous = "(none)";
        while (Clock::now() < deadline) {
            auto line = engine.read_line(std::max(1, ms_until(deadline)));
            if (!line) break;
            if (line->rfind("bestmove", 0) == 0) {
                result.line = *line;
                result.before = previous;
                break;
            }
            if (seen) seen->push_back(*line);
            previous = *line;
        }
        result.elapsed_ms =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_time).count());
        return result;
    }

    // Every line printed within ms.
    static std::vector<std::string> lines_for(ChildProcess &engine, int ms) {
        std::vector<std::string> lines;
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < deadline) {
            if (auto line = engine.read_line(std::max(1, ms_until(deadline)))) lines.push_back(*line);
        }
        return lines;
    }

    // Reads the bestmove line and expects it to answer the position line: a
    // legal move, and a legal expected reply when one follows.
    static Bestmove expect_lawful_bestmove(ChildProcess &engine, const std::string &position,
                                           const std::string &what, int timeout_ms = REPLY_MS,
                                           std::vector<std::string> *seen = nullptr) {
        MoveReferee referee;
        EXPECT_TRUE(referee.set_uci_position(position)) << position;
        const Bestmove answer = read_bestmove(engine, timeout_ms, seen);
        std::string why;
        EXPECT_TRUE(referee.is_lawful_bestmove(answer.line, why)) << what << ": " << why;
        return answer;
    }

    // Waits until a search started by "go infinite" is surely running: the
    // ready answer comes from within it.
    static void await_running_search(ChildProcess &engine) {
        engine.write_line("isready");
        EXPECT_TRUE(engine.read_until("readyok", REPLY_MS));
    }

    static bool has_bestmove(const std::vector<std::string> &lines) {
        for (const auto &line : lines)
            if (line.rfind("bestmove", 0) == 0) return true;
        return false;
    }

    // The eight rank lines of a printed board, the eighth rank first. The
    // print is an empty line, the file line, a frame, each rank with a frame
    // below it, the file line and an empty line.
    static std::vector<std::string> read_board(ChildProcess &engine) {
        constexpr int LINES_AFTER_LAST_RANK = 3;
        std::vector<std::string> ranks;
        while (ranks.size() < 8) {
            auto line = engine.read_line(REPLY_MS);
            if (!line) return ranks;
            if (line->size() > 3 && line->compare(2, 2, " |") == 0) ranks.push_back(*line);
        }
        for (int i = 0; i < LINES_AFTER_LAST_RANK; ++i) engine.read_line(REPLY_MS);
        return ranks;
    }

    // The man on a square of a printed board: upper case white, lower case
    // black, '.' empty.
    static char man_at(const std::vector<std::string> &ranks, const std::string &square) {
        const int file = square[0] - 'a', row = '8' - square[1];
        if (row < 0 || row >= int(ranks.size())) return '?';
        const std::string cell = ranks[std::size_t(row)].substr(std::size_t(4 + 4 * file), 3);
        if (cell[0] == '=') return char(std::tolower(cell[1]));
        return cell[1] == ' ' || cell[1] == '.' ? '.' : cell[1];
    }

    // 'w' or 'b': the side to move is flagged beside its second rank.
    static char side_to_move(const std::vector<std::string> &ranks) {
        if (ranks.size() != 8) return '?';
        const auto flagged = [](const std::string &line) { return line.size() > 1 && line.back() == '#'; };
        return flagged(ranks[6]) ? 'w' : flagged(ranks[1]) ? 'b' : '?';
    }

    void quit(ChildProcess &engine) {
        engine.write_line("quit");
        EXPECT_EQ(engine.wait_exit(REPLY_MS), 0);
    }

};

}  // namespace

TEST_F(Uci, IdentityBlockWithDefaultsAndIgnoredLines) {
    std::string block;
    auto engine = start(&block);
    EXPECT_EQ(block, identity_block(DEFAULT_OPTIONS));
    // A second "uci", commands with nothing to do and unknown words: no reply.
    for (const char *line : {"uci", "stop", "ponderhit", "Isready", "debug on", "register later", "hello",
                             "setoption", "setoption name", "position", "ucinewgame"})
        engine->write_line(line);
    EXPECT_TRUE(engine->silent_for(QUIET_MS));
    engine->write_line("isready");
    EXPECT_EQ(engine->read_line(REPLY_MS), "readyok");
    quit(*engine);
}

TEST_F(Uci, SetoptionConversionsShowInTheNextIdentityBlock) {
    struct Case {
        const char *line;
        const char *option;  // nullptr: the line changes nothing
        const char *shown;
    };
    const Case cases[] = {
        {"setoption name Hash value 16", "Hash", "16"},
        {"setoption name Hash value 0", nullptr, nullptr},
        {"setoption name Hash value 1025", nullptr, nullptr},
        {"setoption name Hash value 4294967297", nullptr, nullptr},  // no 32-bit wrap to 1
        {"setoption name hash value 8", nullptr, nullptr},          // names are case-sensitive
        {"setoption name Hash 8", nullptr, nullptr},
        {"setoption Hash value 8", nullptr, nullptr},
        {"setoption name Hash value", nullptr, nullptr},
        {"setoption name PawnHash value 64", "PawnHash", "64"},
        {"setoption name PawnHash value 65", nullptr, nullptr},
        {"setoption name EvaluationHash value 4", "EvaluationHash", "4"},
        {"setoption name EvaluationHash value 513", nullptr, nullptr},
        {"setoption name NalimovCache value 8", "NalimovCache", "8"},
        {"setoption name NalimovCache value 65", nullptr, nullptr},
        {"setoption name NalimovPath value /Tables/Six Men", "NalimovPath", "/Tables/Six Men"},
        {"setoption name BookFile value Books/Main.bin", "BookFile", "Books/Main.bin"},
        {"setoption name BookFile value Books/Main.bin ", "BookFile", "Books/Main.bin"},  // no trailing blank
        {"setoption name OwnBook value false", "OwnBook", "false"},
        {"setoption name OwnBook value TRUE", nullptr, nullptr},  // only "true" is on
        {"setoption name UseLazyEval value true", "UseLazyEval", "true"},
        {"setoption name UseNullMove value yes", "UseNullMove", "false"},
        {"setoption name Ponder value false", "Ponder", "false"},
        {"setoption name PlayFRC value true", "PlayFRC", "true"},
        {"setoption name PlayFRC value false", "PlayFRC", "false"},
        {"setoption name NullMoveMin value 100", "NullMoveMin", "100"},  // stored 16
        {"setoption name NullMoveMax value 110", "NullMoveMax", "106"},  // 17 sixteenths
        {"setoption name NullMoveMax value 601", nullptr, nullptr},
        {"setoption name MateTheatExtension value 50", nullptr, nullptr},  // the advertised spelling
        {"setoption name MateThreatExtension value 50", "MateTheatExtension", "50"},  // stored 8
        {"setoption name CheckExtension value 33", "CheckExtension", "31"},           // 5 sixteenths
        {"setoption name CheckExtension value -1", nullptr, nullptr},
        {"setoption name RecaptureExtension value 500", "RecaptureExtension", "500"},
        {"setoption name OneReplyCheckExtension value 0", "OneReplyCheckExtension", "0"},
        {"setoption name PawnPushExtension value 501", nullptr, nullptr},
        {"setoption name AspirationWindow value 9000", "AspirationWindow", "9000"},
        {"setoption name AspirationWindow value 9001", nullptr, nullptr},
        {"setoption name QueenValue value -2000", "QueenValue", "-2000"},
        {"setoption name RookValue value 2001", nullptr, nullptr},
        {"setoption name KnightValue value 65861", "KnightValue", "325"},  // taken in 16 bits
        {"setoption name BishopValue value abc", "BishopValue", "0"},      // no number reads 0
        {"setoption name PawnValue value 70000", nullptr, nullptr},        // 4464 in 16 bits
    };
    auto engine = start();
    auto expected = DEFAULT_OPTIONS;
    for (const Case &c : cases) {
        engine->write_line(c.line);
        if (c.option) set_default(expected, c.option, c.shown);
        EXPECT_EQ(current_identity(*engine), identity_block(expected)) << c.line;
    }
    // Clearing the hash and switching the book file change nothing shown.
    engine->write_line("setoption name Clear Hash");
    EXPECT_EQ(current_identity(*engine), identity_block(expected));
    quit(*engine);
}

// A number beyond 64 bits in the settings file overflowed its conversion
// (the sanitizers stopped the debug build); it is ignored like any value out
// of its setting's range. The WinBoard front end reads the file.
TEST_F(Uci, SettingsFileNumbersBeyond64BitsAreIgnored) {
    std::ofstream(dir / "tolvek.ini") << "NullMoveMin: 7777777777777777777777777777777\n"
                                      << "CheckExtension: -7777777777777777777777777777777\n"
                                      << "NullMoveMax: 250\n";
    auto engine = start();
    auto expected = DEFAULT_OPTIONS;
    set_default(expected, "NullMoveMax", "250");
    EXPECT_EQ(current_identity(*engine), identity_block(expected));
    quit(*engine);
}

TEST_F(Uci, CreateLogOpensAndClosesTheLog) {
    auto engine = start();
    engine->write_line("setoption name CreateLog value true");
    engine->write_line("isready");
    EXPECT_EQ(engine->read_line(REPLY_MS), "readyok");
    const std::filesystem::path log = dir / "logs" / "log00000.txt";
    EXPECT_TRUE(std::filesystem::exists(log));
    auto expected = DEFAULT_OPTIONS;
    set_default(expected, "CreateLog", "true");
    EXPECT_EQ(current_identity(*engine), identity_block(expected));

    engine->write_line("setoption name CreateLog value false");
    engine->write_line("position startpos");
    set_default(expected, "CreateLog", "false");
    EXPECT_EQ(current_identity(*engine), identity_block(expected));
    quit(*engine);

    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("UCI Received: isready"), std::string::npos);
    EXPECT_EQ(text.str().find("position startpos"), std::string::npos);  // written after the log closed
}

TEST_F(Uci, PositionSetsTheBoardAndPlaysTheMovesThatParse) {
    struct Case {
        const char *line;
        int prints;  // boards printed: one after a FEN, one after a move list
        std::vector<std::pair<const char *, char>> men;
        char to_move;
    };
    const Case cases[] = {
        {"position startpos moves e2e4 zz e7e5", 1, {{"e4", 'P'}, {"e5", 'p'}, {"e2", '.'}, {"e7", '.'}}, 'w'},
        // Unknown second word: no new position, the moves go on from the last.
        {"position current moves g1f3", 1, {{"f3", 'N'}, {"e5", 'p'}, {"g1", '.'}}, 'b'},
        {"position startpos moves E2E4 e7e8q e2e5 d2d4", 1, {{"d4", 'P'}, {"e2", 'P'}, {"e4", '.'}}, 'b'},
        {"position fen 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", 1, {{"e2", 'P'}, {"e8", 'k'}, {"d2", '.'}}, 'b'},
        {"position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7",
         2,
         {{"e4", 'P'}, {"d7", 'k'}, {"e8", '.'}},
         'w'},
        // The history keeps room for the search: at ply 896 moves are refused.
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 448 moves g1f3 g8f6 e2e4 e7e5",
         2,
         {{"f3", 'N'}, {"f6", 'n'}, {"e2", 'P'}, {"e4", '.'}, {"e7", 'p'}},
         'w'},
    };
    auto engine = start();
    for (const Case &c : cases) {
        engine->write_line(c.line);
        std::vector<std::string> ranks;
        for (int i = 0; i < c.prints; ++i) ranks = read_board(*engine);
        ASSERT_EQ(ranks.size(), 8u) << c.line;
        for (const auto &[square, man] : c.men) EXPECT_EQ(man_at(ranks, square), man) << c.line << " " << square;
        EXPECT_EQ(side_to_move(ranks), c.to_move) << c.line;
    }
    // A position without a move list prints nothing.
    engine->write_line("position startpos");
    EXPECT_TRUE(engine->silent_for(QUIET_MS));
    // The long game still leaves the search its room.
    const std::string long_game = "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 448 moves g1f3 g8f6";
    engine->write_line(long_game);
    read_board(*engine);
    read_board(*engine);
    engine->write_line("go depth 6");
    expect_lawful_bestmove(*engine, long_game, "go depth 6 in a long game");
    quit(*engine);
}

TEST_F(Uci, BestmoveLineForms) {
    struct Case {
        std::vector<const char *> lines;
        const char *expected;  // a regular expression for the whole line
    };
    const Case cases[] = {
        // Ponder on: the expected reply follows.
        {{"position startpos", "go depth 5"}, "bestmove [a-h][1-8][a-h][1-8] ponder [a-h][1-8][a-h][1-8]"},
        // No legal move: the empty move, mated or stalemated, and no expected
        // reply left over from the search before.
        {{"position startpos moves f2f3 e7e5 g2g4 d8h4", "go depth 5"}, "bestmove a8a8 "},
        {{"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 5"}, "bestmove a8a8 "},
        // Mate with the move: nothing to ponder on. Asked again without a new
        // position, the same answer (the game result found before is no answer).
        {{"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go depth 5"}, "bestmove a1a8 "},
        {{"go depth 5"}, "bestmove a1a8 "},
        // One legal move is played without a search.
        {{"position fen k7/8/8/8/8/8/1r6/K7 w - - 0 1", "go depth 5"}, "bestmove a1b2 "},
        // Ponder off: the move and a blank.
        {{"setoption name Ponder value false", "position startpos", "go depth 5"}, "bestmove [a-h][1-8][a-h][1-8] "},
    };
    auto engine = start();
    std::string position = "position startpos";
    for (const Case &c : cases) {
        for (const char *line : c.lines) {
            engine->write_line(line);
            if (std::string(line).rfind("position ", 0) == 0) position = line;
        }
        const Bestmove answer = expect_lawful_bestmove(*engine, position, c.lines.back());
        EXPECT_TRUE(matches_pattern(answer.line, c.expected)) << c.lines.back() << ": " << answer.line;
        EXPECT_EQ(answer.before, "") << c.lines.back();
    }
    quit(*engine);
}

TEST_F(Uci, GoFormsThatEndByThemselves) {
    const char *const forms[] = {
        "go depth 0",  // kept at 1
        "go depth -3",
        "go depth 4",
        "go nodes 30000",
        "go movetime 300",
        "go movetime 0",  // the shortest time, not an unlimited search
        "go wtime 3000 btime 3000 winc 100 binc 100 movestogo 10",
        "go btime 2000 wtime 2000",
        "go wtime 9 btime 9",        // a nearly empty clock
        "go wtime -500 btime 1000",  // a flagged clock
        "go wtime 1500.9 btime 1500.9",
        "go searchmoves e2e4 d2d4 depth 3",
        "go mate 2 depth 3",
        "go depth 3 wtime",  // a keyword without its value is passed over
    };
    auto engine = start();
    engine->write_line("position startpos");
    for (const char *form : forms) {
        engine->write_line(form);
        const Bestmove answer = read_bestmove(*engine, REPLY_MS);
        ASSERT_EQ(answer.line.rfind(BESTMOVE, 0), 0u) << form;
        EXPECT_TRUE(is_start_move(answer.line.substr(BESTMOVE.size(), MOVE_TEXT_LENGTH)))
            << form << ": " << answer.line;
    }
    quit(*engine);
}

TEST_F(Uci, MovetimeIsKept) {
    auto engine = start();
    engine->write_line("position startpos moves e2e4");
    engine->write_line("go movetime " + std::to_string(MOVETIME_MS));
    const Bestmove answer = read_bestmove(*engine, REPLY_MS);
    EXPECT_EQ(answer.line.rfind(BESTMOVE, 0), 0u);
    EXPECT_GE(answer.elapsed_ms, MOVETIME_USED_MS);
    EXPECT_LT(answer.elapsed_ms, MOVETIME_MS + PROMPT_MS);
    quit(*engine);
}

TEST_F(Uci, GoInfiniteRunsUntilStopAndAnswersIsready) {
    auto engine = start();
    engine->write_line("position startpos");
    engine->write_line("go infinite");
    std::vector<std::string> lines = lines_for(*engine, RUNNING_MS);
    EXPECT_FALSE(has_bestmove(lines));
    engine->write_line("isready");
    bool ready = false;
    for (const auto &line : lines_for(*engine, RUNNING_MS)) {
        ready = ready || line == "readyok";
        EXPECT_NE(line.rfind("bestmove", 0), 0u) << "the search must go on after isready";
    }
    EXPECT_TRUE(ready);
    engine->write_line("stop");
    const Bestmove answer = expect_lawful_bestmove(*engine, "position startpos", "stop", PROMPT_MS);
    const std::string forms("bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8]| )");
    EXPECT_TRUE(matches_pattern(answer.line, forms)) << answer.line;
    EXPECT_EQ(answer.before, "");
    // The front end takes commands again.
    engine->write_line("isready");
    EXPECT_EQ(engine->read_line(REPLY_MS), "readyok");
    quit(*engine);
}

TEST_F(Uci, StopAnswersPromptlyAtAnyDepth) {
    auto engine = start();
    const std::string position = "position startpos moves d2d4 d7d5 c2c4";
    for (const int delay_ms : {0, 50, 400, 2000}) {
        engine->write_line(position);
        engine->write_line("go infinite");
        const std::vector<std::string> lines = lines_for(*engine, delay_ms);
        EXPECT_FALSE(has_bestmove(lines)) << delay_ms;
        engine->write_line("stop");
        const Bestmove answer =
            expect_lawful_bestmove(*engine, position, "stop after " + std::to_string(delay_ms) + " ms", PROMPT_MS);
        EXPECT_LT(answer.elapsed_ms, PROMPT_MS) << delay_ms;
    }
    quit(*engine);
}

TEST_F(Uci, SearchesThatEndByThemselvesWaitForStopOrPonderhit) {
    auto engine = start();
    // A mate found, and no legal move at all: the GUI still has to ask.
    for (const char *position : {"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
                                 "position startpos moves f2f3 e7e5 g2g4 d8h4"}) {
        for (const char *go : {"go infinite", "go ponder"}) {
            engine->write_line(position);
            engine->write_line(go);
            EXPECT_FALSE(has_bestmove(lines_for(*engine, RUNNING_MS))) << position << " " << go;
            engine->write_line("isready");
            EXPECT_EQ(read_bestmove(*engine, QUIET_MS).line, "") << "readyok must not end the wait";
            engine->write_line(std::string(go) == "go ponder" ? "ponderhit" : "stop");
            expect_lawful_bestmove(*engine, position, std::string(position) + " " + go, PROMPT_MS);
        }
    }
    quit(*engine);
}

TEST_F(Uci, PonderSearches) {
    auto engine = start();
    const std::string position = "position startpos moves e2e4";
    engine->write_line(position);
    // Stop ends a ponder search at once.
    engine->write_line("go ponder wtime 60000 btime 60000");
    EXPECT_FALSE(has_bestmove(lines_for(*engine, RUNNING_MS)));
    engine->write_line("stop");
    EXPECT_LT(expect_lawful_bestmove(*engine, position, "stop", PROMPT_MS).elapsed_ms, PROMPT_MS);

    // After a ponder hit the search keeps to the time it was given.
    engine->write_line("go ponder wtime 3000 btime 3000");
    EXPECT_FALSE(has_bestmove(lines_for(*engine, RUNNING_MS)));
    engine->write_line("ponderhit");
    expect_lawful_bestmove(*engine, position, "ponderhit");

    // With the ponder option off "go ponder" is a normal search.
    engine->write_line("setoption name Ponder value false");
    engine->write_line("go ponder depth 4");
    const Bestmove plain = expect_lawful_bestmove(*engine, position, "ponder off");
    EXPECT_TRUE(matches_pattern(plain.line, "bestmove [a-h][1-8][a-h][1-8] ")) << plain.line;
    quit(*engine);
}

// Lines that came during a search were once done at once on the board under
// it, or dropped. They wait for the answer and are then done in order.
TEST_F(Uci, LinesDuringASearchWaitForItsAnswer) {
    auto engine = start();
    engine->write_line("position startpos");
    engine->write_line("go infinite");
    for (const char *line : {"position startpos moves e2e4", "setoption name Hash value 8", "ponderhit", "uci"})
        engine->write_line(line);
    // Nothing answers them yet, and the search goes on.
    EXPECT_FALSE(has_bestmove(lines_for(*engine, RUNNING_MS)));
    engine->write_line("stop");
    engine->write_line("go depth 1");
    expect_lawful_bestmove(*engine, "position startpos", "stop", PROMPT_MS);
    // Then the position they set.
    expect_lawful_bestmove(*engine, "position startpos moves e2e4", "go depth 1 after the search");
    auto expected = DEFAULT_OPTIONS;
    set_default(expected, "Hash", "8");
    EXPECT_EQ(current_identity(*engine), identity_block(expected));

    quit(*engine);
}

// A "go" that came during a search once held the "stop" behind it, and the
// running search could then only be ended by "quit". "stop", "ponderhit" and
// "isready" act on the running search whatever waits before them; the
// waiting "go" then starts its own search and answers for itself.
TEST_F(Uci, AGoDuringASearchHoldsNothingBack) {
    auto engine = start();
    for (const char *go : {"go infinite", "go ponder"}) {
        const std::string what = std::string(go) + ", then go depth 1";
        engine->write_line("position startpos");
        engine->write_line(go);
        await_running_search(*engine);
        engine->write_raw("go depth 1\nstop\nisready\n");
        std::vector<std::string> seen;
        expect_lawful_bestmove(*engine, "position startpos", what, PROMPT_MS, &seen);
        expect_lawful_bestmove(*engine, "position startpos", what + ": its own search", REPLY_MS, &seen);
        // The burst's isready may be answered after either answer: a second
        // one makes sure it has come, and then comes itself.
        engine->write_line("isready");
        int readies = int(std::count(seen.begin(), seen.end(), "readyok"));
        for (; readies < 2 && engine->read_until("readyok", REPLY_MS).has_value(); ++readies) {
        }
        EXPECT_EQ(readies, 2) << what;
    }
    // Waiting lines keep their order: the position before the waiting "go"
    // is its position, and a second "stop" is for the search it starts.
    engine->write_line("position startpos");
    engine->write_line("go infinite");
    await_running_search(*engine);
    engine->write_raw("position startpos moves d2d4\ngo infinite\nstop\n");
    expect_lawful_bestmove(*engine, "position startpos", "the first stop", PROMPT_MS);
    EXPECT_FALSE(has_bestmove(lines_for(*engine, RUNNING_MS))) << "the waiting go runs until its own stop";
    engine->write_line("isready");
    EXPECT_TRUE(engine->read_until("readyok", REPLY_MS));
    engine->write_line("stop");
    expect_lawful_bestmove(*engine, "position startpos moves d2d4", "the second stop", PROMPT_MS);
    quit(*engine);
}

// A ponder miss sends "stop", "position" and "go" in one write; the position
// was once set under the unwinding search, whose answer then came from
// neither board (or an assertion stopped the debug build).
TEST_F(Uci, StopPositionAndGoInOneWriteAnswerBothPositions) {
    struct Case {
        const char *position, *go, *next_position, *next_go;
    } cases[] = {
        {"position fen 1n2kb1r/5pp1/2pp4/1p1n2qp/1p1PpRbP/rNN2P2/R1P1P1P1/2BQKB2 b k - 0 14", "go movetime 5000",
         "position startpos moves b2b4 f7f6 g2g4 e7e5 a2a3 f8b4 h2h4 b4c5 f2f3 g7g6 c2c4 d7d5", "go depth 3"},
        {"position fen 8/PPPPPPPP/8/8/8/8/pppppppp/K6k w - - 0 1", "go ponder",
         "position startpos moves b2b4 c7c5 f2f3 f7f6", "go depth 1"},
    };
    auto engine = start();
    for (const Case &c : cases) {
        for (const int delay_ms : {0, 450}) {
            const std::string what = std::string(c.go) + ", then the burst after " + std::to_string(delay_ms) + " ms";
            engine->write_line(c.position);
            engine->write_line(c.go);
            // The first search may also have ended by itself by then.
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            engine->write_raw(std::string("stop\n") + c.next_position + "\n" + c.next_go + "\n");
            expect_lawful_bestmove(*engine, c.position, what, PROMPT_MS);
            expect_lawful_bestmove(*engine, c.next_position, what + ": the next search");
        }
    }
    quit(*engine);
}

// A stop before the first iteration had finished answered the empty move a8a8.
TEST_F(Uci, StopRightAfterGoAnswersALegalMove) {
    auto engine = start();
    for (const char *position : {"position startpos", "position startpos moves e2e4 e7e5 g1f3",
                                 "position fen 1QQQQQQK/Q7/8/8/8/8/q7/1qqqqqqk w - - 0 1"}) {
        for (const char *go : {"go infinite", "go ponder", "go depth 30", "go movetime 10000"}) {
            engine->write_raw(std::string(position) + "\n" + go + "\nstop\n");
            const Bestmove answer = expect_lawful_bestmove(*engine, position, go, PROMPT_MS);
            EXPECT_EQ(answer.line.find("a8a8"), std::string::npos) << position << " " << go;
        }
    }
    quit(*engine);
}

// Queens everywhere make the first iterations explode: on a 5-second clock
// no move came for 25 seconds, as the clock was read from iteration 3 only.
TEST_F(Uci, TheClockEndsTheFirstIterationsToo) {
    auto engine = start();
    for (const char *position : {"position fen 1QQQQQQK/Q7/8/8/8/8/q7/1qqqqqqk w - - 0 1",
                                 "position fen QQQQQQQK/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk w - - 0 1"}) {
        engine->write_line(position);
        engine->write_line("go wtime 5000 btime 5000");
        expect_lawful_bestmove(*engine, position, "a 5-second clock", PROMPT_MS);
    }
    quit(*engine);
}

// A poll every 20000 nodes only took a long time to see a stop where every
// node is slow. The median of five stops is held to a bound that leaves room
// for a loaded machine and the sanitizers: it guards the poll by the clock,
// and is no speed figure.
TEST_F(Uci, StopIsAnsweredPromptlyWhereNodesAreSlow) {
    constexpr int MEDIAN_LIMIT_MS = 250;
    constexpr int SINGLE_LIMIT_MS = 3000;
    const std::string position = "position fen QQQQQQQK/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk w - - 0 1";
    auto engine = start();
    std::vector<int> delays;
    for (const int search_ms : {0, 20, 100, 300, 1000}) {
        engine->write_line(position);
        engine->write_line("go infinite");
        await_running_search(*engine);
        lines_for(*engine, search_ms);
        engine->write_line("stop");
        const Bestmove answer = expect_lawful_bestmove(*engine, position, "stop", SINGLE_LIMIT_MS);
        delays.push_back(answer.elapsed_ms);
    }
    std::vector<int> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    std::string all;
    for (const int ms : delays) all += " " + std::to_string(ms);
    EXPECT_LT(sorted[sorted.size() / 2], MEDIAN_LIMIT_MS) << "milliseconds from stop to bestmove:" << all;
    EXPECT_LT(sorted.back(), SINGLE_LIMIT_MS) << all;
    quit(*engine);
}

// When the engine's own rules called the game drawn it answered a8a8, though
// under UCI the GUI ends games and a legal move was owed.
TEST_F(Uci, DrawsByRuleStillGetALegalMove) {
    auto engine = start();
    for (const char *position : {
             "position fen r1r5/3k4/8/8/R7/8/8/3K3R w - - 100 3 moves a4a5",  // fifty-move counter 101
             "position fen 8/4k3/8/8/8/8/8/5K2 w - - 2 2",                    // bare kings
             "position fen 8/4k3/8/8/8/8/8/4KN2 w - - 0 1",                   // a lone knight
             "position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8",  // the third time
         }) {
        engine->write_line(position);
        engine->write_line("go depth 2");
        const Bestmove answer = expect_lawful_bestmove(*engine, position, "go depth 2");
        EXPECT_EQ(answer.line.find("a8a8"), std::string::npos) << position;
    }
    quit(*engine);
}

// With two rooks on one side the nearer one castled in a standard game,
// through the corner rook's path; the move must be refused.
TEST_F(Uci, CastlingNeedsTheCornerRook) {
    struct Case {
        const char *fen, *castling, *king_square;
        char king;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1", "e1c1", "e1", 'K'},
        {"rr2k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "e8", 'k'},
    };
    auto engine = start();
    for (const Case &c : cases) {
        const std::string position = std::string("position fen ") + c.fen;
        engine->write_line(position + " moves " + c.castling);
        read_board(*engine);
        const std::vector<std::string> ranks = read_board(*engine);
        ASSERT_EQ(ranks.size(), 8u) << c.fen;
        EXPECT_EQ(man_at(ranks, c.king_square), c.king) << c.fen;
        engine->write_line("go depth 3");
        expect_lawful_bestmove(*engine, position, "go depth 3");
    }
    quit(*engine);
}

// A position line longer than the 4095-character buffer was cut, and its
// rest read as a line of its own: the engine then answered for another board.
// A castling letter whose rook has left its corner (LCT II's CMB.06) once
// set up the start position instead, and the engine answered b1c3.
TEST_F(Uci, ACastlingLetterWithoutItsRookKeepsThePosition) {
    const std::string placement = "2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w ";
    auto engine = start();
    for (const char *moves : {"", " moves e5f6"}) {
        // The referee is given the position without the letter: the same game.
        const std::string position = "position fen " + placement + "q - 0 1" + moves;
        engine->write_line(position);
        engine->write_line("go depth 3");
        expect_lawful_bestmove(*engine, "position fen " + placement + "- - 0 1" + moves, position);
    }
    quit(*engine);
}

TEST_F(Uci, LinesUpToTheLongestGameAreReadWhole) {
    // Knights out and back 220 times, then 1. e4: 881 plies in 4429 characters.
    std::string position = "position startpos moves";
    for (int i = 0; i < 220; ++i) position += " g1f3 g8f6 f3g1 f6g8";
    position += " e2e4";
    auto engine = start();
    engine->write_line(position);
    std::vector<std::string> ranks = read_board(*engine);
    ASSERT_EQ(ranks.size(), 8u);
    EXPECT_EQ(man_at(ranks, "e4"), 'P');
    EXPECT_EQ(man_at(ranks, "g1"), 'N');
    EXPECT_EQ(side_to_move(ranks), 'b');
    engine->write_line("go depth 2");
    expect_lawful_bestmove(*engine, position, "go depth 2 after the long line");

    // Longer than any game the history holds: refused as a whole, nothing of
    // it is done, and the board stays.
    std::string overlong = "position startpos moves d2d4";
    while (overlong.size() <= 20000) overlong += " g1f3 g8f6 f3g1 f6g8";
    engine->write_line(overlong);
    EXPECT_TRUE(engine->silent_for(QUIET_MS));
    engine->write_line("position current moves");
    ranks = read_board(*engine);
    ASSERT_EQ(ranks.size(), 8u);
    EXPECT_EQ(man_at(ranks, "e4"), 'P');
    EXPECT_EQ(man_at(ranks, "d4"), '.');
    quit(*engine);
}

// Fifteen queens a side pass the reader; a search stopped in such a position
// once answered a move from another board.
TEST_F(Uci, CrowdedPositionsGetLegalMoves) {
    auto engine = start();
    for (const char *position : {"position fen QQQQQQQK/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk w - - 0 1",
                                 "position fen QQQQQQQK/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk b - - 0 1"}) {
        engine->write_line(position);
        // A search that ends before its stop leaves the stop to the idle
        // engine, which ignores it: two answers either way.
        engine->write_raw("go depth 1\nstop\ngo depth 1\nstop\n");
        expect_lawful_bestmove(*engine, position, "go depth 1, stop", PROMPT_MS);
        expect_lawful_bestmove(*engine, position, "the second go depth 1", PROMPT_MS);
        engine->write_line("go movetime 200");
        expect_lawful_bestmove(*engine, position, "go movetime 200", PROMPT_MS);
    }
    quit(*engine);
}

TEST_F(Uci, QuitAndEndOfInputEndTheProgramInEverySearchMode) {
    for (const char *go : {"", "go infinite", "go ponder", "go movetime 5000"}) {
        for (const bool end_of_input : {false, true}) {
            auto engine = start();
            engine->write_line("position startpos");
            if (*go) engine->write_line(go);
            lines_for(*engine, QUIET_MS);
            if (end_of_input)
                engine->close_input();
            else
                engine->write_line("quit");
            EXPECT_EQ(engine->wait_exit(PROMPT_MS), 0) << go << (end_of_input ? " end of input" : " quit");
        }
    }
}

TEST_F(Uci, XboardSwitchesToWinboard) {
    auto engine = start();
    engine->write_line("xboard");
    EXPECT_EQ(engine->read_line(REPLY_MS), "feature done=0");
    engine->write_line("ping 7");
    EXPECT_EQ(engine->read_line(REPLY_MS), "pong 7");
    quit(*engine);
}
