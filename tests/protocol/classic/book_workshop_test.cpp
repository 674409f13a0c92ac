// The book workshop of the real tolvek-classic: its prompt and table, books
// built and extended from PGN games and RBM lines with the records read back
// through Berkeley DB, and FBK books converted into RBM lines.
#include "workshop_fixture.h"

#include <fstream>
#include <sstream>

namespace {

const std::string HELP =
    "ayuda          : Shows this screen\n"
    "help           : Shows this screen\n"
    "import-pgn     : Imports a PGN file to a binary book\n"
    "import-rbm     : Imports a RBM file to a binary book\n"
    "fbk2rbm        : Converts a FBK book to a RBM file\n"
    "manual-edit    : Manual edit of an openings book\n"
    "new-from-pgn   : Makes a new book from a PGN file\n"
    "new-from-rbm   : Makes a new book from a RBM file\n"
    "quit           : Exit from Openings book edition mode\n"
    "salir          : Exit from Openings book edition mode\n"
    "\n";

const std::string SPANISH_HELP =
    "ayuda          : Muestra esta pantalla\n"
    "help           : Muestra esta pantalla\n"
    "import-pgn     : Importa el contenido de un PGN en un libro binario\n"
    "import-rbm     : Importa el contenido de un RBM en un libro binario\n"
    "fbk2rbm        : Convierte un libro FBK a un archivo RBM\n"
    "manual-edit    : Edici\242n manual de un libro de aperturas\n"
    "new-from-pgn   : Hace un nuevo libro de un archivo PGN\n"
    "new-from-rbm   : Hace un nuevo libro de un archivo RBM\n"
    "quit           : Sale del modo Edici\242n Libros Apertura\n"
    "salir          : Sale del modo Edici\242n Libros Apertura\n"
    "\n";

// The prompts and replies of a PGN run that reads its whole source.
std::string pgn_run(const std::string &source, unsigned long games, unsigned long positions) {
    return "PGN filename: " + BUILD_PROMPTS + "Maximum ply (default = 30): Reading " + source + "...\n" +
           "\nTotal games in the PGN: " + std::to_string(games) + "\nFinal processing...\n" +
           "Total positions in the book: " + std::to_string(positions) + "\nNew book ready.\n";
}

std::string rbm_run(const std::string &source, const std::string &errors, unsigned long positions) {
    return "RBM filename: " + BUILD_PROMPTS + "Reading " + source + "...\n" + errors + "\nFinal processing...\n" +
           "Total positions in the book: " + std::to_string(positions) + "\nNew book ready.\n";
}

// Answers of an RBM run: source, book, occurrences, both caches (default).
std::string answers(const std::string &source, const std::string &book, const std::string &occurrences) {
    return source + "\n" + book + "\n" + occurrences + "\n\n\n";
}
// A PGN run also asks for its maximum ply.
std::string pgn_answers(const std::string &source, const std::string &book, const std::string &occurrences,
                        const std::string &max_ply) {
    return answers(source, book, occurrences) + max_ply + "\n";
}

}  // namespace

TEST_F(ClassicWorkshop, PromptHelpUnknownWordsAndLeavingForTheConsole) {
    const Transcript r = run("book\nhelp\nfrobnicate now\n   \nquit\nlibro\nsalir\nquit\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(console_part(r.output), "\n" + P + "\n" + W + HELP + W + "Error (Unknown command): frobnicate now\n" + W +
                                          W + P + "\n" + W + P + "Good bye!\n");

    write_file("tolvek.ini", "Language: ESP\n");
    const std::string S = SPANISH_W;
    const Transcript spanish = run("libro\nayuda\nQuit\nsalir\n");
    EXPECT_EQ(console_part(spanish.output),
              "\n" + P + "\n" + S + SPANISH_HELP + S + "Error (comando no v\240lido): Quit\n" + S + P + "Nos vemos!\n");
}

TEST_F(ClassicWorkshop, ResultTagsGiveTheirCountsAndAGameWithoutOneIsADraw) {
    write_file("results.pgn",
               "[Event \"a\"]\n[Result \"1-0\"]\n\n1.e4 e5 1-0\n\n"
               // No Result tag: not the previous game's 1-0 but a draw.
               "[Event \"b\"]\n1.g3 1-0\n\n"
               // Brackets inside a tag's value do not end the tag (a fault
               // that once lost this game's result).
               "[Event \"c\"]\n[Site \"New York 47/69 [Byrne,R; Mednis,E]\"]\n[Annotator \"a \\\"]\\\" b\"]\n"
               "[Result \"0-1\"]\n\n1.d4 d5 0-1\n\n"
               // A stray quote mark ends its tag with its line, not the file.
               "[Event \"5\" tall\"]\n[Result \"0-1\"]\n1.e3 0-1\n\n"
               "[Result \"1/2-1/2\"]\r\n1.c4 1/2-1/2\r\n\r\n"
               "[Result \"*\"]\n1.Nf3 *\n");
    // Every occurrence counts; only the first ply of each game.
    const std::string first = pgn_answers("results.pgn", "book.bin", "1", "1");
    EXPECT_EQ(workshop("new-from-pgn\n" + first), pgn_run("results.pgn", 6, 6) + W);
    const BookRecords expected = {{key_after({"e4"}), "1/0/0 0"},
                                  {key_after({"d4"}), "0/1/0 0"},
                                  {key_after({"e3"}), "0/1/0 0"},
                                  {key_after({"c4"}), "0/0/1 0"},
                                  {key_after({"Nf3"}), "0/0/1 0"},
                                  {key_after({"g3"}), "0/0/1 0"}};
    EXPECT_EQ(read_book("book.bin"), expected);

    // Neither mode empties a book; an import needs one that exists.
    EXPECT_EQ(workshop("new-from-pgn\n" + first + "import-pgn\n" + first + "import-pgn\n" +
                       pgn_answers("results.pgn", "missing.bin", "1", "1")),
              pgn_run("results.pgn", 6, 6) + W + pgn_run("results.pgn", 6, 6) + W + "PGN filename: " + BUILD_PROMPTS +
                  "Maximum ply (default = 30): I can't open the file missing.bin!\n" + W);
    EXPECT_EQ(read_book("book.bin").at(key_after({"e4"})), "3/0/0 0");
    EXPECT_EQ(read_book("book.bin").at(key_after({"g3"})), "0/0/3 0");
    EXPECT_FALSE(fs::exists(dir / "missing.bin"));
}

// A byte-order mark before the first tag or line is no text: the first game
// keeps its result, and the first RBM group is a move.
TEST_F(ClassicWorkshop, ByteOrderMarkStartsNoGameAndSpoilsNoLine) {
    const std::string mark = "\xEF\xBB\xBF";
    write_file("marked.pgn", mark + "[Result \"0-1\"]\n1.e4 0-1\n");
    write_file("marked.rbm", mark + "d2d4\n");
    EXPECT_EQ(workshop("new-from-pgn\n" + pgn_answers("marked.pgn", "marked.bin", "1", "") + "import-rbm\n" +
                       answers("marked.rbm", "marked.bin", "1")),
              pgn_run("marked.pgn", 1, 1) + W + rbm_run("marked.rbm", "", 2) + W);
    const BookRecords expected = {{key_after({"e4"}), "0/1/0 0"}, {key_after({"d4"}), "0/0/1 0"}};
    EXPECT_EQ(read_book("marked.bin"), expected);
}

TEST_F(ClassicWorkshop, DefaultThresholdStoresAPositionFromItsSecondGameOn) {
    const std::string game = "[Result \"0-1\"]\n1.e4 e5 2.Nf3 Nc6 0-1\n\n";
    write_file("once.pgn", game);
    write_file("twice.pgn", game + game);
    EXPECT_EQ(workshop("new-from-pgn\n" + pgn_answers("once.pgn", "once.bin", "", "") + "new-from-pgn\n" +
                       pgn_answers("twice.pgn", "twice.bin", "", "")),
              pgn_run("once.pgn", 1, 0) + W + pgn_run("twice.pgn", 2, 4) + W);
    EXPECT_TRUE(read_book("once.bin").empty());
    const BookRecords expected = {{key_after({"e4"}), "0/1/0 0"},
                                  {key_after({"e4", "e5"}), "0/1/0 0"},
                                  {key_after({"e4", "e5", "Nf3"}), "0/1/0 0"},
                                  {key_after({"e4", "e5", "Nf3", "Nc6"}), "0/1/0 0"}};
    EXPECT_EQ(read_book("twice.bin"), expected);
}

TEST_F(ClassicWorkshop, AnnotatedOrUncheckedMoveSkipsTheGameAndANagEndsIt) {
    write_file("marks.pgn",
               "[Result \"1-0\"]\n{opening comment} 1.e4 {a comment [with brackets]\nover two lines} e5 2.Nf3! Nc6 1-0\n\n"
               "[Result \"0-1\"]\n1.d4 $1 d5 0-1\n\n"
               // Qa4 gives check, so only Qa4+ would match.
               "[Result \"1/2-1/2\"]\n1.c4 d6 2.Qa4 Bd7 1/2-1/2\n");
    EXPECT_EQ(workshop("new-from-pgn\n" + pgn_answers("marks.pgn", "marks.bin", "1", "")), pgn_run("marks.pgn", 3, 5) + W);
    const BookRecords expected = {{key_after({"e4"}), "1/0/0 0"},
                                  {key_after({"e4", "e5"}), "1/0/0 0"},
                                  {key_after({"d4"}), "0/1/0 0"},
                                  {key_after({"c4"}), "0/0/1 0"},
                                  {key_after({"c4", "d6"}), "0/0/1 0"}};
    EXPECT_EQ(read_book("marks.bin"), expected);
}

TEST_F(ClassicWorkshop, PublishedAnnotatedGameIsReadUpToItsFirstNag) {
    std::ifstream in(TEST_DATA_DIR "/classic/annotated.pgn", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    write_file("annotated.pgn", text.str());
    // The comments are passed over; "$2" after 28. Bb8 reads as a result and
    // ends the game after 55 plies, all of a drawn game.
    EXPECT_EQ(workshop("new-from-pgn\n" + pgn_answers("annotated.pgn", "a.bin", "1", "200")),
              pgn_run("annotated.pgn", 1, 55) + W);
    const BookRecords book = read_book("a.bin");
    EXPECT_EQ(book.size(), 55u);
    for (const auto &[key, record] : book) EXPECT_EQ(record, "0/0/1 0");
}

// The books of real games hold what replaying the games gives: a position
// enters at its second occurrence within the first 30 plies, and its record
// counts the results from that one on.
TEST_F(ClassicWorkshop, RecordsOfRealGamesMatchTheirReplay) {
    std::ifstream in(TEST_DATA_DIR "/classic/games20.pgn", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    write_file("games.pgn", text.str());

    // Replay here: tags give the result, the move text gives English SAN.
    std::map<BookKeyHalves, std::vector<int>> occurrences;
    std::istringstream lines(text.str());
    std::string line;
    int result = 2, ply = 0;
    new_game();
    while (std::getline(lines, line)) {
        if (line.rfind("[Result \"", 0) == 0) {
            result = line.find("1-0") != std::string::npos ? 0 : line.find("0-1") != std::string::npos ? 1 : 2;
            new_game();
            ply = 0;
            continue;
        }
        if (line.empty() || line[0] == '[') continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            word = word.substr(word.find_last_of('.') == std::string::npos ? 0 : word.find_last_of('.') + 1);
            if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0])) || ++ply > 30) continue;
            MoveRecord move;
            ASSERT_TRUE(find_san_move(word.c_str(), &move)) << word;
            search_ply = 0;
            make_move(move);
            const BookKey key = book_key();
            occurrences[{key.low, key.high}].push_back(result);
        }
    }
    BookRecords expected;
    for (const auto &[key, results] : occurrences) {
        if (results.size() < 2) continue;
        BookStats stats{0, 0, 0, 0};
        for (std::size_t i = 1; i < results.size(); ++i)
            ++(results[i] == 0 ? stats.white_wins : results[i] == 1 ? stats.black_wins : stats.draws);
        expected[key] = record_text(stats);
    }
    ASSERT_GT(expected.size(), 20u);

    EXPECT_EQ(workshop("new-from-pgn\n" + pgn_answers("games.pgn", "libro.bin", "", "")),
              pgn_run("games.pgn", 20, expected.size()) + W);
    EXPECT_EQ(read_book("libro.bin"), expected);
}

TEST_F(ClassicWorkshop, ProgressLinesReachTheScreenOnlyInTheUsersLanguage) {
    write_file("tolvek.ini", "Language: ESP\nLog: true\n");
    message_language_of_run = true;
    std::string games;
    for (int i = 0; i < 120; ++i) games += "[Result \"1-0\"]\n1.e4 e5 2.Nf3 Nc6 1-0\n\n";
    write_file("many.pgn", games);
    // The English SAN of the file is read although the user speaks Spanish.
    const std::string output = workshop("new-from-pgn\n" + pgn_answers("many.pgn", "many.bin", "1", ""), "libro");
    const std::string prompts =
        "Nombre del archivo PGN: Nombre del libro binario: "
        "N\243mero de veces que debe ser jugada una posici\242n para ser agregada (default 2): "
        "Tama\244o del cache primario en Mb (default 32Mb): Tama\244o del cache secundario en Mb (default 16Mb): "
        "N\243mero m\240ximo de plies (por defecto = 30): ";
    const std::string progress = "Partidas procesadas: 50 - Posiciones \243nicas: 4\r"
                                 "Partidas procesadas: 100 - Posiciones \243nicas: 4\r";
    const std::string totals = "\nTotal de partidas en el PGN: 120\nProcesamiento final...\n"
                               "Total de posiciones en el libro: 4\nEl nuevo libro est\240 listo.\n";
    const std::string S = SPANISH_W;
    EXPECT_EQ(output, prompts + "Leyendo many.pgn...\n" + progress + totals + S);
    EXPECT_EQ(read_book("many.bin").at(key_after({"e4", "e5", "Nf3"})), "120/0/0 0");
    // The log keeps the run but not its progress.
    const std::string log = read_file("tolvek000.log");
    EXPECT_NE(log.find("Leyendo many.pgn...\n" + totals), std::string::npos) << log;
}

TEST_F(ClassicWorkshop, RbmLinesWithTheirMarksErrorsAndShortGroups) {
    write_file("lines.rbm",
               "e2x4 d2d4 e7e5\n"   // malformed first group: the whole line is lost
               "e2e4 e7e5-g1f3\n"   // "-" marks e7e5
               "e2e4 e7e8 g1f3\n"   // no promotion in RBM: the line ends at e7e8
               "ab\n"               // too short to hold a move
               "d2d4 d7d5 zz99 c2c4 x1\n"
               "g1f3 g8f6\r\n");
    const std::string errors = "Error: Illegal mov e2x4 in line 1\nError: Illegal mov zz99 in line 5\n";
    EXPECT_EQ(workshop("new-from-rbm\n" + answers("lines.rbm", "lines.bin", "1") + "import-rbm\n" +
                       answers("lines.rbm", "nobook.bin", "1")),
              rbm_run("lines.rbm", errors, 7) + W + "RBM filename: " + BUILD_PROMPTS +
                  "I can't open the file nobook.bin!\n" + W);
    const BookRecords expected = {{key_after({"e2e4"}), "0/0/2 0"},
                                  {key_after({"e2e4", "e7e5"}), "0/0/1 1"},
                                  {key_after({"e2e4", "e7e5", "g1f3"}), "0/0/1 0"},
                                  {key_after({"d2d4"}), "0/0/1 0"},
                                  {key_after({"d2d4", "d7d5"}), "0/0/1 0"},
                                  {key_after({"g1f3"}), "0/0/1 0"},
                                  {key_after({"g1f3", "g8f6"}), "0/0/1 0"}};
    EXPECT_EQ(read_book("lines.bin"), expected);
}

// A line is read in pieces of 599 characters, each a line of its own played
// from the initial position: 120 knight moves fill the first piece, and the
// next starts at the blank after them.
TEST_F(ClassicWorkshop, LongRbmLineIsReadInPiecesOf599Characters) {
    std::string dance;
    for (int i = 0; i < 30; ++i) dance += "g1f3 g8f6 f3g1 f6g8 ";
    ASSERT_EQ(dance.size(), 600u);
    write_file("long.rbm", dance + "e2e4 \nd2d4\n");
    EXPECT_EQ(workshop("new-from-rbm\n" + answers("long.rbm", "long.bin", "1")),
              rbm_run("long.rbm", "Error: Illegal mov  e2e in line 2\n", 5) + W);
    const BookRecords expected = {{key_after({"g1f3"}), "0/0/30 0"},
                                  {key_after({"g1f3", "g8f6"}), "0/0/30 0"},
                                  {key_after({"g1f3", "g8f6", "f3g1"}), "0/0/30 0"},
                                  {key_after({"g1f3", "g8f6", "f3g1", "f6g8"}), "0/0/30 0"},
                                  {key_after({"d2d4"}), "0/0/1 0"}};
    EXPECT_EQ(read_book("long.bin"), expected);
}

// The board stays where the last line stopped, but the game record holds
// none of the readers' moves: the console's history no longer lists the
// moves an earlier game (here the manual editor's) left in it.
TEST_F(ClassicWorkshop, RunLeavesNoEarlierMovesInTheConsolesHistory) {
    write_file("n.rbm", "g1f3 g8f6\n");
    const std::string output = workshop("manual-edit\ne.bin\ny\ne2e4\nd7d5\nquit\nnew-from-rbm\n" +
                                        answers("n.rbm", "n.bin", "1") + "quit\nhistory\n");
    const std::string tail = rbm_run("n.rbm", "", 2) + W + P + "\n";
    ASSERT_GE(output.size(), tail.size()) << output;
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail) << output;
}

TEST_F(ClassicWorkshop, FbkTreeBecomesRbmLinesThatBuildABook) {
    // Byte 0: from file | from rank << 3 | 0x40 no alternative later | 0x80
    // line end; byte 1: to file | to rank << 3 | 0x80 annotated.
    const std::string tree = {
        '\x0C', '\x1C',          // e2e4, an alternative (d2d4) comes later
        '\xB4', '\x24',          // e7e5 ends the line, an alternative (c7c5) comes later
        '\xF2', '\x22',          // c7c5 ends the line
        '\x4B', '\x9B',          // d2d4, annotated
        '\xF3', '\x23',          // d7d5 ends the line
    };
    const std::string lines = "e2e4 e7e5 \ne2e4 c7c5 \nd2d4-d7d5 \n";
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += std::string{'\x40', '\x00'};  // a1a1, no line end
    deep += std::string{'\xC0', '\x00'};
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "a1a1 ";
    struct Case {
        std::string bytes, rbm, said;
    };
    const Case cases[] = {
        {tree + "\x55", lines, "Total lines: 3\n"},                      // a last odd byte is ignored
        {tree + std::string{'\x0C', '\x1C'}, lines, "Total lines: 3\n"},  // a line the file cuts off
        {deep + std::string{'\xCC', '\x1C'}, fifty + "\ne2e4 \n",
         "Warning: line 1 of the FBK book is deeper than 256 moves; it is cut there.\nTotal lines: 2\n"},
    };
    for (const Case &c : cases) {
        write_file("book.fbk", c.bytes);
        EXPECT_EQ(workshop("fbk2rbm\nbook.fbk\nbook.rbm\n"), "FBK Book name: RBM file name: " + c.said + W);
        EXPECT_EQ(read_file("book.rbm"), c.rbm);
    }

    write_file("book.fbk", tree);
    EXPECT_EQ(workshop("fbk2rbm\nnothere.fbk\nfbk2rbm\nbook.fbk\nbook.rbm\nnew-from-rbm\n" +
                       answers("book.rbm", "fbk.bin", "1")),
              "FBK Book name: I can't open the file nothere.fbk\n" + W + "FBK Book name: RBM file name: Total lines: 3\n" +
                  W + rbm_run("book.rbm", "", 5) + W);
    const BookRecords expected = {{key_after({"e2e4"}), "0/0/2 0"},
                                  {key_after({"e2e4", "e7e5"}), "0/0/1 0"},
                                  {key_after({"e2e4", "c7c5"}), "0/0/1 0"},
                                  {key_after({"d2d4"}), "0/0/1 1"},
                                  {key_after({"d2d4", "d7d5"}), "0/0/1 0"}};
    EXPECT_EQ(read_book("fbk.bin"), expected);
}

TEST_F(ClassicWorkshop, MissingSourceNegativeAnswersAndARefusedCacheEndTheRun) {
    write_file("one.pgn", "[Result \"1-0\"]\n1.e4 1-0\n");
    const std::string refused = "Error: a negative number is not a valid answer.\n";
    EXPECT_EQ(workshop("new-from-pgn\nnothere.pgn\n"
                       "new-from-pgn\none.pgn\nbook.bin\n-2\n"
                       "new-from-pgn\none.pgn\nbook.bin\n1\n0\n-16\n"
                       // A secondary cache past Berkeley DB's largest: the run
                       // gives up, and the editor, which keeps the last size, too.
                       "new-from-pgn\none.pgn\nbook.bin\n1\n0\n2147483647\n0\nmanual-edit\nbook.bin\n"),
              "PGN filename: I can't open the file nothere.pgn!\n" + W + "PGN filename: Binary book name: " +
                  "Number of times that a position must be played to be added (default 2): " + refused + W +
                  "PGN filename: " + BUILD_PROMPTS + refused + W + "PGN filename: " + BUILD_PROMPTS +
                  "Maximum ply (default = 30): I can't allocate the cache memory for the book\n" + W +
                  "Opening book name: I can't allocate the cache memory for the book\n" + W);
    EXPECT_FALSE(fs::exists(dir / "book.bin"));
}

TEST_F(ClassicWorkshop, OverlongTagAndMoveWordAreCutWithAWarning) {
    const std::string long_tag = "[Annotator \"" + std::string(300, 'a') + "\"]\n";
    write_file("long.pgn", "[Result \"1-0\"]\n" + long_tag + "1.e4 e5 1-0\n\n[Result \"0-1\"]\n1.d4 N" +
                               std::string(300, 'f') + " 0-1\n\n[Result \"0-1\"]\n1.c4 0-1\n");
    const std::string output = workshop("new-from-pgn\n" + pgn_answers("long.pgn", "long.bin", "1", ""));
    EXPECT_EQ(output, "PGN filename: " + BUILD_PROMPTS + "Maximum ply (default = 30): Reading long.pgn...\n" +
                          "Warning: a tag of game 1 is longer than 255 characters; its end is ignored.\n" +
                          "Warning: a move of game 2 is longer than 255 characters; the rest of the game is skipped.\n" +
                          "\nTotal games in the PGN: 3\nFinal processing...\nTotal positions in the book: 4\n"
                          "New book ready.\n" + W);
    const BookRecords expected = {{key_after({"e4"}), "1/0/0 0"},
                                  {key_after({"e4", "e5"}), "1/0/0 0"},
                                  {key_after({"d4"}), "0/1/0 0"},
                                  {key_after({"c4"}), "0/1/0 0"}};
    EXPECT_EQ(read_book("long.bin"), expected);
}
