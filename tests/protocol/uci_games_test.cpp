// Whole games: tolvek over UCI against a weakened UCI opponent, and tolvek
// behind the UCI-to-xboard adapter against an xboard engine. The driver keeps
// the game and referees every move with the engine's own board.
#include "child_process.h"
#include "move_referee.h"
#include "engine_process.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const char *const OPPONENT_UCI = "/usr/games/stockfish";
const char *const ADAPTER = "/usr/games/polyglot";
const char *const OPPONENT_XBOARD = "/usr/games/fairymax";

// Games end by the rules or are adjudicated drawn after this many plies.
constexpr int PLY_CAP = 150;
constexpr int FIFTY_MOVE_PLIES = 100;
constexpr int REPETITIONS_FOR_DRAW = 3;
// Longest wait for one move, whatever the clocks say.
constexpr int MOVE_TIMEOUT_MS = 15000;
constexpr int HANDSHAKE_MS = 10000;

int ms_since(Clock::time_point start) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Lines no engine may print while playing.
bool is_complaint(const std::string &text) {
    const std::string line = lower_case(text);
    return line.find("error") != std::string::npos || line.find("illegal") != std::string::npos;
}

// The rules: every move must be legal, and the game ends by mate, stalemate,
// the fifty-move rule, threefold repetition or insufficient material.
class Referee {
public:
    // Plays a move given in coordinate text; false when it is not legal here.
    bool play(const std::string &text) {
        if (!board.play(text)) return false;
        moves.push_back(text);
        return true;
    }

    // Empty while the game goes on, else why it ended.
    std::string result() {
        if (board.legal_moves().empty())
            return board.in_check() ? (board.white_to_move() ? "0-1 mate" : "1-0 mate") : "1/2-1/2 stalemate";
        if (board.fifty_counter() >= FIFTY_MOVE_PLIES) return "1/2-1/2 fifty moves";
        if (board.repetitions() >= REPETITIONS_FOR_DRAW) return "1/2-1/2 repetition";
        if (board.insufficient_material()) return "1/2-1/2 insufficient material";
        if (int(moves.size()) >= PLY_CAP) return "1/2-1/2 move cap";
        return "";
    }

    std::string move_list() const {
        std::string text;
        for (const auto &move : moves) text += " " + move;
        return text;
    }

    bool white_to_move() const { return moves.size() % 2 == 0; }

    std::vector<std::string> moves;

private:
    MoveReferee board;
};

// One engine on pipes, with every line it printed kept for the report.
class Player {
public:
    Player(const std::string &player_name, const std::string &program, const std::vector<std::string> &args,
           const std::string &directory)
        : name(player_name), process(program, args, directory, true) {}

    void send(const std::string &line) { process.write_line(line); }

    // Reads until a line starts with one of the prefixes; complaints fail
    // the test.
    std::optional<std::string> await_any(const std::vector<std::string> &prefixes, int timeout_ms) {
        const auto start = Clock::now();
        while (ms_since(start) < timeout_ms) {
            auto line = process.read_line(std::max(1, timeout_ms - ms_since(start)));
            if (!line) break;
            EXPECT_FALSE(is_complaint(*line)) << name << ": " << *line;
            for (const auto &prefix : prefixes)
                if (line->rfind(prefix, 0) == 0) return line;
        }
        ADD_FAILURE() << name << " sent no line starting with \"" << prefixes.front() << "\" within " << timeout_ms
                      << " ms";
        return std::nullopt;
    }
    std::optional<std::string> await(const std::string &prefix, int timeout_ms) {
        return await_any({prefix}, timeout_ms);
    }

    // The word after the prefix of the awaited line, in lower case.
    std::string move_after(const std::string &prefix, int timeout_ms) {
        auto line = await(prefix, timeout_ms);
        if (!line) return "";
        std::string move = line->substr(prefix.size());
        move = move.substr(0, move.find(' '));
        return lower_case(move);
    }

    // Only our own program promises exit code 0; the others must just end.
    void quit(bool exit_code_zero) {
        send("quit");
        const int code = process.wait_exit(HANDSHAKE_MS);
        EXPECT_NE(code, -1) << name << " did not end";
        if (exit_code_zero) {
            EXPECT_EQ(code, 0) << name;
        }
    }

    std::string name;
    ChildProcess process;
};

class UciGames : public EngineProcessTest {
protected:
    void SetUp() override {
        for (const char *program : {OPPONENT_UCI, ADAPTER, OPPONENT_XBOARD})
            if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not installed";
    }

    std::unique_ptr<Player> start_uci(const std::string &name, const std::string &program,
                                      const std::vector<std::string> &options) {
        auto player = std::make_unique<Player>(name, program, std::vector<std::string>{}, dir.string());
        player->send("uci");
        player->await("uciok", HANDSHAKE_MS);
        for (const auto &option : options) player->send("setoption name " + option);
        player->send("ucinewgame");
        player->send("isready");
        player->await("readyok", HANDSHAKE_MS);
        return player;
    }

    // Plays one game of tolvek against the weakened UCI opponent. With
    // clock_ms, tolvek plays on a clock with an increment and must not
    // overstep it; otherwise it gets a fixed time per move.
    void play_against_uci_opponent(bool tolvek_white, int clock_ms, int increment_ms) {
        auto tolvek = start_uci("tolvek", TOLVEK_BINARY, {"Hash value 8"});
        auto opponent = start_uci("opponent", OPPONENT_UCI,
                                  {"Skill Level value 0", "Threads value 1", "Hash value 16"});
        Referee referee;
        int tolvek_clock = clock_ms;
        std::string result;
        while ((result = referee.result()).empty()) {
            const bool tolvek_to_move = referee.white_to_move() == tolvek_white;
            Player &player = tolvek_to_move ? *tolvek : *opponent;
            player.send("position startpos" + (referee.moves.empty() ? "" : " moves" + referee.move_list()));
            const auto start = Clock::now();
            if (!tolvek_to_move) {
                player.send("go movetime 50");
            } else if (clock_ms) {
                const std::string own = std::to_string(tolvek_clock), other = std::to_string(clock_ms);
                const std::string inc = std::to_string(increment_ms);
                player.send("go wtime " + (tolvek_white ? own : other) + " btime " + (tolvek_white ? other : own) +
                            " winc " + inc + " binc " + inc);
            } else {
                player.send("go movetime 100");
            }
            const std::string move = player.move_after("bestmove ", MOVE_TIMEOUT_MS);
            if (tolvek_to_move && clock_ms) {
                tolvek_clock -= ms_since(start);
                ASSERT_GT(tolvek_clock, 0) << "tolvek overstepped its clock at ply " << referee.moves.size();
                tolvek_clock += increment_ms;
            }
            ASSERT_TRUE(referee.play(move)) << player.name << " played \"" << move << "\" after"
                                            << referee.move_list();
        }
        std::cout << "game: " << result << " after" << referee.move_list() << "\n";
        tolvek->quit(true);
        opponent->quit(false);
    }

};

}  // namespace

TEST_F(UciGames, SlowTwoGamesAgainstAUciOpponent) {
    play_against_uci_opponent(true, 0, 0);
    play_against_uci_opponent(false, 6000, 100);
}

TEST_F(UciGames, SlowGameBehindTheXboardAdapter) {
    constexpr int TOLVEK_CLOCK_CS = 1000;  // ten seconds, sudden death
    constexpr int OPPONENT_DEPTH = 3;
    const std::filesystem::path ini = dir / "adapter.ini";
    {
        std::ofstream file(ini);
        file << "[PolyGlot]\n"
             << "EngineCommand = " << TOLVEK_BINARY << "\n"
             << "EngineDir = " << dir.string() << "\n"
             << "Book = false\n"
             << "Resign = false\n"
             << "[Engine]\n"
             << "Hash = 8\n";
    }
    Player adapter("adapter", ADAPTER, {ini.string()}, dir.string());
    Player opponent("xboard opponent", OPPONENT_XBOARD, {}, dir.string());
    for (Player *player : {&adapter, &opponent}) {
        player->send("xboard");
        player->send("protover 2");
        player->await("feature done=1", HANDSHAKE_MS);
        player->send("new");
        player->send("easy");
        player->send("ping 1");
        player->await("pong 1", HANDSHAKE_MS);
    }
    adapter.send("level 0 0:10 0");
    opponent.send("sd " + std::to_string(OPPONENT_DEPTH));

    // tolvek, behind the adapter, plays white; the opponent black.
    Referee referee;
    int tolvek_clock = TOLVEK_CLOCK_CS;
    std::string result;
    std::string reply;  // the opponent's last move, still to be sent to the adapter
    while (true) {
        adapter.send("time " + std::to_string(tolvek_clock));
        adapter.send("otim " + std::to_string(TOLVEK_CLOCK_CS));
        const auto start = Clock::now();
        adapter.send(reply.empty() ? "go" : "usermove " + reply);
        const std::string move = adapter.move_after("move ", MOVE_TIMEOUT_MS);
        tolvek_clock -= ms_since(start) / 10;
        ASSERT_GT(tolvek_clock, 0) << "tolvek overstepped its clock at ply " << referee.moves.size();
        ASSERT_TRUE(referee.play(move)) << "tolvek played \"" << move << "\" after" << referee.move_list();
        if (!(result = referee.result()).empty()) break;

        opponent.send(move);
        auto line = opponent.await_any({"move ", "resign", "1-0", "0-1", "1/2-1/2"}, MOVE_TIMEOUT_MS);
        ASSERT_TRUE(line);
        if (line->rfind("move ", 0) != 0) {
            result = "the opponent ended the game: " + *line;
            break;
        }
        reply = line->substr(std::string("move ").size());
        reply = lower_case(reply);
        ASSERT_TRUE(referee.play(reply)) << "the opponent played \"" << reply << "\" after" << referee.move_list();
        if (!(result = referee.result()).empty()) break;
    }
    std::cout << "game: " << result << " after" << referee.move_list() << "\n";
    adapter.quit(true);
    opponent.quit(false);
}
