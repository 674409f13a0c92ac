#include "book_editor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "board.h"
#include "board_print.h"
#include "book.h"
#include "commands.h"
#include "game.h"
#include "input.h"
#include "make_move.h"
#include "movegen.h"
#include "notation.h"
#include "output.h"
#include "platform.h"
#include "position.h"
#include "words.h"

namespace m = book_editor_messages;

namespace {

constexpr char HELP_FORMAT[] = "%-20s: %s\n";
constexpr uint32_t MENU_NAGS[] = {NAG_DUBIOUS, NAG_BLUNDER, NAG_GOOD, NAG_BRILLIANT};

bool editor_done = false;

// Moves

// The legal move a text names: coordinate text when it has that shape, else
// SAN in the current language. Says so when there is none.
bool find_move(const char *text, MoveRecord *move) {
    const bool found = looks_like_move(text) ? parse_move_text(text, move) : find_san_move(text, move);
    if (!found) print_out(say(m::ILLEGAL_MOVE), text);
    return found;
}

// A book command's move, asked on a line of its own and made on the board.
bool ask_and_make_move(const Message &prompt, char (&text)[LINE_SIZE], MoveRecord *move) {
    print_out("%s", say(prompt));
    if (!read_line(text, sizeof text)) text[0] = '\0';
    if (!find_move(text, move)) return false;
    search_ply = 0;
    make_move(*move);
    rebuild_position();
    return true;
}

// Book commands leave the board as they found it.
void take_back(const MoveRecord &move) {
    unmake_move(move);
    rebuild_position();
}

// The record of the move a book command made; says so when the book has
// none (not_there, with the text typed) or cannot be read.
bool find_book_record(const Message &not_there, const char *text, BookStats *stats) {
    const int result = book_get(book_key(), stats);
    if (result == BOOK_NOT_FOUND)
        print_out(say(not_there), text);
    else if (result != BOOK_OK)
        print_out("%s", say(book_messages::CANNOT_READ));
    return result == BOOK_OK;
}

// Answers

// Reads the answer to a question just printed: yes when it starts with y or s.
bool answered_yes() {
    char answer[ANSWER_SIZE];
    if (!read_line(answer, sizeof answer)) answer[0] = '\0';
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(answer[0])));
    return first == 'y' || first == 's';
}

// The NAG menu and its answer; a number outside it gives no annotation.
uint32_t ask_nag(const Message &prompt) {
    static const char *const MENU_LINES[] = {"%d-> ?\n", "%d-> ??\n", "%d-> !\n", "%d-> !!\n"};
    for (int i = 0; i < 4; ++i) print_out(MENU_LINES[i], int(MENU_NAGS[i]));
    print_out(say(m::NAG_NORMAL), int(NAG_NONE));
    char answer[ANSWER_SIZE];
    ask(prompt, answer);
    const int32_t nag = leading_number(answer);
    if (nag >= int32_t(NAG_NONE) && nag <= int32_t(NAG_BRILLIANT)) return uint32_t(nag);
    print_out("%s", say(m::NO_SUCH_OPTION));
    print_out("%s", say(m::NORMAL_USED));
    return NAG_NONE;
}

// Commands

void editor_quit(const char *) {
    new_game();
    book_close();
    editor_done = true;
}

void editor_history(const char *) {
    for (int ply = 0; ply < game_ply; ++ply) {
        char text[MOVE_TEXT_SIZE] = "";
        if (!is_null_move(game_record.moves[ply])) move_text(game_record.moves[ply], text);
        if (ply % 2 == 0)
            print_out("%d. %s ", ply / 2 + 1, text);
        else
            print_out(" %s\n", text);
    }
    print_out("\n");
}

void editor_help(const char *) {
    // Each language lists its own names in alphabetical order.
    const bool spanish = message_language == LANGUAGE_SPANISH;
    auto name = [spanish](const EditorCommand *c) { return spanish ? c->spanish : c->english; };
    std::vector<const EditorCommand *> rows;
    for (const EditorCommand &command : EDITOR_COMMANDS) rows.push_back(&command);
    std::sort(rows.begin(), rows.end(),
              [&](const EditorCommand *a, const EditorCommand *b) { return std::strcmp(name(a), name(b)) < 0; });
    print_out("\n");
    for (const EditorCommand *row : rows) print_out(HELP_FORMAT, name(row), say(row->help));
    print_out("\n");
    print_out("%s", say(m::HELP_COORDINATES));
    print_out("%s", say(m::HELP_SAN));
    print_out("\n");
}

void editor_undo(const char *) {
    if (!take_back_game_move()) {
        print_out("%s", say(m::CANNOT_UNDO));
        return;
    }
    print_board(BOARD_STYLE_CONSOLE);
}

void editor_reset(const char *) {
    new_game();
    print_board(BOARD_STYLE_CONSOLE);
    print_out("%s", say(m::BOARD_RESET));
}

void editor_board(const char *) { print_board(BOARD_STYLE_CONSOLE); }

void editor_add(const char *) {
    // Step 1.
    char text[LINE_SIZE];
    MoveRecord move;
    if (!ask_and_make_move(m::ADD_WHICH, text, &move)) return;
    // Steps 2 to 4. The record, counts first; a negative count is refused.
    print_out(say(m::WILL_ADD), text);
    print_out("%s", say(m::NEED_DATA));
    int64_t white_wins = 0, black_wins = 0, draws = 0;
    if (ask_count(m::WHITE_WINS, &white_wins) && ask_count(m::BLACK_WINS, &black_wins) && ask_count(m::DRAWS, &draws)) {
        const BookStats stats{uint32_t(white_wins), uint32_t(black_wins), uint32_t(draws), ask_nag(m::SPECIAL_NAG)};
        // Step 5. A record already there is replaced only when the user says so.
        const BookKey key = book_key();
        const int result = book_put(key, stats, true);
        if (result == BOOK_OK) {
            print_out("%s", say(m::ADDED));
        } else if (result == BOOK_KEY_EXISTS) {
            print_out("%s", say(m::ALREADY_THERE));
            print_out("%s", say(m::USE_EDIT));
            print_out("\n");
            print_out("%s", say(m::OVERWRITE_QUESTION));
            if (answered_yes()) print_out("%s", say(book_put(key, stats, false) == BOOK_OK ? m::ADDED : m::CANNOT_ADD));
        } else {
            print_out("%s", say(m::CANNOT_ADD));
        }
    }
    // Step 6.
    take_back(move);
}

void editor_delete(const char *) {
    char text[LINE_SIZE];
    MoveRecord move;
    if (!ask_and_make_move(m::DELETE_WHICH, text, &move)) return;
    BookStats stats;
    if (find_book_record(m::NOT_THERE_DELETE, text, &stats)) {
        print_out(say(m::DELETE_QUESTION), text);
        if (answered_yes())
            print_out("%s", say(book_delete(book_key()) == BOOK_OK ? m::DELETED : m::CANNOT_DELETE));
    }
    take_back(move);
}

void editor_total(const char *) { print_book_total(); }

void editor_edit_nag(const char *) {
    char text[LINE_SIZE];
    MoveRecord move;
    if (!ask_and_make_move(m::EDIT_WHICH, text, &move)) return;
    BookStats stats;
    if (find_book_record(m::NOT_THERE_EDIT, text, &stats)) {
        print_out(say(m::CURRENT_NAG), nag_text(stats.nag));
        print_out("%s", say(m::NEW_NAG));
        stats.nag = ask_nag(m::CHOOSE_NAG);
        print_out(say(m::EDIT_QUESTION), text);
        if (answered_yes())
            print_out("%s", say(book_put(book_key(), stats, false) == BOOK_OK ? m::EDITED : m::CANNOT_EDIT));
    }
    take_back(move);
}

// The listing of the move choice without the choice: every legal move with a
// record, whatever its count, and no random term.
void editor_book_moves(const char *) {
    // Step 1. The games of the position.
    struct Listed {
        MoveRecord move;
        BookStats stats;
    };
    std::vector<Listed> listed;
    uint32_t position_games = 0;
    search_ply = 0;
    for_each_legal_move([&](const MoveRecord &move) {
        BookStats stats;
        const int result = book_get(book_key(), &stats);
        if (result == BOOK_OK) {
            position_games += book_games(stats);
            listed.push_back({move, stats});
        } else if (result != BOOK_NOT_FOUND) {
            print_out("%s", say(book_messages::CANNOT_READ));
        }
    });
    print_out(say(m::POSITION_PLAYED), static_cast<unsigned long>(position_games));

    // Step 2. Each book move in generation order.
    for (const Listed &entry : listed) {
        const uint32_t games = book_games(entry.stats);
        print_book_move_line(entry.move, entry.stats);
        print_out(say(m::MOVE_PLAYED), static_cast<unsigned long>(games), book_percentage(games, position_games));
        print_out(say(book_messages::SCORE), long(book_score(entry.stats, side_to_move)));
    }
}

// Any other line is a move to play at the editor's board.
void editor_play(const char *line) {
    MoveRecord move;
    if (!find_move(line, &move)) return;
    // The record's last entry stays free, as at the console.
    if (game_ply >= MAX_PLIES - 1) {
        print_out(say(m::ILLEGAL_MOVE), line);
        return;
    }
    play_game_move(move);
    print_board(BOARD_STYLE_CONSOLE);
}

// Opens the book, or creates it when the user agrees. False when there is
// no book to work on; the handle is then released.
bool open_book_to_edit() {
    // Step 1.
    char name[ANSWER_SIZE];
    ask(m::BOOK_NAME, name);
    const std::string path = native_path(name);
    // Step 2.
    if (!book_create_handle()) return false;
    if (!book_set_cache()) {
        book_close();
        return false;
    }
    // Step 3.
    if (book_open(path.c_str(), BookOpenMode::EXTEND) == 0) {
        print_out(say(m::OPENED), name);
        return true;
    }
    // Step 4. A handle whose open failed cannot be opened again: a new one.
    book_close();
    print_out(say(m::CREATE_QUESTION), name);
    if (!answered_yes()) return false;
    if (!book_create_handle()) return false;
    if (!book_set_cache()) {
        book_close();
        return false;
    }
    const int result = book_open(path.c_str(), BookOpenMode::CREATE);
    print_out("\n");
    if (result != 0) {
        print_out("%s", say(m::CANNOT_CREATE_BOOK));
        book_close();
        return false;
    }
    print_out("%s", say(m::EMPTY_BOOK));
    return true;
}

}  // namespace

const EditorCommand EDITOR_COMMANDS[EDITOR_COMMAND_COUNT] = {
    {"quit", "salir",
     {"Exit from the Openings Book Manual Edition mode", "Sale del modo de Edici\242n Manual de Libros de Apertura"},
     editor_quit},
    {"history", "historia", {"Shows the history of moves played", "Muestra la lista de movimientos jugados"},
     editor_history},
    {"help", "ayuda", {"Shows this screen", "Muestra esta pantalla"}, editor_help},
    {"undo", "deshacer", {"Takeback the last played move", "Vuelve atr\240s el \243ltimo movimiento jugado"},
     editor_undo},
    {"reset", "resetear",
     {"Reset the board and list of moves played", "Resetea el tablero y la lista de movimientos jugados"},
     editor_reset},
    {"board", "tablero",
     {"Shows a small board with the current position", "Muestra un peque\244o tablero con la posici\242n actual"},
     editor_board},
    {"add", "agregar", {"Add a move to the book", "Agrega un movimiento al libro"}, editor_add},
    {"delete", "borrar", {"Delete a move from the book", "Elimina un movimiento del libro (si existe)"}, editor_delete},
    {"total", "total",
     {"Shows the count of total positions in the book", "Muestra el total de posiciones en el libro"}, editor_total},
    {"edit-nag", "editar-nag", {"Edits a move's nag", "Edita el nag de un movimiento"}, editor_edit_nag},
    {"bookmoves", "movslibro",
     {"Shows the moves in the book for the current position", "Muestra los movimientos en el libro para la posici\242n"},
     editor_book_moves},
};

void book_manual_edit(const char *) {
    if (!open_book_to_edit()) return;
    // Step 5.
    new_game();
    print_board(BOARD_STYLE_CONSOLE);

    // The prompt, until quit; end of input quits too.
    editor_done = false;
    char line[LINE_SIZE];
    char word[LINE_SIZE];
    while (!editor_done) {
        print_out("%s", say(m::PROMPT));
        if (!read_line(line, sizeof line)) {
            editor_quit(line);
            break;
        }
        if (!first_word(line, word, sizeof word)) continue;
        const EditorCommand *command = nullptr;
        for (const EditorCommand &c : EDITOR_COMMANDS)
            if (std::strcmp(word, c.english) == 0 || std::strcmp(word, c.spanish) == 0) {
                command = &c;
                break;
            }
        if (command)
            command->handler(line);
        else
            editor_play(line);
    }
}
