// Endgame tables under WinBoard: the thinking lines of positions the tests'
// own solver has tables for carry the solver's exact mate distance, on the
// engine's own mate scale.
#include "solver_positions.h"
#include "winboard_fixture.h"

namespace {

// The root score of a position whose side to move mates in distance moves
// (mated in -distance when negative): the tables score the replies one ply
// below the root.
int root_score_of(int distance) { return distance > 0 ? 10000 - 2 * distance : -(9999 + 2 * distance); }

// The score of the last completed iteration among thinking lines.
std::optional<int> last_iteration_score(const std::vector<std::string> &lines) {
    static const TextPattern iteration(R"(^\s*\d+\.\s+(-?\d+)\s+\d+\s+\d+ )");
    std::optional<int> score;
    for (const std::string &line : lines)
        if (const auto found = iteration.search(line)) score = std::stoi(found->groups[1]);
    return score;
}

}  // namespace

TEST_F(ClassicWinboard, TablesGiveTheExactMateDistanceInTheThinkingLines) {
    fs::create_directories(dir / "Tables");
    write_class((dir / "Tables").string(), "kqk", "");
    write_class((dir / "Tables").string(), "krk", "emd");
    start_winboard(NO_BOOK_INI + "EGTBDir: Tables\n");
    for (const std::string fen : {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", "8/8/8/3k4/8/8/8/3QK3 b - - 0 1",
                                   "7k/8/6K1/8/8/8/8/R7 w - - 0 1", "8/8/3k4/8/8/3K4/8/2r5 w - - 0 1"}) {
        const int distance = mate_distance(solved_value(solver_position_of(fen)));
        ASSERT_NE(distance, 0) << fen;
        StockfishReferee referee = set_up(fen, 5);
        ask("post");
        send("go");
        std::vector<std::string> thinking;
        expect_legal_move(referee, fen, &thinking);
        EXPECT_EQ(last_iteration_score(thinking), root_score_of(distance)) << fen;
        ask("force");
    }
}
