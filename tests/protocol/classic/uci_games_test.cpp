// Whole games: tolvek-classic under UCI against a weakened stockfish, on a
// clock with an increment, once as a GUI that lets it ponder. The driver
// keeps the game and referees every move with another stockfish.
#include "uci_fixture.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const char *const OPPONENT = STOCKFISH;

// Games end by the rules or are adjudicated drawn after this many plies.
constexpr int PLY_CAP = 160;
constexpr int FIFTY_MOVE_PLIES = 100;
constexpr int REPETITIONS_FOR_DRAW = 3;
constexpr int HANDSHAKE_MS = 10000;
// Our clock: a few seconds with an increment; the opponent's fixed time per move.
constexpr int CLOCK_MS = 6000;
constexpr int INCREMENT_MS = 100;
constexpr const char *OPPONENT_GO = "go movetime 40";

int ms_since(Clock::time_point start) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Lines no engine may print while playing.
bool is_complaint(const std::string &line) {
    return line.find("rror") != std::string::npos || line.find("llegal") != std::string::npos;
}

// A program on pipes that speaks UCI; complaints fail the test.
class UciPlayer {
public:
    UciPlayer(const std::string &player_name, const std::string &program, const std::string &directory)
        : name(player_name), process(program, {}, directory, true) {}

    void send(const std::string &line) { process.write_line(line); }

    // The next line starting with prefix; every line before it is checked.
    std::optional<std::string> await(const std::string &prefix, int timeout_ms) {
        const auto start = Clock::now();
        while (ms_since(start) < timeout_ms) {
            auto line = process.read_line(std::max(1, timeout_ms - ms_since(start)));
            if (!line) break;
            EXPECT_FALSE(is_complaint(*line)) << name << ": " << *line;
            if (line->rfind(prefix, 0) == 0) return line;
        }
        ADD_FAILURE() << name << " sent no line starting with \"" << prefix << "\" within " << timeout_ms << " ms";
        return std::nullopt;
    }

    std::string name;
    ChildProcess process;
};

// The rules: the game ends by mate, stalemate, the fifty-move rule,
// threefold repetition or insufficient material.
std::string result_of(StockfishReferee &game, int plies) {
    if (game.legal_moves().empty())
        return game.in_check() ? (game.white_to_move() ? "0-1 mate" : "1-0 mate") : "1/2-1/2 stalemate";
    if (game.fifty_counter() >= FIFTY_MOVE_PLIES) return "1/2-1/2 fifty moves";
    if (game.repetitions() >= REPETITIONS_FOR_DRAW) return "1/2-1/2 repetition";
    if (game.insufficient_material()) return "1/2-1/2 insufficient material";
    if (plies >= PLY_CAP) return "1/2-1/2 move cap";
    return "";
}

class ClassicUciGames : public ClassicUci {
protected:
    std::unique_ptr<UciPlayer> start_player(const std::string &name, const std::string &program,
                                            const std::vector<std::string> &options) {
        auto player = std::make_unique<UciPlayer>(name, program, dir.string());
        player->send("uci");
        player->await("uciok", HANDSHAKE_MS);
        for (const std::string &option : options) player->send("setoption name " + option);
        player->send("isready");
        player->await("readyok", HANDSHAKE_MS);
        return player;
    }

    // The clocks of a "go" for our side, white's first.
    std::string clocks(bool classic_white, int classic_ms) const {
        const std::string own = std::to_string(classic_ms), other = std::to_string(CLOCK_MS);
        const std::string inc = std::to_string(INCREMENT_MS);
        return " wtime " + (classic_white ? own : other) + " btime " + (classic_white ? other : own) + " winc " +
               inc + " binc " + inc;
    }

    // The bestmove line of our engine, refereed in the position meant.
    BestMove classic_answer(UciPlayer &classic, StockfishReferee &meant) {
        auto line = classic.await("bestmove", ANSWER_TIMEOUT_MS);
        if (!line) return {};
        std::string why;
        EXPECT_TRUE(is_lawful_bestmove(meant, *line, why)) << why;
        return parse_bestmove(*line).value_or(BestMove{});
    }

    // One game. With pondering, after each of our moves the GUI lets us
    // think on the reply we expect, then sends "ponderhit" when the opponent
    // played it, or "stop" with the new position and "go" in one write.
    void play(bool classic_white, bool ponder) {
        auto classic = start_player("tolvek-classic", TOLVEK_CLASSIC_BINARY,
                                    {"Hash value 8", std::string("Ponder value ") + (ponder ? "true" : "false")});
        auto opponent = start_player("stockfish", OPPONENT, {"Skill Level value 0", "Threads value 1", "Hash value 16"});
        StockfishReferee game;
        std::vector<std::string> moves;
        auto position = [&](const std::vector<std::string> &list) {
            std::string line = "position startpos";
            if (!list.empty()) line += " moves";
            for (const std::string &move : list) line += " " + move;
            return line;
        };
        int classic_clock = CLOCK_MS;
        std::string expected;  // the reply we ponder on, empty when we do not
        std::string pondered;  // the position line of the ponder search
        int hits = 0, misses = 0;
        std::string result;
        while ((result = result_of(game, int(moves.size()))).empty()) {
            const bool classic_to_move = game.white_to_move() == classic_white;
            std::string move;
            if (!classic_to_move) {
                opponent->send(position(moves));
                opponent->send(OPPONENT_GO);
                auto line = opponent->await("bestmove ", ANSWER_TIMEOUT_MS);
                ASSERT_TRUE(line.has_value());
                move = parse_bestmove(*line).value_or(BestMove{}).move;
            } else {
                const auto start = Clock::now();
                if (!expected.empty() && expected == moves.back()) {
                    ++hits;
                    classic->send("ponderhit");
                } else {
                    if (!expected.empty()) {
                        ++misses;
                        // A miss: the stopped search answers for the position it pondered.
                        classic->process.write_raw("stop\n" + position(moves) + "\ngo" +
                                                   clocks(classic_white, classic_clock) + "\n");
                        StockfishReferee meant = position_of(pondered);
                        classic_answer(*classic, meant);
                    } else {
                        classic->send(position(moves));
                        classic->send("go" + clocks(classic_white, classic_clock));
                    }
                }
                const BestMove answer = classic_answer(*classic, game);
                move = answer.move;
                classic_clock -= ms_since(start);
                ASSERT_GT(classic_clock, 0) << "tolvek-classic overstepped its clock at ply " << moves.size();
                classic_clock += INCREMENT_MS;
                expected = ponder ? answer.ponder : "";
            }
            ASSERT_TRUE(game.play(move)) << (classic_to_move ? "tolvek-classic" : "stockfish") << " played \""
                                         << move << "\" after" << position(moves);
            moves.push_back(move);
            if (classic_to_move && !expected.empty()) {
                std::vector<std::string> line = moves;
                line.push_back(expected);
                pondered = position(line);
                classic->send(pondered);
                classic->send("go ponder" + clocks(classic_white, classic_clock));
            }
        }
        if (!expected.empty()) {
            // The game ended while we pondered: the GUI stops us.
            classic->send("stop");
            StockfishReferee meant = position_of(pondered);
            classic_answer(*classic, meant);
        }
        std::cout << "game: " << result << " after " << moves.size() << " plies, ponder hits " << hits << ", misses "
                  << misses << ": " << position(moves) << "\n";
        if (ponder) {
            EXPECT_GT(hits + misses, 0);
        }
        classic->send("quit");
        EXPECT_EQ(classic->process.wait_exit(HANDSHAKE_MS), 0);
        opponent->send("quit");
        EXPECT_NE(opponent->process.wait_exit(HANDSHAKE_MS), -1);
    }
};

}  // namespace

TEST_F(ClassicUciGames, SlowWhiteOnTheClock) { play(true, false); }

TEST_F(ClassicUciGames, SlowBlackPonderingOnTheOpponentsTime) { play(false, true); }
