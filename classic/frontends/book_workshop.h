// The book workshop of tolvek-classic: its prompt and command table, the runs
// that build or extend a book from PGN games or RBM lines, and the
// conversion of an FBK book into RBM lines. Every reader plays its moves on
// the engine's one board and counts the positions it reaches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "commands.h"
#include "messages.h"

// Text files
// A source file read in text mode: a carriage return before a line feed is
// dropped, and one character can be put back.
struct TextReader {
    FILE *file;
    int pending = NO_PENDING;
    static constexpr int NO_PENDING = -2;

    // The next character, EOF at the end.
    int get();
    void put_back(int c) { pending = c; }
};
// The UTF-8 byte-order mark some editors write first in a text file.
constexpr unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};

// Runs
enum class BookSource { PGN, RBM };
enum class BuildMode { NEW, IMPORT };  // IMPORT needs the book to exist

constexpr int64_t DEFAULT_OCCURRENCES = 2;
constexpr int64_t DEFAULT_PRIMARY_CACHE_MB = 32;
constexpr int64_t DEFAULT_SECONDARY_CACHE_MB = 16;
constexpr int32_t DEFAULT_MAX_PLY = 30;
constexpr uint8_t MAX_OCCURRENCE_COUNT = 255;  // a primary counter stops there
constexpr unsigned long PROGRESS_EVERY = 50;   // games or lines between progress lines

// The result a PGN game counts for; a game without a Result tag is a draw.
enum PgnResult : int32_t { PGN_WHITE_WINS = 0, PGN_BLACK_WINS = 1, PGN_DRAW = 2 };

// PGN text: tags and move words of at most 255 characters.
constexpr std::size_t PGN_TAG_SIZE = 256;
constexpr std::size_t PGN_TOKEN_SIZE = 256;

// RBM lines: 5-character groups (a 4-character move and a separator, "-"
// marking a dubious move), read in pieces of at most 599 characters.
constexpr std::size_t RBM_LINE_SIZE = 600;
constexpr int RBM_GROUP = 5;
constexpr int RBM_MOVE = 4;
constexpr char RBM_DUBIOUS_MARK = '-';

// FBK records, two bytes each. Byte 0: bits 0-2 from file, 3-5 from rank,
// bit 6 clear when a later record is an alternative to this move, bit 7 set
// when the move ends a line. Byte 1: bits 0-2 to file, 3-5 to rank, bit 7 an
// annotated move.
constexpr int FBK_RECORD_BYTES = 2;
constexpr uint8_t FBK_COORDINATE_MASK = 0x07;  // a file or a rank, 0..7
constexpr int FBK_RANK_SHIFT = 3;
constexpr uint8_t FBK_NO_ALTERNATIVE = 0x40;
constexpr uint8_t FBK_LINE_END = 0x80;
constexpr uint8_t FBK_ANNOTATED = 0x80;
constexpr int FBK_STACK_SIZE = 256;  // deepest line kept
constexpr int FBK_MOVES_WRITTEN = 50;  // moves of a line written out

// Workshop state
extern bool leave_workshop;
extern uint8_t *primary_cache;  // occurrence counters of the run, by key
extern uint64_t primary_cache_size;
extern int32_t occurrence_threshold;
extern unsigned long games_read;
extern unsigned long unique_positions;

constexpr int BOOK_EDITOR_COMMAND_ROWS = 10;  // named rows; the default row follows
extern const ConsoleCommand BOOK_EDITOR_COMMANDS[BOOK_EDITOR_COMMAND_ROWS + 1];

// The workshop prompt; returns to the console on quit, salir or end of input.
void book_editor_loop();

// Handlers of the table
void book_cmd_help(const char *line);
void book_cmd_import_pgn(const char *line);
void book_cmd_import_rbm(const char *line);
void book_cmd_new_from_pgn(const char *line);
void book_cmd_new_from_rbm(const char *line);
void book_cmd_quit(const char *line);
void convert_fbk_to_rbm(const char *line);

// One build or import run with its prompts.
void book_build(BookSource source, BuildMode mode);
// Reads one game's move text from source and counts its positions up to
// max_ply, each as one game of result.
void read_pgn_game(TextReader &source, PgnResult result, int32_t max_ply);
// Reads every RBM line of source and counts its positions as draws.
void read_rbm_file(TextReader &source);
// Counts the position on the board: into the run's primary counter until the
// threshold is reached, then into the book (a new record, or one more game
// of this result on the stored one; the stored NAG stays).
void count_book_position(uint32_t white_wins, uint32_t black_wins, uint32_t draws, uint32_t nag);


namespace book_workshop_messages {
inline constexpr Message PROMPT{"Tolvek/Book Edition> ", "Tolvek/Edici\242n Libro> "};
inline constexpr Message UNKNOWN_COMMAND{"Error (Unknown command): %s\n", "Error (comando no v\240lido): %s\n"};
inline constexpr Message RBM_FILENAME{"RBM filename: ", "Nombre del archivo RBM: "};
inline constexpr Message PGN_FILENAME{"PGN filename: ", "Nombre del archivo PGN: "};
inline constexpr Message BOOK_NAME{"Binary book name: ", "Nombre del libro binario: "};
inline constexpr Message OCCURRENCES{"Number of times that a position must be played to be added (default 2): ",
                                     "N\243mero de veces que debe ser jugada una posici\242n para ser agregada (default 2): "};
inline constexpr Message PRIMARY_CACHE{"Primary cache size in Mb (default 32Mb): ",
                                       "Tama\244o del cache primario en Mb (default 32Mb): "};
inline constexpr Message SECONDARY_CACHE{"Secondary cache size in Mb (default 16Mb): ",
                                         "Tama\244o del cache secundario en Mb (default 16Mb): "};
inline constexpr Message MAX_PLY{"Maximum ply (default = 30): ", "N\243mero m\240ximo de plies (por defecto = 30): "};
inline constexpr Message NO_MEMORY{"Error\n", "Error\n"};
inline constexpr Message READING{"Reading %s...\n", "Leyendo %s...\n"};
inline constexpr Message FINAL_PROCESSING{"Final processing...\n", "Procesamiento final...\n"};
inline constexpr Message BOOK_READY{"New book ready.\n", "El nuevo libro est\240 listo.\n"};
inline constexpr Message TOTAL_GAMES{"\nTotal games in the PGN: %lu\n", "\nTotal de partidas en el PGN: %lu\n"};
inline constexpr Message PGN_PROGRESS{"Processed games: %lu - Unique positions: %lu\r",
                                      "Partidas procesadas: %lu - Posiciones \243nicas: %lu\r"};
inline constexpr Message TAG_CUT{"Warning: a tag of game %lu is longer than 255 characters; its end is ignored.\n",
                                 "Aviso: una etiqueta de la partida %lu tiene m\240s de 255 caracteres; se ignora su final.\n"};
inline constexpr Message TOKEN_CUT{
    "Warning: a move of game %lu is longer than 255 characters; the rest of the game is skipped.\n",
    "Aviso: un movimiento de la partida %lu tiene m\240s de 255 caracteres; se salta el resto de la partida.\n"};
// The Spanish text is stored in Windows-1252.
inline constexpr Message RBM_ILLEGAL{"Error: Illegal mov %s in line %ld\n", "Error: Movimiento ilegal %s en la l\355nea %ld\n"};
inline constexpr Message RBM_PROGRESS{"Lines: %6ld - Positions: %7ld - Unique positions: %lu\r",
                                      "L\241neas: %6ld - Posiciones: %7ld - Posiciones \243nicas: %7lu\r"};
inline constexpr Message CANNOT_ADD{"Error: I can't add the position!\n", "Error: \255no puedo agregar la posici\242n!\n"};
inline constexpr Message FBK_NAME{"FBK Book name: ", "Nombre del libro FBK: "};
inline constexpr Message RBM_NAME{"RBM file name: ", "Nombre del archivo RBM: "};
inline constexpr Message FBK_CANNOT_OPEN{"I can't open the file %s\n", "No puedo abrir el archivo %s\n"};
inline constexpr Message FBK_LINE_CUT{"Warning: line %lu of the FBK book is deeper than 256 moves; it is cut there.\n",
                                      "Aviso: la l\241nea %lu del libro FBK tiene m\240s de 256 movimientos; se corta all\241.\n"};
inline constexpr Message TOTAL_LINES{"Total lines: %lu\n", "Lineas totales: %lu\n"};
inline constexpr const Message *ALL[] = {
    &PROMPT,         &UNKNOWN_COMMAND, &RBM_FILENAME, &PGN_FILENAME, &BOOK_NAME,  &OCCURRENCES, &PRIMARY_CACHE,
    &SECONDARY_CACHE, &MAX_PLY,        &NO_MEMORY,    &READING,      &FINAL_PROCESSING, &BOOK_READY,
    &TOTAL_GAMES,     &PGN_PROGRESS,   &TAG_CUT,      &TOKEN_CUT,    &RBM_ILLEGAL,
    &RBM_PROGRESS,   &CANNOT_ADD,      &FBK_NAME,     &RBM_NAME,     &FBK_CANNOT_OPEN, &FBK_LINE_CUT, &TOTAL_LINES};
}  // namespace book_workshop_messages
