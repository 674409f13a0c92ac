// Whole games under the xboard protocol against a real xboard engine: the
// driver relays the moves, keeps the game on its own board to tell when it
// is over, and fails on any illegal move, error line or silence.
#include "child_process.h"
#include "move_referee.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr const char *OPPONENT = "/usr/games/fairymax";
constexpr int PLY_CAP = 200;
constexpr int MOVE_TIMEOUT_MS = 30000;

struct Player {
    std::unique_ptr<ChildProcess> process;
    bool is_tolvek;
    std::vector<std::string> complaints;

    void send_move(const std::string &move) { process->write_line(is_tolvek ? "usermove " + move : move); }
    // The next move line; other lines are only checked for complaints.
    std::string read_move() {
        while (auto line = process->read_line(MOVE_TIMEOUT_MS)) {
            if (line->rfind("move ", 0) == 0) return line->substr(5);
            if (line->find("Illegal") != std::string::npos || line->rfind("Error", 0) == 0) complaints.push_back(*line);
        }
        return "";
    }
};

Player start(bool tolvek) {
    Player p{std::make_unique<ChildProcess>(tolvek ? TOLVEK_BINARY : OPPONENT), tolvek, {}};
    p.process->write_line("xboard");
    p.process->write_line("protover 2");
    p.process->write_line("new");
    p.process->write_line("easy");
    p.process->write_line("nopost");
    p.process->write_line("sd 4");
    p.process->write_line("ping 1");
    EXPECT_TRUE(p.process->read_until("pong 1", 10000).has_value());
    return p;
}

// Whether the game has ended by the rules.
bool game_over(MoveReferee &referee) {
    return referee.legal_moves().empty() || referee.repetitions() >= 3 || referee.fifty_counter() >= 100 ||
           referee.insufficient_material();
}

void play_game(bool tolvek_white) {
    MoveReferee referee;
    Player tolvek = start(true), opponent = start(false);
    Player *white = tolvek_white ? &tolvek : &opponent;
    Player *black = tolvek_white ? &opponent : &tolvek;
    white->process->write_line("go");
    Player *mover = white, *waiter = black;
    int plies = 0;
    while (plies < PLY_CAP) {
        const std::string move = mover->read_move();
        ASSERT_FALSE(move.empty()) << "no move from " << (mover->is_tolvek ? "tolvek" : "the opponent") << " at ply "
                                   << plies;
        ASSERT_TRUE(referee.play(move)) << "illegal move " << move << " at ply " << plies;
        ++plies;
        if (game_over(referee)) break;
        waiter->send_move(move);
        std::swap(mover, waiter);
    }
    EXPECT_EQ(tolvek.complaints, std::vector<std::string>{});
    EXPECT_EQ(opponent.complaints, std::vector<std::string>{});
    for (Player *p : {&tolvek, &opponent}) {
        p->process->write_line("quit");
        EXPECT_EQ(p->process->wait_exit(5000), 0);
    }
}

}  // namespace

TEST(WinboardGames, SlowTwoGamesAgainstAnXboardEngine) {
    if (access(OPPONENT, X_OK) != 0) GTEST_SKIP() << "no opponent installed";
    play_game(true);
    play_game(false);
}
