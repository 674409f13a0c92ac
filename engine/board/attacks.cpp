// Read-only questions about the position: checks, attacks on a square, pins,
// the static exchange on a square, repetitions and material too small to
// mate. The check test runs after every move the search makes.
#include <algorithm>

#include "board.h"
#include "material.h"

namespace {

// Every man on the board can take part in one exchange at most once.
constexpr int MAX_EXCHANGE_CAPTURES = 33;
// Positions recur every second ply at the earliest.
constexpr int REPETITION_STEP = 2;
// Men on the board with bare kings, and with one more man.
constexpr int BARE_KINGS = 2;
constexpr int KINGS_AND_ONE_MAN = 3;

// Odd line codes are diagonals, even ones ranks and files.
constexpr bool is_diagonal(int line) { return (line & 1) != 0; }

inline int lowest_square(Bitboard b) { return __builtin_ctzll(b); }
inline int highest_square(Bitboard b) { return BOARD_SQUARES - 1 - __builtin_clzll(b); }

Bitboard diagonal_attacks(const Board &b, int square) {
    return a1h8_attacks_of(square, b.occupied_a1h8) | a8h1_attacks_of(square, b.occupied_a8h1);
}

Bitboard straight_attacks(const Board &b, int square) {
    return rank_attacks_of(square, b.occupancy()) | file_attacks_of(square, b.occupied_r90);
}

Bitboard king_bit(const Board &b, int side) { return bit_mask[b.king_square[colour_of_side(side)]]; }

// The first occupied square met going from square away from origin along
// their common line, or NO_SQUARE. Steps toward h1 raise the square number,
// so the nearest man on such a ray is its lowest square.
int first_man_beyond(const Board &b, int origin, int square) {
    const int line = direction[origin][square];
    const Bitboard men = direction_rays[line][square] & b.occupancy();
    if (!men) return NO_SQUARE;
    return DIRECTION_STEP[line] > 0 ? lowest_square(men) : highest_square(men);
}

// Whether the man with this code slides along lines of this kind.
bool slides_along(int code, int line) {
    if (code == EMPTY) return false;
    const int kind = side_of(code) == SIDE_WHITE ? code : code - 1;  // the white code of its kind
    if (kind == WHITE_QUEEN) return true;
    return kind == (is_diagonal(line) ? WHITE_BISHOP : WHITE_ROOK);
}

// The slider behind a man that has just captured on target, seen from the
// target, which now joins the exchange; either colour.
Bitboard x_ray_behind(const Board &b, int target, int from) {
    if (!(queen_rays[target] & bit_mask[from])) return 0;
    const int s = first_man_beyond(b, target, from);
    if (s == NO_SQUARE || !slides_along(b.squares[s], direction[target][from])) return 0;
    return bit_mask[s];
}

// The least valuable man of a side in the attacker set, or NO_SQUARE. White
// takes the lowest-numbered square of a kind, black the highest.
int least_valuable_attacker(const Board &b, Bitboard attackers, int side) {
    for (int white_code : {WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN}) {
        const Bitboard men = attackers & b.piece_bb[code_for(white_code, side)];
        if (men) return side == SIDE_WHITE ? lowest_square(men) : highest_square(men);
    }
    if (attackers & king_bit(b, side)) return b.king_square[colour_of_side(side)];
    return NO_SQUARE;
}

}  // namespace

bool Board::in_check() const {
    const int us = side_to_move, them = us ^ 1;
    const int k = king_square[colour_of_side(us)];

    // Leapers first, then sliders only when one stands on an empty-board ray.
    if (knight_attacks[k] & piece_bb[code_for(WHITE_KNIGHT, them)]) return true;
    const Bitboard queens = piece_bb[code_for(WHITE_QUEEN, them)];
    const Bitboard diagonal_men = piece_bb[code_for(WHITE_BISHOP, them)] | queens;
    if ((bishop_rays[k] & diagonal_men) && (diagonal_attacks(*this, k) & diagonal_men)) return true;
    const Bitboard straight_men = piece_bb[code_for(WHITE_ROOK, them)] | queens;
    if ((rook_rays[k] & straight_men) && (straight_attacks(*this, k) & straight_men)) return true;
    if (king_attacks[k] & king_bit(*this, them)) return true;
    // The enemy pawns that hit k stand where a pawn of ours on k would attack.
    return (pawn_attacks[us][k] & piece_bb[code_for(WHITE_PAWN, them)]) != 0;
}

bool Board::opponent_in_check() {
    side_to_move ^= 1;
    const bool attacked = in_check();
    side_to_move ^= 1;
    return attacked;
}

bool Board::is_attacked(int square, int side) const {
    const int other = side ^ 1;
    const Bitboard queens = piece_bb[code_for(WHITE_QUEEN, side)];
    const Bitboard bishops = piece_bb[code_for(WHITE_BISHOP, side)];
    if (king_attacks[square] & (queens | king_bit(*this, side))) return true;
    // The diagonal neighbours on the attacker's side, from which both its
    // pawns and its bishops hit the square.
    if (pawn_attacks[other][square] & (bishops | piece_bb[code_for(WHITE_PAWN, side)])) return true;
    if (knight_attacks[square] & piece_bb[code_for(WHITE_KNIGHT, side)]) return true;
    const Bitboard straight_men = piece_bb[code_for(WHITE_ROOK, side)] | queens;
    if ((rook_rays[square] & straight_men) && (straight_attacks(*this, square) & straight_men)) return true;
    const Bitboard diagonal_men = bishops | queens;
    return (bishop_rays[square] & diagonal_men) && (diagonal_attacks(*this, square) & diagonal_men);
}

Bitboard Board::attackers_of(int square) const {
    const Bitboard queens = piece_bb[WHITE_QUEEN] | piece_bb[BLACK_QUEEN];
    return (diagonal_attacks(*this, square) & (piece_bb[WHITE_BISHOP] | piece_bb[BLACK_BISHOP] | queens)) |
           (straight_attacks(*this, square) & (piece_bb[WHITE_ROOK] | piece_bb[BLACK_ROOK] | queens)) |
           (knight_attacks[square] & (piece_bb[WHITE_KNIGHT] | piece_bb[BLACK_KNIGHT])) |
           (king_attacks[square] & (king_bit(*this, SIDE_WHITE) | king_bit(*this, SIDE_BLACK))) |
           (pawn_attacks[SIDE_WHITE][square] & piece_bb[BLACK_PAWN]) |
           (pawn_attacks[SIDE_BLACK][square] & piece_bb[WHITE_PAWN]);
}

bool Board::is_pinned(int square) const {
    const int code = squares[square];
    if (code == EMPTY) return false;
    const int side = side_of(code);
    const int k = king_square[colour_of_side(side)];
    const int line = direction[k][square];
    if (line == NO_DIRECTION || (between[k][square] & occupancy())) return false;
    const int s = first_man_beyond(*this, k, square);
    return s != NO_SQUARE && side_of(squares[s]) != side && slides_along(squares[s], line);
}

Bitboard Board::pinned_men() const {
    const int us = side_to_move, them = us ^ 1;
    const int k = king_square[colour_of_side(us)];
    const Bitboard queens = piece_bb[code_for(WHITE_QUEEN, them)];
    Bitboard snipers = (rook_rays[k] & (piece_bb[code_for(WHITE_ROOK, them)] | queens)) |
                       (bishop_rays[k] & (piece_bb[code_for(WHITE_BISHOP, them)] | queens));
    const Bitboard own = us == SIDE_WHITE ? white_pieces : black_pieces;
    Bitboard pinned = 0;
    for (; snipers; snipers &= snipers - 1) {
        const Bitboard blockers = between[k][lowest_square(snipers)] & occupancy();
        if ((blockers & own) && !(blockers & (blockers - 1))) pinned |= blockers;
    }
    return pinned;
}

int Board::static_exchange(bool black_first, int target, int from, int promotion) const {
    int gain[MAX_EXCHANGE_CAPTURES];
    Bitboard attackers = attackers_of(target) & clear_mask[from];
    attackers |= x_ray_behind(*this, target, from);
    gain[0] = piece_value[squares[target]];
    int standing = piece_value[promotion ? promotion : squares[from]];

    int side = black_first ? SIDE_WHITE : SIDE_BLACK;
    int n = 1;
    while (attackers && n < MAX_EXCHANGE_CAPTURES) {
        const int capturer = least_valuable_attacker(*this, attackers, side);
        if (capturer == NO_SQUARE) break;
        gain[n] = standing - gain[n - 1];
        standing = piece_value[squares[capturer]];
        attackers &= clear_mask[capturer];
        attackers |= x_ray_behind(*this, target, capturer);
        ++n;
        side ^= 1;
    }
    // Each side may stop taking when going on would lose.
    for (int i = n - 1; i > 0; --i) gain[i - 1] = std::min(gain[i - 1], -gain[i]);
    if (promotion) return gain[0] + piece_value[promotion] - piece_value[WHITE_PAWN];
    return gain[0];
}

// A null move ends the walk: positions on either side of a pass are not
// repetitions of one another, and its history entry carries no key.
void Board::repetition_count(int search_ply, int &in_search, int &in_game) const {
    in_search = in_game = 0;
    (search_ply != 0 ? in_search : in_game) = 1;
    // Entries above this index were made inside the search, the root excluded.
    const int root_entry = ply - search_ply + 1;
    const int oldest = std::max(0, ply - fifty_counter);
    for (int i = ply - 1; i >= oldest; --i) {
        const HistoryEntry &h = move_history[i];
        if (h.move == NO_MOVE) break;
        if ((ply - i) % REPETITION_STEP != 0 || h.position_key != position_key) continue;
        if (i > root_entry)
            ++in_search;
        else
            ++in_game;
    }
}

bool Board::insufficient_material() const {
    const int men = pawn_count[COLOUR_WHITE] + pawn_count[COLOUR_BLACK] + piece_count[COLOUR_WHITE] +
                    piece_count[COLOUR_BLACK];
    if (men == BARE_KINGS) return true;
    if (men != KINGS_AND_ONE_MAN) return false;
    const Bitboard minors =
        piece_bb[WHITE_KNIGHT] | piece_bb[BLACK_KNIGHT] | piece_bb[WHITE_BISHOP] | piece_bb[BLACK_BISHOP];
    return bit_count(minors) == 1;
}
