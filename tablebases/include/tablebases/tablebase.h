// The tablebase library's interface for the engines' glue: piece lists, index
// functions, the table id, the encoding of stored values and the entry points
// in the order a caller uses them. Plain functions over global tables.
#pragma once

#include <cstddef>
#include <cstdint>

// The classic configuration (defined by the tablebases_classic target) carries
// fewer classes, 32-bit indices and counts, and a piece list of kinds and squares.
#ifdef TABLEBASES_CLASSIC
#define TB_CLASSIC_CONFIGURATION 1
#else
#define TB_CLASSIC_CONFIGURATION 0
#endif

// Squares
// Tablebase squares run a1 = 0, b1 = 1, h1 = 7, a2 = 8 ... h8 = 63; files and ranks count from 0.
constexpr int TB_SQUARE_COUNT = 64;
constexpr int TB_NO_EP_SQUARE = 127;     // no en-passant capture is open

// Piece kinds, as the classic piece list and find_table_id_from_pieces use them.
enum TablebasePieceKind : int32_t {
    TB_NO_PIECE = 0,
    TB_PAWN = 1,
    TB_KNIGHT = 2,
    TB_BISHOP = 3,
    TB_ROOK = 4,
    TB_QUEEN = 5,
    TB_KING = 6,
};
constexpr int TB_PIECE_KINDS = 5;        // pawn to queen: the men counted besides the king
constexpr int TB_MEN_PER_KIND = 3;       // at most three like men on one side

// Indices, counts and piece lists of the configuration
#if TB_CLASSIC_CONFIGURATION
using TablebaseIndex = uint32_t;
using TablebaseCount = uint32_t;

// One side's men: slot 0 the king (kind 6), slots 1 to 3 the other men in the
// glue's order; an empty slot holds kind 0 and square 0.
constexpr int TB_LIST_SLOTS = 4;
struct TablebasePieceList {
    int32_t kind[TB_LIST_SLOTS];
    int32_t square[TB_LIST_SLOTS];
};
#else
using TablebaseIndex = uint64_t;
using TablebaseCount = uint64_t;

// One side's men by kind: slots 0-2 pawns, 3-5 knights, 6-8 bishops, 9-11
// rooks, 12-14 queens, 15 the king. Slots beyond the men present mean nothing.
constexpr int TB_LIST_SLOTS = 16;
constexpr int TB_SLOT_KING = 15;
struct TablebasePieceList {
    int32_t square[TB_LIST_SLOTS];
};

// First slot of the men of a kind (TB_PAWN .. TB_QUEEN).
constexpr int tb_first_slot(int kind) { return (kind - TB_PAWN) * TB_MEN_PER_KIND; }
#endif

// An index function turns a position of its class, with its side to move, into
// the number of the position's entry in that side's table. Arguments: the first
// side's list, the second side's list, the en-passant target square (or
// TB_NO_EP_SQUARE), and the invert flag (1 when the lists were exchanged for a
// negative table id). Positions outside its preconditions give TB_INVALID_INDEX.
using TablebaseIndexFunction = TablebaseIndex (*)(const TablebasePieceList &first,
                                                  const TablebasePieceList &second,
                                                  int en_passant_square, int invert);
constexpr TablebaseIndex TB_INVALID_INDEX = ~TablebaseIndex(0);

// Table ids
// A table id names a material class: 1 .. TB_CLASS_COUNT, 0 none, negative when
// the material is the class -id with the colours exchanged.
#if TB_CLASSIC_CONFIGURATION
constexpr int TB_CLASS_COUNT = 178;
#else
constexpr int TB_CLASS_COUNT = 440;
#endif
constexpr int TB_MATERIAL_COUNTS = 10;   // white P N B R Q, then black P N B R Q

// Values
// 0 draw; V > 0: the side to move mates in 32767 - V moves; V < 0: it is mated
// in V + 32766 moves; TB_NO_VALUE: nothing can be had.
constexpr int TB_NO_VALUE = 32767;
constexpr int TB_BYTE_VALUE_OFFSET = 32640;   // distance of an 8-bit entry from the mate value
constexpr int TB_BYTE_NO_VALUE = 127;

// Turns a stored byte of an 8-bit table into the tablebase value.
int tablebase_value_from_byte(int8_t stored);

// Entry points, in the order the glue calls them
// Forgets every registration, builds the shared tables once, registers the
// classes found in the ","- or ";"-separated directory list (null: none) and
// returns the largest number of men of a registered class (6, 5, 4, 3 or 0).
int initialize_tablebases(const char *directory_list);
// 6, 5, 4, 3 or 0 men for the highest class id registered (0: none).
int men_of_highest_id(int highest_id);

// Hands over cache memory that the caller owns; 1 when in use, 0 when it is
// smaller than TB_CACHE_MIN_BYTES. Every initialisation lets go of the cache
// (without touching it), so this must follow each one before the next probe.
constexpr uint32_t TB_CACHE_MIN_BYTES = 32;
int set_tablebase_cache(void *memory, uint32_t bytes);

// counts: ten piece counts in MaterialTree order; 0 when no class is entered.
int find_table_id(const int32_t counts[TB_MATERIAL_COUNTS]);

// True when a file of the class side (side 0 of a symmetric class) is registered.
bool is_table_registered(int id, int side);

// The index function of the class side; null for an id or side out of range.
TablebaseIndexFunction get_index_function(int id, int side);

// The tablebase value of one entry; TB_NO_VALUE when none can be had.
int probe_table_entry(int id, int side, TablebaseIndex index);

// Further lookups
// Two arrays of piece kinds TB_PAWN .. TB_QUEEN, white's then black's.
int find_table_id_from_pieces(const int *white_kinds, int white_count, const int *black_kinds,
                              int black_count);
// A class name such as "kqkr"; the colours may be exchanged ("krkq" gives -19).
int find_table_id_by_name(const char *class_name);

// Memory
// The library's allocation; prints "*** Cannot allocate %d bytes of memory" and
// ends the program with exit code 1 when it fails. Adds the size to allocation_total.
void *alloc_tablebase_memory(size_t bytes);
extern uint64_t allocation_total;
