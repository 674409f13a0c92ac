// The lines a think writes for each front end: UCI's score texts and mate
// distances, WinBoard's faces, bound and mate lines, the book and hint
// lines, the root move's text, the perft and divide tables; and that the
// lines leave the search itself unchanged.
#include "engine_fixture.h"
#include "global_restorer.h"
#include "hash_tables.h"
#include "mate_positions.h"
#include "notation.h"
#include "search.h"
#include "search_lines.h"
#include "search_stats.h"
#include "text_pattern.h"

#include <sstream>
#include <string>

namespace {

constexpr const char *KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char *START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class LinesTest : public EngineTest {
protected:
    // The thinks need the hash tables; post is saved and restored by GlobalRestorer, and ExtraInfo
    // adds the WinBoard faces and bracketed details that WinboardFacesAndBoundLines checks.
    void SetUp() override {
        EngineTest::SetUp();
        allocate_hash_tables();
        saved.keep(SearchLines::post);
        SearchLines::post = 1;
        ExtraInfo = 1;
    }
    // A think of fen to depth with the lines of a front end.
    Move think(const char *fen, int depth, SearchOutput front_end) {
        // position clears output, so output afterwards holds only this think's lines.
        position(fen);
        SearchLines lines(front_end);
        ThinkRequest request;
        request.max_depth = depth;
        request.listener = &lines;
        const Move move = searcher.think(game_board, request);
        searcher.end_think();
        return move;
    }
    // The score text of the last UCI line that carries one.
    std::string last_uci_score() const {
        std::string found;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            auto at = line.find(" score ");
            // Takes the text between " score " (7 characters, hence at + 7) and " nodes"; a later
            // line overwrites an earlier one, so "mate 3" from the last such line is returned.
            if (at != std::string::npos) found = line.substr(at + 7, line.find(" nodes") - at - 7);
        }
        return found;
    }
    // A principal variation of h1h7 e8d8 from a king and rook ending.
    void rook_ending_line(int length) {
        // Builds a principal variation by hand. The cleared hash and statistics make hashfull and
        // nodes print 0, and iteration 5 with seldepth 7 print as "depth 5 seldepth 7".
        position("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
        main_hash.clear();
        searcher.iteration = 5;
        searcher.seldepth = 7;
        search_stats.clear();
        game_board.pv_length[1] = length;
        game_board.pv_moves[1][1] = game_board.parse_move("h1h7");
        game_board.make_move(game_board.pv_moves[1][1]);
        // e8d8 is Black's reply, so it is parsed only after h1h7 has been made, and the root is
        // then restored.
        game_board.pv_moves[1][2] = game_board.parse_move("e8d8");
        game_board.unmake_move();
    }
    GlobalRestorer saved;
};

}  // namespace

// 32765 prints "mate 1" and -32764 "mate -1", while 32267 still prints as centipawns. Bound 1 adds
// "lowerbound", bound 2 "upperbound", and bound lines show only the first move of the variation.
TEST_F(LinesTest, UciScoreTexts) {
    rook_ending_line(3);
    SearchLines lines(SearchOutput::UCI);
    struct Case {
        int score, bound;
        const char *text;
    } cases[] = {
        {32765, 0, "score mate 1 nodes 0 nps 1 hashfull 0 pv h1h7 e8d8 \n"},
        {3 - 32767, 0, "score mate -1 nodes 0 nps 1 hashfull 0 pv h1h7 e8d8 \n"},
        {32267, 0, "score cp 32267 nodes 0 nps 1 hashfull 0 pv h1h7 e8d8 \n"},
        {120, 1, "score cp 120 lowerbound nodes 0 nps 1 hashfull 0 pv h1h7\n"},
        {-40, 2, "score cp -40 upperbound nodes 0 nps 1 hashfull 0 pv h1h7\n"},
    };
    for (const auto &c : cases) {
        output.clear();
        lines.send_uci_info(c.score, UCI_INFO_PV, c.bound);
        EXPECT_EQ(output.rfind("info depth 5 seldepth 7 time ", 0), 0u) << output;
        EXPECT_EQ(output.substr(output.find("score ")), c.text);
    }
    output.clear();
    lines.current_move_text = "h1h7";
    searcher.root_moves_total = 20;
    searcher.root_moves_left = 17;
    lines.send_uci_info(0, UCI_INFO_CURRMOVE, 0);
    // currmovenumber 3 is the root move total less the moves left: 20 - 17 = 3.
    EXPECT_EQ(output, "info currmove h1h7 currmovenumber 3 nodes 0 hashfull 0 \n");
}

TEST_F(LinesTest, WinboardFacesAndBoundLines) {
    rook_ending_line(2);
    SearchLines lines(SearchOutput::WINBOARD);
    struct Case {
        int score;
        const char *face;
    } faces[] = {{50, "  :-| "}, {51, "  :-) "}, {-500, "  X-( "}, {-499, " :'-( "}, {501, "  :-D "}, {251, " :-)) "}};
    for (const auto &c : faces) {
        output.clear();
        lines.send_winboard_thinking(c.score, false, 0, false, false, 0.0);
        EXPECT_NE(output.find(c.face), std::string::npos) << c.score << ": " << output;
        EXPECT_NE(output.find("1. Rh7 [nps:1|depth:5/"), std::string::npos) << output;
    }
    output.clear();
    // With 1 as the third argument, the line after Rh7 ends in "++" instead of the usual tail.
    lines.send_winboard_thinking(35, false, 1, false, false, 0.0);
    EXPECT_EQ(output.substr(output.find("1. ")), "1. Rh7 ++\n");
    // With ExtraInfo off, neither the bracketed details nor a face appear, even with the second
    // argument true.
    ExtraInfo = 0;
    output.clear();
    lines.send_winboard_thinking(35, true, 0, false, false, 2.5);
    EXPECT_EQ(output.find('['), std::string::npos);
    EXPECT_EQ(output.find(":-"), std::string::npos);
}

TEST_F(LinesTest, UciShowsTheMateDistance) {
    for (const MateCase &c : QUICK_MATES) {
        if (c.moves == 1) continue;  // found before the info lines start
        output.clear();
        // The depth comes from mate_search_depth, and the last score text must give the mate in
        // whole moves.
        think(c.fen, mate_search_depth(c.moves), SearchOutput::UCI);
        EXPECT_EQ(last_uci_score(), "mate " + std::to_string(c.moves)) << c.fen;
    }
}

TEST_F(LinesTest, SlowUciShowsDeeperMates) {
    for (const MateCase &c : SLOW_MATES) {
        output.clear();
        think(c.fen, mate_search_depth(c.moves), SearchOutput::UCI);
        // The internal score counts plies from the mate value: a mate in 3 scores
        // SEARCH_MATE_VALUE - 6.
        EXPECT_EQ(searcher.last_score, SEARCH_MATE_VALUE - 2 * c.moves) << c.fen;
        EXPECT_EQ(last_uci_score(), "mate " + std::to_string(c.moves)) << c.fen;
    }
}

TEST_F(LinesTest, WinboardShowsTheMateScore) {
    output.clear();
    think(QUICK_MATES[1].fen, 8, SearchOutput::WINBOARD);
    // The last end-of-iteration line: " N.  32763 ..."
    std::string last;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (const auto found = search_pattern(line, "^ ?\\d+\\. +(-?\\d+) ")) last = found->groups[1];
    // WinBoard shows the raw score, 32763, rather than a mate distance.
    EXPECT_EQ(last, "32763");
}

// The book line appears only for WinBoard, the hint is the same for all front ends, and the root
// move text is SAN for WinBoard but coordinates otherwise; iteration 1 keeps root_move_started
// silent.
TEST_F(LinesTest, BookHintAndRootMoveTextsByFrontEnd) {
    struct Case {
        SearchOutput output;
        const char *book, *hint, *current_move;
    } cases[] = {
        {SearchOutput::WINBOARD, "0 1 0 0 Nf3 (Book move)\n", "Hint: Nf3\n", "Nf3"},
        {SearchOutput::UCI, "", "Hint: Nf3\n", "g1f3"},
        {SearchOutput::CONSOLE, "", "Hint: Nf3\n", "g1f3"},
    };
    for (const Case &c : cases) {
        position(START);
        const Move move = game_board.parse_move("g1f3");
        SearchLines lines(c.output);
        searcher.iteration = 1;  // no progress lines yet
        output.clear();
        lines.book_move(game_board, move);
        EXPECT_EQ(output, c.book);
        output.clear();
        lines.ponder_hint(game_board, move);
        EXPECT_EQ(output, c.hint);
        output.clear();
        lines.root_move_started(game_board, move, true);
        EXPECT_EQ(lines.current_move_text, c.current_move);
        EXPECT_EQ(output, "");
    }
}

TEST_F(LinesTest, LinesLeaveTheSearchUnchanged) {
    position(KIWIPETE);
    ThinkRequest request;
    request.max_depth = 5;
    // A reference think with no listener; its node count and score must be matched by every front
    // end's think.
    searcher.think(game_board, request);
    const uint64_t nodes = search_stats.nodes;
    const int score = searcher.last_score;
    for (SearchOutput output_kind : {SearchOutput::UCI, SearchOutput::WINBOARD, SearchOutput::CONSOLE}) {
        // The reference think filled the tables, so they are emptied before each think so that
        // node counts can match.
        main_hash.clear();
        eval_hash.clear();
        pawn_hash.clear();
        think(KIWIPETE, 5, output_kind);
        EXPECT_EQ(search_stats.nodes, nodes) << int(output_kind);
        EXPECT_EQ(searcher.last_score, score) << int(output_kind);
    }
    // Only the last think, the console one, remains in output, since position clears it; it must
    // still show a depth-5 line.
    EXPECT_NE(output.find(" 5. "), std::string::npos) << output;
}

TEST_F(LinesTest, TablesOfPerftAndDivide) {
    position(START);
    send_perft(game_board, 3);
    std::string expected =
        "\nResults for perft 3\nDepth Nodes          Total nodes\n"
        "   1  20             20\n"
        "   2  400            420\n"
        "   3  8902           9322\n"
        "telluser Nodes: 8902 - Time: ";
    // From the start position: 20, 400 and 8902 nodes per depth, with running totals 20, 20 + 400
    // = 420 and 420 + 8902 = 9322.
    EXPECT_EQ(output.substr(0, expected.size()), expected);

    output.clear();
    send_divide(game_board, 2);
    EXPECT_EQ(output.substr(0, 40), " b1a3 ->        20   b1c3 ->        20  ");
    std::size_t entries = 0;
    // One "->" per root move, and the start position has 20 moves, each with 20 replies at depth
    // 2.
    for (std::size_t at = output.find("->"); at != std::string::npos; at = output.find("->", at + 1)) ++entries;
    EXPECT_EQ(entries, 20u);
    EXPECT_NE(output.find("\nResults for divide 2\nDepth Nodes          Total nodes\n   1  20             20\n"
                          "   2  400            420\ntelluser Nodes: 400 - Time: "),
              std::string::npos)
        << output;

    output.clear();
    send_perft(game_board, 16);
    // Perft accepts depth 15 at most and divide 14 at most; deeper requests print only the
    // refusal.
    EXPECT_EQ(output, "telluser Perft depth 16 is too deep (at most 15)\n");
    output.clear();
    send_divide(game_board, 15);
    EXPECT_EQ(output, "telluser Divide depth 15 is too deep (at most 14)\n");
}
