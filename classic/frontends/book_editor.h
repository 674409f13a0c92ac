// The manual editor of the book workshop: one book held open while the user
// plays moves on the engine's board to reach a position, then adds, deletes,
// annotates and lists the book moves of that position.
#pragma once

#include "messages.h"

// Commands, each under an English and a Spanish name that work in either
// language; any other first word makes the whole line a move to play.
using EditorHandler = void (*)(const char *line);
// The editor's loop matches a line's first word against both names with strcmp, so either name
// works whatever the language. Unlike ConsoleCommand, there is no default row: a word that matches
// neither name makes editor_play take the whole line as a move.
struct EditorCommand {
    const char *english;
    const char *spanish;
    // editor_help prints this in the current language, next to the name in that language, with
    // rows sorted by that name.
    Message help;
    // Every handler in EDITOR_COMMANDS ignores the line it gets.
    EditorHandler handler;
};
// The prompt loop and editor_help walk every element, so this must equal the number of rows
// listed.
constexpr int EDITOR_COMMAND_COUNT = 11;
// The first row whose name matches wins; "total" is the same in both languages but belongs to a
// single row.
extern const EditorCommand EDITOR_COMMANDS[EDITOR_COMMAND_COUNT];

// Opens (or, when the user agrees, creates) a book and runs the editor's
// prompt until quit, salir or end of input; the line is ignored. The board
// holds a new game when it returns.
void book_manual_edit(const char *line);

namespace book_editor_messages {
// open_book_to_edit asks this and passes the answer through native_path before opening.
inline constexpr Message BOOK_NAME{"Opening book name: ", "Nombre del libro que se desea editar: "};
// Printed with the name as typed, once the book opens in EXTEND mode.
inline constexpr Message OPENED{"%s opened sucessfully.\n", "%s abierto satisfactoriamente.\n"};
// answered_yes takes any answer whose first letter is y or s in either case, so Y and S both work
// in both languages.
inline constexpr Message CREATE_QUESTION{"The file %s don't exist, \250Do you want to create it?: (Y/N): ",
                                         "El libro %s, no existe, \250Desea crearlo?: (S/N): "};
// Printed only after book_open in CREATE mode returns 0 on a fresh handle.
inline constexpr Message EMPTY_BOOK{"You are working with an empty book.\n", "Est\240 trabajando con un libro vac\241o.\n"};
inline constexpr Message CANNOT_CREATE_BOOK{"Error: I can't create the book!\n", "Error: \255No puedo crear el libro!\n"};
inline constexpr Message PROMPT{"Tolvek/Book edition/Manual edition> ", "Tolvek/Edici\242n libro/Edici\242n manual> "};
// The Spanish text splits the example list across this message and HELP_SAN, so editor_help prints
// both, in this order.
inline constexpr Message HELP_COORDINATES{
    "For input a move you can use coordinate notation (e2e4, e1g1, e7e8q, etc.),\n",
    "Para ingresar movimientos puede utilizar notaci\242n coordenadas (e2e4, e1g1,\n"};
inline constexpr Message HELP_SAN{"or SAN notation (e4, O-O, Qxe4, etc.) in _English_ only.\n",
                                  "e7e8q, etc.), o notaci\242n SAN (e4, O-O, Dxe4, etc.) en _Espa\244ol_ solamente.\n"};
inline constexpr Message CANNOT_UNDO{"I can't undo the move!\n", "\255No puedo deshacer el movimiento!\n"};
inline constexpr Message BOARD_RESET{"Board reseted.\n", "Tablero reiniciado.\n"};
// Used by find_move for text naming no legal move, and by editor_play when the game record has no
// room left (game_ply at MAX_PLIES - 1).
inline constexpr Message ILLEGAL_MOVE{"Illegal move: %s\n", "Movimiento ilegal: %s\n"};
inline constexpr Message ADD_WHICH{"Input the move that do you want to add to the book: ",
                                   "Ingrese el movimiento que quiere agregar al libro: "};
// Echoes the move text exactly as typed, since the move is already on the board.
inline constexpr Message WILL_ADD{"I will add the move (%s) to the book.\n", "Voy a agregar el movimiento (%s) al libro.\n"};
inline constexpr Message NEED_DATA{"But I need some data about it:\n", "Pero necesito algunos datos sobre \202l:\n"};
// The three counts come from ask_count; a refused count ends the add, and the move is still taken
// back.
inline constexpr Message WHITE_WINS{"White wins: ", "Victorias blancas: "};
inline constexpr Message BLACK_WINS{"Black wins: ", "Victorias negras: "};
inline constexpr Message DRAWS{"Draws: ", "Tablas: "};
// Printed after the four menu lines, with NAG_NONE's number.
inline constexpr Message NAG_NORMAL{"%d-> Normal move\n", "%d-> Mov normal\n"};
inline constexpr Message SPECIAL_NAG{"Special nag: ", "Nag especial: "};
// Printed when the number lies outside NAG_NONE to NAG_BRILLIANT; ask_nag then returns NAG_NONE.
inline constexpr Message NO_SUCH_OPTION{"The number that you input don't match with any option.\n",
                                        "El n\243mero que ingres\242 no corresponde con ninguna posible opci\242n.\n"};
inline constexpr Message NORMAL_USED{"Will be used Normal move.\n", "Se utilizar\240 Movimiento normal.\n"};
inline constexpr Message ADDED{"Move added sucessfully.\n", "Movimiento agregado satisfactoriamente.\n"};
// book_put with true returned BOOK_KEY_EXISTS; only a yes to OVERWRITE_QUESTION makes the second
// book_put, with false, replace the record.
inline constexpr Message ALREADY_THERE{"Warning! This move already exist in the book.\n",
                                       "\255Atenci\242n! El movimiento ya existe en el libro.\n"};
inline constexpr Message USE_EDIT{"You can change the data of a move with the \"edit\" command.\n",
                                  "Puede cambiar los datos de un movimiento con el comando \"editar\".\n"};
inline constexpr Message OVERWRITE_QUESTION{"Do you want to overwrite the move? (Y/N): ",
                                            "\250Desea sobreescribir el movimiento? (S/N): "};
inline constexpr Message CANNOT_ADD{"Error: I can't add the move!\n", "Error: \255No puedo agregar el movimiento!\n"};
inline constexpr Message DELETE_WHICH{"Input the move that do you want to delete from the book: ",
                                      "Ingrese el movimiento que quiere borrar del libro: "};
inline constexpr Message DELETE_QUESTION{"Really do you want to delete the move (%s) from the book? (Y/N) ",
                                         "\250Realmente desea borrar el movimiento (%s) del libro? (S/N): "};
inline constexpr Message DELETED{"Move deleted sucessfully.\n", "Movimiento borrado satisfactoriamente.\n"};
inline constexpr Message CANNOT_DELETE{"Error: I can't delete the move!\n", "Error: \255No puedo borrar el movimiento!\n"};
// find_book_record prints this with the typed text when book_get gives BOOK_NOT_FOUND; other
// failures print the book's read error instead.
inline constexpr Message NOT_THERE_DELETE{"The move (%s) don't exist in the book. It can't be deleted.\n",
                                          "El movimiento (%s) no existe en el libro. No se puede borrar.\n"};
inline constexpr Message EDIT_WHICH{"Input the move that do you want to edit: ",
                                    "Ingrese el movimiento al que quiere editar: "};
inline constexpr Message NOT_THERE_EDIT{"The move (%s) don't exist in the book. It can't be edited.\n",
                                        "El movimiento (%s) no existe en el libro. No se puede editar.\n"};
// Filled with nag_text of the stored NAG before the menu asks for a new one.
inline constexpr Message CURRENT_NAG{"Current Nag: %s\n", "Nag actual: %s\n"};
inline constexpr Message NEW_NAG{"New Nag:\n", "Nuevo Nag:\n"};
inline constexpr Message CHOOSE_NAG{"Choose the new Nag: ", "Elija el nuevo Nag: "};
inline constexpr Message EDIT_QUESTION{"Really do you want to edit the move (%s)? (Y/N) ",
                                       "\250Realmente desea editar el movimiento (%s)? (S/N): "};
inline constexpr Message EDITED{"Move edited sucessfully.\n", "Movimiento editado satisfactoriamente.\n"};
inline constexpr Message CANNOT_EDIT{"Error: I can't edit the move!\n", "Error: \255No puedo editar el movimiento!\n"};
// The sum of book_games over every legal move that has a record, cast to unsigned long for %lu.
inline constexpr Message POSITION_PLAYED{"This position has been played %lu times\n",
                                         "Esta posici\242n ha sido jugada %lu veces\n"};
// Takes that move's games and book_percentage of them against the position's sum.
inline constexpr Message MOVE_PLAYED{"%6lu times played (%3.2f%%) ", "%6lu veces jugado (%3.2f%%) "};
// Holds each of the 41 messages above once; a new message is in it only when a pointer is added
// here.
inline constexpr const Message *ALL[] = {
    &BOOK_NAME,      &OPENED,        &CREATE_QUESTION, &EMPTY_BOOK,     &CANNOT_CREATE_BOOK, &PROMPT,
    &HELP_COORDINATES, &HELP_SAN,    &CANNOT_UNDO,     &BOARD_RESET,    &ILLEGAL_MOVE,       &ADD_WHICH,
    &WILL_ADD,       &NEED_DATA,     &WHITE_WINS,      &BLACK_WINS,     &DRAWS,              &NAG_NORMAL,
    &SPECIAL_NAG,    &NO_SUCH_OPTION, &NORMAL_USED,    &ADDED,          &ALREADY_THERE,      &USE_EDIT,
    &OVERWRITE_QUESTION, &CANNOT_ADD, &DELETE_WHICH,   &DELETE_QUESTION, &DELETED,           &CANNOT_DELETE,
    &NOT_THERE_DELETE, &EDIT_WHICH,  &NOT_THERE_EDIT,  &CURRENT_NAG,    &NEW_NAG,            &CHOOSE_NAG,
    &EDIT_QUESTION,  &EDITED,        &CANNOT_EDIT,     &POSITION_PLAYED, &MOVE_PLAYED};
}  // namespace book_editor_messages
