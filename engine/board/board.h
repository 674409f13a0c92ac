// The engine's one position record: piece codes on 64 squares kept in step
// with bitboards and Zobrist keys, the counters the evaluation reads, the
// history that makes every move reversible, and the moves' packed form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bitboard.h"
#include "pieces.h"

struct PawnHashEntry;

// Squares are numbered as in bitboard.h: 0 is a8, 7 is h8, 56 is a1, 63 is h1.
constexpr int32_t NO_SQUARE = 64;        // no en-passant square
constexpr std::size_t SQUARE_NAME_SIZE = 3;  // "e4" and its terminating NUL

// Writes the name of a square ("a8" .. "h1") into text, which must hold
// SQUARE_NAME_SIZE bytes.
void square_name(int square, char *text);

// Order of the rook_home entries.
enum RookHome : int32_t { WHITE_QUEEN_ROOK, WHITE_KING_ROOK, BLACK_QUEEN_ROOK, BLACK_KING_ROOK, ROOK_HOMES };

// Moves
// A Move is a 32-bit int, 0 being no move:
//   bits  0-5   from square
//   bits  6-11  to square
//   bits 12-15  piece code of the moving man
//   bits 16-19  piece code of the captured man, 0 for none (en passant: the opponent's pawn)
//   bits 20-23  piece code of the promotion piece, of the mover's colour; 0 for none
//   bit  24     en-passant capture
//   bit  25     double pawn push
//   bits 26-27  castling: 1 king side, 2 queen side, 0 none
// A castling moves the king from its home to g1, c1, g8 or c8, in Fischer
// random games too.
using Move = int32_t;
constexpr Move NO_MOVE = 0;
constexpr int MOVE_TO_SHIFT = 6;
constexpr int MOVE_PIECE_SHIFT = 12;
constexpr int MOVE_CAPTURED_SHIFT = 16;
constexpr int MOVE_PROMOTION_SHIFT = 20;
constexpr int MOVE_CASTLING_SHIFT = 26;
constexpr int32_t MOVE_SQUARE_MASK = 63;
constexpr int32_t MOVE_CODE_MASK = 15;
constexpr int32_t MOVE_CASTLING_MASK = 3;
constexpr Move MOVE_EN_PASSANT = 1 << 24;
constexpr Move MOVE_DOUBLE_PUSH = 1 << 25;
constexpr int CASTLE_KING_SIDE = 1;   // castling kinds in bits 26-27
constexpr int CASTLE_QUEEN_SIDE = 2;
constexpr Move MOVE_CASTLE_KING_SIDE = CASTLE_KING_SIDE << MOVE_CASTLING_SHIFT;
constexpr Move MOVE_CASTLE_QUEEN_SIDE = CASTLE_QUEEN_SIDE << MOVE_CASTLING_SHIFT;

// flags: any of MOVE_EN_PASSANT, MOVE_DOUBLE_PUSH, MOVE_CASTLE_KING_SIDE,
// MOVE_CASTLE_QUEEN_SIDE.
constexpr Move pack_move(int from, int to, int piece, int captured = EMPTY, int promotion = EMPTY,
                         Move flags = 0) {
    return from | (to << MOVE_TO_SHIFT) | (piece << MOVE_PIECE_SHIFT) | (captured << MOVE_CAPTURED_SHIFT) |
           (promotion << MOVE_PROMOTION_SHIFT) | flags;
}
constexpr int move_from(Move m) { return m & MOVE_SQUARE_MASK; }
constexpr int move_to(Move m) { return (m >> MOVE_TO_SHIFT) & MOVE_SQUARE_MASK; }
constexpr int move_piece(Move m) { return (m >> MOVE_PIECE_SHIFT) & MOVE_CODE_MASK; }
constexpr int move_captured(Move m) { return (m >> MOVE_CAPTURED_SHIFT) & MOVE_CODE_MASK; }
constexpr int move_promotion(Move m) { return (m >> MOVE_PROMOTION_SHIFT) & MOVE_CODE_MASK; }
constexpr bool move_is_en_passant(Move m) { return (m & MOVE_EN_PASSANT) != 0; }
constexpr bool move_is_double_push(Move m) { return (m & MOVE_DOUBLE_PUSH) != 0; }
// 0 none, CASTLE_KING_SIDE or CASTLE_QUEEN_SIDE.
constexpr int move_castling(Move m) { return (m >> MOVE_CASTLING_SHIFT) & MOVE_CASTLING_MASK; }

// Sizes
constexpr int HISTORY_SIZE = 1024;   // plies of game and search together
constexpr int MAX_SEARCH_PLY = 128;  // rows of the search-owned tables
// game_ply once the book is no longer asked: after a FEN setup or a repetition.
constexpr int32_t GAME_PLY_NO_BOOK = 70;
constexpr int MOVE_LIST_SIZE = 256;  // most pseudo-legal moves a position may have
// Entries of every caller's move list: room for the pseudo-legal moves of any
// position with at most 16 men a side (fifteen queens and a king make 415),
// so that no generator can run past a list even below a crafted position.
constexpr int MOVE_LIST_CAPACITY = 512;

// What make-move saves to take the move back. The null move writes only
// ep_square and a zero move, which ends the repetition walk.
struct HistoryEntry {
    int32_t move;
    int32_t ep_square;
    int32_t castling;
    int32_t fifty_counter;
    uint64_t position_key;
    uint64_t pawn_key;
    uint64_t occupied_r90;
    uint64_t occupied_a8h1;
    uint64_t occupied_a1h8;
};

// XORed into both keys by the null move instead of the side complement.
constexpr uint64_t NULL_MOVE_KEY = 0xFEDEFEDEFEDEFEDEull;

// The position. Every field is zero until the first new_game, and the global
// instance must stay constant-initialised: its key tables are filled before
// main's other start-up steps.
class Board {
public:
    int32_t side_to_move;  // SIDE_WHITE or SIDE_BLACK
    int32_t squares[BOARD_SQUARES];  // piece code per square
    int32_t ep_square;  // set only when an enemy pawn could capture there; NO_SQUARE otherwise
    int32_t castling;   // rights and castled-just-now marks, see CASTLING_*
    int32_t fifty_counter;  // half-moves since the last capture or pawn move
    int32_t material[2];     // centipawns without the king; index side (1 white)
    int32_t pawn_count[2];   // index colour (0 white)
    int32_t piece_count[2];  // knights, bishops, rooks, queens and the king; index colour (0 white)
    int32_t piece_units[2];  // knight 3, bishop 3, rook 5, queen 9; index side (1 white)
    int32_t king_home[2];    // index colour (0 white)
    int32_t rook_home[ROOK_HOMES];  // castling rook homes, by RookHome
    int32_t ply;             // moves made since the position was set; next history entry
    int32_t king_square[2];  // index colour (0 white)
    int32_t game_ply;        // 0 after a new game, 70 once the book is no longer asked
    int32_t move_count;      // moves in the list after the last generator call

    // Search-owned areas
    int32_t history_scores[PIECE_CODES][BOARD_SQUARES];
    uint8_t in_check_at_ply[MAX_SEARCH_PLY];
    int32_t pv_moves[MAX_SEARCH_PLY][MAX_SEARCH_PLY];
    int32_t pv_length[MAX_SEARCH_PLY];

    // Keys
    uint64_t position_key;
    uint64_t pawn_key;
    uint64_t psq_keys[PLACED_PIECE_CODES][BOARD_SQUARES];  // row 0 all zero
    uint64_t ep_keys[BOARD_SQUARES + 1];                   // NO_SQUARE entry zero
    uint64_t castling_keys[CASTLING_KEY_COUNT];            // by castling >> 4

    // Bitboards. Kings are found through king_square: piece_bb of codes 0, 5,
    // 6 and 13 is never kept.
    Bitboard piece_bb[PIECE_CODES];
    Bitboard occupied_r90;
    Bitboard occupied_a1h8;
    Bitboard occupied_a8h1;
    Bitboard white_pieces;
    Bitboard black_pieces;

    HistoryEntry move_history[HISTORY_SIZE];

    // Search-owned killer moves by ply
    int32_t killer1[MAX_SEARCH_PLY];
    int32_t killer2[MAX_SEARCH_PLY];

    // Setting up

    // Writes the standard array onto squares (other squares are left as they
    // are), the counters and homes that go with it, and the castling tables
    // for the standard homes. Leaves castling, ply and game_ply alone.
    void set_start_position();
    // Rebuilds material, counts, king squares, piece units and every
    // bitboard from squares alone; keys, castling, ep_square and the history
    // are left alone.
    void compute_bitboards();
    // The start position with all rights (none when the variant has no
    // castling), an empty history and fresh keys. The board alone: the front
    // ends reset the game result and the clock themselves.
    void new_game();
    // Debugging aid: swaps the colours and reflects the men top to bottom;
    // derived fields are not updated.
    void mirror_colours();

    // Output

    // Draws the board through the print routine; a "#" beside the file
    // letters marks a home square whose castling right still stands.
    void print();

    // Position keys

    // Fills psq_keys, ep_keys and castling_keys from the fixed-seed
    // generator; opening books depend on these values.
    void init_zobrist_keys();
    uint64_t compute_key() const;
    uint64_t compute_pawn_key() const;

    Bitboard occupancy() const { return white_pieces | black_pieces; }

    // Doing and undoing moves
    // Make-move never tests legality: callers make the move, ask whether the
    // mover's king is attacked, and keep it or take it back.

    // Plays list[index]; false, with nothing changed, when the history is full.
    bool make_move(const Move *list, int index) { return make_move(list[index]); }
    bool make_move(Move move);
    // Takes back the last move; nothing at ply 0.
    void unmake_move();
    // Passes the turn; false, with nothing changed, when the history is full.
    bool make_null_move();
    void unmake_null_move();

    // Attack tests and game state

    // The king of the side to move is attacked.
    bool in_check() const;
    // The king of the side not to move is attacked.
    bool opponent_in_check();
    // A man of side (SIDE_WHITE or SIDE_BLACK) attacks the square.
    bool is_attacked(int square, int side) const;
    // Every man of either colour that attacks the square.
    Bitboard attackers_of(int square) const;
    // The man on the square is pinned to its own king.
    bool is_pinned(int square) const;
    // Material balance of the capture from -> target and the best recaptures.
    int static_exchange(bool black_first, int target, int from, int promotion) const;
    // Occurrences of the current position inside the search (below search_ply)
    // and in the game before it, within the fifty-move window.
    void repetition_count(int search_ply, int &in_search, int &in_game) const;
    // Bare kings, or king and one minor piece against a bare king.
    bool insufficient_material() const;

    // Move generation
    // Lists hold MOVE_LIST_CAPACITY entries; move_count tells how many were made.

    // Captures, promotions and en-passant captures, from entry 0.
    void generate_captures(Move *list);
    // Castlings and quiet moves, appended after the previous call's moves.
    void generate_noncaptures(Move *list);
    // Moves that may end a check, from entry 0; only when in check.
    void generate_evasions(Move *list);
    // Captures, then quiet moves.
    void generate_all(Move *list);
    // Quiet moves of queens, rooks, bishops and knights that give direct check.
    void generate_checks(Move *list);
    // Whether a move from the transposition table can be played here.
    bool is_pseudo_legal(Move move) const;
    // Whether the move is one of the legal moves of the position.
    bool is_legal_move(Move move);
    // Men of the side to move that stand alone between their king and an
    // enemy slider on its line.
    Bitboard pinned_men() const;
    // Whether a generated move leaves the mover's king unattacked, decided
    // without making it where the board allows; only when the side to move
    // is not in check, with pinned from pinned_men().
    bool is_legal_unmade(Move move, Bitboard pinned);
    // Legal moves among the first count of list; the last legal one's index
    // goes to last_legal.
    int count_legal_moves(const Move *list, int count, int &last_legal);

    // Search-owned tables (search.cpp)

    // Takes the line found one ply deeper behind move as the line at ply.
    void update_pv(int ply, Move move);
    void update_killers(Move move, int ply);
    void update_history(Move move, int depth);

    // Evaluation (evaluation.cpp)

    // Static score for the side to move; alpha and beta serve the lazy exit.
    int evaluate(int alpha, int beta);
    // Fills a pawn-cache entry for the pawns on the board.
    void evaluate_pawns(PawnHashEntry &entry);
    int material_imbalance() const;
    int development_white() const;
    int development_black() const;
    int king_shelter_white(const PawnHashEntry &entry, bool endgame) const;
    int king_shelter_black(const PawnHashEntry &entry, bool endgame) const;
    int rook_mobility(int square) const;
    int bishop_mobility(int square) const;
    Bitboard bishop_attacks(int square) const;

    // Notation and FEN

    // The legal move with this coordinate text, or NO_MOVE.
    Move parse_move(const char *text);
    // Sets up the position from FEN text, or the start position when the text
    // fails its checks (each failure is reported on a "FEN error: " line).
    void set_from_fen(const char *text);
    std::string to_fen() const;

    // Listings (board_listings.cpp)
    // Debugging printouts on standard output alone, never logged: moves in
    // coordinate text, each followed by a blank, the list ended by a newline.

    // The legal moves of the evasion generator; an empty list when not in check.
    void list_evasions();
    // The legal moves of the quiet-check generator.
    void list_checks();
    // The legal captures and quiet moves.
    void list_moves();
    // The moves made since the position was set, oldest first; null moves
    // and the plies before a FEN start hold no move and are left out.
    void list_history() const;
};

extern Board game_board;

// Position-key generator
// Deterministic, so that keys are equal from run to run; not used for
// anything else.
constexpr int KEY_GENERATOR_WORDS = 27;

struct KeyGenerator {
    uint64_t table[KEY_GENERATOR_WORDS];
    int write_index;
    int first_read_index;
    int second_read_index;
};
extern KeyGenerator key_generator;

// Seeds the generator with high x 2^32 + low.
void seed_random(uint32_t low, uint32_t high);
uint64_t next_random();
