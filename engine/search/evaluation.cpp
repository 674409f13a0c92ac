#include "evaluation.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>

#include "board.h"
#include "hash_tables.h"
#include "search_stats.h"
#include "settings.h"

int32_t max_positional_deviation;

namespace {

constexpr int FIRST_RANK_ROW = 7;
constexpr int EIGHTH_RANK_ROW = 0;

inline int lowest_square(Bitboard b) { return __builtin_ctzll(b); }
inline int highest_square(Bitboard b) { return BOARD_SQUARES - 1 - __builtin_clzll(b); }

// The pawn cache's file index of a square: file + 1, so that every real file
// has a neighbour entry on each side.
constexpr int pawn_file(int square) { return file_of(square) + 1; }

// The board reflected top to bottom: bit s moves to mirror_square[s].
inline Bitboard mirrored(Bitboard b) { return __builtin_bswap64(b); }
constexpr int mirrored_row(int row) { return BOARD_ROWS - 1 - row; }

// Square differences of one diagonal step: along the a8-h1 diagonals (up
// toward file a, down toward file h) and along the a1-h8 ones.
constexpr int A8H1_STEP = 9;
constexpr int A1H8_STEP = 7;

// Squares attacked by the pawns of each colour; a pawn on an edge file
// attacks toward the middle only.
inline Bitboard white_pawn_targets(Bitboard pawns) {
    return ((pawns & ~file_mask[0]) >> A8H1_STEP) | ((pawns & ~file_mask[BOARD_FILES - 1]) >> A1H8_STEP);
}
inline Bitboard black_pawn_targets(Bitboard pawns) {
    return ((pawns & ~file_mask[0]) << A1H8_STEP) | ((pawns & ~file_mask[BOARD_FILES - 1]) << A8H1_STEP);
}

bool holds_key(uint32_t low, uint32_t high, uint64_t key) {
    return low == key_low(key) && high == key_high(key);
}

// The rearmost row of a colour's pawns on a file, or the row the cache gives
// a file without them. Asking the counts first makes an entry that was never
// filled (all zero) read like one filled for a board without pawns, whose
// pawn key is zero too.
int white_rear_row(const PawnHashEntry &e, int f) {
    return e.white_pawns[f] ? e.white_rearmost_row[f] : WHITE_NO_PAWN_ROW;
}
int black_rear_row(const PawnHashEntry &e, int f) {
    return e.black_pawns[f] ? e.black_rearmost_row[f] : BLACK_NO_PAWN_ROW;
}

// Pawn structure of one white pawn on square; black's pawns are scored by
// the mirror of this, with its own rows compared the other way.
int white_pawn_score(const PawnHashEntry &e, int square) {
    const int r = row_of(square), f = pawn_file(square);
    const int table = PAWN_TABLE[square];
    const bool weak = e.white_rearmost_row[f - 1] < r && e.white_rearmost_row[f + 1] < r;
    const bool isolated = weak && !e.white_pawns[f - 1] && !e.white_pawns[f + 1];
    const bool half_open = !e.black_pawns[f];
    int score = table;
    if (weak) score -= WEAK_PAWN_PENALTY + (isolated ? ISOLATED_PAWN_PENALTY : 0);
    if (half_open && weak) score -= isolated ? ISOLATED_HALF_OPEN_PENALTY : WEAK_HALF_OPEN_PENALTY;
    score -= DOUBLED_PAWN_STEP * (e.white_pawns[f] - 1);
    if (half_open && e.black_rearmost_row[f - 1] >= r && e.black_rearmost_row[f + 1] >= r)
        score += PASSED_PAWN_TABLE_FACTOR * table + (isolated ? 0 : SUPPORTED_PASSER_BONUS);
    return score;
}

// The same for a black pawn, from black's view.
int black_pawn_score(const PawnHashEntry &e, int square) {
    const int r = row_of(square), f = pawn_file(square);
    const int table = PAWN_TABLE[mirror_square[square]];
    const bool weak = e.black_rearmost_row[f - 1] > r && e.black_rearmost_row[f + 1] > r;
    const bool isolated = weak && !e.black_pawns[f - 1] && !e.black_pawns[f + 1];
    const bool half_open = !e.white_pawns[f];
    int score = table;
    if (weak) score -= WEAK_PAWN_PENALTY + (isolated ? ISOLATED_PAWN_PENALTY : 0);
    if (half_open && weak) score -= isolated ? ISOLATED_HALF_OPEN_PENALTY : WEAK_HALF_OPEN_PENALTY;
    score -= DOUBLED_PAWN_STEP * (e.black_pawns[f] - 1);
    if (half_open && e.white_rearmost_row[f - 1] <= r && e.white_rearmost_row[f + 1] <= r)
        score += PASSED_PAWN_TABLE_FACTOR * table + (isolated ? 0 : SUPPORTED_PASSER_BONUS);
    return score;
}

// Rooks and queens on the two ranks nearest the enemy king, counted when a
// rook is among them and the king is still there.
int heavy_pieces_on_seventh(const Board &b) {
    int score = 0;
    if ((b.piece_bb[WHITE_ROOK] & EIGHTH_AND_SEVENTH_RANKS) &&
        (bit_mask[b.king_square[COLOUR_BLACK]] & EIGHTH_AND_SEVENTH_RANKS)) {
        const int n =
            bit_count((b.piece_bb[WHITE_ROOK] | b.piece_bb[WHITE_QUEEN]) & EIGHTH_AND_SEVENTH_RANKS);
        score += SEVENTH_RANK_BONUS[std::min(n, SEVENTH_RANK_MAX_COUNT)];
    }
    if ((b.piece_bb[BLACK_ROOK] & FIRST_AND_SECOND_RANKS) &&
        (bit_mask[b.king_square[COLOUR_WHITE]] & FIRST_AND_SECOND_RANKS)) {
        const int n = bit_count((b.piece_bb[BLACK_ROOK] | b.piece_bb[BLACK_QUEEN]) & FIRST_AND_SECOND_RANKS);
        score -= SEVENTH_RANK_BONUS[std::min(n, SEVENTH_RANK_MAX_COUNT)];
    }
    return score;
}

// Whether a bishop of the given code is shut in behind a defended enemy pawn
// in any of the patterns.
bool bishop_trapped(const Board &b, const int32_t (&patterns)[TRAPPED_BISHOP_PATTERNS][2], int bishop,
                    int pawn, int defender) {
    for (const auto &p : patterns)
        if (b.squares[p[0]] == bishop && b.squares[p[1]] == pawn && b.is_attacked(p[1], defender))
            return true;
    return false;
}

// One side's bishop pair, or the penalty for own pawns on the colour of its
// bishop (a dark-squared one first); from that side's view.
int bishop_colour_score(Bitboard bishops, Bitboard pawns, int all_pawns) {
    if (bit_count(bishops) == BISHOP_PAIR)
        return BISHOP_PAIR_BONUS[std::min(all_pawns, BISHOP_PAIR_MAX_PAWNS)];
    if (bishops & dark_squares) return -BAD_BISHOP_PAWN_PENALTY * bit_count(pawns & dark_squares);
    if (bishops) return -BAD_BISHOP_PAWN_PENALTY * bit_count(pawns & light_squares);
    return 0;
}

// A minor piece's outpost bonus, doubled when an own pawn guards it.
int outpost_score(int value, bool pawn_guarded) {
    return pawn_guarded ? PAWN_GUARDED_OUTPOST_FACTOR * value : value;
}

int rooks_score(const Board &b, const PawnHashEntry &e) {
    int score = 0;
    // White from the lowest square; the doubled-rook bonus goes to every rook
    // with another one still to come on its file.
    for (Bitboard rooks = b.piece_bb[WHITE_ROOK]; rooks;) {
        const int sq = lowest_square(rooks);
        rooks &= rooks - 1;
        const int f = pawn_file(sq);
        score += ROOK_MOBILITY[b.rook_mobility(sq)] + ROOK_TABLE[sq];
        if (!e.white_pawns[f]) {
            score += e.black_pawns[f] ? ROOK_HALF_OPEN_FILE_BONUS : ROOK_OPEN_FILE_BONUS;
            if (rooks & file_mask[file_of(sq)]) score += DOUBLED_ROOKS_BONUS;
        }
    }
    for (Bitboard rooks = b.piece_bb[BLACK_ROOK]; rooks;) {
        const int sq = highest_square(rooks);
        rooks &= clear_mask[sq];
        const int f = pawn_file(sq);
        score -= ROOK_MOBILITY[b.rook_mobility(sq)] + ROOK_TABLE[mirror_square[sq]];
        if (!e.black_pawns[f]) {
            score -= e.white_pawns[f] ? ROOK_HALF_OPEN_FILE_BONUS : ROOK_OPEN_FILE_BONUS;
            if (rooks & file_mask[file_of(sq)]) score -= DOUBLED_ROOKS_BONUS;
        }
    }
    return score;
}

// Bishops and knights: outposts out of reach of enemy pawns, placement, and
// the bishops' mobility.
int minor_pieces_score(const Board &b, const PawnHashEntry &e) {
    int score = 0;
    for (Bitboard men = b.piece_bb[WHITE_BISHOP]; men; men &= men - 1) {
        const int sq = lowest_square(men);
        if (OUTPOST_TABLE[sq] && !(adjacent_north[sq] & b.piece_bb[BLACK_PAWN]))
            score += outpost_score(OUTPOST_TABLE[sq], e.white_attacks & bit_mask[sq]);
        score += BISHOP_TABLE[sq] + b.bishop_mobility(sq);
    }
    for (Bitboard men = b.piece_bb[BLACK_BISHOP]; men; men &= men - 1) {
        const int sq = lowest_square(men), m = mirror_square[sq];
        if (OUTPOST_TABLE[m] && !(adjacent_south[sq] & b.piece_bb[WHITE_PAWN]))
            score -= outpost_score(OUTPOST_TABLE[m], e.black_attacks & bit_mask[sq]);
        score -= BISHOP_TABLE[m] + b.bishop_mobility(sq);
    }
    for (Bitboard men = b.piece_bb[WHITE_KNIGHT]; men; men &= men - 1) {
        const int sq = lowest_square(men);
        if (OUTPOST_TABLE[sq] && !(adjacent_north[sq] & b.piece_bb[BLACK_PAWN]))
            score += outpost_score(OUTPOST_TABLE[sq] + KNIGHT_OUTPOST_EXTRA, e.white_attacks & bit_mask[sq]);
        score += KNIGHT_TABLE[sq];
    }
    for (Bitboard men = b.piece_bb[BLACK_KNIGHT]; men; men &= men - 1) {
        const int sq = lowest_square(men), m = mirror_square[sq];
        if (OUTPOST_TABLE[m] && !(adjacent_south[sq] & b.piece_bb[WHITE_PAWN]))
            score -= outpost_score(OUTPOST_TABLE[m] + KNIGHT_OUTPOST_EXTRA, e.black_attacks & bit_mask[sq]);
        score -= KNIGHT_TABLE[m];
    }
    return score;
}

int queens_score(const Board &b) {
    int score = 0;
    for (Bitboard men = b.piece_bb[WHITE_QUEEN]; men; men &= men - 1)
        score += QUEEN_TABLE[lowest_square(men)];
    for (Bitboard men = b.piece_bb[BLACK_QUEEN]; men; men &= men - 1)
        score -= QUEEN_TABLE[mirror_square[lowest_square(men)]];
    return score;
}

// Enemy pawns near each king and files open toward it, while the kings stand
// on opposite wings. Each side's storm is measured by the distance of the
// enemy's rearmost pawns on the king's three files from the king's own first
// rank, so white's pawns are read through the mirrored row.
int pawn_storms(const Board &b, const PawnHashEntry &e) {
    const int white_file = pawn_file(b.king_square[COLOUR_WHITE]);
    const int black_file = pawn_file(b.king_square[COLOUR_BLACK]);
    if (std::abs(white_file - black_file) <= STORM_MIN_FILE_GAP) return 0;
    int distance = 0;
    for (int f = white_file - 1; f <= white_file + 1; ++f) distance += STORM_DISTANCE[black_rear_row(e, f)];
    for (int f = black_file - 1; f <= black_file + 1; ++f)
        distance -= STORM_DISTANCE[mirrored_row(white_rear_row(e, f))];
    int score = STORM_WEIGHT * distance;
    if (!e.white_pawns[black_file]) score += OPEN_KING_FILE_BONUS;
    if (!e.white_pawns[black_file - 1]) score += OPEN_NEIGHBOUR_FILE_BONUS;
    if (!e.white_pawns[black_file + 1]) score += OPEN_NEIGHBOUR_FILE_BONUS;
    if (!e.black_pawns[white_file]) score -= OPEN_KING_FILE_BONUS;
    if (!e.black_pawns[white_file - 1]) score -= OPEN_NEIGHBOUR_FILE_BONUS;
    if (!e.black_pawns[white_file + 1]) score -= OPEN_NEIGHBOUR_FILE_BONUS;
    return score;
}

// One shelter file: what an own pawn in front of the king is worth, given its
// distance in rows (1 for the square just ahead, which costs nothing).
int shelter_file(int rows_ahead, bool in_front, int step) {
    return in_front ? (1 - rows_ahead) * step : -SHELTER_MISSING_PAWN;
}

}  // namespace

void refresh_piece_values() {
    update_piece_values();
    // Cached scores carry the old material.
    eval_hash.clear();
}

COUNTS_BITS int Board::evaluate(int alpha, int beta) {
    assert(eval_hash.entries && pawn_hash.entries);
    // Step 1. The evaluation cache
    ++search_stats.eval_probes;
    EvalHashEntry &cached = eval_hash.entry_for(position_key);
    if (holds_key(cached.key_low, cached.key_high, position_key)) {
        ++search_stats.eval_hits;
        return cached.score;
    }

    // Step 2. Material; s is white's view until the end
    const int balance = material[SIDE_WHITE] - material[SIDE_BLACK];
    int s = balance + material_imbalance();
    const bool endgame =
        piece_units[SIDE_WHITE] <= ENDGAME_PIECE_UNITS || piece_units[SIDE_BLACK] <= ENDGAME_PIECE_UNITS;

    // Step 3. Development, while a side may still castle short or has minors at home
    if ((castling & CASTLING_WHITE_KING_SIDE) ||
        ((piece_bb[WHITE_KNIGHT] | piece_bb[WHITE_BISHOP]) & rank_mask[FIRST_RANK_ROW]))
        s += development_white();
    if ((castling & CASTLING_BLACK_KING_SIDE) ||
        ((piece_bb[BLACK_KNIGHT] | piece_bb[BLACK_BISHOP]) & rank_mask[EIGHTH_RANK_ROW]))
        s -= development_black();

    // Step 4. Pawn structure from the pawn cache
    ++search_stats.pawn_probes;
    PawnHashEntry &pawns = pawn_hash.entry_for(pawn_key);
    if (holds_key(pawns.key_low, pawns.key_high, pawn_key))
        ++search_stats.pawn_hits;
    else
        evaluate_pawns(pawns);
    s += pawns.score;

    // Step 5. Heavy pieces on the seventh, trapped bishops, bishop pair and colour
    s += heavy_pieces_on_seventh(*this);
    if (bishop_trapped(*this, WHITE_TRAPPED_BISHOP, WHITE_BISHOP, BLACK_PAWN, SIDE_BLACK))
        s -= TRAPPED_BISHOP_PENALTY;
    if (bishop_trapped(*this, BLACK_TRAPPED_BISHOP, BLACK_BISHOP, WHITE_PAWN, SIDE_WHITE))
        s += TRAPPED_BISHOP_PENALTY;
    const int all_pawns = pawn_count[COLOUR_WHITE] + pawn_count[COLOUR_BLACK];
    s += bishop_colour_score(piece_bb[WHITE_BISHOP], piece_bb[WHITE_PAWN], all_pawns);
    s -= bishop_colour_score(piece_bb[BLACK_BISHOP], piece_bb[BLACK_PAWN], all_pawns);

    // Step 6. Lazy exit: the rest cannot bring a score this far outside the
    // window back into it, as far as the search has seen
    if (LazyEval) {
        const int v = side_to_move == SIDE_WHITE ? s : -s;
        const int margin = max_positional_deviation;
        if (v + margin < alpha) {
            ++search_stats.lazy_evaluations;
            return v + margin;
        }
        if (v - margin > beta) {
            ++search_stats.lazy_evaluations;
            return v - margin;
        }
    }

    // Step 7. Pieces
    ++search_stats.full_evaluations;
    s += rooks_score(*this, pawns);
    s += minor_pieces_score(*this, pawns);
    s += queens_score(*this);

    // Step 8. Kings: placement, shelter, and storms while the middle game lasts
    const int32_t *king_table = endgame ? KING_END_TABLE : KING_MIDDLE_TABLE;
    s += king_table[king_square[COLOUR_WHITE]] + king_shelter_white(pawns, endgame);
    s -= king_table[mirror_square[king_square[COLOUR_BLACK]]] + king_shelter_black(pawns, endgame);
    if (!endgame) s += pawn_storms(*this, pawns);

    // Step 9. Widen the lazy margin, and cache the score for the side to move
    max_positional_deviation = std::max(max_positional_deviation, std::abs(balance - s));
    if (side_to_move == SIDE_BLACK) s = -s;
    // Only material set far above its defaults can leave the 16-bit field;
    // such a score is not cached rather than cached wrapped.
    if (s >= std::numeric_limits<int16_t>::min() && s <= std::numeric_limits<int16_t>::max()) {
        ++search_stats.eval_stores;
        cached.key_low = key_low(position_key);
        cached.key_high = key_high(position_key);
        cached.score = int16_t(s);
    }
    return s;
}

void Board::evaluate_pawns(PawnHashEntry &entry) {
    ++search_stats.pawn_evaluations;
    entry.key_low = key_low(pawn_key);
    entry.key_high = key_high(pawn_key);
    for (int f = 0; f < PAWN_FILE_SLOTS; ++f) {
        entry.white_pawns[f] = entry.black_pawns[f] = 0;
        entry.white_rearmost_row[f] = WHITE_NO_PAWN_ROW;
        entry.black_rearmost_row[f] = BLACK_NO_PAWN_ROW;
    }
    entry.white_attacks = entry.black_attacks = 0;

    // Counts, rearmost rows and attacks first: every pawn's score reads them.
    for (Bitboard men = piece_bb[WHITE_PAWN]; men; men &= men - 1) {
        const int sq = lowest_square(men), f = pawn_file(sq);
        ++entry.white_pawns[f];
        entry.white_attacks |= pawn_attacks[SIDE_WHITE][sq];
        entry.white_rearmost_row[f] = uint8_t(std::max<int>(entry.white_rearmost_row[f], row_of(sq)));
    }
    for (Bitboard men = piece_bb[BLACK_PAWN]; men; men &= men - 1) {
        const int sq = lowest_square(men), f = pawn_file(sq);
        ++entry.black_pawns[f];
        entry.black_attacks |= pawn_attacks[SIDE_BLACK][sq];
        entry.black_rearmost_row[f] = uint8_t(std::min<int>(entry.black_rearmost_row[f], row_of(sq)));
    }

    int s = 0;
    for (Bitboard men = piece_bb[WHITE_PAWN]; men; men &= men - 1)
        s += white_pawn_score(entry, lowest_square(men));
    for (Bitboard men = piece_bb[BLACK_PAWN]; men; men &= men - 1)
        s -= black_pawn_score(entry, lowest_square(men));
    // Sixteen men a side keep this within a few thousand.
    assert(s >= std::numeric_limits<int16_t>::min() && s <= std::numeric_limits<int16_t>::max());
    entry.score = int16_t(s);
}

COUNTS_BITS int Board::material_imbalance() const {
    if (piece_units[SIDE_WHITE] <= IMBALANCE_MIN_PIECE_UNITS &&
        piece_units[SIDE_BLACK] <= IMBALANCE_MIN_PIECE_UNITS)
        return 0;
    const int wm = bit_count(piece_bb[WHITE_KNIGHT] | piece_bb[WHITE_BISHOP]);
    const int bm = bit_count(piece_bb[BLACK_KNIGHT] | piece_bb[BLACK_BISHOP]);
    const int wM = bit_count(piece_bb[WHITE_ROOK]) + QUEEN_MAJOR_WEIGHT * bit_count(piece_bb[WHITE_QUEEN]);
    const int bM = bit_count(piece_bb[BLACK_ROOK]) + QUEEN_MAJOR_WEIGHT * bit_count(piece_bb[BLACK_QUEEN]);
    if (wm != bm) {
        if (wM == bM) return wm > bm ? IMBALANCE_BONUS : -IMBALANCE_BONUS;
        // A major against minors: two minors for it are a gain, one is not enough.
        if (bM == wM + 1) return wm > bm + 1 ? IMBALANCE_BONUS : wm > bm ? -IMBALANCE_EXCHANGE_BONUS : 0;
        if (wM == bM + 1) return bm > wm + 1 ? -IMBALANCE_BONUS : bm > wm ? IMBALANCE_EXCHANGE_BONUS : 0;
        if (std::abs(wM - bM) == 2) return wm > bm + 2 ? IMBALANCE_BONUS : bm > wm + 2 ? -IMBALANCE_BONUS : 0;
        return 0;
    }
    if (wM != bM) return wM > bM ? IMBALANCE_BONUS : -IMBALANCE_BONUS;
    const bool white_queen = piece_bb[WHITE_QUEEN] != 0, black_queen = piece_bb[BLACK_QUEEN] != 0;
    if (white_queen && !black_queen) return IMBALANCE_QUEEN_BONUS;
    if (black_queen && !white_queen) return -IMBALANCE_QUEEN_BONUS;
    return 0;
}

int Board::development_white() const {
    if (Variant != VARIANT_NORMAL) return 0;
    int score = 0;
    if (squares[D2] == WHITE_PAWN && squares[D3] != EMPTY) score -= BLOCKED_CENTRE_PAWN_PENALTY;
    if (squares[E2] == WHITE_PAWN && squares[E3] != EMPTY) score -= BLOCKED_CENTRE_PAWN_PENALTY;
    if (squares[C2] == WHITE_PAWN && squares[D4] == WHITE_PAWN && squares[C3] == WHITE_KNIGHT &&
        squares[D5] == BLACK_PAWN)
        score -= BLOCKED_C_PAWN_PENALTY;
    if (piece_bb[WHITE_QUEEN]) score += EARLY_QUEEN_TABLE[lowest_square(piece_bb[WHITE_QUEEN])];
    return score;
}

int Board::development_black() const {
    if (Variant != VARIANT_NORMAL) return 0;
    int score = 0;
    if (squares[D7] == BLACK_PAWN && squares[D6] != EMPTY) score -= BLOCKED_CENTRE_PAWN_PENALTY;
    if (squares[E7] == BLACK_PAWN && squares[E6] != EMPTY) score -= BLOCKED_CENTRE_PAWN_PENALTY;
    if (squares[C7] == BLACK_PAWN && squares[D5] == BLACK_PAWN && squares[C6] == BLACK_KNIGHT &&
        squares[D4] == WHITE_PAWN)
        score -= BLOCKED_C_PAWN_PENALTY;
    // The queen white would pick on the mirrored board, so that two queens on
    // one rank count the same for both colours.
    if (piece_bb[BLACK_QUEEN]) score += EARLY_QUEEN_TABLE[lowest_square(mirrored(piece_bb[BLACK_QUEEN]))];
    return score;
}

int Board::king_shelter_white(const PawnHashEntry &entry, bool endgame) const {
    const int king = king_square[COLOUR_WHITE];
    const int f = pawn_file(king), k = row_of(king);
    int score;
    if (castling & CASTLED_WHITE_KING_SIDE)
        score = CASTLED_KING_SIDE_SHELTER;
    else if (castling & CASTLED_WHITE_QUEEN_SIDE)
        score = CASTLED_QUEEN_SIDE_SHELTER;
    else if (king == king_home[COLOUR_WHITE])
        score = 0;
    else
        score = entry.white_pawns[f] ? KING_AWAY_WITH_PAWN : KING_AWAY_WITHOUT_PAWN;
    if (endgame) return score;
    // A pawn in front means every own pawn on the file stands ahead of the king.
    auto in_front = [&](int file) { return entry.white_pawns[file] && entry.white_rearmost_row[file] < k; };
    auto ahead = [&](int file) { return k - entry.white_rearmost_row[file]; };
    score += shelter_file(ahead(f), in_front(f), SHELTER_KING_FILE_STEP);
    score += shelter_file(ahead(f + 1), in_front(f + 1), SHELTER_NEIGHBOUR_STEP);
    score += shelter_file(ahead(f - 1), in_front(f - 1), SHELTER_NEIGHBOUR_STEP);
    return score;
}

int Board::king_shelter_black(const PawnHashEntry &entry, bool endgame) const {
    const int king = king_square[COLOUR_BLACK];
    const int f = pawn_file(king), k = row_of(king);
    int score;
    if (castling & CASTLED_BLACK_KING_SIDE)
        score = CASTLED_KING_SIDE_SHELTER;
    else if (castling & CASTLED_BLACK_QUEEN_SIDE)
        score = CASTLED_QUEEN_SIDE_SHELTER;
    else if (king == king_home[COLOUR_BLACK])
        score = 0;
    else
        score = entry.black_pawns[f] ? KING_AWAY_WITH_PAWN : KING_AWAY_WITHOUT_PAWN;
    if (endgame) return score;
    auto in_front = [&](int file) { return entry.black_pawns[file] && entry.black_rearmost_row[file] > k; };
    auto ahead = [&](int file) { return entry.black_rearmost_row[file] - k; };
    score += shelter_file(ahead(f), in_front(f), SHELTER_KING_FILE_STEP);
    score += shelter_file(ahead(f + 1), in_front(f + 1), SHELTER_NEIGHBOUR_STEP);
    score += shelter_file(ahead(f - 1), in_front(f - 1), SHELTER_NEIGHBOUR_STEP);
    return score;
}

int Board::rook_mobility(int square) const {
    return rank_mobility[square][rank_index(square, occupancy())] +
           file_mobility[square][file_index(square, occupied_r90)];
}

COUNTS_BITS int Board::bishop_mobility(int square) const {
    const bool white = side_of(squares[square]) == SIDE_WHITE;
    const Bitboard own = white ? white_pieces : black_pieces;
    const Bitboard guarded =
        white ? black_pawn_targets(piece_bb[BLACK_PAWN]) : white_pawn_targets(piece_bb[WHITE_PAWN]);
    return BISHOP_MOBILITY_WEIGHT * bit_count(bishop_attacks(square) & ~own & ~guarded);
}

Bitboard Board::bishop_attacks(int square) const {
    return a1h8_attacks_of(square, occupied_a1h8) | a8h1_attacks_of(square, occupied_a8h1);
}
