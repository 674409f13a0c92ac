#include "make_move.h"

#include <cassert>

#include "attacks.h"
#include "bitboards.h"
#include "keys.h"

namespace {

// Castling by special flag 1..4: where the rook starts and ends, and the three
// squares the king must not find attacked (from, passed over, to).
constexpr int32_t CASTLING_ROOK_FROM[CASTLINGS + 1] = {0, SQ_H1, SQ_A1, SQ_H8, SQ_A8};
constexpr int32_t CASTLING_ROOK_TO[CASTLINGS + 1] = {0, SQ_F1, SQ_D1, SQ_F8, SQ_D8};
constexpr int32_t CASTLING_KING_PATH[CASTLINGS + 1][3] = {
    {0, 0, 0}, {SQ_E1, SQ_F1, SQ_G1}, {SQ_E1, SQ_D1, SQ_C1}, {SQ_E8, SQ_F8, SQ_G8}, {SQ_E8, SQ_D8, SQ_C8}};

constexpr int DOUBLE_STEP = 2 * STEP_FILE;

inline uint64_t &own_pieces(int colour) { return colour == WHITE ? bitboards.white_pieces : bitboards.black_pieces; }

// Moves the castling rook (back when undoing: the squares swapped) on the
// mailbox, its board, the piece list and its colour's occupancy.
void move_castling_rook(int rook, int from, int to) {
    mailbox[to] = rook;
    mailbox[from] = EMPTY_SQUARE;
    const uint64_t both = BIT_MASK[MAILBOX_TO_BIT[from]] | BIT_MASK[MAILBOX_TO_BIT[to]];
    bitboards.piece_bb[rook] ^= both;
    own_pieces(rook & 1) ^= both;
    const int slot = piece_list.slot_of[from];
    piece_list.squares[slot] = to;
    piece_list.slot_of[to] = slot;
    piece_list.slot_of[from] = 0;
}

void toggle_castling_rotations(int special) {
    const CastlingRotations &mask = CASTLING_ROTATED_MASKS[special - 1];
    bitboards.occupied_r90 ^= mask.r90;
    bitboards.occupied_a1h8 ^= mask.a1h8;
    bitboards.occupied_a8h1 ^= mask.a8h1;
}

}  // namespace

void make_move(const MoveRecord &move) {
    const int from = move.from, to = move.to;
    const int mover = mailbox[from];
    const int colour = side_to_move;
    assert(is_man(mover) && (mover & 1) == colour);
    assert(move.en_passant || mailbox[to] == move.captured);
    const int from_bit = MAILBOX_TO_BIT[from], to_bit = MAILBOX_TO_BIT[to];

    // Step 1. Save what unmake_move cannot work out; note the key in the history.
    PlyState &saved = ply_stack[search_ply];
    saved.ep_square = ep_square;
    saved.castling_rights = castling_rights;
    saved.fifty_counter = fifty_counter;
    saved.position_key = position_key;
    saved.occupied_r90 = bitboards.occupied_r90;
    saved.occupied_a8h1 = bitboards.occupied_a8h1;
    saved.occupied_a1h8 = bitboards.occupied_a1h8;
    // Beyond the record's end the history is not kept (nothing is written past it).
    if (game_ply < MAX_PLIES) key_history[game_ply] = position_key;
    ++game_ply;

    // Step 2. The rotated occupancies (castling XORs its own masks below).
    if (move.special == NO_SPECIAL) {
        bitboards.occupied_r90 = (bitboards.occupied_r90 & ROT90_CLEAR[from_bit]) | ROT90_BIT[to_bit];
        bitboards.occupied_a1h8 = (bitboards.occupied_a1h8 & ROT_A1H8_CLEAR[from_bit]) | ROT_A1H8_BIT[to_bit];
        bitboards.occupied_a8h1 = (bitboards.occupied_a8h1 & ROT_A8H1_CLEAR[from_bit]) | ROT_A8H1_BIT[to_bit];
    }

    // Steps 3 to 5. Counters, castling rights and the key's side, rights and en passant.
    const bool pawn = mover == WHITE_PAWN || mover == BLACK_PAWN;
    fifty_counter = pawn || mailbox[to] != EMPTY_SQUARE ? 0 : fifty_counter + 1;
    uint64_t key = position_key ^ EP_KEYS[ep_square] ^ SIDE_KEYS[WHITE] ^ SIDE_KEYS[BLACK] ^ CASTLING_KEYS[castling_rights];
    castling_rights &= CASTLING_MASK[from] & CASTLING_MASK[to];
    key ^= CASTLING_KEYS[castling_rights];

    // Step 6. The piece list: the mover's slot follows it; a taken man's slot becomes a hole.
    const int taken_slot = piece_list.slot_of[to];
    saved.captured_slot = taken_slot;
    piece_list.squares[taken_slot] = 0;
    const int mover_slot = piece_list.slot_of[from];
    piece_list.squares[mover_slot] = to;
    piece_list.slot_of[to] = mover_slot;
    piece_list.slot_of[from] = 0;

    // Step 7. The man taken on the to-square.
    uint64_t &own = own_pieces(colour);
    uint64_t &enemy = own_pieces(colour ^ 1);
    const int taken = mailbox[to];
    if (taken != EMPTY_SQUARE) {
        material_balance -= PIECE_VALUES[taken];
        --piece_list.code_count[taken];
        --piece_list.count;
        key ^= PIECE_SQUARE_KEYS[taken][to];
        enemy &= CLEAR_MASK[to_bit];
        bitboards.piece_bb[taken] &= CLEAR_MASK[to_bit];
    }

    // Step 8. The mover, by its kind.
    int placed = mover;
    int new_ep_square = 0;
    const uint64_t from_to = BIT_MASK[from_bit] | BIT_MASK[to_bit];
    if (pawn && move.promotion) {
        placed = move.promotion;
        key ^= PIECE_SQUARE_KEYS[mover][from] ^ PIECE_SQUARE_KEYS[placed][to];
        material_balance += PIECE_VALUES[placed] - PIECE_VALUES[mover];
        ++piece_list.code_count[placed];
        --piece_list.code_count[mover];
        bitboards.piece_bb[mover] &= CLEAR_MASK[from_bit];
        bitboards.piece_bb[placed] |= BIT_MASK[to_bit];
    } else if (pawn && move.en_passant) {
        const int victim_square = colour == WHITE ? to - STEP_FILE : to + STEP_FILE;
        const int victim = mailbox[victim_square];
        const int victim_bit = MAILBOX_TO_BIT[victim_square];
        mailbox[victim_square] = EMPTY_SQUARE;
        enemy &= CLEAR_MASK[victim_bit];
        bitboards.piece_bb[victim] &= CLEAR_MASK[victim_bit];
        bitboards.occupied_r90 &= ROT90_CLEAR[victim_bit];
        bitboards.occupied_a1h8 &= ROT_A1H8_CLEAR[victim_bit];
        bitboards.occupied_a8h1 &= ROT_A8H1_CLEAR[victim_bit];
        material_balance -= PIECE_VALUES[victim];
        --piece_list.code_count[victim];
        --piece_list.count;
        const int victim_slot = piece_list.slot_of[victim_square];
        saved.captured_slot = victim_slot;
        piece_list.squares[victim_slot] = 0;
        piece_list.slot_of[victim_square] = 0;
        ++moved_count[victim_square];
        key ^= PIECE_SQUARE_KEYS[mover][from] ^ PIECE_SQUARE_KEYS[mover][to] ^ PIECE_SQUARE_KEYS[victim][victim_square];
        bitboards.piece_bb[mover] ^= from_to;
    } else if (mover == WHITE_KING || mover == BLACK_KING) {
        (colour == WHITE ? white_king_square : black_king_square) = to;
        key ^= PIECE_SQUARE_KEYS[mover][from] ^ PIECE_SQUARE_KEYS[mover][to];
        if (move.special != NO_SPECIAL) {
            const int rook = code_of(WHITE_ROOK, colour);
            const int rook_from = CASTLING_ROOK_FROM[move.special], rook_to = CASTLING_ROOK_TO[move.special];
            move_castling_rook(rook, rook_from, rook_to);
            ++moved_count[rook_from];
            ++moved_count[rook_to];
            key ^= PIECE_SQUARE_KEYS[rook][rook_from] ^ PIECE_SQUARE_KEYS[rook][rook_to];
            (colour == WHITE ? castled_white : castled_black) = move.special;
            toggle_castling_rotations(move.special);
        }
    } else {
        key ^= PIECE_SQUARE_KEYS[mover][from] ^ PIECE_SQUARE_KEYS[mover][to];
        bitboards.piece_bb[mover] ^= from_to;
        if (pawn && (to - from == DOUBLE_STEP || from - to == DOUBLE_STEP)) {
            new_ep_square = (from + to) / 2;
            key ^= EP_KEYS[new_ep_square];
        }
    }
    own ^= from_to;
    mailbox[to] = placed;
    mailbox[from] = EMPTY_SQUARE;
    ++moved_count[from];
    ++moved_count[to];
    ep_square = new_ep_square;
    position_key = key;

    // Step 9. The other side moves, one ply deeper.
    side_to_move ^= 1;
    ++search_ply;
}

void unmake_move(const MoveRecord &move) {
    --search_ply;
    --game_ply;
    side_to_move ^= 1;
    const PlyState &saved = ply_stack[search_ply];
    ep_square = saved.ep_square;
    position_key = saved.position_key;
    castling_rights = saved.castling_rights;
    fifty_counter = saved.fifty_counter;
    bitboards.occupied_r90 = saved.occupied_r90;
    bitboards.occupied_a8h1 = saved.occupied_a8h1;
    bitboards.occupied_a1h8 = saved.occupied_a1h8;

    const int from = move.from, to = move.to;
    const int colour = side_to_move;
    const int placed = mailbox[to];
    const int mover = move.promotion ? code_of(WHITE_PAWN, colour) : placed;
    const int from_bit = MAILBOX_TO_BIT[from], to_bit = MAILBOX_TO_BIT[to];
    const uint64_t from_to = BIT_MASK[from_bit] | BIT_MASK[to_bit];
    uint64_t &own = own_pieces(colour);
    uint64_t &enemy = own_pieces(colour ^ 1);

    // The mover goes back with its slot.
    const int mover_slot = piece_list.slot_of[to];
    piece_list.squares[mover_slot] = from;
    piece_list.slot_of[from] = mover_slot;
    piece_list.slot_of[to] = 0;
    mailbox[from] = mover;
    mailbox[to] = EMPTY_SQUARE;
    --moved_count[from];
    --moved_count[to];
    own ^= from_to;

    if (move.promotion) {
        material_balance -= PIECE_VALUES[placed] - PIECE_VALUES[mover];
        --piece_list.code_count[placed];
        ++piece_list.code_count[mover];
        bitboards.piece_bb[placed] &= CLEAR_MASK[to_bit];
        bitboards.piece_bb[mover] |= BIT_MASK[from_bit];
    } else if (move.en_passant) {
        const int victim_square = colour == WHITE ? to - STEP_FILE : to + STEP_FILE;
        const int victim = move.captured;
        const int victim_bit = MAILBOX_TO_BIT[victim_square];
        mailbox[victim_square] = victim;
        enemy |= BIT_MASK[victim_bit];
        bitboards.piece_bb[victim] |= BIT_MASK[victim_bit];
        material_balance += PIECE_VALUES[victim];
        ++piece_list.code_count[victim];
        ++piece_list.count;
        piece_list.squares[saved.captured_slot] = victim_square;
        piece_list.slot_of[victim_square] = saved.captured_slot;
        --moved_count[victim_square];
        bitboards.piece_bb[mover] ^= from_to;
        return;
    } else if (mover == WHITE_KING || mover == BLACK_KING) {
        (colour == WHITE ? white_king_square : black_king_square) = from;
        if (move.special != NO_SPECIAL) {
            const int rook_from = CASTLING_ROOK_FROM[move.special], rook_to = CASTLING_ROOK_TO[move.special];
            move_castling_rook(code_of(WHITE_ROOK, colour), rook_to, rook_from);
            --moved_count[rook_from];
            --moved_count[rook_to];
            (colour == WHITE ? castled_white : castled_black) = 0;
        }
    } else {
        bitboards.piece_bb[mover] ^= from_to;
    }

    // The man taken comes back into its own slot.
    const int taken = move.captured;
    if (taken != EMPTY_SQUARE) {
        mailbox[to] = taken;
        enemy |= BIT_MASK[to_bit];
        // Kings have no board of their own.
        if (taken != WHITE_KING && taken != BLACK_KING) bitboards.piece_bb[taken] |= BIT_MASK[to_bit];
        material_balance += PIECE_VALUES[taken];
        ++piece_list.code_count[taken];
        ++piece_list.count;
        piece_list.squares[saved.captured_slot] = to;
        piece_list.slot_of[to] = saved.captured_slot;
    }
}

namespace {

// Step 4 of the legality tests: whether the man of kind, moving from `from`
// to `to`, certainly left no line through the king that it could have been
// pinned on. A pawn's push stays on its file; a slider's move along a line
// keeps it on that line. Never true for a king.
inline bool leaves_no_pin_line(int kind, int from, int to, int king, bool capture) {
    const bool same_file = FILE_OF[from] == FILE_OF[king], same_rank = RANK_OF[from] == RANK_OF[king];
    const bool same_a1h8 = DIAG_A1H8_OF[from] == DIAG_A1H8_OF[king];
    const bool same_a8h1 = DIAG_A8H1_OF[from] == DIAG_A8H1_OF[king];
    const bool on_no_line = !same_file && !same_rank && !same_a1h8 && !same_a8h1;
    switch (kind) {
    case WHITE_PAWN: return capture ? on_no_line : !same_rank && !same_a1h8 && !same_a8h1;
    case WHITE_KNIGHT: return on_no_line;
    case WHITE_BISHOP: {
        const bool along_a1h8 = DIAG_A1H8_OF[from] == DIAG_A1H8_OF[to];
        return !same_file && !same_rank && !(along_a1h8 ? same_a8h1 : same_a1h8);
    }
    case WHITE_ROOK: {
        const bool along_file = FILE_OF[from] == FILE_OF[to];
        return !same_a1h8 && !same_a8h1 && !(along_file ? same_rank : same_file);
    }
    case WHITE_QUEEN: {
        const bool along_file = FILE_OF[from] == FILE_OF[to], along_rank = RANK_OF[from] == RANK_OF[to];
        const bool along_a1h8 = DIAG_A1H8_OF[from] == DIAG_A1H8_OF[to];
        const bool along_a8h1 = !along_file && !along_rank && !along_a1h8;
        return (!same_file || along_file) && (!same_rank || along_rank) && (!same_a1h8 || along_a1h8) &&
               (!same_a8h1 || along_a8h1);
    }
    }
    return false;
}

// The answer of move_was_legal, the move made and taken back for it.
bool made_and_asked(const MoveRecord &move, bool in_check_now) {
    make_move(move);
    const bool legal = move_was_legal(move, in_check_now);
    unmake_move(move);
    return legal;
}

}  // namespace

bool move_was_legal(const MoveRecord &move, bool was_in_check) {
    const int mover = side_to_move ^ 1;
    const int king = mover == WHITE ? white_king_square : black_king_square;

    // Step 1. Castling: the king's three squares must all be safe.
    if (move.special != NO_SPECIAL) {
        if (move.special > CASTLINGS) return false;
        for (int square : CASTLING_KING_PATH[move.special])
            if (square_attacked(square, side_to_move)) return false;
        return true;
    }
    // Step 2. Out of check, and en passant (two men leave their squares): the full test.
    if (was_in_check || move.en_passant) return !square_attacked(king, side_to_move);
    // Step 3. A move without a from-square.
    const int from = move.from, to = move.to;
    if (from == 0) return true;

    // Steps 4 and 5. Shortcuts; a king move takes the full test.
    const int kind = move.promotion ? WHITE_PAWN : white_code_of(mailbox[to]);
    if (kind == WHITE_KING) return !square_attacked(king, side_to_move);
    if (leaves_no_pin_line(kind, from, to, king, move.captured != EMPTY_SQUARE)) return true;

    // Step 6. Look along the line from the king through the emptied from-square
    // for an enemy slider the moved man was shielding.
    const SharedLine line = shared_line(king, from);
    if (!line.step) return true;
    return !slides_along(mailbox[first_occupied(king, line.step)], side_to_move, line.straight);
}

bool move_is_legal(const MoveRecord &move, bool in_check_now) {
    // Step 1. Check, castling, en passant and moves without a from-square are
    // rare: make the move and ask as the search does.
    const int from = move.from, to = move.to;
    if (in_check_now || move.special != NO_SPECIAL || move.en_passant || from == 0)
        return made_and_asked(move, in_check_now);
    const int enemy = side_to_move ^ 1;
    const int king = side_to_move == WHITE ? white_king_square : black_king_square;

    // Step 2. A king not in check: no slider's line to its new square runs
    // through its old one (that slider would give check now), and the man it
    // takes attacks nothing from its own square, so the board as it stands
    // answers.
    const int kind = white_code_of(mailbox[from]);
    if (kind == WHITE_KING) {
        // Only the king in_check_now speaks of; a set-up position's second
        // king is made and asked.
        if (from != king) return made_and_asked(move, false);
        return !square_attacked(to, enemy);
    }

    // Step 3. The shortcuts of move_was_legal.
    if (leaves_no_pin_line(kind, from, to, king, move.captured != EMPTY_SQUARE)) return true;

    // Step 4. The first man from the king along its line through from, with
    // from empty and to taken by the mover: an enemy slider there pins it.
    const SharedLine line = shared_line(king, from);
    if (!line.step) return true;
    int square = king + line.step;
    while (square == from || (square != to && mailbox[square] == EMPTY_SQUARE)) square += line.step;
    return square == to || !slides_along(mailbox[square], enemy, line.straight);
}

bool find_pinned_men(PinnedMen *pins) {
    const int colour = side_to_move, enemy = colour ^ 1;
    const int king = colour == WHITE ? white_king_square : black_king_square;
    pins->count = 0;
    if (mailbox[king] != code_of(WHITE_KING, colour) || piece_list.code_count[mailbox[king]] != 1) return false;
    // Along each line from the king: an own man, then an enemy slider that moves along that line.
    constexpr int32_t STEPS[8] = {STEP_RANK, -STEP_RANK, STEP_FILE, -STEP_FILE, STEP_DIAGONAL_UP_RIGHT,
                                  -STEP_DIAGONAL_UP_RIGHT, STEP_DIAGONAL_UP_LEFT, -STEP_DIAGONAL_UP_LEFT};
    for (int i = 0; i < 8; ++i) {
        const int step = STEPS[i];
        const int shield = first_occupied(king, step);
        const int code = mailbox[shield];
        if (!is_man(code) || (code & 1) != colour) continue;
        const bool straight = i < 4;
        if (!slides_along(mailbox[first_occupied(shield, step)], enemy, straight)) continue;
        pins->squares[pins->count] = shield;
        pins->steps[pins->count] = step;
        ++pins->count;
    }
    return true;
}

bool move_is_legal_with_pins(const MoveRecord &move, const PinnedMen &pins) {
    const int from = move.from, to = move.to;
    if (move.special != NO_SPECIAL || move.en_passant || from == 0) return move_is_legal(move, false);
    const int king = side_to_move == WHITE ? white_king_square : black_king_square;
    if (from == king) return !square_attacked(to, side_to_move ^ 1);
    // A pinned man may only move along its pin line, away from the king.
    for (int i = 0; i < pins.count; ++i)
        if (pins.squares[i] == from) return shared_line(king, to).step == pins.steps[i];
    return true;
}

void make_null_move() {
    PlyState &saved = ply_stack[search_ply];
    saved.ep_square = ep_square;
    saved.position_key = position_key;
    saved.fifty_counter = fifty_counter;
    if (game_ply < MAX_PLIES) key_history[game_ply] = position_key;
    ++game_ply;
    ++fifty_counter;
    position_key ^= EP_KEYS[ep_square] ^ SIDE_KEYS[WHITE] ^ SIDE_KEYS[BLACK];
    ep_square = 0;
    side_to_move ^= 1;
    ++search_ply;
}

void unmake_null_move() {
    --search_ply;
    side_to_move ^= 1;
    --game_ply;
    const PlyState &saved = ply_stack[search_ply];
    ep_square = saved.ep_square;
    position_key = saved.position_key;
    fifty_counter = saved.fifty_counter;
}
