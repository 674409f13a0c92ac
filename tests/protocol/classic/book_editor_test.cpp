// The book's manual editor in the real tolvek-classic: opening or creating a
// book, adding, overwriting, deleting and annotating moves, the listing of a
// position's book moves, the moves played at its prompt in either language,
// and the records it leaves, read back through Berkeley DB.
#include "workshop_fixture.h"

#include "foreign_record.h"

namespace {

// One empty rank for console_board rows; rows run from rank 8 down to rank 1, and in them 'o'
// marks a white pawn and 'x' a black pawn, as AFTER_E4 shows with its 'o' moved from e2 to e4.
const std::string EMPTY(8, ' ');
const std::string START = start_board("RNBQKBNR", "rnbqkbnr");
const std::string AFTER_E4 = console_board({"rnbqkbnr", "xxxxxxxx", EMPTY, EMPTY, "    o   ", EMPTY, "oooo ooo", "RNBQKBNR"});
const std::string AFTER_E4_E5 =
    console_board({"rnbqkbnr", "xxxx xxx", EMPTY, "    x   ", "    o   ", EMPTY, "oooo ooo", "RNBQKBNR"});
const std::string NAG_MENU = "1-> ?\n2-> ??\n3-> !\n4-> !!\n0-> Normal move\n";
// What opening a newly created book prints: the empty-book notice, then the start board.
const std::string CREATED = "\nYou are working with an empty book.\n" + START + E;

// The lines of an add: the move, the three counts and the NAG answer.
std::string add(const std::string &move, int white, int black, int draws, int nag) {
    // Each answer goes on its own line, in the order the editor asks for them; add("e7e5", 10, 2,
    // 5, 0) gives "add\ne7e5\n10\n2\n5\n0\n".
    return "add\n" + move + "\n" + std::to_string(white) + "\n" + std::to_string(black) + "\n" + std::to_string(draws) +
           "\n" + std::to_string(nag) + "\n";
}

// What an add prints up to its NAG answer.
std::string add_asked(const std::string &move) {
    // Answers are not echoed, so the prompts run together on one line, and the expected text holds
    // only what the editor prints.
    return "Input the move that do you want to add to the book: I will add the move (" + move +
           ") to the book.\nBut I need some data about it:\nWhite wins: Black wins: Draws: " + NAG_MENU + "Special nag: ";
}

std::string create_question(const std::string &name) {
    // The name typed is echoed inside the question, and the Y/N answer follows it with no line
    // break.
    return "Opening book name: The file " + name + " don't exist, \250Do you want to create it?: (Y/N): ";
}

}  // namespace

// An empty subclass, so these tests run as their own suite on the ClassicWorkshop fixture.
class ClassicEditor : public ClassicWorkshop {};

TEST_F(ClassicEditor, OpensOrCreatesTheBookOnlyWhenTheUserAgrees) {
    // Answering n ends the editor at once and creates no file.
    EXPECT_EQ(workshop("manual-edit\nnew.bin\nn\n"), create_question("new.bin") + W);
    EXPECT_FALSE(fs::exists(dir / "new.bin"));

    // An answer is lower-cased: S means yes in either language.
    EXPECT_EQ(workshop("manual-edit\nnew.bin\nS\ntotal\n\ntotal\nquit\n"),
              create_question("new.bin") + CREATED + "Total positions in the book: 0\n" + E + E +
                  "Total positions in the book: 0\n" + E + W);
    // A book created and left without moves reads back with no records.
    EXPECT_TRUE(read_book("new.bin").empty());
    // Once the file exists, no create question is asked, and "salir" leaves the editor just as
    // "quit" does.
    EXPECT_EQ(workshop("manual-edit\nnew.bin\nsalir\n"), "Opening book name: new.bin opened sucessfully.\n" + START + E + W);

    // A book that cannot be made ends the editor before its prompt.
    EXPECT_EQ(workshop("manual-edit\nnodir/x.bin\ny\n"),
              create_question("nodir/x.bin") + "\nError: I can't create the book!\n" + W);
}

TEST_F(ClassicEditor, AddedRecordsAreListedWithTheirScoresAndKeptUnlessOverwritten) {
    // After e2e4 is played, e7e5 is added, a second add of it is refused at the overwrite
    // question, d7d5 is added, e7e5's nag is set to 3, the board is reset and g1f3 is added with
    // the out-of-range nag 9.
    const std::string lines = "manual-edit\nlibro.bin\ny\ne2e4\n" + add("e7e5", 10, 2, 5, 0) + "bookmoves\n" +
                              add("e7e5", 1, 1, 1, 3) + "n\n" + add("d7d5", 0, 0, 0, 0) + "bookmoves\n" +
                              "edit-nag\ne7e5\n3\ny\nbookmoves\nreset\n" + add("g1f3", 0, 0, 0, 9) + "bookmoves\nquit\n";
    // e5 is the only move played so far, so its 17 plays are 100.00% of the position's 17.
    const std::string e5_line = "[  e5  ] -> (+   10 -    2 =    5) ->    17 times played (100.00%) S = -6\n";
    // The nag alone moves e5's S from -6 to -3; its counts stay 10/2/5.
    EXPECT_EQ(workshop(lines),
              create_question("libro.bin") + CREATED + AFTER_E4 + E +
                  add_asked("e7e5") + "Move added sucessfully.\n" + E +
                  // Black's own wins count for a black move: 2 - 10 + 5 / 2.
                  "This position has been played 17 times\n" + e5_line + E +
                  add_asked("e7e5") + "Warning! This move already exist in the book.\n"
                  "You can change the data of a move with the \"edit\" command.\n\n"
                  "Do you want to overwrite the move? (Y/N): " + E +
                  add_asked("d7d5") + "Move added sucessfully.\n" + E +
                  "This position has been played 17 times\n"
                  "[  d5  ] -> (+    0 -    0 =    0) ->     0 times played (0.00%) S = 0\n" + e5_line + E +
                  "Input the move that do you want to edit: Current Nag:   \nNew Nag:\n" + NAG_MENU +
                  "Choose the new Nag: Really do you want to edit the move (e7e5)? (Y/N) Move edited sucessfully.\n" + E +
                  "This position has been played 17 times\n"
                  "[  d5  ] -> (+    0 -    0 =    0) ->     0 times played (0.00%) S = 0\n"
                  "[  e5 !] -> (+   10 -    2 =    5) ->    17 times played (100.00%) S = -3\n" + E +
                  START + "Board reseted.\n" + E +
                  add_asked("g1f3") + "The number that you input don't match with any option.\n"
                  "Will be used Normal move.\nMove added sucessfully.\n" + E +
                  // A position whose book moves were never played lists them at 0.00%.
                  "This position has been played 0 times\n"
                  "[ Nf3  ] -> (+    0 -    0 =    0) ->     0 times played (0.00%) S = 0\n" + E + W);
    // Each record is keyed by the position after the added move and reads as "white/black/draws
    // nag": the refused overwrite keeps 10/2/5, edit-nag leaves 3, and the unmatched nag 9 is
    // stored as 0.
    const BookRecords expected = {{key_after({"e2e4", "e7e5"}), "10/2/5 3"},
                                  {key_after({"e2e4", "d7d5"}), "0/0/0 0"},
                                  {key_after({"g1f3"}), "0/0/0 0"}};
    EXPECT_EQ(read_book("libro.bin"), expected);
}

TEST_F(ClassicEditor, DeleteOverwriteAndTotalOnAnExistingBook) {
    // Builds b.bin with two moves from the start position, e2e4 at 3/1/1 and d2d4 at 1/1/1.
    workshop("manual-edit\nb.bin\ny\n" + add("e2e4", 3, 1, 1, 0) + add("d2d4", 1, 1, 1, 0) + "quit\n");
    // Each first move reaches its own position, so the two records count as two positions.
    const std::string total2 = "Total positions in the book: 2\n";
    // The total stays at 2 through a refused overwrite, a delete answered "no", deletes and edits
    // of the unknown c2c4, and the illegal e2e5; only the confirmed delete of d2d4 lowers it to 1.
    const std::string lines = "manual-edit\nb.bin\ntotal\n" + add("e2e4", 7, 7, 7, 1) + "n\ntotal\n" +
                              "delete\ne2e4\nno\ntotal\ndelete\nc2c4\nedit-nag\nc2c4\nadd\ne2e5\ntotal\n" +
                              "delete\nd2d4\nyes\ntotal\n" + add("e2e4", 7, 7, 7, 1) + "y\nadd\ne2e4\n-3\nquit\n";
    // The same warning and question as in the earlier test; the answer decides whether the counts
    // are replaced.
    const std::string overwrite = "Warning! This move already exist in the book.\n"
                                  "You can change the data of a move with the \"edit\" command.\n\n"
                                  "Do you want to overwrite the move? (Y/N): ";
    // A refused overwrite, delete or edit prints nothing after its question; only a confirmed one
    // reports success.
    EXPECT_EQ(workshop(lines),
              "Opening book name: b.bin opened sucessfully.\n" + START + E + total2 + E +
                  add_asked("e2e4") + overwrite + E + total2 + E +
                  "Input the move that do you want to delete from the book: "
                  "Really do you want to delete the move (e2e4) from the book? (Y/N) " + E + total2 + E +
                  "Input the move that do you want to delete from the book: "
                  "The move (c2c4) don't exist in the book. It can't be deleted.\n" + E +
                  "Input the move that do you want to edit: The move (c2c4) don't exist in the book. It can't be edited.\n" + E +
                  "Input the move that do you want to add to the book: Illegal move: e2e5\n" + E + total2 + E +
                  "Input the move that do you want to delete from the book: "
                  "Really do you want to delete the move (d2d4) from the book? (Y/N) Move deleted sucessfully.\n" + E +
                  "Total positions in the book: 1\n" + E +
                  add_asked("e2e4") + overwrite + "Move added sucessfully.\n" + E +
                  // A negative count is refused and the command ends.
                  "Input the move that do you want to add to the book: I will add the move (e2e4) to the book.\n"
                  "But I need some data about it:\nWhite wins: Error: a negative number is not a valid answer.\n" + E + W);
    // The confirmed overwrite replaced 3/1/1 0 with 7/7/7 1, and the refused -3 changed nothing.
    EXPECT_EQ(read_book("b.bin"), (BookRecords{{key_after({"e2e4"}), "7/7/7 1"}}));
}

TEST_F(ClassicEditor, UndoHistoryAndResetOfTheMovesPlayed) {
    // The board after 1.e4 d5 2.exd5: the white pawn stands on d5, and both the e-pawn's square
    // and the black d-pawn are gone.
    const std::string capture = console_board({"rnbqkbnr", "xxx xxxx", EMPTY, "   o    ", EMPTY, EMPTY, "oooo ooo", "RNBQKBNR"});
    // The board before 2.exd5, which undo must bring back, with the captured black pawn on d5
    // again.
    const std::string before_capture =
        console_board({"rnbqkbnr", "xxx xxxx", EMPTY, "   x    ", "    o   ", EMPTY, "oooo ooo", "RNBQKBNR"});
    // Moves may be typed as coordinates or SAN (Nf3); an undo with nothing played fails, and a
    // blank or all-space line only prompts again.
    const std::string lines = "manual-edit\nu.bin\ny\nundo\ne2e4\ne7e5\nNf3\nhistory\nundo\nhistory\nundo\nundo\n"
                              "history\n\n   \ne2e5\ne2e4\nd7d5\nexd5\n" + add("d8d5", 1, 0, 1, 0) +
                              "undo\nhistory\nreset\nhistory\nquit\n";
    // The board after 1.e4 e5 2.Nf3, with the knight moved from g1 to f3.
    const std::string after_nf3 =
        console_board({"rnbqkbnr", "xxxx xxx", EMPTY, "    x   ", "    o   ", "     N  ", "oooo ooo", "RNBQKB R"});
    // History lists the moves in coordinates even when they were typed as SAN, and prints a bare
    // empty line when no move has been played; add records d8d5 without playing it, so the undo
    // after it takes back exd5.
    EXPECT_EQ(workshop(lines),
              create_question("u.bin") + CREATED + "I can't undo the move!\n" + E + AFTER_E4 + E + AFTER_E4_E5 + E +
                  after_nf3 + E + "1. e2e4  e7e5\n2. g1f3 \n" + E + AFTER_E4_E5 + E + "1. e2e4  e7e5\n\n" + E +
                  AFTER_E4 + E + START + E + "\n" + E + E + E + "Illegal move: e2e5\n" + E + AFTER_E4 + E +
                  before_capture + E + capture + E + add_asked("d8d5") + "Move added sucessfully.\n" + E +
                  // Taking back a capture brings the pawn back.
                  before_capture + E + "1. e2e4  d7d5\n\n" + E + START + "Board reseted.\n" + E + "\n" + E + W);
    // The add was made from the board after e4 d5 exd5, so the key is the position after d8d5 as
    // well.
    EXPECT_EQ(read_book("u.bin"), (BookRecords{{key_after({"e2e4", "d7d5", "e4d5", "d8d5"}), "1/0/1 0"}}));
}

TEST_F(ClassicEditor, MovesAreTypedInTheCurrentLanguage) {
    // English: Nf3, not Cf3; coordinates always.
    const std::string after_nf3 = console_board({"rnbqkbnr", "xxxxxxxx", EMPTY, EMPTY, EMPTY, "     N  ", "oooooooo", "RNBQKB R"});
    // C is no piece letter in English, so Cf3 is illegal and the board is unchanged until Nf3.
    EXPECT_EQ(workshop("manual-edit\nl.bin\ny\nCf3\nNf3\nquit\n"),
              create_question("l.bin") + CREATED + "Illegal move: Cf3\n" + E + after_nf3 + E + W);

    write_file("tolvek.ini", "Language: ESP\n");
    message_language_of_run = true;
    // The manual editor's prompt in Spanish, written as the program's raw output bytes.
    const std::string S = "Tolvek/Edici\242n libro/Edici\242n manual> ";
    // In Spanish the pieces show as T, C, A, D and R.
    const std::string spanish_start = start_board("TCADRACT", "tcadract");
    const std::string after_cf3 = console_board({"tcadract", "xxxxxxxx", EMPTY, EMPTY, EMPTY, "     C  ", "oooooooo", "TCADRA T"});
    // The Spanish help lists its commands in alphabetical order of their Spanish names.
    const std::string help =
        "\n"
        "agregar             : Agrega un movimiento al libro\n"
        "ayuda               : Muestra esta pantalla\n"
        "borrar              : Elimina un movimiento del libro (si existe)\n"
        "deshacer            : Vuelve atr\240s el \243ltimo movimiento jugado\n"
        "editar-nag          : Edita el nag de un movimiento\n"
        "historia            : Muestra la lista de movimientos jugados\n"
        "movslibro           : Muestra los movimientos en el libro para la posici\242n\n"
        "resetear            : Resetea el tablero y la lista de movimientos jugados\n"
        "salir               : Sale del modo de Edici\242n Manual de Libros de Apertura\n"
        "tablero             : Muestra un peque\244o tablero con la posici\242n actual\n"
        "total               : Muestra el total de posiciones en el libro\n"
        "\n"
        "Para ingresar movimientos puede utilizar notaci\242n coordenadas (e2e4, e1g1,\n"
        "e7e8q, etc.), o notaci\242n SAN (e4, O-O, Dxe4, etc.) en _Espa\244ol_ solamente.\n"
        "\n";
    // l.bin already exists from the English run, so no create question is asked; now Nf3 is
    // illegal and Cf3 is played, and 4 white wins with no losses or draws are one move's 100.00%.
    EXPECT_EQ(workshop("manual-edit\nl.bin\nayuda\nNf3\nCf3\ndeshacer\nagregar\nCf3\n4\n0\n0\n3\nmovslibro\nsalir\n", "libro"),
              "Nombre del libro que se desea editar: l.bin abierto satisfactoriamente.\n" + spanish_start + S + help + S +
                  "Movimiento ilegal: Nf3\n" + S + after_cf3 + S + spanish_start + S +
                  "Ingrese el movimiento que quiere agregar al libro: Voy a agregar el movimiento (Cf3) al libro.\n"
                  "Pero necesito algunos datos sobre \202l:\nVictorias blancas: Victorias negras: Tablas: "
                  "1-> ?\n2-> ??\n3-> !\n4-> !!\n0-> Mov normal\nNag especial: Movimiento agregado satisfactoriamente.\n" + S +
                  "Esta posici\242n ha sido jugada 4 veces\n"
                  "[ Cf3 !] -> (+    4 -    0 =    0) ->     4 veces jugado (100.00%) P = 8\n" + S + SPANISH_W);
    // The key does not depend on the language the move was typed in: Cf3 is stored as the position
    // after g1f3.
    EXPECT_EQ(read_book("l.bin"), (BookRecords{{key_after({"g1f3"}), "4/0/0 3"}}));
}

TEST_F(ClassicEditor, EnglishHelp) {
    // The English help is also listed in alphabetical order.
    EXPECT_EQ(workshop("manual-edit\nh.bin\ny\nhelp\nquit\n"),
              create_question("h.bin") + CREATED +
                  "\n"
                  "add                 : Add a move to the book\n"
                  "board               : Shows a small board with the current position\n"
                  "bookmoves           : Shows the moves in the book for the current position\n"
                  "delete              : Delete a move from the book\n"
                  "edit-nag            : Edits a move's nag\n"
                  "help                : Shows this screen\n"
                  "history             : Shows the history of moves played\n"
                  "quit                : Exit from the Openings Book Manual Edition mode\n"
                  "reset               : Reset the board and list of moves played\n"
                  "total               : Shows the count of total positions in the book\n"
                  "undo                : Takeback the last played move\n"
                  "\n"
                  "For input a move you can use coordinate notation (e2e4, e1g1, e7e8q, etc.),\n"
                  "or SAN notation (e4, O-O, Qxe4, etc.) in _English_ only.\n"
                  "\n" + E + W);
}

// A record of another size than ours is no record the editor can use: each
// command that reads it says the book cannot be read, and none changes it.
TEST_F(ClassicEditor, RecordOfAnotherSizeIsAReadError) {
    // Gives r.bin one readable record, d2d4 at 1/1/1, before the odd-sized record is added.
    workshop("manual-edit\nr.bin\ny\n" + add("d2d4", 1, 1, 1, 0) + "quit\n");
    const BookKeyHalves e4 = key_after({"e2e4"});
    // Adds the record of another size under the key of the position after e2e4.
    put_twelve_byte_record((dir / "r.bin").string(), BookKey{e4.first, e4.second});

    const std::string unreadable = "Error: I can't read the book!\n";
    // Delete and edit-nag of e2e4 reach the odd record and stop with the read error; bookmoves
    // prints the error once, then lists only d4 with its 3 plays, while total still counts the odd
    // record's position among its 2.
    EXPECT_EQ(workshop("manual-edit\nr.bin\ndelete\ne2e4\nedit-nag\ne2e4\nbookmoves\ntotal\nquit\n"),
              "Opening book name: r.bin opened sucessfully.\n" + START + E +
                  "Input the move that do you want to delete from the book: " + unreadable + E +
                  "Input the move that do you want to edit: " + unreadable + E + unreadable +
                  "This position has been played 3 times\n"
                  "[  d4  ] -> (+    1 -    1 =    1) ->     3 times played (100.00%) S = 0\n" + E +
                  "Total positions in the book: 2\n" + E + W);
}
