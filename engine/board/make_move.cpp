// Playing and taking back moves. Make-move keeps every derived field of the
// board in step incrementally; unmake takes the keys, the rotated boards and
// the castling, en-passant and fifty-move fields back from the history entry
// and reverses the rest by hand. Neither allocates or tests legality.
#include <cassert>

#include "board.h"
#include "material.h"

namespace {

// A pawn's one-row step and the length of its double push, in squares.
constexpr int ROW_STEP = BOARD_FILES;
constexpr int DOUBLE_PUSH_DISTANCE = 2 * BOARD_FILES;

// rook_home entry of the rook that takes part in each castling.
constexpr RookHome CASTLING_ROOK_HOME[CASTLING_KINDS] = {WHITE_KING_ROOK, WHITE_QUEEN_ROOK, BLACK_KING_ROOK,
                                                         BLACK_QUEEN_ROOK};

constexpr bool is_pawn(int code) { return code == WHITE_PAWN || code == BLACK_PAWN; }

constexpr bool is_king(int code) { return code == WHITE_KING || code == BLACK_KING; }

// The castling table index of a castling of this kind by this side.
constexpr int castling_index(int side, int kind) {
    return (side == SIDE_WHITE ? WHITE_KING_SIDE : BLACK_KING_SIDE) + (kind == CASTLE_KING_SIDE ? 0 : 1);
}

// Where the pawn taken en passant stands: behind the capturer's target.
constexpr int en_passant_victim(int to, int side) { return side == SIDE_WHITE ? to + ROW_STEP : to - ROW_STEP; }

Bitboard &occupancy_of(Board &b, int side) { return side == SIDE_WHITE ? b.white_pieces : b.black_pieces; }

void toggle_rotated(Board &b, int square) {
    b.occupied_r90 ^= r90_bit[square];
    b.occupied_a1h8 ^= a1h8_bit[square];
    b.occupied_a8h1 ^= a8h1_bit[square];
}

// Takes a captured man off the counters and the keys; the bitboards and the
// mailbox are the caller's business.
void count_off(Board &b, int code, int square) {
    b.material[side_of(code)] -= piece_value[code];
    b.piece_units[side_of(code)] -= PIECE_UNITS[code];
    if (is_pawn(code)) {
        --b.pawn_count[colour_of(code)];
        b.pawn_key ^= b.psq_keys[code][square];
    } else {
        --b.piece_count[colour_of(code)];
    }
    b.position_key ^= b.psq_keys[code][square];
}

// The counters' side of putting a captured man back; keys come from history.
void count_on(Board &b, int code) {
    b.material[side_of(code)] += piece_value[code];
    b.piece_units[side_of(code)] += PIECE_UNITS[code];
    if (is_pawn(code))
        ++b.pawn_count[colour_of(code)];
    else
        ++b.piece_count[colour_of(code)];
}

// A promotion turns one pawn into one piece of the same side.
void count_promotion(Board &b, int pawn, int promotion, int sign) {
    int side = side_of(pawn);
    b.material[side] += sign * (piece_value[promotion] - piece_value[pawn]);
    b.piece_units[side] += sign * (PIECE_UNITS[promotion] - PIECE_UNITS[pawn]);
    b.piece_count[colour_of(pawn)] += sign;
    b.pawn_count[colour_of(pawn)] -= sign;
}

// King and rook leave their homes and land on the castling targets. The homes
// may be each other's targets in Fischer-random games (king f1 and rook g1),
// so both homes are emptied before either target is filled. The rights
// have already been given up through castle_mask of the king's home.
void play_castling(Board &b, int king_from, int kind) {
    const int side = b.side_to_move;
    const int c = castling_index(side, kind);
    const int king = code_for(WHITE_KING, side), rook = code_for(WHITE_ROOK, side);
    const int rook_from = b.rook_home[CASTLING_ROOK_HOME[c]];
    const int king_to = CASTLE_KING_TARGET[c], rook_to = CASTLE_ROOK_TARGET[c];
    assert(rook_from >= 0 && rook_from < BOARD_SQUARES && b.squares[rook_from] == rook);

    b.squares[rook_from] = EMPTY;
    b.squares[king_from] = EMPTY;
    b.squares[rook_to] = rook;
    b.squares[king_to] = king;
    b.position_key ^= b.psq_keys[rook][rook_from] ^ b.psq_keys[rook][rook_to] ^ b.psq_keys[king][king_from] ^
                      b.psq_keys[king][king_to];
    b.piece_bb[rook] ^= bit_mask[rook_from] ^ bit_mask[rook_to];  // nothing when the rook stays put
    b.king_square[colour_of_side(side)] = king_to;
    occupancy_of(b, side) ^= castle_delta[c];
    b.occupied_r90 ^= castle_delta_r90[c];
    b.occupied_a1h8 ^= castle_delta_a1h8[c];
    b.occupied_a8h1 ^= castle_delta_a8h1[c];
    b.castling |= 1 << c;
}

// The reverse of play_castling for the side that castled, rotated boards
// excepted (they come back from the history entry).
void take_back_castling(Board &b, int king_from, int kind) {
    const int side = b.side_to_move;
    const int c = castling_index(side, kind);
    const int king = code_for(WHITE_KING, side), rook = code_for(WHITE_ROOK, side);
    const int rook_from = b.rook_home[CASTLING_ROOK_HOME[c]];
    const int king_to = CASTLE_KING_TARGET[c], rook_to = CASTLE_ROOK_TARGET[c];

    b.squares[king_to] = EMPTY;
    b.squares[rook_to] = EMPTY;
    b.squares[rook_from] = rook;
    b.squares[king_from] = king;
    b.piece_bb[rook] ^= bit_mask[rook_from] ^ bit_mask[rook_to];
    b.king_square[colour_of_side(side)] = king_from;
    occupancy_of(b, side) ^= castle_delta[c];
}

}  // namespace

bool Board::make_move(Move move) {
    if (ply >= HISTORY_SIZE) return false;

    const int from = move_from(move), to = move_to(move);
    const int piece = move_piece(move), captured = move_captured(move), promotion = move_promotion(move);
    const int castle_kind = move_castling(move);
    const bool en_passant = move_is_en_passant(move);
    const int us = side_to_move, them = us ^ 1;
    assert(piece != EMPTY && side_of(piece) == us);

    move_history[ply++] = HistoryEntry{move,         ep_square,     castling,      fifty_counter, position_key,
                                       pawn_key,     occupied_r90,  occupied_a8h1, occupied_a1h8};
    position_key = ~position_key;

    if (!castle_kind) {
        occupied_r90 = (occupied_r90 & r90_clear[from]) | r90_bit[to];
        occupied_a1h8 = (occupied_a1h8 & a1h8_clear[from]) | a1h8_bit[to];
        occupied_a8h1 = (occupied_a8h1 & a8h1_clear[from]) | a8h1_bit[to];
    }

    // A castling counts as a quiet move, whatever stands on its target.
    const bool capture = captured != EMPTY && !castle_kind;
    fifty_counter = (is_pawn(piece) || capture) ? 0 : fifty_counter + 1;

    // Moving from or to a home square gives up the rights that need that man;
    // the mask also clears the castled-just-now marks of the last move.
    const int32_t rights = castling & castle_mask[from] & castle_mask[to];
    const int old_nibble = (castling >> CASTLING_RIGHTS_SHIFT) & (CASTLING_KEY_COUNT - 1);
    const int new_nibble = (rights >> CASTLING_RIGHTS_SHIFT) & (CASTLING_KEY_COUNT - 1);
    if (old_nibble != new_nibble) position_key ^= castling_keys[old_nibble] ^ castling_keys[new_nibble];
    castling = rights;

    position_key ^= ep_keys[ep_square];
    ep_square = NO_SQUARE;

    if (castle_kind) {
        play_castling(*this, from, castle_kind);
        side_to_move = them;
        return true;
    }

    // Take the captured man off. The bitboards follow the Move, the counters
    // and keys the mailbox; for generated moves the two agree.
    if (en_passant) {
        const int victim_square = en_passant_victim(to, us);
        const int victim = code_for(WHITE_PAWN, them);
        occupancy_of(*this, them) &= clear_mask[victim_square];
        piece_bb[victim] &= clear_mask[victim_square];
        toggle_rotated(*this, victim_square);
        count_off(*this, victim, victim_square);
        squares[victim_square] = EMPTY;
    } else {
        if (captured != EMPTY) {
            occupancy_of(*this, them) &= clear_mask[to];
            piece_bb[captured] &= clear_mask[to];
        }
        if (squares[to] != EMPTY) count_off(*this, squares[to], to);
    }

    // Move the man.
    occupancy_of(*this, us) ^= bit_mask[from] | bit_mask[to];
    if (promotion) {
        piece_bb[piece] &= clear_mask[from];
        piece_bb[promotion] |= bit_mask[to];
        position_key ^= psq_keys[piece][from] ^ psq_keys[promotion][to];
        pawn_key ^= psq_keys[piece][from];
        count_promotion(*this, piece, promotion, +1);
        squares[to] = promotion;
    } else {
        if (is_king(piece))
            king_square[colour_of(piece)] = to;
        else
            piece_bb[piece] ^= bit_mask[from] | bit_mask[to];
        const uint64_t step_keys = psq_keys[piece][from] ^ psq_keys[piece][to];
        position_key ^= step_keys;
        if (is_pawn(piece)) {
            pawn_key ^= step_keys;
            // The square passed over is recorded only when an enemy pawn
            // stands beside the target, ready to take there; the pawns that
            // could are exactly those a pawn of ours on that square would attack.
            if (to - from == DOUBLE_PUSH_DISTANCE || from - to == DOUBLE_PUSH_DISTANCE) {
                const int passed = (from + to) / 2;
                if (pawn_attacks[us][passed] & piece_bb[code_for(WHITE_PAWN, them)]) {
                    ep_square = passed;
                    position_key ^= ep_keys[passed];
                }
            }
        }
        squares[to] = piece;
    }
    squares[from] = EMPTY;

    side_to_move = them;
    return true;
}

void Board::unmake_move() {
    if (ply == 0) return;
    const HistoryEntry &h = move_history[--ply];
    ep_square = h.ep_square;
    castling = h.castling;
    fifty_counter = h.fifty_counter;
    position_key = h.position_key;
    pawn_key = h.pawn_key;
    occupied_r90 = h.occupied_r90;
    occupied_a1h8 = h.occupied_a1h8;
    occupied_a8h1 = h.occupied_a8h1;
    side_to_move ^= 1;

    const Move move = h.move;
    assert(move != NO_MOVE);  // a null move is taken back by unmake_null_move
    const int from = move_from(move), to = move_to(move);
    const int piece = move_piece(move), captured = move_captured(move), promotion = move_promotion(move);
    const int us = side_to_move, them = us ^ 1;

    if (move_castling(move)) {
        take_back_castling(*this, from, move_castling(move));
        return;
    }

    occupancy_of(*this, us) ^= bit_mask[from] | bit_mask[to];
    if (promotion) {
        piece_bb[promotion] &= clear_mask[to];
        piece_bb[piece] |= bit_mask[from];
        count_promotion(*this, piece, promotion, -1);
    } else if (is_king(piece)) {
        king_square[colour_of(piece)] = from;
    } else {
        piece_bb[piece] ^= bit_mask[from] | bit_mask[to];
    }
    squares[from] = piece;
    squares[to] = EMPTY;

    if (move_is_en_passant(move)) {
        const int victim_square = en_passant_victim(to, us);
        const int victim = code_for(WHITE_PAWN, them);
        squares[victim_square] = victim;
        occupancy_of(*this, them) |= bit_mask[victim_square];
        piece_bb[victim] |= bit_mask[victim_square];
        count_on(*this, victim);
    } else if (captured != EMPTY) {
        squares[to] = captured;
        occupancy_of(*this, them) |= bit_mask[to];
        piece_bb[captured] |= bit_mask[to];
        count_on(*this, captured);
    }
}

bool Board::make_null_move() {
    if (ply >= HISTORY_SIZE) return false;
    HistoryEntry &h = move_history[ply++];
    // The empty move marks the pass, so that the repetition walk stops here
    // rather than compare keys from either side of it.
    h.move = NO_MOVE;
    h.ep_square = ep_square;
    // The pending en-passant key stays in the position key: positions below
    // a pass need only differ from real ones, not match them.
    position_key ^= NULL_MOVE_KEY;
    pawn_key ^= NULL_MOVE_KEY;
    ++fifty_counter;
    side_to_move ^= 1;
    ep_square = NO_SQUARE;
    return true;
}

void Board::unmake_null_move() {
    if (ply == 0) return;
    const HistoryEntry &h = move_history[--ply];
    assert(h.move == NO_MOVE);
    ep_square = h.ep_square;
    --fifty_counter;
    position_key ^= NULL_MOVE_KEY;
    pawn_key ^= NULL_MOVE_KEY;
    side_to_move ^= 1;
}
