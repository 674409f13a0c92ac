#include "attacks.h"

#include <cassert>

#include "bitboards.h"

namespace {

constexpr int MAX_EXCHANGES = 64;

// A slider on target checks the king when they share a line its kind moves
// along and nothing stands between them.
bool slider_checks(int code, int target, int king) {
    const SharedLine line = shared_line(king, target);
    return line.step && slides_along(code, code & 1, line.straight) && first_occupied(king, line.step) == target;
}

// The mover's slider first met from the king through the emptied from-square.
bool discovers_check(int from, int king, int mover) {
    const SharedLine line = shared_line(king, from);
    return line.step && slides_along(mailbox[first_occupied(king, line.step)], mover, line.straight);
}

// The slider, of either colour, that attacks target through square once the
// man on square has gone; 0 for none.
uint64_t x_ray_behind(int square, int target) {
    const SharedLine line = shared_line(target, square);
    if (!line.step) return 0;
    const int behind = first_occupied(square, line.step);
    const int code = mailbox[behind];
    const bool joins = slides_along(code, WHITE, line.straight) || slides_along(code, BLACK, line.straight);
    return joins ? BIT_MASK[MAILBOX_TO_BIT[behind]] : 0;
}

// The cheapest attacker of colour among attackers: its bit, or -1.
int cheapest_attacker(uint64_t attackers, int colour) {
    constexpr int ORDER[] = {WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN};
    for (int kind : ORDER) {
        const uint64_t men = attackers & bitboards.piece_bb[code_of(kind, colour)];
        if (men) return first_one(men);
    }
    const int king = colour == WHITE ? white_king_square : black_king_square;
    if (mailbox[king] == code_of(WHITE_KING, colour) && (attackers & BIT_MASK[MAILBOX_TO_BIT[king]]))
        return MAILBOX_TO_BIT[king];
    return -1;
}

}  // namespace

bool square_attacked(int square, int colour) {
    const int bit = MAILBOX_TO_BIT[square];
    const uint64_t *boards = bitboards.piece_bb;
    const uint64_t pawns = colour == WHITE ? boards[WHITE_PAWN] & WHITE_PAWN_ATTACKERS[bit]
                                           : boards[BLACK_PAWN] & BLACK_PAWN_ATTACKERS[bit];
    if (pawns) return true;
    if (boards[code_of(WHITE_KNIGHT, colour)] & KNIGHT_ATTACKS[bit]) return true;
    // A king square whose king has been taken (or never stood there) attacks nothing.
    const int king = colour == WHITE ? white_king_square : black_king_square;
    if (mailbox[king] == code_of(WHITE_KING, colour) && (KING_ATTACKS[bit] & BIT_MASK[MAILBOX_TO_BIT[king]]))
        return true;
    const uint64_t straight = boards[code_of(WHITE_ROOK, colour)] | boards[code_of(WHITE_QUEEN, colour)];
    if ((straight & ROW_MASK[bit / 8]) && (rank_attacks(bit) & straight)) return true;
    if ((straight & FILE_MASK[bit % 8]) && (file_attacks(bit) & straight)) return true;
    const uint64_t diagonal = boards[code_of(WHITE_BISHOP, colour)] | boards[code_of(WHITE_QUEEN, colour)];
    if ((diagonal & A1H8_LINE_MASK[bit]) && (a1h8_attacks(bit) & diagonal)) return true;
    if ((diagonal & A8H1_LINE_MASK[bit]) && (a8h1_attacks(bit) & diagonal)) return true;
    return false;
}

bool in_check() {
    const int king = side_to_move == WHITE ? white_king_square : black_king_square;
    return square_attacked(king, side_to_move ^ 1);
}

bool gives_check(const MoveRecord &move) {
    const int king = side_to_move == WHITE ? white_king_square : black_king_square;
    const int mover = side_to_move ^ 1;
    const int to = move.to;
    // Castling checks, if at all, with its rook; an en-passant capture can
    // also uncover a line through the square of the pawn it took. Both are rare.
    if (move.special != NO_SPECIAL || move.en_passant) return square_attacked(king, mover);

    // Step 1. Direct check by the man now on to.
    const int code = mailbox[to];
    switch (white_code_of(code)) {
    case WHITE_PAWN:
        if (mover == WHITE ? king == to + 11 || king == to + 13 : king == to - 11 || king == to - 13) return true;
        break;
    case WHITE_KNIGHT:
        for (int offset : KNIGHT_OFFSETS)
            if (to + offset == king) return true;
        break;
    case WHITE_KING:
        break;
    default:
        if (slider_checks(code, to, king)) return true;
    }
    // Step 2. Discovered check through the from-square.
    if (move.from == 0) return false;
    return discovers_check(move.from, king, mover);
}

uint64_t attacks_to(int bit) {
    const uint64_t *boards = bitboards.piece_bb;
    uint64_t attackers = (boards[BLACK_PAWN] & BLACK_PAWN_ATTACKERS[bit]) |
                         (boards[WHITE_PAWN] & WHITE_PAWN_ATTACKERS[bit]) |
                         ((boards[WHITE_KNIGHT] | boards[BLACK_KNIGHT]) & KNIGHT_ATTACKS[bit]);
    if (mailbox[white_king_square] == WHITE_KING) attackers |= KING_ATTACKS[bit] & BIT_MASK[MAILBOX_TO_BIT[white_king_square]];
    if (mailbox[black_king_square] == BLACK_KING) attackers |= KING_ATTACKS[bit] & BIT_MASK[MAILBOX_TO_BIT[black_king_square]];
    const uint64_t straight = boards[WHITE_ROOK] | boards[BLACK_ROOK] | boards[WHITE_QUEEN] | boards[BLACK_QUEEN];
    if (straight & ROW_MASK[bit / 8]) attackers |= rank_attacks(bit) & straight;
    if (straight & FILE_MASK[bit % 8]) attackers |= file_attacks(bit) & straight;
    const uint64_t diagonal = boards[WHITE_BISHOP] | boards[BLACK_BISHOP] | boards[WHITE_QUEEN] | boards[BLACK_QUEEN];
    if (diagonal & A1H8_LINE_MASK[bit]) attackers |= a1h8_attacks(bit) & diagonal;
    if (diagonal & A8H1_LINE_MASK[bit]) attackers |= a8h1_attacks(bit) & diagonal;
    return attackers;
}

int32_t static_exchange(int answering, int to, int from, int promotion) {
    const int to_bit = MAILBOX_TO_BIT[to], from_bit = MAILBOX_TO_BIT[from];
    int32_t gain[MAX_EXCHANGES];
    // Step 1. The first capture.
    gain[0] = EXCHANGE_VALUES[mailbox[to]];
    uint64_t attackers = attacks_to(to_bit) & CLEAR_MASK[from_bit];
    int32_t on_square = EXCHANGE_VALUES[promotion ? promotion : mailbox[from]];
    // Step 2. A slider behind the capturer joins in.
    if (QUEEN_RAYS[to_bit] & BIT_MASK[from_bit]) attackers |= x_ray_behind(from, to);

    // Step 3. Each side takes back with its cheapest man, the other side first.
    int n = 1, side = answering;
    while (attackers && n < MAX_EXCHANGES) {
        const int bit = cheapest_attacker(attackers, side);
        if (bit < 0) break;
        const int square = BIT_TO_MAILBOX[bit];
        gain[n] = on_square - gain[n - 1];
        on_square = EXCHANGE_VALUES[mailbox[square]];
        attackers &= CLEAR_MASK[bit];
        if (QUEEN_RAYS[to_bit] & BIT_MASK[bit]) attackers |= x_ray_behind(square, to);
        side ^= 1;
        ++n;
    }
    // Step 4. Either side may stop taking when going on loses.
    for (int k = n - 1; k >= 1; --k)
        if (gain[k] > -gain[k - 1]) gain[k - 1] = -gain[k];
    // Step 5. A promotion adds the new piece and loses the pawn.
    return promotion ? gain[0] + EXCHANGE_VALUES[promotion] - EXCHANGE_VALUES[WHITE_PAWN] : gain[0];
}
