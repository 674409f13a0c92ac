// Turns a position into its index under a class side's scheme: orientation,
// king pair, leading men through the base tables, trailing men as digits over
// the squares still free, and the en-passant section after all other positions.

#include "tablebases/index_scheme.h"

#include <utility>

namespace {

constexpr uint64_t ALL_PAWN_SQUARES = 0x00FFFFFFFFFFFF00ULL;   // a2 to h7
constexpr int MAX_LEADING_MEN = 3;           // the mover's men, or the other side's pawns
constexpr int RANK_STEP = 8;                 // one square toward the eighth rank
constexpr int EP_TARGET_RANK_UP = 5;         // sixth rank: a capture by pawns moving up
constexpr int EP_TARGET_RANK_DOWN = 2;       // third rank: a capture by pawns moving down
constexpr int EP_CODE_TOWARD_H = 7;          // codes 7 to 13 capture toward the h-file

// One side's men, by kind as the scheme counts them.
struct SideMen {
    int king;
    int square[TB_PIECE_KINDS][TB_MEN_PER_KIND];
};

inline uint64_t square_bit(int square) { return uint64_t(1) << square; }

inline int count_below(uint64_t mask, int square) {
    return __builtin_popcountll(mask & (square_bit(square) - 1));
}

inline uint64_t choose(uint64_t n, int r) {
    return r == 1 ? n : r == 2 ? n * (n - 1) / 2 : n * (n - 1) * (n - 2) / 6;
}

// Sorts up to three numbers into increasing order.
inline void sort_small(int *v, int n) {
    if (n > 1 && v[1] < v[0]) std::swap(v[0], v[1]);
    if (n > 2 && v[2] < v[1]) {
        std::swap(v[1], v[2]);
        if (v[1] < v[0]) std::swap(v[0], v[1]);
    }
}

// The joint value of like men from their ascending values: v, C(v2, 2) + v1, C(v3, 3) + C(v2, 2) + v1.
inline uint64_t like_men_value(const int *v, int n) {
    uint64_t value = uint64_t(v[0]);
    if (n > 1) value += choose(uint64_t(v[1]), 2);
    if (n > 2) value += choose(uint64_t(v[2]), 3);
    return value;
}

#if TB_CLASSIC_CONFIGURATION
// Classic lists hold the king in slot 0 and the other men in slots 1 to 3 in any order.
constexpr int CLASSIC_KING_SLOT = 0;

int square_of_kind(const TablebasePieceList &list, int kind) {
    if (list.kind[1] == kind) return list.square[1];
    if (list.kind[2] == kind) return list.square[2];
    return list.square[3];
}

void read_list(const TablebasePieceList &list, const uint8_t men[TB_PIECE_KINDS], SideMen &out) {
    out.king = list.square[CLASSIC_KING_SLOT];
    for (int kind = TB_PAWN; kind <= TB_QUEEN; ++kind) {
        int count = men[kind - TB_PAWN];
        int *squares = out.square[kind - TB_PAWN];
        if (count > 0) squares[0] = square_of_kind(list, kind);
        if (count > 1)
            squares[1] = list.kind[1] == kind && list.kind[2] == kind ? list.square[2] : list.square[3];
        if (count > 2) squares[2] = list.square[3];
    }
}
#else
void read_list(const TablebasePieceList &list, const uint8_t men[TB_PIECE_KINDS], SideMen &out) {
    out.king = list.square[TB_SLOT_KING];
    for (int kind = TB_PAWN; kind <= TB_QUEEN; ++kind)
        for (int i = 0; i < men[kind - TB_PAWN]; ++i)
            out.square[kind - TB_PAWN][i] = list.square[tb_first_slot(kind) + i];
}
#endif

// The position as the scheme sees it: both sides' men in the placement frame.
struct Position {
    SideMen men[TB_SIDES];
    uint64_t occupied;
    uint64_t pawns[TB_SIDES];
    int xor_mask;      // the orientation's XOR (before any transposition)
    bool transpose;
};

// Checks that every man stands on the board, pawns off the first and last
// ranks, no two men on one square.
bool read_position(const IndexScheme &scheme, const TablebasePieceList *lists[TB_SIDES], Position &p) {
    p.occupied = 0;
    for (int side = 0; side < TB_SIDES; ++side) {
        SideMen &m = p.men[side];
        read_list(*lists[side], scheme.men[side], m);
        p.pawns[side] = 0;
        if (m.king < 0 || m.king >= TB_SQUARE_COUNT) return false;
        p.occupied |= square_bit(m.king);
        for (int kind = TB_PAWN; kind <= TB_QUEEN; ++kind)
            for (int i = 0; i < scheme.men[side][kind - TB_PAWN]; ++i) {
                int s = m.square[kind - TB_PAWN][i];
                if (s < 0 || s >= TB_SQUARE_COUNT) return false;
                if (kind == TB_PAWN) {
                    if (!(ALL_PAWN_SQUARES & square_bit(s))) return false;
                    p.pawns[side] |= square_bit(s);
                }
                p.occupied |= square_bit(s);
            }
    }
    int men_total = 2;
    for (int side = 0; side < TB_SIDES; ++side)
        for (int k = 0; k < TB_PIECE_KINDS; ++k) men_total += scheme.men[side][k];
    return __builtin_popcountll(p.occupied) == men_total;
}

// Brings every square into the placement frame. Without pawns the mover's king
// goes into a1-d4 and below the diagonal (on the diagonal the other king
// decides); with pawns it goes onto files a to d and the invert flag turns the
// board upside down.
void orient(const IndexScheme &scheme, Position &p, int invert) {
    int mk = p.men[scheme.side].king, ok = p.men[1 - scheme.side].king;
    if (scheme.pawns) {
        p.xor_mask = TB_PAWN_MIRROR[mk] ^ TB_INVERT_MASK[invert];
        p.transpose = false;
    } else {
        int m = TB_PAWNLESS_MIRROR[mk];
        int mk2 = mk ^ m, ok2 = ok ^ m;
        p.xor_mask = m;
        p.transpose = !(TB_IN_TRIANGLE[mk2] && (TB_OFF_DIAGONAL[mk2] || TB_ON_OR_BELOW_DIAGONAL[ok2]));
    }
    p.occupied = 0;
    for (int side = 0; side < TB_SIDES; ++side) {
        SideMen &m = p.men[side];
        auto place = [&p](int s) { return p.transpose ? int(TB_TRANSPOSE[s ^ p.xor_mask]) : s ^ p.xor_mask; };
        m.king = place(m.king);
        p.occupied |= square_bit(m.king);
        p.pawns[side] = 0;
        for (int kind = TB_PAWN; kind <= TB_QUEEN; ++kind)
            for (int i = 0; i < scheme.men[side][kind - TB_PAWN]; ++i) {
                int &s = m.square[kind - TB_PAWN][i];
                s = place(s);
                p.occupied |= square_bit(s);
                if (kind == TB_PAWN) p.pawns[side] |= square_bit(s);
            }
    }
}

// The value of the leading men: their base table's entry for the king pair plus
// their joint value, with the kings a (mover) and b (other) and every square
// taken XOR flip. False when a man stands where its kind may not.
bool leading_value(const IndexGroup *groups, int group_count, const SideMen &men, int flip, int a,
                   int b, bool pawns, int king_pair, uint64_t &value) {
    uint8_t kinds[MAX_LEADING_MEN];
    int kind_count = 0;
    value = 0;
    for (int g = 0; g < group_count; ++g) {
        const IndexGroup &group = groups[g];
        int kind = group.enumeration_kind;
        bool a_counts = ordinal_of(kind, b, a) != TB_NOT_ALLOWED;
        uint64_t n = uint64_t(enumeration_tables.square_count[kind][b] - (a_counts ? 1 : 0));
        int e[TB_MEN_PER_KIND] = {0, 0, 0};
        for (int i = 0; i < group.count; ++i) {
            int s = men.square[group.kind - TB_PAWN][i] ^ flip;
            uint8_t ordinal = ordinal_of(kind, b, s);
            if (ordinal == TB_NOT_ALLOWED) return false;
            e[i] = ordinal - (a_counts && a < s ? 1 : 0);
            kinds[kind_count++] = uint8_t(kind);
        }
        sort_small(e, group.count);
        value = value * choose(n, group.count) + like_men_value(e, group.count);
    }
    const int32_t *base = find_base_table(pawns, kind_count, kinds, nullptr);
    if (base == nullptr) return false;
    value += uint64_t(base[king_pair]);
    return true;
}

// Values of the trailing groups in placement order: a piece counts the blocking
// men below it, a pawn the blocking pawns below it and the first rank. A group
// of the en-passant section leaves out its fixed man (excluded[exclusion]).
void trailing_values(const IndexGroup *groups, int group_count, const Position &p,
                     uint64_t piece_blockers, uint64_t pawn_blockers, const int excluded[3],
                     uint64_t *values) {
    for (int g = 0; g < group_count; ++g) {
        const IndexGroup &group = groups[g];
        const int *squares = p.men[group.list].square[group.kind - TB_PAWN];
        int skip = excluded[group.exclusion];
        int stored = group.count + (group.exclusion != EXCLUDE_NONE ? 1 : 0);
        int v[TB_MEN_PER_KIND] = {0, 0, 0};
        int n = 0;
        uint64_t placed = 0;
        for (int i = 0; i < stored; ++i) {
            if (squares[i] == skip) {
                skip = -1;   // only one man is left out
                continue;
            }
            v[n] = squares[i];
            placed |= square_bit(v[n++]);
        }
        if (n != group.count) {   // the fixed man was not among them
            values[g] = TB_INVALID_INDEX;
            continue;
        }
        sort_small(v, n);
        for (int i = 0; i < n; ++i)
            v[i] = group.kind == TB_PAWN ? v[i] - TB_FIRST_PAWN_SQUARE - count_below(pawn_blockers, v[i])
                                         : v[i] - count_below(piece_blockers, v[i]);
        if (group.kind == TB_PAWN)
            pawn_blockers |= placed;
        else
            piece_blockers |= placed;
        values[g] = like_men_value(v, n);
    }
}

uint64_t leading_total(const IndexGroup *groups, int group_count, bool pawns) {
    uint8_t kinds[MAX_LEADING_MEN];
    int kind_count = 0;
    for (int g = 0; g < group_count; ++g)
        for (int i = 0; i < groups[g].count; ++i) kinds[kind_count++] = groups[g].enumeration_kind;
    if (kind_count == 0) return pawns ? TB_KING_PAIRS_PAWNS : TB_KING_PAIRS_PAWNLESS;
    int64_t total = 0;
    find_base_table(pawns, kind_count, kinds, &total);
    return uint64_t(total);
}

uint64_t men_mask(const IndexGroup *groups, int group_count, const SideMen &men, bool pawns_only,
                  bool pieces_only) {
    uint64_t mask = 0;
    for (int g = 0; g < group_count; ++g) {
        if ((pawns_only && groups[g].kind != TB_PAWN) || (pieces_only && groups[g].kind == TB_PAWN))
            continue;
        for (int i = 0; i < groups[g].count; ++i) mask |= square_bit(men.square[groups[g].kind - TB_PAWN][i]);
    }
    return mask;
}

// The en-passant section: every position with an open capture follows all
// others, at N + 14 * E + capture code.
uint64_t en_passant_index(const IndexScheme &s, const Position &p, int en_passant_square) {
    if (!s.en_passant || en_passant_square < 0 || en_passant_square >= TB_SQUARE_COUNT)
        return TB_INVALID_INDEX;
    const int mover = s.side, other = 1 - s.side;
    const int target = en_passant_square ^ p.xor_mask;
    const int step = mover == 0 ? RANK_STEP : -RANK_STEP;   // the mover's pawns move up for side 0
    const int target_rank = mover == 0 ? EP_TARGET_RANK_UP : EP_TARGET_RANK_DOWN;
    if (tb_rank(target) != target_rank) return TB_INVALID_INDEX;
    const int double_stepper = target - step, origin = target + step;
    if (!(p.pawns[other] & square_bit(double_stepper))) return TB_INVALID_INDEX;
    if (p.occupied & (square_bit(target) | square_bit(origin))) return TB_INVALID_INDEX;

    // The capturer: the mover's pawn beside the double-stepped pawn, the lower one if two.
    int capturer = -1, code = 0;
    if (tb_file(double_stepper) > 0 && (p.pawns[mover] & square_bit(double_stepper - 1))) {
        capturer = double_stepper - 1;
        code = tb_file(capturer) + EP_CODE_TOWARD_H;
    } else if (tb_file(double_stepper) < 7 && (p.pawns[mover] & square_bit(double_stepper + 1))) {
        capturer = double_stepper + 1;
        code = tb_file(capturer) - 1;   // 0 to 6: captures toward the a-file
    }
    if (capturer < 0) return TB_INVALID_INDEX;

    const SideMen &mm = p.men[mover];
    const int a = mm.king, b = p.men[other].king;
    const int king_pair = TB_KING_PAIR_PAWNS[a][b];
    if (king_pair == TB_NO_KING_PAIR) return TB_INVALID_INDEX;
    uint64_t e = uint64_t(king_pair);
    if (s.ep_leading_count > 0 &&
        !leading_value(s.ep_leading, s.ep_leading_count, mm, 0, a, b, true, king_pair, e))
        return TB_INVALID_INDEX;

    const uint64_t fixed = square_bit(capturer) | square_bit(double_stepper) | square_bit(target) |
                           square_bit(origin);
    const uint64_t mover_pieces = men_mask(s.ep_leading, s.ep_leading_count, mm, false, true);
    const uint64_t piece_blockers = square_bit(a) | square_bit(b) | mover_pieces | fixed |
                                    p.pawns[0] | p.pawns[1];
    const int excluded[3] = {-1, capturer, double_stepper};
    uint64_t values[TB_MAX_GROUPS];
    trailing_values(s.ep_trailing, s.ep_trailing_count, p, piece_blockers, fixed, excluded, values);
    for (int d = 0; d < s.ep_trailing_count; ++d) {
        int g = s.ep_trailing_digit[d];
        if (values[g] == TB_INVALID_INDEX) return TB_INVALID_INDEX;
        e = e * s.ep_trailing[g].range + values[g];
    }
    const IndexRange range = index_range(s);
    return range.without_en_passant + TB_EP_CODES * e + uint64_t(code);
}

}  // namespace

TablebaseIndex index_by_scheme(const IndexScheme &scheme, const TablebasePieceList &first,
                               const TablebasePieceList &second, int en_passant_square,
                               int invert) {
    const TablebasePieceList *lists[TB_SIDES] = {&first, &second};
    invert = invert != 0 ? 1 : 0;
    if (scheme.exchange_lists) {
        std::swap(lists[0], lists[1]);
        invert ^= 1;
    }
    Position p;
    if (!read_position(scheme, lists, p)) return TB_INVALID_INDEX;
    orient(scheme, p, invert);

    uint64_t index;
    if (en_passant_square != TB_NO_EP_SQUARE) {
        index = en_passant_index(scheme, p, en_passant_square);
    } else {
        const int mover = scheme.side, other = 1 - scheme.side;
        const int flip = scheme.flipped ? TB_RANK_MIRROR : 0;
        const int a = p.men[mover].king ^ flip, b = p.men[other].king ^ flip;
        const int king_pair = scheme.pawns ? TB_KING_PAIR_PAWNS[a][b] : TB_KING_PAIR_PAWNLESS[a][b];
        if (king_pair == TB_NO_KING_PAIR) return TB_INVALID_INDEX;

        index = uint64_t(king_pair);
        const IndexGroup *leading = scheme.leading;
        if (scheme.leading_count > 0) {
            const SideMen &men = p.men[leading[0].list];
            if (!leading_value(leading, scheme.leading_count, men, flip, a, b, scheme.pawns,
                               king_pair, index))
                return TB_INVALID_INDEX;
        }
        if (scheme.trailing_count > 0) {
            const SideMen &lead_men = p.men[scheme.leading_count > 0 ? leading[0].list : mover];
            uint64_t leading_men = men_mask(leading, scheme.leading_count, lead_men, false, false);
            uint64_t leading_pawns = men_mask(leading, scheme.leading_count, lead_men, true, false);
            uint64_t piece_blockers = square_bit(p.men[0].king) | square_bit(p.men[1].king) |
                                      leading_men | p.pawns[0] | p.pawns[1];
            const int excluded[3] = {-1, -1, -1};
            uint64_t values[TB_MAX_GROUPS];
            trailing_values(scheme.trailing, scheme.trailing_count, p, piece_blockers, leading_pawns,
                            excluded, values);
            for (int d = 0; d < scheme.trailing_count; ++d) {
                int g = scheme.trailing_digit[d];
                index = index * scheme.trailing[g].range + values[g];
            }
        }
    }
    if (index > uint64_t(TB_INVALID_INDEX)) return TB_INVALID_INDEX;
    return TablebaseIndex(index);
}

IndexRange index_range(const IndexScheme &scheme) {
    IndexRange range;
    uint64_t normal = leading_total(scheme.leading, scheme.leading_count, scheme.pawns);
    for (int g = 0; g < scheme.trailing_count; ++g) normal *= scheme.trailing[g].range;
    range.without_en_passant = normal;
    range.total = normal;
    if (scheme.en_passant) {
        uint64_t section = leading_total(scheme.ep_leading, scheme.ep_leading_count, true);
        for (int g = 0; g < scheme.ep_trailing_count; ++g) section *= scheme.ep_trailing[g].range;
        range.total += TB_EP_CODES * section;
    }
    return range;
}

IndexScheme index_scheme_of_class(int id, int side) {
    const TablebaseDescriptor &d = tablebase_classes[id];
    return make_index_scheme(d.class_name, side, d.flags);
}
