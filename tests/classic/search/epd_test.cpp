// The EPD tools' core: the built-in LCT II suite against the published file,
// every solution of it a move the notation finds, and whether a move solves
// an EPD line.
#include "classic_fixture.h"

#include <fstream>
#include <sstream>

#include "epd.h"

namespace {

class ClassicEpd : public ClassicGame {
protected:
    // The legal move of the current position whose English SAN is san.
    static MoveRecord san_move(const std::string &san) {
        MoveRecord move = NULL_MOVE;
        EXPECT_TRUE(find_san_move(san.c_str(), &move)) << san;
        return move;
    }
    // The moves of an operation ("bm", "am") of an EPD line.
    static std::vector<std::string> operands(const std::string &line, const std::string &opcode) {
        std::vector<std::string> moves;
        const std::size_t start = line.find(" " + opcode + " ");
        if (start == std::string::npos) return moves;
        std::istringstream words(line.substr(start + opcode.size() + 2, line.find(';', start) - start - opcode.size() - 2));
        for (std::string word; words >> word;) moves.push_back(word);
        return moves;
    }
};

}  // namespace

TEST_F(ClassicEpd, TheBuiltInSuiteIsThePublishedOne) {
    std::ifstream file(TEST_DATA_DIR "/lct2.epd");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), std::size_t(LCT2_POSITIONS));
    for (int i = 0; i < LCT2_POSITIONS; ++i) EXPECT_EQ(LCT2_SUITE[i], lines[i]) << i;
}

// No position is unsolvable by a notation mismatch: each bm and am move is a
// legal move that the notation writes exactly so, and playing it solves (or,
// for am, fails) the line.
TEST_F(ClassicEpd, EverySolutionOfTheSuiteIsAMoveTheNotationFinds) {
    int best_moves = 0;
    for (const char *line : LCT2_SUITE) {
        position(line);
        for (const std::string &san : operands(line, "bm")) {
            ++best_moves;
            EXPECT_TRUE(epd_solution_found(line, san_move(san))) << line;
        }
        for (const std::string &san : operands(line, "am")) EXPECT_FALSE(epd_solution_found(line, san_move(san))) << line;
    }
    EXPECT_EQ(best_moves, LCT2_POSITIONS);
}

TEST_F(ClassicEpd, ASolutionIsAWholeMoveOfTheBestOrAvoidedMoves) {
    struct Case {
        const char *line;
        const char *move;  // English SAN as the notation writes it
        bool found;
    } cases[] = {
        // The check mark on either side does not count.
        {"rn3rk1/pbppq1pp/1p2pb2/4N2Q/3PN3/3B4/PPP2PPP/R3K2R w KQ - bm Qxh7+; id \"LCTII.CMB.02\";", "Qxh7+", true},
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8; id \"mate\";", "Ra8#", true},
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8+; id \"mate\";", "Ra8#", true},
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"mate\";", "Ra7", false},
        // Any of several best moves; the avoided move only counts without a best one.
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra7 Ra8; id \"two\";", "Ra8#", true},
        {"5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - bm h3; am h5; id \"LCTII.FIN.04\";", "h3", true},
        {"5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - bm h3; am h5; id \"LCTII.FIN.04\";", "h5", false},
        {"5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - bm h3; am h5; id \"LCTII.FIN.04\";", "Rc1", false},
        {"5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - am h5; id \"only am\";", "Rc1", true},
        {"5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - am h5; id \"only am\";", "h5", false},
        {"5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - id \"neither\";", "h3", false},
        // Text outside the moves of bm is no move: a placement holding "b4",
        // an id naming the move, a longer move that starts alike.
        {"1b4k1/8/8/8/8/8/1P6/6K1 w - - bm Kf2; id \"x\";", "b4", false},
        {"6k1/8/8/8/8/8/8/R5K1 w - - bm Kf2; id \"Ra8 is wrong\";", "Ra8+", false},
        {"6k1/8/8/8/8/8/8/R5K1 w - - bm Ra8; id \"x\";", "Ra7", false},
        {"6k1/8/8/8/8/8/8/RR4K1 w - - bm Rab1; id \"x\";", "Rb2", false},
        {"6k1/8/8/8/8/8/8/RR4K1 w - - bm Rb2; id \"x\";", "Rb2", true},
    };
    for (const Case &c : cases) {
        position(c.line);
        EXPECT_EQ(epd_solution_found(c.line, san_move(c.move)), c.found) << c.line << " with " << c.move;
    }
    // Spanish letters on screen, English in the test.
    set_language(LANGUAGE_SPANISH);
    position(cases[0].line);
    set_language(LANGUAGE_ENGLISH);
    const MoveRecord move = san_move("Qxh7+");
    set_language(LANGUAGE_SPANISH);
    EXPECT_TRUE(epd_solution_found(cases[0].line, move));
    EXPECT_EQ(message_language, LANGUAGE_SPANISH);
}
