// Move generation in its fixed order: captures with promotions, quiet moves
// with castling, and check evasions, plus the quick tests of single moves.
#include "board.h"
#include "settings.h"

namespace {

constexpr int PROMOTION_ORDER_WHITE[4] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT};
constexpr int PROMOTION_ORDER_BLACK[4] = {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT};

constexpr Bitboard FILE_A_BITS = 0x0101010101010101ull;
constexpr Bitboard FILE_H_BITS = 0x8080808080808080ull;
constexpr Bitboard ROW_8TH = 0x00000000000000FFull;   // 8th rank
constexpr Bitboard ROW_1ST = 0xFF00000000000000ull;   // 1st rank
constexpr Bitboard ROW_4TH = 0x000000FF00000000ull;   // white double-push targets
constexpr Bitboard ROW_5TH = 0x00000000FF000000ull;   // black double-push targets

inline int lowest_square(Bitboard b) { return __builtin_ctzll(b); }
inline int highest_square(Bitboard b) { return 63 - __builtin_clzll(b); }

// Takes the next square of a set: ascending (a8 first) or descending (h1 first).
inline int take_square(Bitboard &b, bool descending) {
    if (descending) {
        int sq = highest_square(b);
        b ^= Bitboard(1) << sq;
        return sq;
    }
    int sq = lowest_square(b);
    b &= b - 1;
    return sq;
}

inline Bitboard bit(int square) { return Bitboard(1) << square; }

}  // namespace

// Sliding attack sets from the rotated occupancies.
static inline Bitboard rook_attacks_from(const Board &b, int sq) {
    return rank_attacks_of(sq, b.occupancy()) | file_attacks_of(sq, b.occupied_r90);
}
static inline Bitboard bishop_attacks_from(const Board &b, int sq) {
    return a1h8_attacks_of(sq, b.occupied_a1h8) | a8h1_attacks_of(sq, b.occupied_a8h1);
}

// The attack set of a knight, rook, bishop or queen of either colour.
static inline Bitboard piece_attacks_from(const Board &b, int piece, int sq) {
    switch (piece) {
    case WHITE_KNIGHT: case BLACK_KNIGHT: return knight_attacks[sq];
    case WHITE_ROOK: case BLACK_ROOK: return rook_attacks_from(b, sq);
    case WHITE_BISHOP: case BLACK_BISHOP: return bishop_attacks_from(b, sq);
    default: return rook_attacks_from(b, sq) | bishop_attacks_from(b, sq);
    }
}

// Appends every move of the men of one kind to targets within mask.
static inline int add_piece_moves(const Board &b, Move *list, int n, int piece, Bitboard mask, bool descending) {
    Bitboard men = b.piece_bb[piece];
    while (men) {
        int from = take_square(men, descending);
        Bitboard targets = piece_attacks_from(b, piece, from) & mask;
        while (targets) {
            int to = take_square(targets, descending);
            list[n++] = pack_move(from, to, piece, b.squares[to]);
        }
    }
    return n;
}

static inline int add_promotions(Move *list, int n, int from, int to, int pawn, int captured) {
    const int *order = pawn == WHITE_PAWN ? PROMOTION_ORDER_WHITE : PROMOTION_ORDER_BLACK;
    for (int i = 0; i < 4; ++i) list[n++] = pack_move(from, to, pawn, captured, order[i]);
    return n;
}

void Board::generate_captures(Move *list) {
    const bool white = side_to_move == SIDE_WHITE;
    const bool descending = !white;
    const int base = white ? 0 : 1;  // piece code offset: white codes are odd
    const Bitboard enemies = white ? black_pieces : white_pieces;
    const Bitboard empty = ~occupancy();
    int n = 0;

    // Knights, rooks, bishops, queens, then the king.
    static constexpr int ORDER[4] = {WHITE_KNIGHT, WHITE_ROOK, WHITE_BISHOP, WHITE_QUEEN};
    for (int kind : ORDER) n = add_piece_moves(*this, list, n, kind + base, enemies, descending);
    const int king = white ? WHITE_KING : BLACK_KING;
    const int ksq = king_square[white ? COLOUR_WHITE : COLOUR_BLACK];
    Bitboard targets = king_attacks[ksq] & enemies;
    while (targets) {
        int to = take_square(targets, false);
        list[n++] = pack_move(ksq, to, king, squares[to]);
    }

    const int pawn = white ? WHITE_PAWN : BLACK_PAWN;
    const Bitboard pawns = piece_bb[pawn];

    // Promotions without capture, by target ascending.
    Bitboard pushes = white ? (pawns >> 8) & empty & ROW_8TH : (pawns << 8) & empty & ROW_1ST;
    while (pushes) {
        int to = take_square(pushes, false);
        n = add_promotions(list, n, white ? to + 8 : to - 8, to, pawn, EMPTY);
    }

    // Pawn captures, en passant included.
    Bitboard ep_bit = ep_square != NO_SQUARE ? bit(ep_square) : 0;
    Bitboard attacked = white ? ((pawns & ~FILE_A_BITS) >> 9) | ((pawns & ~FILE_H_BITS) >> 7)
                              : ((pawns & ~FILE_A_BITS) << 7) | ((pawns & ~FILE_H_BITS) << 9);
    targets = attacked & (enemies | ep_bit);
    const Bitboard last_row = white ? ROW_8TH : ROW_1ST;
    const int enemy_pawn = white ? BLACK_PAWN : WHITE_PAWN;
    while (targets) {
        int to = take_square(targets, descending);
        // The capturer on the target's left first, then the one on its right.
        int froms[2] = {-1, -1};
        if (file_of(to) > 0) froms[0] = white ? to + 7 : to - 9;
        if (file_of(to) < 7) froms[1] = white ? to + 9 : to - 7;
        for (int from : froms) {
            if (from < 0 || squares[from] != pawn) continue;
            if (bit(to) & last_row)
                n = add_promotions(list, n, from, to, pawn, squares[to]);
            else if (to == ep_square)
                list[n++] = pack_move(from, to, pawn, enemy_pawn, EMPTY, MOVE_EN_PASSANT);
            else
                list[n++] = pack_move(from, to, pawn, squares[to]);
        }
    }
    move_count = n;
}

void Board::generate_noncaptures(Move *list) {
    const bool white = side_to_move == SIDE_WHITE;
    const bool descending = !white;
    const int base = white ? 0 : 1;
    const int colour = white ? COLOUR_WHITE : COLOUR_BLACK;
    const Bitboard enemies = white ? black_pieces : white_pieces;
    const Bitboard empty = ~occupancy();
    int n = move_count;

    // Castling: home squares between king and rook empty, the king's path unattacked.
    const int king = white ? WHITE_KING : BLACK_KING;
    const int first = white ? WHITE_KING_SIDE : BLACK_KING_SIDE;
    for (int c = first; c < first + 2; ++c) {
        if (!(castling & (CASTLING_WHITE_KING_SIDE << c))) continue;
        if (castle_empty[c] & occupancy()) continue;
        bool safe = true;
        for (Bitboard path = castle_safe[c]; path && safe;) {
            int sq = take_square(path, false);
            if (attackers_of(sq) & enemies) safe = false;
        }
        if (!safe) continue;
        const int kind = (c == WHITE_KING_SIDE || c == BLACK_KING_SIDE) ? CASTLE_KING_SIDE : CASTLE_QUEEN_SIDE;
        list[n++] = pack_move(king_home[colour], CASTLE_KING_TARGET[c], king, EMPTY, EMPTY,
                              kind << MOVE_CASTLING_SHIFT);
    }

    static constexpr int ORDER[4] = {WHITE_KNIGHT, WHITE_ROOK, WHITE_BISHOP, WHITE_QUEEN};
    for (int kind : ORDER) n = add_piece_moves(*this, list, n, kind + base, empty, descending);
    const int ksq = king_square[colour];
    Bitboard targets = king_attacks[ksq] & empty;
    while (targets) {
        int to = take_square(targets, false);
        list[n++] = pack_move(ksq, to, king, EMPTY);
    }

    const int pawn = white ? WHITE_PAWN : BLACK_PAWN;
    const Bitboard pawns = piece_bb[pawn];
    const int step = white ? -8 : 8;
    Bitboard singles = (white ? pawns >> 8 : pawns << 8) & empty;
    Bitboard pushes = singles & ~(white ? ROW_8TH : ROW_1ST);
    while (pushes) {
        int to = take_square(pushes, false);
        list[n++] = pack_move(to - step, to, pawn);
    }
    Bitboard doubles = (white ? singles >> 8 : singles << 8) & empty & (white ? ROW_4TH : ROW_5TH);
    while (doubles) {
        int to = take_square(doubles, false);
        list[n++] = pack_move(to - 2 * step, to, pawn, EMPTY, EMPTY, MOVE_DOUBLE_PUSH);
    }
    move_count = n;
}

void Board::generate_all(Move *list) {
    generate_captures(list);
    generate_noncaptures(list);
}

namespace {

// Step 2 of the evasions: king moves to safe squares, never further along a
// checking line (lines holds the checking directions, 0 for a pawn).
int king_evasions(const Board &b, Move *list, int n, const int lines[2]) {
    const bool white = b.side_to_move == SIDE_WHITE;
    const int ksq = b.king_square[white ? COLOUR_WHITE : COLOUR_BLACK];
    const int king = white ? WHITE_KING : BLACK_KING;
    const Bitboard own = white ? b.white_pieces : b.black_pieces;
    Bitboard targets = king_attacks[ksq] & ~own;
    while (targets) {
        int to = take_square(targets, !white);
        if (b.is_attacked(to, white ? SIDE_BLACK : SIDE_WHITE)) continue;
        int d = direction[ksq][to];
        if (d == lines[0] || d == lines[1]) continue;
        list[n++] = pack_move(ksq, to, king, b.squares[to]);
    }
    return n;
}

// Step 4: captures of the checker and blocks on target_set by unpinned
// knights, bishops, rooks and queens.
int piece_evasions(const Board &b, Move *list, int n, Bitboard target_set) {
    const bool white = b.side_to_move == SIDE_WHITE;
    static constexpr int ORDER[4] = {WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN};
    const int base = white ? 0 : 1;
    for (int kind : ORDER) {
        const int piece = kind + base;
        Bitboard men = b.piece_bb[piece];
        while (men) {
            int from = take_square(men, !white);
            if (b.is_pinned(from)) continue;
            Bitboard to_set = piece_attacks_from(b, piece, from) & target_set;
            while (to_set) {
                int to = take_square(to_set, !white);
                list[n++] = pack_move(from, to, piece, b.squares[to]);
            }
        }
    }
    return n;
}

// Step 5: en passant, when the checker is the pawn that has just moved two
// squares.
int en_passant_evasions(const Board &b, Move *list, int n, int checker) {
    const bool white = b.side_to_move == SIDE_WHITE;
    const int pawn = white ? WHITE_PAWN : BLACK_PAWN;
    const int ep = b.ep_square;
    if (ep == NO_SQUARE || checker != (white ? ep + 8 : ep - 8)) return n;
    int froms[2] = {-1, -1};
    if (file_of(ep) > 0) froms[0] = white ? ep + 7 : ep - 9;
    if (file_of(ep) < 7) froms[1] = white ? ep + 9 : ep - 7;
    for (int from : froms) {
        if (from < 0 || b.squares[from] != pawn || b.is_pinned(from)) continue;
        list[n++] = pack_move(from, ep, pawn, white ? BLACK_PAWN : WHITE_PAWN, EMPTY, MOVE_EN_PASSANT);
    }
    return n;
}

// Step 6: pawn captures of the checker, from its right, then from its left.
int pawn_captures_of_checker(const Board &b, Move *list, int n, int checker) {
    const bool white = b.side_to_move == SIDE_WHITE;
    const int pawn = white ? WHITE_PAWN : BLACK_PAWN;
    const Bitboard last_row = white ? ROW_8TH : ROW_1ST;
    int froms[2] = {-1, -1};
    if (file_of(checker) < 7) froms[0] = white ? checker + 9 : checker - 7;
    if (file_of(checker) > 0) froms[1] = white ? checker + 7 : checker - 9;
    for (int from : froms) {
        if (from < 0 || from > 63 || b.squares[from] != pawn || b.is_pinned(from)) continue;
        if (bit(checker) & last_row)
            n = add_promotions(list, n, from, checker, pawn, b.squares[checker]);
        else
            list[n++] = pack_move(from, checker, pawn, b.squares[checker]);
    }
    return n;
}

// Step 7: pawn pushes onto target_set, the line of the check: single steps,
// then double steps.
int pawn_blocks(const Board &b, Move *list, int n, Bitboard target_set) {
    const bool white = b.side_to_move == SIDE_WHITE;
    const int pawn = white ? WHITE_PAWN : BLACK_PAWN;
    const Bitboard last_row = white ? ROW_8TH : ROW_1ST;
    const Bitboard empty = ~b.occupancy();
    const int step = white ? -8 : 8;
    const Bitboard pawns = b.piece_bb[pawn];
    const Bitboard singles = (white ? pawns >> 8 : pawns << 8) & empty;
    Bitboard blocks = singles & target_set;
    while (blocks) {
        int to = take_square(blocks, !white);
        int from = to - step;
        if (b.is_pinned(from)) continue;
        if (bit(to) & last_row)
            n = add_promotions(list, n, from, to, pawn, EMPTY);
        else
            list[n++] = pack_move(from, to, pawn);
    }
    Bitboard doubles = (white ? singles >> 8 : singles << 8) & empty & (white ? ROW_4TH : ROW_5TH) & target_set;
    while (doubles) {
        int to = take_square(doubles, !white);
        int from = to - 2 * step;
        if (b.is_pinned(from)) continue;
        list[n++] = pack_move(from, to, pawn, EMPTY, EMPTY, MOVE_DOUBLE_PUSH);
    }
    return n;
}

}  // namespace

void Board::generate_evasions(Move *list) {
    const bool white = side_to_move == SIDE_WHITE;
    const Bitboard enemies = white ? black_pieces : white_pieces;
    const int ksq = king_square[white ? COLOUR_WHITE : COLOUR_BLACK];

    // 1. The checkers and the lines they check along.
    Bitboard checkers = attackers_of(ksq) & enemies;
    int checker_count = 0, checker = -1;
    int lines[2] = {-1, -1};
    for (Bitboard c = checkers; c && checker_count < 2;) {
        int sq = take_square(c, !white);
        int code = squares[sq];
        lines[checker_count] = (code == WHITE_PAWN || code == BLACK_PAWN) ? 0 : direction[sq][ksq];
        if (checker_count == 0) checker = sq;
        ++checker_count;
    }

    // 2. King moves.
    int n = king_evasions(*this, list, 0, lines);

    // 3. Only the king can answer a double check.
    if (checker_count != 1) {
        move_count = n;
        return;
    }

    // 4. Captures of the checker and blocks by pieces.
    const Bitboard target_set = bit(checker) | between[checker][ksq];
    n = piece_evasions(*this, list, n, target_set);

    // 5. En passant.
    n = en_passant_evasions(*this, list, n, checker);

    // 6. Pawn captures of the checker.
    n = pawn_captures_of_checker(*this, list, n, checker);

    // 7. Pawn pushes into the line of the check.
    move_count = pawn_blocks(*this, list, n, target_set);
}

void Board::generate_checks(Move *list) {
    const bool white = side_to_move == SIDE_WHITE;
    const int base = white ? 0 : 1;
    const int enemy_king = king_square[white ? COLOUR_BLACK : COLOUR_WHITE];
    const Bitboard empty = ~occupancy();
    const Bitboard rook_checks = rook_attacks_from(*this, enemy_king);
    const Bitboard bishop_checks = bishop_attacks_from(*this, enemy_king);
    int n = 0;
    static constexpr int ORDER[4] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT};
    for (int kind : ORDER) {
        Bitboard checking_squares = kind == WHITE_QUEEN    ? rook_checks | bishop_checks
                                    : kind == WHITE_ROOK   ? rook_checks
                                    : kind == WHITE_BISHOP ? bishop_checks
                                                           : knight_attacks[enemy_king];
        n = add_piece_moves(*this, list, n, kind + base, empty & checking_squares, false);
    }
    move_count = n;
}

bool Board::is_pseudo_legal(Move move) const {
    const int from = move_from(move), to = move_to(move);
    const int piece = move_piece(move), captured = move_captured(move);
    if (piece == EMPTY || squares[from] != piece) return false;

    switch (piece) {
    case WHITE_PAWN:
    case BLACK_PAWN: {
        const bool white = piece == WHITE_PAWN;
        const int forward = white ? -8 : 8;
        const int diff = to - from;
        if (diff == forward) return squares[to] == EMPTY;
        if (diff == 2 * forward) return squares[from + forward] == EMPTY && squares[to] == EMPTY;
        if (captured == EMPTY) return false;
        const int victim = to - forward;  // where an en-passant victim stands
        if (squares[to] == EMPTY) {
            return to == ep_square && victim >= 0 && victim < 64 && squares[victim] == (white ? BLACK_PAWN : WHITE_PAWN);
        }
        break;
    }
    case WHITE_KNIGHT:
    case BLACK_KNIGHT:
        break;
    case WHITE_KING:
    case BLACK_KING: {
        const int kind = move_castling(move);
        if (!kind) break;
        const bool white = piece == WHITE_KING;
        const int c = white ? (kind == CASTLE_KING_SIDE ? WHITE_KING_SIDE : WHITE_QUEEN_SIDE)
                            : (kind == CASTLE_KING_SIDE ? BLACK_KING_SIDE : BLACK_QUEEN_SIDE);
        if (!(castling & (CASTLING_WHITE_KING_SIDE << c))) return false;
        const int enemy = white ? SIDE_BLACK : SIDE_WHITE;
        if (Variant == VARIANT_FRC) {
            if (castle_empty[c] & occupancy()) return false;
            for (Bitboard path = castle_safe[c]; path; path &= path - 1)
                if (is_attacked(lowest_square(path), enemy)) return false;
            return true;
        }
        // Standard chess: the squares between king and rook are empty and the
        // king's two steps are unattacked.
        const int row = white ? 56 : 0;
        static constexpr int KING_EMPTY[2] = {5, 6}, QUEEN_EMPTY[3] = {1, 2, 3};
        static constexpr int KING_SAFE[2] = {5, 6}, QUEEN_SAFE[2] = {2, 3};
        if (kind == CASTLE_KING_SIDE) {
            for (int f : KING_EMPTY) if (squares[row + f] != EMPTY) return false;
            for (int f : KING_SAFE) if (is_attacked(row + f, enemy)) return false;
        } else {
            for (int f : QUEEN_EMPTY) if (squares[row + f] != EMPTY) return false;
            for (int f : QUEEN_SAFE) if (is_attacked(row + f, enemy)) return false;
        }
        return true;
    }
    default:
        if (between[to][from] & occupancy()) return false;
        break;
    }
    // Final test: the capture field matches the target, and no king is taken.
    return captured == squares[to] && captured != WHITE_KING && captured != BLACK_KING;
}

int Board::count_legal_moves(const Move *list, int count, int &last_legal) {
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        if (!make_move(list[i])) continue;
        side_to_move ^= 1;
        const bool attacked = in_check();
        side_to_move ^= 1;
        if (!attacked) {
            ++legal;
            last_legal = i;
        }
        unmake_move();
    }
    return legal;
}

// Out of check, only three things can expose the king: the king stepping
// onto an attacked square, a pinned man leaving its line, and the two men an
// en-passant capture takes off one rank. The king's own square hides no
// slider from its targets, since a slider whose line ran through it would be
// giving check.
bool Board::is_legal_unmade(Move move, Bitboard pinned) {
    const int from = move_from(move), to = move_to(move), piece = move_piece(move);
    if (move_is_en_passant(move) || move_castling(move)) {
        if (!make_move(move)) return false;
        const bool legal = !opponent_in_check();
        unmake_move();
        return legal;
    }
    const int us = side_to_move;
    if (piece == WHITE_KING || piece == BLACK_KING) return !is_attacked(to, us ^ 1);
    if (!(pinned & bit(from))) return true;
    const int k = king_square[colour_of_side(us)];
    return direction[k][to] == direction[k][from];
}

bool Board::is_legal_move(Move move) {
    if (move == NO_MOVE) return false;
    Move list[MOVE_LIST_CAPACITY];
    if (in_check())
        generate_evasions(list);
    else
        generate_all(list);
    bool found = false;
    for (int i = 0; i < move_count && !found; ++i) found = list[i] == move;
    if (!found || !make_move(move)) return false;
    side_to_move ^= 1;
    const bool attacked = in_check();
    side_to_move ^= 1;
    unmake_move();
    return !attacked;
}
