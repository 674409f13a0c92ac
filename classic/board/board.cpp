/*
 * Defines the position globals declared in board.h. Before any position is set, white is to move,
 * the kings stand on e1 and e8, all castling rights are held, and everything else is zero.
 */
#include "board.h"

int32_t mailbox[MAILBOX_SIZE];
PieceList piece_list;
BitboardSet bitboards;
int32_t side_to_move = WHITE;
int32_t white_king_square = SQ_E1;
int32_t black_king_square = SQ_E8;
int32_t ep_square;
int32_t castling_rights = ALL_CASTLING_RIGHTS;
int32_t moved_count[MAILBOX_SIZE];
int32_t castled_white;
int32_t castled_black;
int32_t home_squares[HOME_SQUARES];
int32_t fifty_counter;
int32_t material_balance;
int32_t game_ply;
int32_t search_ply;
uint64_t position_key;
int32_t CASTLING_MASK[MAILBOX_SIZE];

PlyState ply_stack[MAX_PLIES];
uint64_t key_history[MAX_PLIES];
GameRecord game_record;
