// The static evaluation of tolvek-classic: the game phase fixed before each
// search, the three phase evaluators with their weights and piece-square
// tables, and the insufficient-material test.
#pragma once

#include <cstdint>

#include "board.h"

// Game phase
enum GamePhase : int32_t { PHASE_OPENING = 0, PHASE_MIDDLEGAME = 1, PHASE_ENDING = 2 };
// With fewer men than this on the board, pawns not counted and kings counted,
// the opening is over.
constexpr int32_t OPENING_PIECES_LIMIT = 12;
// Past the opening it is an ending when each side's knights, bishops, rooks
// and queens are worth less than this.
constexpr int32_t ENDING_MATERIAL_LIMIT = 1401;

// 0 opening, 1 middlegame, 2 ending; new_game sets the opening.
extern int32_t game_phase;
// Men on the board at the root of the running search, set by the root search;
// the trade term compares the board with it (0: no search has set it yet).
extern int32_t root_piece_count;

// Weights
// Ranks here are seen from the man's own side: 1 is white's first rank and
// black's eighth (a black man on rank r stands on 9 - r). A file without pawns
// of a colour counts as if its rearmost pawn stood on the seventh.
constexpr int32_t PAWN_START_RANK = 2;
constexpr int32_t SEVENTH_RANK = 7;
constexpr int32_t NO_PAWN_RANK = 7;

constexpr int32_t ROOK_HALF_OPEN_FILE = 5;  // no pawn of its own on the file
constexpr int32_t ROOK_OPEN_FILE = 8;       // no pawn of either colour
constexpr int32_t EARLY_QUEEN = 4;          // opening: queen out before a minor piece
// Middlegame, kings more than two files apart: pawn storm and open files.
constexpr int32_t KING_ATTACK_MIN_DISTANCE = 3;
constexpr int32_t KING_ATTACK_PAWN_WEIGHT = 3;
constexpr int32_t KING_ATTACK_OPEN_KING_FILE = 8;
constexpr int32_t KING_ATTACK_OPEN_ADJACENT_FILE = 6;
// Middlegame and ending, men traded since the root: the side over the
// threshold gains, every other score loses.
constexpr int32_t TRADE_BONUS = 10;
constexpr int32_t TRADE_THRESHOLD = 90;

// The weights that differ by phase; a zero weight is a term the phase lacks.
struct PhaseWeights {
    // Pawns
    int32_t weak;
    int32_t weak_on_start_rank;
    int32_t isolated;  // replaces the weak penalty
    int32_t isolated_on_start_rank;
    int32_t half_open_weak;      // a weak pawn on a file without enemy pawns
    int32_t half_open_isolated;  // an isolated one pays this too
    int32_t doubled;             // each pawn of a file, per other pawn on it
    int32_t passed_multiplier;   // of the pawn's table value
    int32_t passed_bonus;        // not for an isolated passed pawn
    // Rooks
    int32_t rook_on_seventh;
    // Queens
    int32_t early_queen;
    // Kings, opening and middlegame; the ending has its own table only
    int32_t castled_short;
    int32_t castled_long;
    int32_t king_moved;
    int32_t king_moved_open_file;  // instead, when no own pawn is on its file
    int32_t shield_king_file;      // per rank the rearmost own pawn stands too far
    int32_t shield_adjacent_file;
    int32_t shield_missing;  // a file without an own pawn in front of the king
    // Whole board
    int32_t blocked_centre;  // an unmoved d- or e-pawn with its square ahead taken
    bool king_attack;
    bool trades;
};

inline constexpr PhaseWeights OPENING_WEIGHTS{
    3, 0, 5, 2, 3, 5, 2, 1, 10,  // pawns
    8,                           // rooks
    EARLY_QUEEN,                 // queens
    15, 12, 4, 10, 5, 4, 8,      // kings
    7, false, false};
inline constexpr PhaseWeights MIDDLEGAME_WEIGHTS{
    5, 5, 8, 8, 4, 8, 2, 2, 15,  // pawns
    8,                           // rooks
    0,                           // queens
    24, 20, 7, 15, 8, 7, 12,     // kings
    5, true, true};
inline constexpr PhaseWeights ENDING_WEIGHTS{
    8, 8, 13, 13, 3, 5, 3, 3, 18,  // pawns
    12,                            // rooks
    0,                             // queens
    0, 0, 0, 0, 0, 0, 0,           // kings: KING_ENDING_TABLE alone
    0, false, true};

// Piece-square tables
// By mailbox square, 0 on the border, from white's side; black men read the
// entry of FLIP_SQUARE[square]. Every table is symmetric between the a- and
// the h-side, and the knight, bishop, rook and ending king tables between the
// ranks too, so this is the same entry as the turned square (143 - square)
// or the man's own square.
namespace evaluation_tables {
using Rows = int32_t[8][8];      // rank 8 first, files a..h
using HalfRows = int32_t[4][8];  // ranks 8 to 5; rank 4 reads rank 5 ... rank 1 rank 8

constexpr board_tables::MailboxTable from_rows(const Rows &rows) {
    return board_tables::inner_table([&](int file, int rank) -> int32_t { return rows[8 - rank][file - 1]; });
}
constexpr board_tables::MailboxTable from_half_rows(const HalfRows &rows) {
    return board_tables::inner_table(
        [&](int file, int rank) -> int32_t { return rows[rank >= 5 ? 8 - rank : rank - 1][file - 1]; });
}

inline constexpr Rows PAWN_ROWS = {
    { 0,  0,  0,  0,  0,  0,  0,  0},
    {12, 15, 18, 21, 21, 18, 15, 12},
    { 9, 12, 15, 18, 18, 15, 12,  9},
    { 6,  9, 14, 17, 17, 14,  9,  6},
    { 3,  6, 11, 15, 15, 11,  6,  3},
    { 0,  3,  8, 11, 11,  8,  3,  0},
    { 0,  0,  0,  0,  0,  0,  0,  0},
    { 0,  0,  0,  0,  0,  0,  0,  0}};
inline constexpr HalfRows KNIGHT_ROWS = {
    {-20, -12, -10, -10, -10, -10, -12, -20},
    {-14,  -8,   0,   3,   3,   0,  -8, -14},
    {-13,  -2,   5,   5,   5,   5,  -2, -13},
    {-12,  -2,   5,  10,  10,   5,  -2, -12}};
inline constexpr HalfRows BISHOP_ROWS = {
    {-2, -2, -2, -2, -2, -2, -2, -2},
    {-2,  8,  5,  5,  5,  5,  8, -2},
    {-2,  3,  3,  5,  5,  3,  3, -2},
    {-2,  2,  5,  4,  4,  5,  2, -2}};
inline constexpr HalfRows ROOK_ROWS = {
    {0, 0, 4, 6, 6, 4, 0, 0},
    {0, 0, 4, 6, 6, 4, 0, 0},
    {0, 0, 4, 6, 6, 4, 0, 0},
    {0, 0, 4, 6, 6, 4, 0, 0}};
inline constexpr Rows QUEEN_ROWS = {
    {-10,  -8,  -4,   0,   0,  -4,  -8, -10},
    {-12,  -2,   4,   5,   5,   4,  -2, -12},
    { -2,   2,   4,   8,   8,   4,   2,  -2},
    { -2,   2,   6,  10,  10,   6,   2,  -2},
    {-10,   2,   6,  10,  10,   6,   2, -10},
    {-10,  -6,   4,   8,   8,   4,  -6, -10},
    {-10,   2,   8,   8,   8,   8,   2, -10},
    {-10,  -8,  -4,   0,   0,  -4,  -8, -10}};
inline constexpr Rows KING_ROWS = {
    {-55, -55, -89, -89, -89, -89, -55, -55},
    {-34, -34, -55, -55, -55, -55, -34, -34},
    {-21, -21, -34, -34, -34, -34, -21, -21},
    {-13, -13, -21, -21, -21, -21, -13, -13},
    { -8,  -8, -13, -13, -13, -13,  -8,  -8},
    { -5,  -5,  -8,  -8,  -8,  -8,  -5,  -5},
    { -3,  -5,  -6,  -6,  -6,  -6,  -5,  -3},
    {  2,  14,   0,   0,   0,   0,  14,   2}};
inline constexpr HalfRows KING_ENDING_ROWS = {
    {-5, -3, -1,  0,  0, -1, -3, -5},
    {-3, 10, 10, 10, 10, 10, 10, -3},
    {-1, 10, 25, 25, 25, 25, 10, -1},
    { 0, 10, 25, 30, 30, 25, 10,  0}};
}  // namespace evaluation_tables

inline constexpr board_tables::MailboxTable PAWN_TABLE =
    evaluation_tables::from_rows(evaluation_tables::PAWN_ROWS);
inline constexpr board_tables::MailboxTable KNIGHT_TABLE =
    evaluation_tables::from_half_rows(evaluation_tables::KNIGHT_ROWS);
inline constexpr board_tables::MailboxTable BISHOP_TABLE =
    evaluation_tables::from_half_rows(evaluation_tables::BISHOP_ROWS);
inline constexpr board_tables::MailboxTable ROOK_TABLE =
    evaluation_tables::from_half_rows(evaluation_tables::ROOK_ROWS);
inline constexpr board_tables::MailboxTable QUEEN_TABLE = evaluation_tables::from_rows(evaluation_tables::QUEEN_ROWS);
inline constexpr board_tables::MailboxTable KING_TABLE = evaluation_tables::from_rows(evaluation_tables::KING_ROWS);
inline constexpr board_tables::MailboxTable KING_ENDING_TABLE =
    evaluation_tables::from_half_rows(evaluation_tables::KING_ENDING_ROWS);

// Evaluating

// Sets game_phase from the position; think calls it once before each search,
// so the phase stays fixed while it runs.
void set_game_phase();

// The score in centipawns for the side to move, by the evaluator of game_phase
// (0 opening, 2 ending, anything else middlegame).
int evaluate();
int evaluate_opening();
int evaluate_middlegame();
int evaluate_ending();

// A draw for lack of material: the two kings alone, or with one knight or one
// bishop.
bool insufficient_material();
