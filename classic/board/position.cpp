/*
 * Writes the initial position and derives the incremental structures from whatever mailbox a
 * caller wrote: the piece list, king squares, material, piece bitboards and rotated occupancies.
 * set_start_position sets the game state and calls rebuild_position last, so everything derived
 * comes from the copied board.
 */
#include "position.h"

#include <algorithm>

#include "bitboards.h"

namespace {

void reset_castling_mask() {
    // Every square keeps all rights except the king and rook home squares, each of which gets its
    // own mask. set_start_position calls build_castling_masks after this.
    std::fill(std::begin(CASTLING_MASK), std::end(CASTLING_MASK), ALL_CASTLING_RIGHTS);
    CASTLING_MASK[SQ_E1] = 12;
    CASTLING_MASK[SQ_E8] = 3;
    CASTLING_MASK[SQ_H1] = 14;
    CASTLING_MASK[SQ_H8] = 11;
    CASTLING_MASK[SQ_A1] = 13;
    CASTLING_MASK[SQ_A8] = 7;
}

// The boards that are kept exact: pawns, knights, rooks, queens, bishops.
constexpr bool has_board(int code) { return is_man(code) && code != WHITE_KING && code != BLACK_KING; }

}  // namespace

void set_start_position() {
    std::copy(START_BOARD.begin(), START_BOARD.end(), mailbox);
    std::fill(std::begin(moved_count), std::end(moved_count), 0);
    std::fill(std::begin(key_history), std::end(key_history), 0);
    reset_castling_mask();

    side_to_move = WHITE;
    ep_square = 0;
    white_king_square = SQ_E1;
    black_king_square = SQ_E8;
    std::copy(std::begin(STANDARD_HOME_SQUARES), std::end(STANDARD_HOME_SQUARES), home_squares);
    build_castling_masks(home_squares);

    castled_white = castled_black = 0;
    fifty_counter = 0;
    game_ply = 0;
    search_ply = 0;
    castling_rights = ALL_CASTLING_RIGHTS;
    // Last, because it derives everything from the mailbox copied above.
    rebuild_position();
}

void rebuild_position() {
    material_balance = 0;
    piece_list.count = 0;
    std::fill(std::begin(piece_list.squares), std::end(piece_list.squares), 0);
    std::fill(std::begin(piece_list.code_count), std::end(piece_list.code_count), 0);

    for (int square = FIRST_INNER_SQUARE; square <= LAST_INNER_SQUARE; ++square) {
        const int code = mailbox[square];
        if (!is_man(code)) {
            piece_list.slot_of[square] = 0;
            continue;
        }
        if (code == WHITE_KING) white_king_square = square;
        if (code == BLACK_KING) black_king_square = square;
        material_balance += PIECE_VALUES[code];
        ++piece_list.code_count[code];
        // Callers refuse boards with more men than slots; never write past the list.
        if (piece_list.count == MAX_MEN) continue;
        ++piece_list.count;
        piece_list.squares[piece_list.count] = square;
        piece_list.slot_of[square] = piece_list.count;
    }

    // Kings have no piece board; generate_captures reads the king square instead.
    for (int code = 0; code < PIECE_CODES; ++code)
        if (has_board(code)) bitboards.piece_bb[code] = 0;
    bitboards.white_pieces = bitboards.black_pieces = 0;
    // Odd codes go to white_pieces, even codes to black_pieces.
    for (int bit = 0; bit < 64; ++bit) {
        const int code = mailbox[BIT_TO_MAILBOX[bit]];
        if (!is_man(code)) continue;
        if (has_board(code)) bitboards.piece_bb[code] |= BIT_MASK[bit];
        (code & 1 ? bitboards.white_pieces : bitboards.black_pieces) |= BIT_MASK[bit];
    }
    const uint64_t occupancy = bitboards.white_pieces | bitboards.black_pieces;
    // All three rotated copies come from the same occupancy, so they agree with white_pieces |
    // black_pieces.
    bitboards.occupied_r90 = rotate_90(occupancy);
    bitboards.occupied_a1h8 = rotate_45_diagonal(occupancy);
    bitboards.occupied_a8h1 = rotate_45_antidiagonal(occupancy);
}

int count_men_on_mailbox() {
    int men = 0;
    // Counts every man between the first and last inner squares, with the same bound
    // rebuild_position scans.
    for (int square = FIRST_INNER_SQUARE; square <= LAST_INNER_SQUARE; ++square) men += is_man(mailbox[square]);
    return men;
}
