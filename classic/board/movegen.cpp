/*
 * Builds the move lists of the side to move in two ways: generate_moves walks the piece list over
 * the mailbox and writes records through append into the caller's array, while generate_captures
 * reads the bitboards and turns bit numbers back into mailbox squares. Both share the file-scope
 * move_list and from_square, which are set before each man is expanded, and both publish
 * move_count and king_captured. Every call resets these, so a caller must copy move_count before
 * it calls any generator again. legal_move_like generates the full list and settles one wanted
 * move by making and unmaking it.
 */
#include "movegen.h"

#include <cassert>

#include "bitboards.h"

int32_t move_count;
uint8_t king_captured;
// Read only by generate_moves and its helpers; generate_captures and add_bitboard_capture ignore
// it.
uint8_t captures_only;

namespace {

// Each generator points this at its caller's array; append writes at index move_count in it.
MoveRecord *move_list;
// add_bitboard_capture rewrites this for every capture, because add_capture_move takes the
// from-square from here rather than from an argument.
int32_t from_square;  // the man being expanded

// With ±1 along a rank and ±12 along a file, ±11 and ±13 are the diagonals. The king steps through
// these same eight in this order, which fixes the order of its moves.
constexpr int32_t QUEEN_RAYS_ORDER[8] = {-13, -12, -11, -1, 1, 11, 12, 13};
constexpr int32_t ROOK_RAYS[4] = {-12, -1, 1, 12};
constexpr int32_t BISHOP_RAYS[4] = {-13, -11, 11, 13};
// Two ranks and one file (±25 = 2·12+1, ±23 = 2·12−1) or one rank and two files (±14, ±10).
constexpr int32_t KNIGHT_STEPS[8] = {-25, -23, -14, -10, 10, 14, 23, 25};
// Every promotion is expanded as queen, rook, bishop, knight, each white code recoloured by
// code_of.
constexpr int32_t PROMOTION_ORDER[4] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT};

// move_count indexes the caller's array and is raised here, so it always equals the records
// written since the last reset. en_passant is 1 only on an en-passant capture. special is
// NO_SPECIAL except on castlings.
inline void append(int from, int to, int captured, int promotion, int en_passant, int special) {
    assert(move_count < MAX_MOVES);
    MoveRecord &move = move_list[move_count++];
    move.en_passant = static_cast<uint8_t>(en_passant);
    move.from = static_cast<uint8_t>(from);
    move.to = static_cast<uint8_t>(to);
    move.captured = static_cast<uint8_t>(captured);
    move.promotion = static_cast<uint8_t>(promotion);
    move.special = static_cast<uint8_t>(special);
}

// Captures, promotions and en passant all pass through here, so taking a king sets king_captured.
// A promotion by push passes EMPTY_SQUARE and leaves the flag alone.
inline void add_capture_move(int to, int captured, int promotion, int en_passant) {
    if (captured == WHITE_KING || captured == BLACK_KING) king_captured = 1;
    append(from_square, to, captured, promotion, en_passant, NO_SPECIAL);
}

inline void add_plain_move(int to) { append(from_square, to, EMPTY_SQUARE, 0, 0, NO_SPECIAL); }

// A castling: the king's step of two squares with its special flag.
inline void add_quiet_move(int to, int special) { append(from_square, to, EMPTY_SQUARE, 0, 0, special); }

// A colour is the low bit of a code, the same bit side_to_move holds. is_man keeps empty squares
// out.
inline bool is_enemy(int code, int colour) { return is_man(code) && (code & 1) != colour; }

// One ray from the man, whose first square is on the board.
inline void add_slider_moves(int square, int step, int colour) {
    // Walks while squares are empty. The first non-empty square ends the ray, whether it holds an
    // own man, an enemy or the border, and only an enemy there adds a capture.
    while (mailbox[square] == EMPTY_SQUARE) {
        if (!captures_only) add_plain_move(square);
        square += step;
    }
    if (is_enemy(mailbox[square], colour)) add_capture_move(square, mailbox[square], 0, 0);
}

inline void add_rays(const int32_t *rays, int count, int colour) {
    for (int i = 0; i < count; ++i) {
        const int square = from_square + rays[i];
        if (mailbox[square] != OFF_BOARD) add_slider_moves(square, rays[i], colour);
    }
}

// One step of a knight or a king.
inline void add_target_move(int to, int colour) {
    const int code = mailbox[to];
    if (code == EMPTY_SQUARE) {
        if (!captures_only) add_plain_move(to);
    } else if (is_enemy(code, colour)) {
        add_capture_move(to, code, 0, 0);
    }
}

// Four records to the same square, queen first. They go through add_capture_move even for a push,
// so that the promotion field is filled.
void add_promotions(int to, int captured, int colour) {
    for (int piece : PROMOTION_ORDER) add_capture_move(to, captured, code_of(piece, colour), 0);
}

void add_pawn_moves(int colour) {
    const int s = from_square;
    const int forward = colour == WHITE ? STEP_FILE : -STEP_FILE;
    const int rank = RANK_OF[s];
    // The rank from which one step forward promotes (7 for white, 2 for black), and the rank from
    // which the double step starts.
    const int last_but_one = colour == WHITE ? 7 : 2, start = colour == WHITE ? 2 : 7;
    // Step 1. Pushes.
    if (mailbox[s + forward] == EMPTY_SQUARE) {
        // A push from the last-but-one rank yields the four promotions even while captures_only is
        // on; other pushes only when it is off. The double step needs both squares empty, so e2 to
        // e4 needs e3 and e4 free.
        if (rank == last_but_one) {
            add_promotions(s + forward, EMPTY_SQUARE, colour);
        } else if (!captures_only) {
            add_plain_move(s + forward);
            if (rank == start && mailbox[s + 2 * forward] == EMPTY_SQUARE) add_plain_move(s + 2 * forward);
        }
    }
    // Step 2. Captures, towards the h-file side first for white (the a-file side for black).
    const int first = colour == WHITE ? s + 13 : s - 13, second = colour == WHITE ? s + 11 : s - 11;
    // Each diagonal square is taken only when an enemy stands there. The en-passant square is then
    // matched against the same two squares, with the captured code built as the enemy pawn,
    // because that target square is empty.
    for (int to : {first, second}) {
        const int code = mailbox[to];
        if (!is_enemy(code, colour)) continue;
        // A capture onto the last rank also yields all four promotions.
        if (rank == last_but_one) add_promotions(to, code, colour);
        else add_capture_move(to, code, 0, 0);
    }
    // Step 3. En passant.
    if (ep_square != 0 && (ep_square == first || ep_square == second))
        add_capture_move(ep_square, code_of(WHITE_PAWN, colour ^ 1), 0, 1);
}

void add_castlings(int colour) {
    const int rook = code_of(WHITE_ROOK, colour);
    const int king_side_rook = colour == WHITE ? SQ_H1 : SQ_H8, queen_side_rook = colour == WHITE ? SQ_A1 : SQ_A8;
    const int s = from_square;
    // King side needs the h-rook unmoved and in place and two free squares; queen side needs the
    // a-rook and three free squares (b, c, d). The king steps two squares either way.
    if (moved_count[king_side_rook] == 0 && mailbox[king_side_rook] == rook && mailbox[s + 1] == EMPTY_SQUARE &&
        mailbox[s + 2] == EMPTY_SQUARE)
        add_quiet_move(s + 2, colour == WHITE ? WHITE_CASTLES_KING_SIDE : BLACK_CASTLES_KING_SIDE);
    if (moved_count[queen_side_rook] == 0 && mailbox[queen_side_rook] == rook && mailbox[s - 1] == EMPTY_SQUARE &&
        mailbox[s - 2] == EMPTY_SQUARE && mailbox[s - 3] == EMPTY_SQUARE)
        add_quiet_move(s - 2, colour == WHITE ? WHITE_CASTLES_QUEEN_SIDE : BLACK_CASTLES_QUEEN_SIDE);
}

void add_king_moves(int colour) {
    for (int step : QUEEN_RAYS_ORDER) add_target_move(from_square + step, colour);
    const int home = colour == WHITE ? SQ_E1 : SQ_E8;
    // Castling only from e1 or e8 with moved_count zero there, and never in captures_only mode,
    // since a castling lands on an empty square.
    if (from_square == home && !captures_only && moved_count[home] == 0) add_castlings(colour);
}

// Captures from the bitboards
inline void add_bitboard_capture(int from_bit, int to_bit, int promotion, int en_passant) {
    // from_square is set here because add_capture_move reads it. En passant lands on an empty
    // square, so the captured code is built as the opponent's pawn instead of being read from the
    // mailbox.
    from_square = BIT_TO_MAILBOX[from_bit];
    const int to = BIT_TO_MAILBOX[to_bit];
    const int captured = en_passant ? code_of(WHITE_PAWN, side_to_move ^ 1) : mailbox[to];
    add_capture_move(to, captured, promotion, en_passant);
}

// Every capture of the men on board `men` onto `targets`, as attacks(bit) gives them.
template <typename Attacks>
inline void add_piece_captures(uint64_t men, uint64_t targets, Attacks attacks) {
    // Each outer pass takes one man and clears the lowest set bit. attacks(bit) masked with
    // targets leaves only captures.
    while (men) {
        const int bit = first_one(men);
        men &= men - 1;
        uint64_t hits = attacks(bit) & targets;
        while (hits) {
            add_bitboard_capture(bit, first_one(hits), 0, 0);
            hits &= hits - 1;
        }
    }
}

}  // namespace

void generate_moves(MoveRecord *moves) {
    // Step 1. A fresh list.
    king_captured = 0;
    move_count = 0;
    move_list = moves;
    const int colour = side_to_move;

    // Step 2. The men in list order, holes skipped.
    int visited = 0;
    // Slots start at 1, and a square of 0 marks a hole, as rebuild_position leaves slot 0 unused.
    // visited counts occupied slots, so the walk ends after piece_list.count men even when holes
    // lie between them.
    for (int slot = 1; visited < piece_list.count && slot < PIECE_SLOTS; ++slot) {
        const int square = piece_list.squares[slot];
        if (square == 0) continue;
        ++visited;
        // Tested before the next slot is expanded, so the man whose moves took a king is finished
        // first, and no later man is expanded.
        if (king_captured) break;
        const int code = mailbox[square];
        // The list holds both colours; only the mover's men are expanded.
        if ((code & 1) != colour) continue;
        from_square = square;
        switch (white_code_of(code)) {
        case WHITE_PAWN: add_pawn_moves(colour); break;
        case WHITE_KNIGHT:
            for (int step : KNIGHT_STEPS) add_target_move(square + step, colour);
            break;
        case WHITE_KING: add_king_moves(colour); break;
        case WHITE_ROOK: add_rays(ROOK_RAYS, 4, colour); break;
        case WHITE_QUEEN: add_rays(QUEEN_RAYS_ORDER, 8, colour); break;
        case WHITE_BISHOP: add_rays(BISHOP_RAYS, 4, colour); break;
        }
    }
}

void generate_captures(MoveRecord *moves) {
    king_captured = 0;
    move_count = 0;
    move_list = moves;
    const int colour = side_to_move;
    const uint64_t *boards = bitboards.piece_bb;
    const uint64_t enemy = colour == WHITE ? bitboards.black_pieces : bitboards.white_pieces;
    const uint64_t occupied = bitboards.white_pieces | bitboards.black_pieces;
    const uint64_t pawns = boards[code_of(WHITE_PAWN, colour)];
    const int queen = code_of(WHITE_QUEEN, colour);
    // Rows of the bit numbering: 0 is the eighth rank.
    const uint64_t last_rank = colour == WHITE ? ROW_MASK[0] : ROW_MASK[7];

    // Step 1. Pushes to the last rank, as queens only.
    uint64_t pushes = colour == WHITE ? (pawns & ROW_MASK[1]) >> 8 : (pawns & ROW_MASK[6]) << 8;
    // White pawns on row 1 (the seventh rank) shifted by 8 land on row 0; black pawns on row 6
    // shift the other way. Only empty squares remain. The from-bit is to_bit+8 for white and
    // to_bit−8 for black. Only the queen is generated, unlike generate_moves.
    pushes &= ~occupied;
    while (pushes) {
        const int to_bit = first_one(pushes);
        pushes &= pushes - 1;
        add_bitboard_capture(colour == WHITE ? to_bit + 8 : to_bit - 8, to_bit, queen, 0);
    }

    // Step 2. Pawn captures, en passant included; per target the pawn on the lower file first.
    const uint64_t *pawn_attackers = colour == WHITE ? WHITE_PAWN_ATTACKERS : BLACK_PAWN_ATTACKERS;
    uint64_t targets = enemy;
    // −1 when there is no en-passant square, a value no to_bit can equal.
    const int ep_bit = ep_square ? MAILBOX_TO_BIT[ep_square] : -1;
    if (ep_bit >= 0) targets |= BIT_MASK[ep_bit];
    // Only the targets some pawn attacks; white pawns step towards bit 0.
    const uint64_t off_a = pawns & ~FILE_MASK[0], off_h = pawns & ~FILE_MASK[7];
    // A white pawn on bit 36 (row 4, column 4) gives 27 and 29 by >>9 and >>7: one row up and one
    // file to either side. Dropping the a-file or h-file pawns first stops a shift from wrapping
    // onto the other edge; bit 32 >>9 would give 23.
    targets &= colour == WHITE ? (off_a >> 9) | (off_h >> 7) : (off_a << 7) | (off_h << 9);
    while (targets) {
        const int to_bit = first_one(targets);
        targets &= targets - 1;
        // pawn_attackers[to_bit] holds the squares from which a pawn of this colour attacks
        // to_bit, so each target lists all of its capturers.
        uint64_t capturers = pawn_attackers[to_bit] & pawns;
        while (capturers) {
            const int from_bit = first_one(capturers);
            capturers &= capturers - 1;
            if (to_bit == ep_bit) add_bitboard_capture(from_bit, to_bit, 0, 1);
            else add_bitboard_capture(from_bit, to_bit, (BIT_MASK[to_bit] & last_rank) ? queen : 0, 0);
        }
    }

    // Step 3. The king, when it stands where its square says.
    const int king = colour == WHITE ? white_king_square : black_king_square;
    // Kings have no piece board, so the king's bit comes from its square variable, and only when
    // the mailbox agrees with it.
    if (mailbox[king] == code_of(WHITE_KING, colour))
        add_piece_captures(BIT_MASK[MAILBOX_TO_BIT[king]], enemy, [](int bit) { return KING_ATTACKS[bit]; });

    // Steps 4 to 7. Knights, rooks, bishops, queens.
    add_piece_captures(boards[code_of(WHITE_KNIGHT, colour)], enemy, [](int bit) { return KNIGHT_ATTACKS[bit]; });
    // Each attack set is masked with enemy, so own men and empty squares drop out.
    add_piece_captures(boards[code_of(WHITE_ROOK, colour)], enemy,
                       [](int bit) { return rank_attacks(bit) | file_attacks(bit); });
    add_piece_captures(boards[code_of(WHITE_BISHOP, colour)], enemy,
                       [](int bit) { return a1h8_attacks(bit) | a8h1_attacks(bit); });
    add_piece_captures(boards[queen], enemy, [](int bit) {
        return rank_attacks(bit) | file_attacks(bit) | a1h8_attacks(bit) | a8h1_attacks(bit);
    });
}

bool legal_move_like(const MoveRecord &wanted, MoveRecord *found) {
    // A null move can never match a generated move.
    if (is_null_move(wanted)) return false;
    MoveRecord moves[MAX_MOVES];
    // generate_moves obeys captures_only, so it is switched off for the full list and restored for
    // the caller.
    const uint8_t saved_captures_only = captures_only;
    captures_only = 0;
    generate_moves(moves);
    captures_only = saved_captures_only;
    const int count = move_count;
    const bool was_in_check = in_check();
    for (int i = 0; i < count; ++i) {
        // The first generated match decides; if it leaves the king attacked, the answer is false.
        // found receives the generator's record, with its captured, en-passant and special fields,
        // not wanted.
        if (!same_move(moves[i], wanted)) continue;
        make_move(moves[i]);
        const bool legal = move_was_legal(moves[i], was_in_check);
        unmake_move(moves[i]);
        if (!legal) return false;
        *found = moves[i];
        return true;
    }
    return false;
}
