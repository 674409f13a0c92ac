// The console's "evaltest" command, driven through pipes: the prompt, the
// file name as typed, each pair with its verdict, byte for byte.
#include "fen_mirror.h"
#include "bitboard.h"
#include "board.h"
#include "child_process.h"
#include "engine_io.h"
#include "evaluation.h"
#include "hash_tables.h"
#include "settings.h"
#include "engine_process.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both bounds of the window passed to evaluate, which is where the oracle's scores come from.
constexpr int EVAL_WINDOW = 32767;
// The console is expected to echo a typed file name cut to this many characters.
constexpr std::size_t NAME_LIMIT = 259;
// A line of this many 'o's followed by "uci" must give a file name of 259 characters and no uci
// output.
constexpr std::size_t INPUT_LINE_LIMIT = 4095;

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const std::string ENDGAME = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
// The start position with Black's queen gone, so its score must differ from START.
const std::string LOST_QUEEN = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// An empty board; the test treats it as refused, so its score is "none".
const std::string NO_KINGS = "8/8/8/8/8/8/8/8 w - - 0 1";

class Evaltest : public EngineProcessTest {
protected:
    // Library output goes into printed. The hash tables are allocated before shown calls evaluate.
    void SetUp() override {
        // The engine in this process is the oracle for scores and FEN errors.
        set_output_sink([this](const char *text, std::size_t n) { printed.append(text, n); });
        main_hash.allocate();
        eval_hash.allocate();
        pawn_hash.allocate();
    }
    std::unique_ptr<ChildProcess> start() { return launch(); }

    // What the console prints for one line of the file: the reader's
    // complaints, the line, and the score (empty when the text is refused).
    std::string shown(const std::string &fen, bool readable, std::string &score) {
        // Cleared so that only this FEN's complaints appear before its line.
        printed.clear();
        game_board.set_from_fen(fen.c_str());
        // A refused position is not evaluated; "none" is the text the console is expected to show.
        score = readable ? std::to_string(game_board.evaluate(-EVAL_WINDOW, EVAL_WINDOW)) : "none";
        return printed + fen + "\n";
    }
    std::string pair_output(const std::string &a, bool a_readable, const std::string &b, bool b_readable,
                            const char *verdict) {
        std::string score_a, score_b;
        std::string text = shown(a, a_readable, score_a);
        text += shown(b, b_readable, score_b);
        // GOOD pairs must score equal in this process too and WRONG pairs must differ; INVALID is
        // not checked here.
        if (std::string(verdict) == "GOOD") {
            EXPECT_EQ(score_a, score_b) << a;
        } else if (std::string(verdict) == "WRONG") {
            EXPECT_NE(score_a, score_b) << a;
        }
        // The verdict line follows both position lines.
        return text + "Eval1: " + score_a + " - Eval2: " + score_b + " - " + verdict + "\n";
    }

    std::string printed;
};

}  // namespace

TEST_F(Evaltest, TranscriptByteForByte) {
    // Three mirrored pairs (the endgame pair with CR LF endings), a mismatched pair, a pair with a
    // refused FEN, and a lone last line.
    write_text_file(dir / "pairs.epd", START + "\n" + mirror_fen(START) + "\n" +       //
                                      KIWIPETE + "\n" + mirror_fen(KIWIPETE) + "\n" +  //
                                      ENDGAME + "\r\n" + mirror_fen(ENDGAME) + "\r\n" +  //
                                      START + "\n" + LOST_QUEEN + "\n" +               //
                                      NO_KINGS + "\n" + START + "\n" +                 //
                                      KIWIPETE + "\n");  // unpaired: ignored
    // The "\n" after the last pair comes before the second prompt.
    const std::string expected = "EPD Filename: " +                                            //
                                 pair_output(START, true, mirror_fen(START), true, "GOOD") +        //
                                 pair_output(KIWIPETE, true, mirror_fen(KIWIPETE), true, "GOOD") +  //
                                 pair_output(ENDGAME, true, mirror_fen(ENDGAME), true, "GOOD") +    //
                                 pair_output(START, true, LOST_QUEEN, true, "WRONG") +              //
                                 pair_output(NO_KINGS, false, START, true, "INVALID") + "\n" +      //
                                 // The console goes on reading commands afterwards.
                                 "EPD Filename: I couldn't open the file pairs.txt!\n";
    auto engine = start();
    engine->write_line("evaltest");
    engine->write_line("pairs.epd");
    // A second evaltest with a missing file checks that the console keeps reading commands.
    engine->write_line("evaltest");
    engine->write_line("pairs.txt");
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
    EXPECT_EQ(engine->read_all(), expected);
}

TEST_F(Evaltest, FileNamesAreUsedAsTypedAndBounded) {
    fs::create_directories(dir / "sub dir");
    const std::string pair = START + "\n" + mirror_fen(START) + "\n";
    write_text_file(dir / "sub dir" / "my pairs.txt", pair);
    write_text_file(dir / "pairs", pair);
    const std::string good = pair_output(START, true, mirror_fen(START), true, "GOOD") + "\n";
    // 300 characters; only the first 259 should be echoed.
    const std::string long_name(NAME_LIMIT + 41, 'n');
    const std::string overlong(INPUT_LINE_LIMIT, 'o');
    struct Case {
        const char *what;
        std::string typed;  // sent as is, line end included
        std::string reply;  // after the prompt
    } cases[] = {
        {"relative path with blanks", "sub dir/my pairs.txt\n", good},
        {"absolute path", (dir / "pairs").string() + "\n", good},
        {"CR LF line end", "pairs\r\n", good},
        {"trailing blank is part of the name", "pairs \n", "I couldn't open the file pairs !\n"},
        {"empty name", "\n", "I couldn't open the file !\n"},
        {"cut to 259 characters", long_name + "\n", "I couldn't open the file " + long_name.substr(0, NAME_LIMIT) + "!\n"},
        // The rest of a line too long for the input buffer is no command.
        {"rest of an overlong line", overlong + "uci\n",
         "I couldn't open the file " + overlong.substr(0, NAME_LIMIT) + "!\n"},
    };
    // A fresh engine for each case, so leftover input from one case cannot reach the next.
    for (const Case &c : cases) {
        auto engine = start();
        engine->write_line("evaltest");
        // Sent raw, so the case's own line end (LF or CR LF) reaches the engine unchanged.
        engine->write_raw(c.typed);
        engine->write_line("quit");
        EXPECT_EQ(engine->wait_exit(), 0) << c.what;
        EXPECT_EQ(engine->read_all(), "EPD Filename: " + c.reply) << c.what;
    }
}

TEST_F(Evaltest, EndOfInputAtThePromptEndsTheProgram) {
    auto engine = start();
    engine->write_line("evaltest");
    // End of input while the prompt waits; the engine must still exit with status 0.
    engine->close_input();
    EXPECT_EQ(engine->wait_exit(), 0);
    // rfind at position 0 checks that the output starts with the prompt.
    EXPECT_EQ(engine->read_all().rfind("EPD Filename: ", 0), 0u);
}
