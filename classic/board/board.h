// The one position of tolvek-classic: a 12x12 mailbox of piece codes, the list
// of occupied squares, per-code counters, the bitboards kept beside it, the
// 6-byte move record, the state saved per ply and the game record.
#pragma once

#include <array>
#include <cstdint>

// Squares
// Mailbox index = 12 x row + column; rows and columns 0..11 with two border
// rows and columns on each side. Inner rows 2..9 are the ranks 1..8 and inner
// columns 2..9 the files a..h, so a1 = 26, h1 = 33, a8 = 110, h8 = 117.
constexpr int MAILBOX_SIZE = 144;
constexpr int MAILBOX_WIDTH = 12;
constexpr int FIRST_INNER_SQUARE = 26;  // a1
constexpr int LAST_INNER_SQUARE = 117;  // h8

enum MailboxSquare : int32_t {
    SQ_A1 = 26, SQ_B1, SQ_C1, SQ_D1, SQ_E1, SQ_F1, SQ_G1, SQ_H1,
    SQ_A8 = 110, SQ_B8, SQ_C8, SQ_D8, SQ_E8, SQ_F8, SQ_G8, SQ_H8,
};

// The mailbox square of file 0..7 (a..h) and rank index 0..7 (first..eighth).
constexpr int square_at(int file, int rank) { return FIRST_INNER_SQUARE + file + MAILBOX_WIDTH * rank; }

// Steps along the mailbox; +12 goes towards the eighth rank.
constexpr int STEP_RANK = 1;
constexpr int STEP_FILE = 12;
constexpr int STEP_DIAGONAL_UP_RIGHT = 13;  // along a1-h8
constexpr int STEP_DIAGONAL_UP_LEFT = 11;   // along h1-a8
inline constexpr int32_t KNIGHT_OFFSETS[8] = {10, -10, 14, -14, 23, -23, 25, -25};

// Pieces
// Codes 1..12 in pairs, odd for white; 13 is an empty inner square and 0 a
// border square, so every colour test first rules out those two values.
enum PieceCode : int32_t {
    OFF_BOARD = 0,
    WHITE_PAWN = 1, BLACK_PAWN = 2,
    WHITE_KNIGHT = 3, BLACK_KNIGHT = 4,
    WHITE_KING = 5, BLACK_KING = 6,
    WHITE_ROOK = 7, BLACK_ROOK = 8,
    WHITE_QUEEN = 9, BLACK_QUEEN = 10,
    WHITE_BISHOP = 11, BLACK_BISHOP = 12,
    EMPTY_SQUARE = 13,
};
constexpr int PIECE_CODES = 14;  // codes 0..13: the size of arrays by piece code

constexpr bool is_man(int code) { return code >= WHITE_PAWN && code <= BLACK_BISHOP; }
constexpr bool is_white_man(int code) { return is_man(code) && (code & 1); }
constexpr bool is_black_man(int code) { return is_man(code) && !(code & 1); }
// The code of the white man of the same kind (a white code is its own).
constexpr int white_code_of(int code) { return code - 1 + (code & 1); }

// Sides: side_to_move is 1 for white, 0 for black.
constexpr int32_t WHITE = 1;
constexpr int32_t BLACK = 0;

// Values by piece code, kings included (white positive); material_balance sums them.
inline constexpr int32_t PIECE_VALUES[PIECE_CODES] = {0, 100, -100, 310, -310, 50000, -50000,
                                                      500, -500, 900, -900, 325, -325, 0};

// Castling
// castling_rights: 1 white king side, 2 white queen side, 4 black king side,
// 8 black queen side; it feeds the position key only.
constexpr int32_t CASTLE_WHITE_KING_SIDE = 1;
constexpr int32_t CASTLE_WHITE_QUEEN_SIDE = 2;
constexpr int32_t CASTLE_BLACK_KING_SIDE = 4;
constexpr int32_t CASTLE_BLACK_QUEEN_SIDE = 8;
constexpr int32_t ALL_CASTLING_RIGHTS = 15;

// The special field of a move record: the castling it makes.
enum SpecialMove : uint8_t {
    NO_SPECIAL = 0,
    WHITE_CASTLES_KING_SIDE = 1,
    WHITE_CASTLES_QUEEN_SIDE = 2,
    BLACK_CASTLES_KING_SIDE = 3,
    BLACK_CASTLES_QUEEN_SIDE = 4,
};
constexpr int CASTLINGS = 4;

// castled_white is 0, 1 (king side) or 2 (queen side); castled_black 0, 3 or 4.

// Order of the home_squares entries.
enum HomeSquare : int { WHITE_KING_HOME, BLACK_KING_HOME, WHITE_QUEEN_ROOK_HOME, WHITE_KING_ROOK_HOME,
                        BLACK_QUEEN_ROOK_HOME, BLACK_KING_ROOK_HOME, HOME_SQUARES };
inline constexpr int32_t STANDARD_HOME_SQUARES[HOME_SQUARES] = {SQ_E1, SQ_E8, SQ_A1, SQ_H1, SQ_A8, SQ_H8};

// Moves
// Six bytes in this order; the all-zero record is NULL_MOVE, "no move",
// throughout the engine.
struct MoveRecord {
    uint8_t en_passant;  // 1 for an en-passant capture
    uint8_t from;        // mailbox squares
    uint8_t to;
    uint8_t captured;    // code of the man taken (en passant: the pawn beside to), 13 for none
    uint8_t promotion;   // code of the new piece in the mover's colour, 0 for none
    uint8_t special;     // SpecialMove
};
static_assert(sizeof(MoveRecord) == 6, "move records are six bytes");

inline constexpr MoveRecord NULL_MOVE{};

constexpr bool is_null_move(const MoveRecord &m) {
    return m.en_passant == 0 && m.from == 0 && m.to == 0 && m.captured == 0 && m.promotion == 0 && m.special == 0;
}
// Same from-square, to-square and promotion: how the search compares moves.
constexpr bool same_move(const MoveRecord &a, const MoveRecord &b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}
// A capture (en passant included) or a promotion.
constexpr bool is_capture_or_promotion(const MoveRecord &m) {
    return m.captured != EMPTY_SQUARE || m.promotion != 0;
}


// State saved by make_move at each search ply and restored by unmake_move.
struct PlyState {
    int32_t captured_slot;  // PieceList slot of the man taken, 0 for none
    int32_t ep_square;
    int32_t castling_rights;
    int32_t fifty_counter;
    uint64_t position_key;
    uint64_t occupied_r90;
    uint64_t occupied_a8h1;
    uint64_t occupied_a1h8;
};

// Game and search plies share key_history, ply_stack and the game record.
constexpr int MAX_PLIES = 1024;

// The occupied squares. Slot 0 is never used; a captured man's slot stays a
// hole (0) until the next rebuild, and a promoted pawn keeps its slot.
constexpr int PIECE_SLOTS = 33;
constexpr int MAX_MEN = PIECE_SLOTS - 1;
// Room of a move list: every pseudo-legal move of any position the board can
// hold. No man has more than 27 moves (a queen in the centre; a pawn has at
// most 12, a king 10 with its castlings), and no board holds more than
// MAX_MEN men, whatever their kinds: a set-up position may have many queens.
constexpr int MOST_MOVES_OF_A_MAN = 27;
constexpr int MAX_MOVES = MAX_MEN * MOST_MOVES_OF_A_MAN;
struct PieceList {
    int32_t squares[PIECE_SLOTS];
    int32_t count;                  // men on the board
    int32_t slot_of[MAILBOX_SIZE];  // 0 for no man
    int32_t code_count[PIECE_CODES];
};

// Bitboards kept beside the mailbox. Bit 0 is a8, bit 7 h8, bit 56 a1, bit 63
// h1. The boards of pawns, knights, rooks, queens and bishops are exact; no
// board of kings or empty squares is kept (the kings are found by square).
struct BitboardSet {
    uint64_t piece_bb[PIECE_CODES];
    uint64_t white_pieces;  // kings included
    uint64_t black_pieces;
    uint64_t occupied_r90;   // all men, one file per 8-bit row (see bitboards.h)
    uint64_t occupied_a1h8;  // all men along the a1-h8 diagonals
    uint64_t occupied_a8h1;  // all men along the a8-h1 diagonals
};

// Per game ply: the move played and the state saved when it was made.
struct GameRecord {
    MoveRecord moves[MAX_PLIES];
    PlyState states[MAX_PLIES];
};

// The position
extern int32_t mailbox[MAILBOX_SIZE];
extern PieceList piece_list;
extern BitboardSet bitboards;
extern int32_t side_to_move;
extern int32_t white_king_square;
extern int32_t black_king_square;
extern int32_t ep_square;  // the square a double step passed over, 0 for none
extern int32_t castling_rights;
extern int32_t moved_count[MAILBOX_SIZE];  // moves that started or ended on each square
extern int32_t castled_white;
extern int32_t castled_black;
extern int32_t home_squares[HOME_SQUARES];
extern int32_t fifty_counter;
extern int32_t material_balance;
extern int32_t game_ply;    // plies since the position was set, game and search together
extern int32_t search_ply;  // plies since the root of the running search
extern uint64_t position_key;
// ANDed into castling_rights for the from- and the to-square of every move.
extern int32_t CASTLING_MASK[MAILBOX_SIZE];

extern PlyState ply_stack[MAX_PLIES];
extern uint64_t key_history[MAX_PLIES];  // position_key at each game ply
extern GameRecord game_record;

// Constant tables, 144 entries by mailbox square unless stated
namespace board_tables {
using MailboxTable = std::array<int32_t, MAILBOX_SIZE>;

constexpr bool inner(int square) {
    int row = square / MAILBOX_WIDTH, column = square % MAILBOX_WIDTH;
    return row >= 2 && row <= 9 && column >= 2 && column <= 9;
}
constexpr int file_number(int square) { return square % MAILBOX_WIDTH - 1; }  // 1..8 on inner squares
constexpr int rank_number(int square) { return square / MAILBOX_WIDTH - 1; }

template <typename F>
constexpr MailboxTable inner_table(F value) {
    MailboxTable table{};
    for (int square = 0; square < MAILBOX_SIZE; ++square)
        table[square] = inner(square) ? value(file_number(square), rank_number(square)) : 0;
    return table;
}

constexpr MailboxTable start_board() {
    constexpr int32_t BACK_RANK[8] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                      WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
    return inner_table([&](int file, int rank) -> int32_t {
        if (rank == 1) return BACK_RANK[file - 1];
        if (rank == 2) return WHITE_PAWN;
        if (rank == 7) return BLACK_PAWN;
        if (rank == 8) return BACK_RANK[file - 1] + 1;
        return EMPTY_SQUARE;
    });
}

constexpr std::array<int32_t, 64> bit_to_mailbox() {
    std::array<int32_t, 64> table{};
    for (int bit = 0; bit < 64; ++bit) table[bit] = square_at(bit % 8, 7 - bit / 8);
    return table;
}
}  // namespace board_tables

inline constexpr board_tables::MailboxTable START_BOARD = board_tables::start_board();
inline constexpr board_tables::MailboxTable EMPTY_BOARD =
    board_tables::inner_table([](int, int) -> int32_t { return EMPTY_SQUARE; });
// Row r <-> row 11 - r in the same column (a1 <-> a8): black reads white's tables through it.
inline constexpr board_tables::MailboxTable FLIP_SQUARE = [] {
    board_tables::MailboxTable table{};
    for (int square = 0; square < MAILBOX_SIZE; ++square)
        table[square] = (11 - square / MAILBOX_WIDTH) * MAILBOX_WIDTH + square % MAILBOX_WIDTH;
    return table;
}();
// Bit 0 is a8, bit 7 h8, bit 56 a1, bit 63 h1; 0 on the border.
inline constexpr board_tables::MailboxTable MAILBOX_TO_BIT =
    board_tables::inner_table([](int file, int rank) -> int32_t { return 8 * (8 - rank) + file - 1; });
inline constexpr std::array<int32_t, 64> BIT_TO_MAILBOX = board_tables::bit_to_mailbox();
// 1..8, a = 1.
inline constexpr board_tables::MailboxTable FILE_OF =
    board_tables::inner_table([](int file, int) -> int32_t { return file; });
// file + 1 (2..9), for per-file arrays whose entries 1 and 10 stand for the
// missing files beside a and h.
inline constexpr board_tables::MailboxTable FILE_INDEX =
    board_tables::inner_table([](int file, int) -> int32_t { return file + 1; });
inline constexpr board_tables::MailboxTable RANK_OF =
    board_tables::inner_table([](int, int rank) -> int32_t { return rank; });
// Number 1..15 of the diagonal parallel to a1-h8: a1-h8 itself 1, h1 8, a2 9, a8 15.
inline constexpr board_tables::MailboxTable DIAG_A1H8_OF = board_tables::inner_table(
    [](int file, int rank) -> int32_t { return file >= rank ? file - rank + 1 : 8 + rank - file; });
// Number 1..15 of the diagonal parallel to a8-h1: a8-h1 itself 1, h8 8, a1 15.
inline constexpr board_tables::MailboxTable DIAG_A8H1_OF = board_tables::inner_table(
    [](int file, int rank) -> int32_t { return file + rank >= 9 ? file + rank - 8 : 17 - file - rank; });
// 1 on dark squares (a1, c1 ... b2), 0 on light ones.
inline constexpr board_tables::MailboxTable SQUARE_COLOUR =
    board_tables::inner_table([](int file, int rank) -> int32_t { return (file + rank) % 2 == 0 ? 1 : 0; });
