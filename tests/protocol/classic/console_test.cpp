// The console of the real tolvek-classic, driven through pipes: the banner
// and settings report, the configuration file, the prompt and its commands,
// the log files, the languages byte for byte, and how the program ends.
#include "console_fixture.h"

#include <csignal>
#include <cstdio>

namespace {

// The help listing in English, row by row, in table order.
const char *const ENGLISH_HELP[] = {
    "avaimoves           : Shows the available moves for the position",
    "ayuda               : Shows this screen",
    "board               : Shows the board",
    "book                : Starts the Openings Book Edition mode",
    "bookoff             : Sets the use of the book off",
    "bookon              : Sets the use of the book on",
    "divide              : Calculate the total nodes until a desired depth and divide it",
    "eval                : Shows the static eval for the current position",
    "fen                 : Set a FEN position",
    "hash                : Set the use of hashtables on or off",
    "help                : Shows this screen",
    "history             : Shows a list of played moves",
    "idioma              : Changes the language of Tolvek",
    "language            : Changes the language of Tolvek",
    "libro               : Starts the Openings Book Edition mode",
    "log                 : Enable or disable the logging of commands",
    "new                 : Start a new game",
    "nuevo               : Start a new game",
    "perf                : Show the move generation performance",
    "perft               : Calculate the total nodes until a desired depth",
    "quit                : Exit from Tolvek",
    "salir               : Exit from Tolvek",
    "tablero             : Shows the board",
    "test                : Starts a small test (benchmark) with the LCT2 test suite",
    "testepd             : Run an EPD test-suite",
    "uci                 : Starts UCI mode",
    "xboard              : Starts Winboard mode",
};

}  // namespace

// Empty input means end of input at the first prompt. The program prints the banner, the settings
// report, one prompt and the farewell, then exits with code zero.
TEST_F(ClassicConsole, ClosedInputEndsAtOnceAfterBannerAndSettings) {
    const Transcript r = run("");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(contains_pattern(r.output, "^" + BANNER_PATTERN)) << r.output;
    // No tolvek.ini is written in this test, so the report must be the default settings followed
    // by the English line that no tables were found.
    EXPECT_EQ(settings_part(r.output), DEFAULT_SETTINGS + NO_TABLES_ENGLISH);
    EXPECT_EQ(console_part(r.output), "\n" + P + "Good bye!\n");
}

// Each case shows how a key and its value are read. Keys match in any case, and ESP or esp selects
// Spanish but es does not. A zero hash size keeps 16 MBs, a zero cache shows as 2 MBs, resignvalue
// 25 reads as 0.25, an empty one leaves -6.50, and yes is not taken as true. Directory and book
// names come back lower-cased, and the farewell follows the language.
TEST_F(ClassicConsole, SettingsReportFollowsTheConfigurationFile) {
    struct Case {
        const char *ini;
        std::string settings;
        const char *good_bye;
    };
    // In the first case 1398101 entries take 67108848 bytes, 48 bytes each, which is 16 bytes
    // short of the 64 MBs asked for.
    const Case cases[] = {
        {"HashMB: 64\nEGTBDir: /Tables/Six\nEGTBCacheMB: 0\nResign: false\nOpnBookFile: Libro2.BIN\n"
         "Language: ESP\nExtraInfo: true\n",
         "Tablas hash de transposiciones: 64 MBs.\nDirectorio EGTBs: /tables/six.\nEGTBs Cache: 2 MBs.\n"
         "Abandonar desactivado.\nArchivo log: OFF\nLibro de aperturas: ON (libro2.bin)\nMensajes extra: ON\n\n"
         // With extra messages the transposition table says what it took.
         "Alojadas 1398101 entradas hash = 67108848 bytes\n"
         "Estoy buscando las bases de finales en /tables/six\nUsando bases de finales con 0 piezas\n",
         "Nos vemos!\n"},
        {"Language: esp\nresignvalue: 25\nopeningsbook: off\n",
         "Tablas hash de transposiciones: 16 MBs.\nDirectorio EGTBs: d:\\egtb.\nEGTBs Cache: 2 MBs.\n"
         "Abandonar: puntaje < a 0.25\nArchivo log: OFF\nLibro de aperturas: OFF\nInfo extra: OFF\n\n" +
             NO_TABLES_SPANISH,
         "Nos vemos!\n"},
        {"hashmb: 0\nresignvalue:\nOpeningsBook: false\nEGTBCacheMB: 4\nlanguage: es\nextrainfo: yes\n",
         "Transposition Hash Tables: 16 MBs.\nEGTB's Dir: d:\\egtb.\nEGTBs Cache: 4 MBs.\n"
         "Resign: score < to -6.50\nLogfile: OFF\nOpenings book: OFF\nExtra info: OFF\n\n" + NO_TABLES_ENGLISH,
         "Good bye!\n"},
    };
    // Each pass overwrites tolvek.ini and runs the program again, so no setting carries over from
    // one case to the next.
    for (const Case &c : cases) {
        write_file("tolvek.ini", c.ini);
        const Transcript r = run("");
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(settings_part(r.output), c.settings) << r.output;
        EXPECT_EQ(console_part(r.output), "\n" + P + c.good_bye);
    }
}

// With tolvek000.log and tolvek001.log already there, logging switched on from the configuration
// takes tolvek002.log. It leaves the older files untouched and makes no further file.
TEST_F(ClassicConsole, LogFromConfigurationTakesTheNextFreeNumber) {
    write_file("tolvek000.log", "");
    write_file("tolvek001.log", "");
    write_file("tolvek.ini", "Log: TRUE\nLanguage: ESP\n");
    const Transcript r = run("bookon\n");
    EXPECT_EQ(r.code, 0);
    const std::string settings_tail = "Archivo log: ON (tolvek002.log)\nLibro de aperturas: ON (libro.bin)\nInfo extra: OFF\n\n";
    EXPECT_NE(settings_part(r.output).find(settings_tail), std::string::npos) << r.output;

    // Everything printed after the log opened and every line read; neither the
    // end of input nor the farewell.
    const std::string log = read_file("tolvek002.log");
    // The header must open the file, and its second group holds FECHA, so the header follows the
    // language set before the log opened.
    const std::optional<PatternFound> header = search_pattern(log, LOG_HEADER_PATTERN);
    ASSERT_TRUE(header) << log;
    EXPECT_EQ(header->position, 0u);
    EXPECT_EQ(header->groups[1], "FECHA");
    // After the header the log repeats the settings report and the console, and it also records
    // each input line, which the screen never shows. It stops at the last prompt, without the
    // farewell printed at end of input.
    EXPECT_EQ(log.substr(header->groups[0].size()), settings_part(r.output) + "\n" + P + "bookon\n" +
                                                        "Voy a usar mi libro de aperturas\n" + P);
    EXPECT_EQ(read_file("tolvek000.log"), "");
    EXPECT_FALSE(fs::exists(dir / "tolvek003.log"));
}

// With every number taken the last log is written on, after what it held.
TEST_F(ClassicConsole, LogAppendsToTheLastNumberWhenAllAreTaken) {
    // Creates all thousand names from tolvek000.log to tolvek999.log, the last holding a line of
    // its own, so no free number remains.
    for (int n = 0; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "tolvek%03d.log", n);
        write_file(name, n == 999 ? "old\n" : "");
    }
    write_file("tolvek.ini", "log: true\n");
    const Transcript r = run("bookon\n");
    EXPECT_NE(settings_part(r.output).find("Logfile: ON (tolvek999.log)\n"), std::string::npos) << r.output;
    const std::string log = read_file("tolvek999.log");
    const std::optional<PatternFound> header = search_pattern(log, LOG_HEADER_PATTERN);
    ASSERT_TRUE(header) << log;
    // 4 is the length of "old\n", so the header is appended after the earlier content rather than
    // replacing it.
    EXPECT_EQ(header->position, 4u);
    EXPECT_EQ(log.substr(0, 4), "old\n");
    EXPECT_NE(log.find(P + "bookon\nI will use the openings book\n"), std::string::npos) << log;
    // tolvek998.log stays empty and no four-digit name appears, so the search ends at 999.
    EXPECT_EQ(read_file("tolvek998.log"), "");
    EXPECT_FALSE(fs::exists(dir / "tolvek1000.log"));
}

// The first log command opens the first free name, here tolvek001.log. The second closes it, so
// that command's own line is the last thing logged and "Logging disabled." never reaches the file.
TEST_F(ClassicConsole, LogCommandOpensTheNextLogThenClosesIt) {
    write_file("tolvek000.log", "");
    const Transcript r = run("log\nbookon\nlog\nbookoff\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(console_part(r.output), "\n" + P + "Logging enabled.\n" + P + "I will use the openings book\n" + P +
                                          "Logging disabled.\n" + P + "I don't will use the openings book\n" + P +
                                          "Good bye!\n");
    const std::string log = read_file("tolvek001.log");
    const std::optional<PatternFound> header = search_pattern(log, LOG_HEADER_PATTERN);
    ASSERT_TRUE(header) << log;
    EXPECT_EQ(header->groups[1], "DATE");
    EXPECT_EQ(log.substr(header->groups[0].size()), "Logging enabled.\n" + P + "bookon\nI will use the openings book\n" + P + "log\n");
    EXPECT_FALSE(fs::exists(dir / "tolvek002.log"));
}

TEST_F(ClassicConsole, LogPassesOverTakenNamesAndReportsAFailureAsOne) {
    // A name taken by a link to nowhere cannot be created; the next one is used.
    fs::create_symlink("nowhere/tolvek000.log", dir / "tolvek000.log");
    auto engine = start();
    engine->write_line("log");
    ASSERT_TRUE(engine->read_until(P + "Logging enabled."));
    EXPECT_TRUE(fs::exists(dir / "tolvek001.log"));
    engine->write_line("log");
    ASSERT_TRUE(engine->read_until(P + "Logging disabled."));

    // With its folder gone no log can be made: said once per try, never "enabled".
    fs::remove_all(dir);
    // All three lines go in one write. Each log finds no file it can create, reports the first
    // name it tried, and leaves logging off, so the second log tries again instead of disabling.
    engine->write_raw("log\nlog\nquit\n");
    EXPECT_EQ(engine->wait_exit(), 0);
    // read_all returns only what follows "Logging disabled.", so the expected text starts at a
    // prompt.
    EXPECT_EQ(engine->read_all(), P + "I can't open the log file tolvek000.log\n" + P +
                                      "I can't open the log file tolvek000.log\n" + P + "Good bye!\n");
}

// Lines of spaces, tabs or a carriage return count as empty and only reprompt, so the first prompt
// plus four blank lines gives five prompts. Quit and New differ from the commands by case, so they
// are read as moves and refused.
TEST_F(ClassicConsole, BlankLinesRepromptAndCommandNamesAreCaseSensitive) {
    const Transcript r = run("\n   \n\t \r\n\r\nQuit\nNew\nquit\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(console_part(r.output),
              "\n" + P + P + P + P + P + "Illegal move: Quit\n" + P + "Illegal move: New\n" + P + "Good bye!\n");
}

// Of the 5000 characters, 4095 reach the move parser. The other 905 are dropped rather than read
// as a further line, so bookoff is the very next command.
TEST_F(ClassicConsole, OverlongLineKeepsItsFirst4095Characters) {
    const std::string line(5000, 'a');
    const Transcript r = run(line + "\nbookoff\n");
    EXPECT_EQ(console_part(r.output), "\n" + P + "Illegal move: " + std::string(4095, 'a') + "\n" + P +
                                          "I don't will use the openings book\n" + P + "Good bye!\n");
}

// A NUL byte ends the text of its line; the line after it is still a line of its own.
TEST_F(ClassicConsole, NulByteDoesNotSwallowTheNextLine) {
    // The explicit length 18 keeps the bytes after the NUL, which a plain literal would cut off: 6
    // for bookon, 1 NUL, 2 for " x", 1 newline and 8 for the bookoff line. The text after the NUL
    // is ignored and bookon still runs.
    const Transcript r = run(std::string("bookon\0 x\nbookoff\n", 18));
    EXPECT_EQ(console_part(r.output), "\n" + P + "I will use the openings book\n" + P +
                                          "I don't will use the openings book\n" + P + "Good bye!\n");
}

// The listing stops after its 24th row, test, and waits. The pause text has no newline, so the
// next row follows it on the same line.
TEST_F(ClassicConsole, HelpPausesAfter24RowsForOneCharacter) {
    auto engine = start();
    engine->write_line("help");
    auto first_page = engine->read_until(ENGLISH_HELP[23]);
    ASSERT_TRUE(first_page);
    // Before the listing: the banner, the settings, the prompt and the listing's blank line.
    const std::vector<std::string> rows(first_page->end() - 23, first_page->end());
    // The line just before the rows is the prompt alone, ended by the blank line that opens the
    // listing.
    EXPECT_EQ(*(first_page->end() - 24), P);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(rows[i], ENGLISH_HELP[i]);
    // The pause waits for a character.
    EXPECT_FALSE(engine->read_line(300));
    // The first newline answers the pause, and bookon is the next command line.
    engine->write_raw("\nbookon\n");
    auto second_page = engine->read_until(ENGLISH_HELP[26]);
    ASSERT_TRUE(second_page);
    EXPECT_EQ(*second_page, (std::vector<std::string>{std::string("Press ENTER to continue...") + ENGLISH_HELP[24],
                                                      ENGLISH_HELP[25]}));
    // The empty line closes the listing. The reply then follows the prompt on the same line, since
    // input is not echoed.
    EXPECT_EQ(engine->read_line(), "");
    // The pause took the newline only: the next line is the command.
    EXPECT_EQ(engine->read_line(), P + "I will use the openings book");
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}

// The Spanish text is compared as raw bytes in octal escapes, so any change of encoding on the way
// out shows up here.
TEST_F(ClassicConsole, SpanishIsWrittenInItsOwnBytes) {
    // The empty line between ayuda and quit answers the help pause.
    const Transcript r = run("idioma\n1\nayuda\n\nquit\n");
    EXPECT_EQ(r.code, 0);
    const std::string console = console_part(r.output);
    // The second prompt comes from the newline left after the answer 1, which is read as a blank
    // command line.
    const std::string expected_start = "\n" + P + "Choose the new language:\n(0=ENG / 1=ESP) : " +
                                       "\255Voy a comunicarme en espa\244ol!\n" + P + P + "\n";
    EXPECT_EQ(console.substr(0, expected_start.size()), expected_start);
    // The Spanish listing pauses after the same row as the English one, test, with its own pause
    // text.
    for (const std::string &row : {
             std::string("avaimoves           : Muestra los movimientos disponibles para la posici\242n\n"),
             std::string("book                : Inicia el modo de edici\242n de libros de apertura\n"),
             // This row alone is stored in Windows-1252.
             std::string("eval                : Muestra la evaluaci\363n est\341tica para la posici\363n actual\n"),
             "test                : Inicia un peque\244o test (benchmark) con el test suite LCT2\n"
             "Presione ENTER para continuar...testepd             : Lleva a cabo tests con archivos EPD\n"
             "uci                 : Inicia el modo UCI\n"
             "xboard              : Inicia el modo Winboard\n\n" +
                 P + "Nos vemos!\n"})
        EXPECT_NE(console.find(row), std::string::npos) << row;
}

TEST_F(ClassicConsole, LanguageQuestionRefusesAnythingButZeroOrOne) {
    const std::string question = "Choose the new language:\n(0=ENG / 1=ESP) : ";
    // A numeric answer leaves its newline behind, which then reprompts as a blank line. x is no
    // number: it stays unread and comes back as its own command line, refused as an illegal move.
    // idioma and language open the same question, and both it and its refusal use the language in
    // force.
    const Transcript r = run("idioma\n2\nlanguage\nx\nidioma\n1\nlanguage\n7\nlanguage\n0\n");
    EXPECT_EQ(console_part(r.output),
              "\n" + P + question + "Wrong answer!\n" + P + P +
                  // No number at all: a wrong answer, and the rest is a line of its own.
                  question + "Wrong answer!\n" + P + "Illegal move: x\n" + P +
                  question + "\255Voy a comunicarme en espa\244ol!\n" + P + P +
                  "Elija el nuevo idioma:\n(0=ENG / 1=ESP) : \255Elecci\242n incorrecta!\n" + P + P +
                  "Elija el nuevo idioma:\n(0=ENG / 1=ESP) : I will communicate in english!\n" + P + P + "Good bye!\n");
}

// board and tablero both print the starting board. Only the piece letters change with the
// language.
TEST_F(ClassicConsole, BoardShowsTheLettersOfTheLanguage) {
    const Transcript r = run("board\nidioma\n1\ntablero\n");
    EXPECT_EQ(console_part(r.output), "\n" + P + start_board("RNBQKBNR", "rnbqkbnr") + P +
                                          "Choose the new language:\n(0=ENG / 1=ESP) : " +
                                          "\255Voy a comunicarme en espa\244ol!\n" + P + P +
                                          start_board("TCADRACT", "tcadract") + P + "Nos vemos!\n");
}

// new, bookoff, bookon and eval are each checked once per language, with nuevo in place of new
// after the switch.
TEST_F(ClassicConsole, GameBookAndEvalCommandsAnswerInTheLanguage) {
    // The initial position is symmetric: it scores 0 for the side to move.
    const Transcript r = run("new\nbookoff\nbookon\neval\nidioma\n1\nnuevo\nbookoff\nbookon\neval\n");
    EXPECT_EQ(console_part(r.output),
              "\n" + P + "Started a new game.\n" + P + "I don't will use the openings book\n" + P +
                  "I will use the openings book\n" + P + "Score: 0\n" + P +
                  "Choose the new language:\n(0=ENG / 1=ESP) : " + "\255Voy a comunicarme en espa\244ol!\n" + P +
                  P + "Empezada una nueva partida.\n" + P + "No voy a usar mi libro de aperturas\n" + P +
                  "Voy a usar mi libro de aperturas\n" + P + "Puntaje: 0\n" + P + "Nos vemos!\n");
}

// Each form runs in a new process. Leading spaces are skipped and only the first word is matched,
// so quit followed by more words still ends the program.
TEST_F(ClassicConsole, QuitCommandsEndWithCodeZero) {
    for (const char *quit : {"quit", "salir", "  quit and more"}) {
        auto engine = start();
        engine->write_line(quit);
        EXPECT_EQ(engine->wait_exit(), 0) << quit;
        EXPECT_EQ(console_part(engine->read_all()), "\n" + P + "Good bye!\n") << quit;
    }
}

TEST_F(ClassicConsole, InterruptSignalDoesNotEndTheProgram) {
    auto engine = start();
    // "Extra info: OFF" is the last row of the default settings, so the signal arrives after
    // start-up. The program must then still answer bookoff and end normally on quit.
    ASSERT_TRUE(engine->read_until("Extra info: OFF"));
    ASSERT_EQ(kill(engine->pid(), SIGINT), 0);
    engine->write_line("bookoff");
    ASSERT_TRUE(engine->read_until(P + "I don't will use the openings book"));
    engine->write_line("quit");
    EXPECT_EQ(engine->wait_exit(), 0);
}
