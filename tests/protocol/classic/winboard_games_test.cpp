// Whole games of the real tolvek-classic under WinBoard against a real xboard
// engine (fairymax from Debian): the driver relays the moves as a GUI does,
// keeps the game on its own referee to tell when the rules end it, and fails
// on an illegal move, an error line, silence, or a game without a result.
#include "winboard_fixture.h"

#include <chrono>
#include <unistd.h>

namespace {

constexpr const char *OPPONENT = "/usr/games/fairymax";
constexpr int PLY_CAP = 600;
constexpr int MOVE_TIMEOUT_MS = 30000;
constexpr int GAME_CLOCK_CS = 1500;  // fifteen seconds a side in the game with a clock

struct Player {
    ChildProcess *process;
    bool is_tolvek;
    int clock = GAME_CLOCK_CS;  // centiseconds left, in the game with a clock
    std::vector<std::string> complaints;
};

bool is_result_line(const std::string &line) {
    for (const char *start : {"1-0", "0-1", "1/2-1/2", "resign"})
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// The player's next move; a result line instead of it (a resignation, a
// claim) ends the game and is returned in result.
std::string next_move(Player &player, std::string *result) {
    while (auto line = player.process->read_line(MOVE_TIMEOUT_MS)) {
        if (line->find("Illegal") != std::string::npos || line->rfind("Error", 0) == 0)
            player.complaints.push_back(*line);
        if (line->rfind("move ", 0) == 0) return line->substr(5);
        if (is_result_line(*line)) {
            *result = *line;
            return "";
        }
    }
    *result = "";
    return "";
}

void start_opponent(ChildProcess &fairymax, bool with_clock) {
    fairymax.write_line("xboard");
    fairymax.write_line("protover 2");
    while (auto line = fairymax.read_line(10000))
        if (line->find("done=1") != std::string::npos) break;
    fairymax.write_line("new");
    fairymax.write_line("easy");
    fairymax.write_line(with_clock ? "level 0 0:15 0" : "sd 4");
    fairymax.write_line("ping 1");
    ASSERT_TRUE(fairymax.read_until("pong 1", 10000).has_value());
}

}  // namespace

class ClassicWinboardGames : public ClassicWinboard {
protected:
    // One game; tolvek-classic plays white or black, both with the same clock or depth.
    void play_game(bool tolvek_white, bool with_clock) {
        start_winboard();
        ASSERT_EQ(ask("protover 2").size(), 1u);
        for (const char *line : {"new", "post", with_clock ? "hard" : "easy", with_clock ? "level 0 0:15 0" : "sd 4"})
            ask(line);
        ChildProcess fairymax(OPPONENT);
        start_opponent(fairymax, with_clock);

        StockfishReferee referee;
        Player tolvek{engine.get(), true, GAME_CLOCK_CS, {}}, opponent{&fairymax, false, GAME_CLOCK_CS, {}};
        Player *mover = tolvek_white ? &tolvek : &opponent;
        Player *waiter = tolvek_white ? &opponent : &tolvek;
        // The clocks go to the player on move before its move, as a GUI sends them.
        auto send_clocks = [&](Player &player, Player &other) {
            if (!with_clock) return;
            player.process->write_raw("time " + std::to_string(player.clock) + "\notim " + std::to_string(other.clock) +
                                      "\n");
        };
        send_clocks(*mover, *waiter);
        mover->process->write_line("go");
        std::string result, why;
        int plies = 0;
        for (; plies < PLY_CAP; ++plies) {
            const auto started = std::chrono::steady_clock::now();
            const std::string move = next_move(*mover, &result);
            mover->clock -= int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - started).count() / 10);
            if (move.empty()) {
                ASSERT_FALSE(result.empty()) << (mover->is_tolvek ? "tolvek" : "fairymax") << " fell silent at ply "
                                             << plies;
                break;
            }
            ASSERT_TRUE(referee.play(move)) << (mover->is_tolvek ? "tolvek" : "fairymax") << " played " << move
                                            << " at ply " << plies;
            if (referee.game_over(&why)) break;
            send_clocks(*waiter, *mover);
            waiter->process->write_line(waiter->is_tolvek ? "usermove " + move : move);
            std::swap(mover, waiter);
        }
        EXPECT_LT(plies, PLY_CAP) << "no result";
        EXPECT_TRUE(!why.empty() || !result.empty());
        // Time forfeits would be results too; tolvek-classic keeps its clock.
        if (with_clock) {
            EXPECT_GT(tolvek.clock, 0);
        }
        EXPECT_EQ(tolvek.complaints, std::vector<std::string>{});
        EXPECT_EQ(opponent.complaints, std::vector<std::string>{});
        std::printf("tolvek-classic %s, %d plies, last move by %s: %s%s\n", tolvek_white ? "white" : "black", plies + 1,
                    mover->is_tolvek ? "tolvek-classic" : "fairymax", why.c_str(), result.c_str());
        for (Player *player : {&tolvek, &opponent}) {
            player->process->write_line("quit");
            EXPECT_EQ(player->process->wait_exit(5000), 0);
        }
    }
};

TEST_F(ClassicWinboardGames, SlowTwoGamesAgainstFairymax) {
    if (access(OPPONENT, X_OK) != 0) GTEST_SKIP() << "no opponent installed";
    play_game(true, false);
    play_game(false, true);
}
