// Random bursts of protocol lines, written as GUIs write them, for a bounded
// time: stop, position and go at once, ponder hits and misses, "?" right after
// a move, force, new and go, take-backs, analysis. Every move the engine sends
// is checked against the legal moves of the position the GUI meant, and every
// ping and isready must be answered. The build with the sanitizers runs these
// (./test does it), where a board changed under a search shows at once. A
// failure names its seed: STRESS_SEED=<seed> makes the same choices again,
// though the engine's timing may differ.
#include "child_process.h"
#include "move_referee.h"
#include "engine_process.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long each protocol is driven, and the longest wait for one answer.
constexpr int STRESS_SECONDS = 40;
constexpr int ANSWER_MS = 30000;
// Answers the driver lets the engine owe before it waits for them.
constexpr std::size_t MOST_OWED_ANSWERS = 3;
constexpr std::size_t TRANSCRIPT_LINES = 80;

// Positions besides random games: a ponder-miss position of a GUI, pawns
// about to promote, draws by rule, castling with two rooks, positions
// without a legal move, and crowded ones whose first iterations explode
// (only a clock or a stop may end a search there).
struct PoolPosition {
    const char *fen;
    bool crowded;
};
const PoolPosition POSITIONS[] = {
    {"1n2kb1r/5pp1/2pp4/1p1n2qp/1p1PpRbP/rNN2P2/R1P1P1P1/2BQKB2 b k - 0 14", false},
    {"8/PPPPPPPP/8/8/8/8/pppppppp/K6k w - - 0 1", true},
    {"r1r5/3k4/8/8/R7/8/8/3K3R w - - 100 3", false},
    {"8/4k3/8/8/8/8/8/5K2 w - - 2 2", false},
    {"4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1", false},
    {"rr2k3/8/8/8/8/8/8/4K3 b q - 0 1", false},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", false},
    {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false},
    {"R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", false},
    {"1QQQQQQK/Q7/8/8/8/8/q7/1qqqqqqk w - - 0 1", true},
    {"QQQQQQQK/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk w - - 0 1", true},
};

int ms_since(Clock::time_point start) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The engine on pipes, with the last lines both ways kept for the report.
class Driven {
public:
    explicit Driven(const std::string &directory) : process(TOLVEK_BINARY, {}, directory) {}

    void send(const std::string &lines) {
        std::istringstream text(lines);
        for (std::string line; std::getline(text, line);) remember("> " + line);
        process.write_raw(lines);
    }
    std::optional<std::string> read(int timeout_ms) {
        auto line = process.read_line(timeout_ms);
        // Search output and boards would crowd out the lines that tell what
        // happened.
        if (line && !line->empty() && line->front() != ' ' && line->rfind("info ", 0) != 0 &&
            line->rfind("stat01", 0) != 0)
            remember("< " + *line);
        return line;
    }
    std::string transcript() const {
        std::string text;
        for (const auto &line : recent) text += line + "\n";
        return text;
    }
    ChildProcess process;

private:
    void remember(const std::string &line) {
        recent.push_back(line.substr(0, 200));
        if (recent.size() > TRANSCRIPT_LINES) recent.pop_front();
    }
    std::deque<std::string> recent;
};

class BurstStress : public EngineProcessTest {
protected:
    void SetUp() override {
        seed = std::random_device{}();
        if (const char *fixed = std::getenv("STRESS_SEED")) seed = unsigned(std::stoul(fixed));
        rng.seed(seed);
        engine = std::make_unique<Driven>(dir.string());
    }

    int random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool chance(int percent) { return random(1, 100) <= percent; }
    template <typename T>
    const T &pick(const std::vector<T> &items) {
        return items[std::size_t(random(0, int(items.size()) - 1))];
    }

    // A FEN and moves after it: a random game from the start, or a pool
    // position with a few random moves.
    struct RandomPosition {
        std::string fen;
        std::vector<std::string> moves;
        bool crowded;
    };
    RandomPosition random_position(bool allow_crowded) {
        RandomPosition position{"startpos", {}, false};
        int plies = random(0, 40);
        if (chance(40)) {
            const PoolPosition &p = POSITIONS[random(0, int(std::size(POSITIONS)) - 1)];
            if (!p.crowded || allow_crowded) {
                position.fen = p.fen;
                position.crowded = p.crowded;
                plies = random(0, 3);
            }
        }
        MoveReferee referee;
        referee.set_position(position.fen);
        for (int i = 0; i < plies; ++i) {
            const std::vector<std::string> legal = referee.legal_moves();
            if (legal.empty()) break;
            position.moves.push_back(pick(legal));
            referee.play(position.moves.back());
        }
        return position;
    }

    // Sends bursts until the time is up; how many, or -1 when one failed.
    int drive(const std::function<bool()> &burst) {
        const auto start = Clock::now();
        int bursts = 0;
        for (; ms_since(start) < STRESS_SECONDS * 1000; ++bursts)
            if (!burst()) return -1;
        return bursts;
    }

    void quit_and_report(const std::string &figures) {
        engine->send("quit\n");
        EXPECT_EQ(engine->process.wait_exit(ANSWER_MS), 0) << engine->transcript();
        std::cout << figures << ", seed " << seed << "\n";
    }

    bool survived_with(const std::string &why) {
        ADD_FAILURE() << why << "\nseed " << seed << "; the last lines, > sent, < received:\n"
                      << engine->transcript();
        return false;
    }

    unsigned seed = 0;
    std::mt19937 rng;
    std::unique_ptr<Driven> engine;
};

// UCI

class UciBursts : public BurstStress {
protected:
    // One "go" still to be answered: the position it was sent for.
    std::deque<std::string> owed_answers;
    int owed_ready = 0;
    // The last search sent has no end of its own: it waits for stop (or a
    // ponder hit).
    bool open_search = false;
    bool open_search_ponders = false;
    bool open_search_timed_after_hit = false;
    bool ponder_option = true;
    int answers_checked = 0;
    std::string position_line = "position startpos";
    bool position_crowded = false;
    MoveReferee referee;

    // A "position" line; crowded tells that only a clock or a stop may end
    // a search there.
    std::string random_position_line(bool &crowded) {
        const RandomPosition position = random_position(true);
        crowded = position.crowded;
        std::string line = position.fen == "startpos" ? "position startpos" : "position fen " + position.fen;
        if (!position.moves.empty()) {
            line += " moves";
            for (const auto &move : position.moves) line += " " + move;
        }
        return line;
    }

    // A "go" line; open tells whether it waits for stop or ponderhit.
    std::string random_go(bool crowded, bool &open, bool &ponders, bool &timed_after_hit) {
        open = ponders = timed_after_hit = false;
        const std::string clocks = "wtime " + std::to_string(random(50, 3000)) + " btime " +
                                   std::to_string(random(50, 3000)) + (chance(50) ? " winc 20 binc 20" : "");
        switch (random(0, crowded ? 3 : 6)) {
        case 0: open = true; return "go infinite";
        case 1:
            open = true;
            ponders = ponder_option;
            timed_after_hit = chance(50);
            return "go ponder" + (timed_after_hit ? " " + clocks : std::string());
        case 2: return "go movetime " + std::to_string(random(1, 60));
        case 3: return "go " + clocks;
        case 4: return "go depth " + std::to_string(random(1, 4));
        case 5: return "go nodes " + std::to_string(random(1, 20000));
        default: return "go depth 2 movetime 30";
        }
    }

    // Reads what has arrived (waiting up to wait_ms for the first line) and
    // checks every answer against the position its "go" was sent for.
    bool take_answers(int wait_ms) {
        for (auto line = engine->read(wait_ms); line; line = engine->read(1)) {
            if (*line == "readyok") {
                if (--owed_ready < 0) return survived_with("an isready was answered twice");
            } else if (line->rfind("bestmove", 0) == 0) {
                if (owed_answers.empty()) return survived_with("a bestmove nobody asked for");
                const std::string position = owed_answers.front();
                owed_answers.pop_front();
                std::string why;
                if (!referee.set_uci_position(position)) return survived_with("the driver set " + position);
                if (!referee.is_lawful_bestmove(*line, why)) return survived_with(why + " after " + position);
                ++answers_checked;
            }
        }
        return true;
    }

    bool settle() {
        const auto start = Clock::now();
        while ((!owed_answers.empty() || owed_ready > 0) && ms_since(start) < ANSWER_MS)
            if (!take_answers(100)) return false;
        if (!owed_answers.empty() || owed_ready > 0) return survived_with("answers owed after 30 s");
        return true;
    }

    void send_burst() {
        std::string burst;
        auto go = [&] {
            bool open, ponders, timed;
            burst += random_go(position_crowded, open, ponders, timed) + "\n";
            owed_answers.push_back(position_line);
            open_search = open;
            open_search_ponders = ponders;
            open_search_timed_after_hit = timed;
        };
        auto new_position = [&] {
            position_line = random_position_line(position_crowded);
            burst += position_line + "\n";
        };
        if (open_search) {
            if (open_search_ponders && chance(40)) {
                // Ponder hit: a clock makes the search end by itself, else it
                // still waits for stop.
                burst += "ponderhit\n";
                open_search = !open_search_timed_after_hit;
                open_search_ponders = false;
            } else {
                // Ponder miss or a stop: the new position and search at once.
                burst += "stop\n";
                open_search = false;
                if (chance(80)) {
                    new_position();
                    go();
                }
            }
        } else if (!owed_answers.empty()) {
            // A search with limits of its own may still run: as a GUI, send
            // no "go" before its answer, since a "stop" behind that "go"
            // would end the running search rather than the new one.
            if (chance(50)) new_position();
        } else {
            switch (random(0, 5)) {
            case 0: burst += "ucinewgame\n"; [[fallthrough]];
            case 1:
            case 2:
                new_position();
                go();
                break;
            case 3:
                // Stopped before the first iteration ends.
                new_position();
                go();
                if (open_search) burst += "stop\n";
                open_search = false;
                break;
            case 4:
                ponder_option = chance(70);
                burst += std::string("setoption name Ponder value ") + (ponder_option ? "true" : "false") + "\n";
                break;
            default: go(); break;
            }
        }
        if (chance(30)) {
            burst += "isready\n";
            ++owed_ready;
        }
        engine->send(burst);
    }
};

TEST_F(UciBursts, SlowRandomBurstsAgainstTheSanitizedBuild) {
    engine->send("uci\n");
    ASSERT_TRUE(engine->process.read_until("uciok", ANSWER_MS)) << engine->transcript();
    const int bursts = drive([this] {
        if (owed_answers.size() >= MOST_OWED_ANSWERS && !open_search && !settle()) return false;
        send_burst();
        return take_answers(random(0, 60));
    });
    if (bursts < 0) return;
    if (open_search) engine->send("stop\n");
    engine->send("isready\n");
    ++owed_ready;
    if (!settle()) return;
    quit_and_report(std::to_string(bursts) + " bursts, " + std::to_string(answers_checked) + " answers checked");
}

// WinBoard

// What the GUI knows of the engine's state. Lines are done in order, so each
// line's effect follows from those before it and from the engine's moves.
struct WinboardModel {
    MoveReferee referee;
    bool force = false, game_over = false, analysing = false;
    bool engine_white = false;

    // Does one line; false for a move that is not legal here.
    bool apply(const std::string &line) {
        std::istringstream words(line);
        std::string word, value;
        words >> word >> value;
        if (word == "new") {
            referee.set_position("startpos");
            force = game_over = engine_white = false;
        } else if (word == "setboard") {
            referee.set_position(line.substr(std::string("setboard ").size()));
            force = true;
        } else if (word == "force") {
            force = true;
        } else if (word == "go") {
            force = false;
            engine_white = referee.white_to_move();
        } else if (word == "result") {
            game_over = true;
        } else if (word == "analyze") {
            analysing = true;
            force = false;
        } else if (word == "exit") {
            analysing = false;
        } else if (word == "undo" || word == "remove") {
            for (int n = word == "undo" ? 1 : 2; n > 0; --n) referee.take_back();
        } else if (word == "usermove") {
            return referee.play(value);
        }
        return true;
    }
    // Whether the engine thinks on its move once the lines so far are done.
    bool thinks() { return !force && !game_over && !analysing && engine_white == referee.white_to_move(); }
};

class WinboardBursts : public BurstStress {
protected:
    WinboardModel model;
    int next_ping = 1;
    int next_pong = 1;
    std::string hint;  // SAN of the move the engine ponders on, if any
    int moves_checked = 0, ponder_hits_tried = 0, refusals_checked = 0;

    // A legal move for the side to move, often the one the engine ponders
    // on; "" when there is none.
    std::string some_move() {
        const std::vector<std::string> legal = model.referee.legal_moves();
        if (legal.empty()) return "";
        if (!hint.empty() && chance(50)) {
            const std::string expected = model.referee.from_san(hint);
            if (!expected.empty()) {
                ++ponder_hits_tried;
                return expected;
            }
        }
        return pick(legal);
    }

    // New games and take-backs name a depth, so that no think lasts long.
    std::vector<std::string> random_burst() {
        const std::string depth = "sd " + std::to_string(random(1, 3));
        const bool opponent_on_move = !model.force && !model.analysing && !model.game_over && !model.thinks();
        switch (random(0, opponent_on_move ? 11 : 9)) {
        case 0: return {"force", "new", depth, "go"};
        case 1: return {"result 1-0 {x}", "new", depth, "usermove " + pick(MoveReferee().legal_moves())};
        case 2: return {"force", chance(50) ? "undo" : "remove"};
        case 3: return {depth, chance(50) ? "undo" : "remove"};
        case 4: {
            const RandomPosition position = random_position(false);
            std::vector<std::string> lines = {"force",
                                              position.fen == "startpos" ? "new" : "setboard " + position.fen, depth};
            for (const auto &move : position.moves) lines.push_back("usermove " + move);
            if (chance(60)) lines.push_back("go");
            return lines;
        }
        case 5: return model.analysing ? std::vector<std::string>{depth, "exit"} : std::vector<std::string>{"analyze"};
        case 6: return {chance(50) ? "hard" : "easy", chance(50) ? "post" : "nopost"};
        case 7: return {chance(50) ? "usermove e9e9" : "usermove a1a1"};
        case 8: return {"level 0 1 0", "time " + std::to_string(random(10, 300)), "otim 300", "force", "go"};
        case 9: return {depth, chance(50) ? "." : "?"};
        default: {
            // The opponent's move, a ponder hit or a miss, maybe with "?" at once.
            const std::string move = some_move();
            if (move.empty()) return {"force"};
            std::vector<std::string> lines = {"time " + std::to_string(random(300, 900)), "otim 900",
                                              "usermove " + move};
            if (chance(30)) lines.push_back("?");
            return lines;
        }
        }
    }

    // After the engine starts thinking only lines that change nothing it
    // could see before its move may follow, or its answer would be ambiguous.
    static bool fits_after_thinking(const std::string &line) {
        for (const char *word : {"?", ".", "force", "hard", "easy", "post", "nopost"})
            if (line == word) return true;
        return line.rfind("time ", 0) == 0 || line.rfind("otim ", 0) == 0 || line.rfind("ping ", 0) == 0;
    }

    // Cuts the burst after the first line the engine thinks on, but for the
    // lines that fit after it; returns that line's index, NO_THINK when none.
    static constexpr std::size_t NO_THINK = std::size_t(-1);
    std::size_t keep_one_think(std::vector<std::string> &lines) {
        WinboardModel preview = model;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            preview.apply(lines[i]);
            if (!preview.thinks()) continue;
            std::size_t end = i + 1;
            while (end < lines.size() && fits_after_thinking(lines[end])) ++end;
            lines.resize(end);
            return i;
        }
        return NO_THINK;
    }

    // Whether "force" follows the think, which may then end without a move.
    static bool force_follows(const std::vector<std::string> &lines, std::size_t think_at) {
        return think_at != NO_THINK && std::find(lines.begin() + long(think_at) + 1, lines.end(), "force") != lines.end();
    }

    static bool is_result(const std::string &line) {
        for (const char *start : {"1-0 {", "0-1 {", "1/2-1/2 {"})
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

    // Whether the engine may send this result line now.
    bool result_is_due(const std::string &line) {
        MoveReferee &r = model.referee;
        const bool no_move = r.legal_moves().empty();
        if (line.find("resigns}") != std::string::npos) return true;
        if (line == "1/2-1/2 {Stalemate}") return no_move && !r.in_check();
        if (line == "0-1 {Black mates}" || line == "1-0 {White mates}") return no_move && r.in_check();
        if (line == "1/2-1/2 {Fifty moves rule}") return r.fifty_counter() > 100;
        if (line == "1/2-1/2 {Three fold repetition}") return r.repetitions() >= 3;
        if (line == "1/2-1/2 {Insufficient material}") return r.insufficient_material();
        return false;
    }

    // The engine's output of one burst, by kind; each kind keeps its order.
    std::deque<std::string> moves_and_results, refusals;

    bool take(const std::string &line) {
        if (line.rfind("pong ", 0) == 0 && line != "pong " + std::to_string(next_pong++))
            return survived_with("out of order: " + line);
        if (line.rfind("move ", 0) == 0 || is_result(line)) moves_and_results.push_back(line);
        if (line.rfind("Illegal move", 0) == 0) refusals.push_back(line);
        if (line.rfind("move ", 0) == 0) hint.clear();
        if (line.rfind("Hint: ", 0) == 0) hint = line.substr(6);
        return true;
    }

    // The engine's answer to a think: a legal move, a result line due after
    // it or instead of it, or nothing when "force" may have cut the search.
    bool check_think(bool may_be_cut) {
        if (moves_and_results.empty()) return may_be_cut || survived_with("the engine did not move");
        if (moves_and_results.front().rfind("move ", 0) == 0) {
            const std::string move = moves_and_results.front().substr(5);
            moves_and_results.pop_front();
            if (!model.referee.play(move)) return survived_with("the engine played " + move + ", not legal");
            ++moves_checked;
        }
        if (!moves_and_results.empty() && is_result(moves_and_results.front())) {
            if (!result_is_due(moves_and_results.front()))
                return survived_with("an undue result: " + moves_and_results.front());
            moves_and_results.pop_front();
            model.game_over = true;
        }
        return true;
    }

    // Does the burst's lines to the model with the engine's output.
    bool replay(const std::vector<std::string> &lines, std::size_t think_at) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!model.apply(lines[i])) {
                const std::string refusal = "Illegal move: " + lines[i].substr(std::string("usermove ").size());
                if (refusals.empty() || refusals.front() != refusal) return survived_with("no \"" + refusal + "\"");
                refusals.pop_front();
                ++refusals_checked;
            }
            if (i == think_at && !check_think(force_follows(lines, think_at))) return false;
        }
        if (!moves_and_results.empty()) return survived_with("unexplained: " + moves_and_results.front());
        if (!refusals.empty()) return survived_with("unexplained: " + refusals.front());
        return true;
    }

    // Sends a burst, waits until the engine has done it, and checks what
    // came back.
    bool burst() {
        std::vector<std::string> lines = random_burst();
        const std::size_t think_at = keep_one_think(lines);
        if (chance(30)) lines.push_back("ping " + std::to_string(next_ping++));
        std::string text;
        for (const auto &line : lines) text += line + "\n";
        engine->send(text);

        // A think that nothing cuts ends in a move or a result: wait for it,
        // as a ping sent now would be answered from within the search.
        if (think_at != NO_THINK && !force_follows(lines, think_at)) {
            const auto start = Clock::now();
            while (moves_and_results.empty() && ms_since(start) < ANSWER_MS)
                if (auto line = engine->read(100); line && !take(*line)) return false;
            if (moves_and_results.empty()) return survived_with("no move within 30 s");
        }
        // Everything sent before the ping is done when its pong comes.
        const int barrier = next_ping++;
        engine->send("ping " + std::to_string(barrier) + "\n");
        const auto start = Clock::now();
        while (next_pong <= barrier) {
            auto line = engine->read(std::max(1, ANSWER_MS - ms_since(start)));
            if (!line) return survived_with("no pong " + std::to_string(barrier));
            if (!take(*line)) return false;
        }
        return replay(lines, think_at);
    }
};

TEST_F(WinboardBursts, SlowRandomBurstsAgainstTheSanitizedBuild) {
    engine->send("xboard\nprotover 2\nnew\nsd 2\nhard\nnopost\nping 0\n");
    ASSERT_TRUE(engine->process.read_until("pong 0", ANSWER_MS)) << engine->transcript();
    const int bursts = drive([this] { return burst(); });
    if (bursts < 0) return;
    quit_and_report(std::to_string(bursts) + " bursts, " + std::to_string(moves_checked) + " moves checked (" +
                    std::to_string(ponder_hits_tried) + " replies the engine pondered on), " +
                    std::to_string(refusals_checked) + " refusals, " + std::to_string(next_pong - 1) + " pongs");
}

}  // namespace
