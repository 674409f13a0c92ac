// The WinBoard (xboard, protocol 2) front end of tolvek-classic: the loop that
// moves, ponders or analyses and then reads one command, its command table,
// and the result and resignation lines of a game it plays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "commands.h"
#include "messages.h"
#include "search_control.h"

// Limits
constexpr int WINBOARD_COMMAND_ROWS = 42;  // named rows; the default row follows them
constexpr int HELP_NAMES_PER_LINE = 4;
constexpr std::size_t EDIT_WORD_SIZE = 32;  // a longer word of the edit mode is cut
constexpr int32_t RESIGN_AFTER_BAD_MOVES = 3;  // the engine resigns once more bad scores than this came
constexpr int32_t FIFTY_MOVES_PLIES = 100;    // the game is drawn once more plies than this passed quietly

// The loop's own state (analyze_mode, ponder_enabled, engine_colour and the
// rest of the search state are search_state.h's; computer_opponent,
// autoplay_mode and resign_count the game's).
extern uint8_t force_mode;  // only record moves
extern uint8_t ics_mode;    // playing on a chess server: whispers after moves

extern const ProtocolCommand WINBOARD_COMMANDS[WINBOARD_COMMAND_ROWS + 1];

// Runs the protocol until "quit" or the end of input; never returns.
[[noreturn]] void winboard_loop();

// The poll of a running search
// Non-zero when input waits. The first byte decides: "?" is taken and stops
// the search (its line end is later read as an empty line); "." is taken with
// its line end and prints the status line, and the search goes on (0); any
// other byte is given back for the loop to read and stops the search.
int input_pending();
// The hook the loop installs for its searches: input_pending at every point.
bool winboard_poll(PollPoint point);

// Handlers (the whole line as read)
void wb_status(const char *line);
void wb_analyze(const char *line);
void wb_autoplay(const char *line);
void wb_black(const char *line);
void wb_bk(const char *line);
void wb_board(const char *line);
void wb_computer(const char *line);
void wb_easy(const char *line);
void wb_edit(const char *line);
void wb_eval(const char *line);
void wb_exit(const char *line);
void wb_force(const char *line);
void wb_go(const char *line);
void wb_hard(const char *line);
void wb_help(const char *line);
void wb_ics(const char *line);
void wb_level(const char *line);
void wb_new(const char *line);
void wb_name(const char *line);
void wb_nopost(const char *line);
void wb_otim(const char *line);
void wb_ping(const char *line);
void wb_post(const char *line);
void wb_protover(const char *line);
void wb_remove(const char *line);
void wb_result(const char *line);
void wb_sd(const char *line);
void wb_st(const char *line);
void wb_setboard(const char *line);
void wb_time(const char *line);
void wb_undo(const char *line);
void wb_usermove(const char *line);
void wb_white(const char *line);
// The default row: a bare move.
void wb_move(const char *line);

namespace winboard_messages {
// Result lines by game_result (1..6, then any other code); the comments follow the language.
inline constexpr Message STALEMATE{"1/2-1/2 {Tolvek: Stalemate}\n", "1/2-1/2 {Tolvek: Ahogado}\n"};
inline constexpr Message BLACK_MATES{"0-1 {Tolvek: Black mates}\n", "0-1 {Tolvek: Las negras hacen jaque-mate}\n"};
inline constexpr Message WHITE_MATES{"1-0 {Tolvek: White mates}\n", "1-0 {Tolvek: Las blancas hacen jaque-mate}\n"};
inline constexpr Message FIFTY_MOVES{"1/2-1/2 {Tolvek: Draw by fifty moves rule}\n",
                                     "1/2-1/2 {Tolvek: Tablas por regla de las 50 movidas}\n"};
inline constexpr Message REPETITION{"1/2-1/2 {Tolvek: Draw by 3 fold repetition}\n",
                                    "1/2-1/2 {Tolvek: Tablas por triple repetici\242n}\n"};
inline constexpr Message INSUFFICIENT_MATERIAL{"1/2-1/2 {Tolvek: Draw by insufficient material}\n",
                                               "1/2-1/2 {Tolvek: Tablas por insuficiencia de material}\n"};
inline constexpr Message DRAW{"1/2-1/2 {Tolvek: Draw}\n", "1/2-1/2 {Tolvek: Tablas}\n"};
// Resignation, by the colour the engine plays.
inline constexpr Message WHITE_RESIGNS{"0-1 {Tolvek with white resigns}\n", "0-1 {Tolvek abandona con piezas blancas}\n"};
inline constexpr Message BLACK_RESIGNS{"1-0 {Tolvek with black resigns}\n", "1-0 {Tolvek abandona con piezas negras}\n"};
// Confirmations shown with extra information. The Spanish eval and name
// texts are stored in Windows-1252.
inline constexpr Message STATIC_EVAL{"telluser Static eval: %ld\n", "telluser Evaluaci\363n Est\341tica: %ld\n"};
inline constexpr Message CONVENTIONAL_CONTROL{"Conventional time control: %ld moves in %ld minutes and %ld seconds\n",
                                              "Control de tiempo convencional: %ld movimientos en %ld minutos y %ld segundos\n"};
inline constexpr Message INCREMENTAL_CONTROL{"Incremental time control: (%ld':%ld\")+%ld\"\n",
                                             "Control de tiempo incremental: (%ld':%ld\")+%ld\"\n"};
inline constexpr Message FIXED_TIME{"Fixed time control = %d sec\n", "Control de tiempo fijo = %d seg\n"};
inline constexpr Message MAX_DEPTH{"Max depth set to %d\n", "M\240xima profundida configurada a %d\n"};
inline constexpr Message NEW_GAME{"Ready for a new game.\n", "Listo para una nueva partida.\n"};
// (setboard without a position answers with command_messages::NO_FEN.)
inline constexpr Message HELP_TITLE{"Available commands:\n", "Comandos disponibles:\n"};
inline constexpr Message BOOK_HINT{" I recommend you %s\n\n", " Te recomiendo %s\n\n"};
inline constexpr Message NO_BOOK_HINT{" I don't have moves in the book for this position\n\n",
                                      " No tengo movimientos en el libro para la posicion\n\n"};
inline constexpr Message ICS_HOST{"Great! I'm playing in %s\n", "\255Qu\202 bien!, estoy jugando en %s\n"};
inline constexpr Message OPPONENT_NAME{"%s! Get ready to lose :-)!\n", "%s! \241Prepar\341te para perder :-)!\n"};
inline constexpr const Message *ALL[] = {
    &STALEMATE,   &BLACK_MATES,  &WHITE_MATES, &FIFTY_MOVES,   &REPETITION, &INSUFFICIENT_MATERIAL, &DRAW,
    &WHITE_RESIGNS, &BLACK_RESIGNS, &STATIC_EVAL, &CONVENTIONAL_CONTROL, &INCREMENTAL_CONTROL, &FIXED_TIME,
    &MAX_DEPTH,   &NEW_GAME,     &HELP_TITLE,    &BOOK_HINT,  &NO_BOOK_HINT, &ICS_HOST, &OPPONENT_NAME};
}  // namespace winboard_messages
