// The index scheme shared by every index function: a class side's scheme says
// which men lead (numbered through the base tables), which trail (further
// digits counted over the squares still free) and how en passant is numbered.
// Schemes are derived from the class name at compile time; index_by_scheme
// turns a position into its index under one of them.
#pragma once

#include <cstdint>

#include "tablebases/class_table.h"
#include "tablebases/enumeration.h"
#include "tablebases/tablebase.h"

constexpr int TB_MAX_GROUPS = 3;
constexpr int TB_EP_FIXED_SQUARES = 4;   // capturer, double-stepped pawn, target, origin
constexpr int TB_EP_CODES = 14;          // 7 captures toward the a-file, 7 toward the h-file

// Which man of a group the en-passant section takes out of it.
enum GroupExclusion : uint8_t {
    EXCLUDE_NONE = 0,
    EXCLUDE_CAPTURER = 1,         // the mover's pawn that captures
    EXCLUDE_DOUBLE_STEPPER = 2,   // the other side's pawn that made the double step
};

// Like men of one list that are numbered together.
struct IndexGroup {
    uint8_t list;               // 0 first list, 1 second list
    uint8_t kind;               // TablebasePieceKind of the men
    uint8_t count;              // men numbered (after an exclusion)
    uint8_t enumeration_kind;   // leading groups: kind in the enumeration tables
    uint8_t exclusion;          // en-passant groups: the man left out
    uint8_t free_squares;       // trailing groups: squares r left to the group
    uint32_t range;             // trailing groups: C(r, count)
};

struct IndexScheme {
    uint8_t side;            // whose move the arithmetic numbers: 0 first list, 1 second
    bool pawns;              // pawn orientation, pawn-set king pairs and base tables
    bool flipped;            // enumeration frame turned upside down (side 1, leading pawns)
    bool exchange_lists;     // answer side 0's index with the lists exchanged and invert toggled
    uint8_t men[TB_SIDES][TB_PIECE_KINDS];   // [list][kind - TB_PAWN]

    // Leading men in value order: a like pair first, otherwise class-name order.
    uint8_t leading_count;
    IndexGroup leading[TB_MAX_GROUPS];
    // Trailing groups in placement order, and their digit order (most significant first).
    uint8_t trailing_count;
    IndexGroup trailing[TB_MAX_GROUPS];
    uint8_t trailing_digit[TB_MAX_GROUPS];

    // En-passant section: the mover's pieces lead, then the trailing groups.
    bool en_passant;
    uint8_t ep_leading_count;
    IndexGroup ep_leading[TB_MAX_GROUPS];
    uint8_t ep_trailing_count;
    IndexGroup ep_trailing[TB_MAX_GROUPS];
    uint8_t ep_trailing_digit[TB_MAX_GROUPS];
};

// Deriving a scheme from the class name
namespace scheme_detail {

constexpr int piece_kind_of_letter(char letter) {
    return letter == 'q' ? TB_QUEEN : letter == 'r' ? TB_ROOK : letter == 'b' ? TB_BISHOP
         : letter == 'n' ? TB_KNIGHT : TB_PAWN;
}

constexpr uint32_t choose(uint32_t n, uint32_t r) {
    return r == 1 ? n : r == 2 ? n * (n - 1) / 2 : n * (n - 1) * (n - 2) / 6;
}

constexpr IndexGroup make_group(int list, int kind, int count, int enumeration_kind) {
    IndexGroup g{};
    g.list = uint8_t(list);
    g.kind = uint8_t(kind);
    g.count = uint8_t(count);
    g.enumeration_kind = uint8_t(enumeration_kind);
    return g;
}

// Appends the groups of one list's men of the given kinds in class-name order
// (queen down to pawn).
constexpr void add_groups(IndexGroup *groups, uint8_t &n, const uint8_t men[TB_PIECE_KINDS],
                          int list, bool pieces, bool pawns, int pawn_enumeration_kind) {
    for (int kind = TB_QUEEN; kind >= TB_PAWN; --kind) {
        int count = men[kind - TB_PAWN];
        bool wanted = kind == TB_PAWN ? pawns : pieces;
        if (count > 0 && wanted)
            groups[n++] = make_group(list, kind, count,
                                     kind == TB_PAWN ? pawn_enumeration_kind : kind);
    }
}

// A like pair leads the value of mixed leading men, whichever the name lists first.
constexpr void pair_first(IndexGroup *groups, uint8_t n) {
    if (n == 2 && groups[1].count == 2) {
        IndexGroup first = groups[0];
        groups[0] = groups[1];
        groups[1] = first;
    }
}

}  // namespace scheme_detail

constexpr IndexScheme make_index_scheme(const char *class_name, int side, uint32_t flags) {
    using namespace scheme_detail;
    IndexScheme s{};
    const char *p = class_name + 1;
    for (int list = 0; list < TB_SIDES; ++list, ++p)
        for (; *p != '\0' && *p != 'k'; ++p) ++s.men[list][piece_kind_of_letter(*p) - TB_PAWN];

    int men_of[TB_SIDES] = {0, 0}, pawns_of[TB_SIDES] = {0, 0};
    for (int list = 0; list < TB_SIDES; ++list) {
        pawns_of[list] = s.men[list][0];
        for (int k = 0; k < TB_PIECE_KINDS; ++k) men_of[list] += s.men[list][k];
    }
    s.pawns = pawns_of[0] + pawns_of[1] > 0;

    // Classes with the same men on both sides and pawns number side 1 through side 0.
    if ((flags & TB_SYMMETRIC) && s.pawns && side == 1) {
        s = make_index_scheme(class_name, 0, flags);
        s.exchange_lists = true;
        return s;
    }

    const int mover = side, other = 1 - side;
    s.side = uint8_t(side);
    // Two men against two with pawns write (and place) the trailing men in reverse.
    const bool reversed = s.pawns && men_of[0] == 2 && men_of[1] == 2;

    // Leading men: all the mover's men, else the other side's pawns.
    bool other_pawns_lead = false;
    if (men_of[mover] > 0) {
        add_groups(s.leading, s.leading_count, s.men[mover], mover, true, true, KIND_PAWN);
    } else if (pawns_of[other] > 0) {
        add_groups(s.leading, s.leading_count, s.men[other], other, false, true, KIND_OTHER_PAWN);
        other_pawns_lead = true;
    }
    pair_first(s.leading, s.leading_count);
    int leading_men = 0, leading_pawns = 0;
    for (int g = 0; g < s.leading_count; ++g) {
        leading_men += s.leading[g].count;
        if (s.leading[g].kind == TB_PAWN) leading_pawns += s.leading[g].count;
    }
    s.flipped = side == 1 && leading_pawns > 0;

    // Trailing men: the other side's men that do not lead.
    IndexGroup groups[TB_MAX_GROUPS] = {};
    uint8_t n = 0;
    add_groups(groups, n, s.men[other], other, true, !other_pawns_lead, KIND_OTHER_PAWN);
    for (int g = 0; g < n; ++g) {
        int from = reversed ? n - 1 - g : g;
        s.trailing[g] = groups[from];
        s.trailing_digit[g] = uint8_t(g);
    }
    s.trailing_count = n;
    // Without pawns a like pair written before a single piece is placed after it.
    if (!s.pawns && n == 2 && s.trailing[0].count == 2 && s.trailing[1].count == 1) {
        IndexGroup pair = s.trailing[0];
        s.trailing[0] = s.trailing[1];
        s.trailing[1] = pair;
        s.trailing_digit[0] = 1;
        s.trailing_digit[1] = 0;
    }
    // A piece is blocked by both kings, the leading men, every pawn and the pieces
    // placed before it; a pawn by the leading pawns and the pawns placed before it.
    const int all_pawns = pawns_of[0] + pawns_of[1];
    int placed_pieces = 0, placed_pawns = 0;
    for (int g = 0; g < s.trailing_count; ++g) {
        IndexGroup &t = s.trailing[g];
        if (t.kind == TB_PAWN) {
            t.free_squares = uint8_t(TB_PAWN_SQUARES - leading_pawns - placed_pawns);
            placed_pawns += t.count;
        } else {
            t.free_squares = uint8_t(TB_SQUARE_COUNT - 2 - leading_men - (all_pawns - leading_pawns) -
                                     placed_pieces);
            placed_pieces += t.count;
        }
        t.range = choose(t.free_squares, t.count);
    }

    // En passant: both sides have pawns; four squares are fixed by the capture.
    s.en_passant = pawns_of[0] > 0 && pawns_of[1] > 0;
    if (s.en_passant) {
        add_groups(s.ep_leading, s.ep_leading_count, s.men[mover], mover, true, false, KIND_PAWN);
        pair_first(s.ep_leading, s.ep_leading_count);
        const int mover_pieces = men_of[mover] - pawns_of[mover];
        uint8_t m = 0;
        if (pawns_of[mover] > 1) {
            s.ep_trailing[m] = make_group(mover, TB_PAWN, pawns_of[mover] - 1, KIND_PAWN);
            s.ep_trailing[m++].exclusion = EXCLUDE_CAPTURER;
        }
        for (int kind = TB_QUEEN; kind >= TB_PAWN; --kind) {
            int count = s.men[other][kind - TB_PAWN] - (kind == TB_PAWN ? 1 : 0);
            if (count <= 0) continue;
            s.ep_trailing[m] = make_group(other, kind, count, KIND_OTHER_PAWN);
            if (kind == TB_PAWN) s.ep_trailing[m].exclusion = EXCLUDE_DOUBLE_STEPPER;
            ++m;
        }
        s.ep_trailing_count = m;
        placed_pieces = placed_pawns = 0;
        for (int g = 0; g < m; ++g) {
            IndexGroup &t = s.ep_trailing[g];
            if (t.kind == TB_PAWN) {
                t.free_squares = uint8_t(TB_PAWN_SQUARES - TB_EP_FIXED_SQUARES - placed_pawns);
                placed_pawns += t.count;
            } else {
                t.free_squares = uint8_t(TB_SQUARE_COUNT - 2 - mover_pieces - TB_EP_FIXED_SQUARES -
                                         (all_pawns - 2) - placed_pieces);
                placed_pieces += t.count;
            }
            t.range = choose(t.free_squares, t.count);
            s.ep_trailing_digit[g] = uint8_t(reversed ? m - 1 - g : g);
        }
    }
    return s;
}

// Using a scheme

// The index of a position under a scheme; TB_INVALID_INDEX outside the
// preconditions (men off the board or on one square, pawns on the first or last
// rank, kings side by side, a leading man giving contact check, an en-passant
// square that no pawn can capture onto).
TablebaseIndex index_by_scheme(const IndexScheme &scheme, const TablebasePieceList &first,
                               const TablebasePieceList &second, int en_passant_square,
                               int invert);

struct IndexRange {
    uint64_t without_en_passant;   // N: indices below it number positions without en passant
    uint64_t total;                // every index of the function is below it
};

// The index range of a scheme; needs the enumeration tables.
IndexRange index_range(const IndexScheme &scheme);

// The scheme of a class side of this configuration's class table (id 1 .. TB_CLASS_COUNT).
IndexScheme index_scheme_of_class(int id, int side);
