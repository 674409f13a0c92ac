/*
 * Builds test positions of a material class and checks the indices the class table's functions
 * give them. for_each_placement recurses through place_from over every placement of the men around
 * fixed kings, and visit_with_en_passant hands each placement to the visitor, once without and
 * once per open en-passant target; random_placement draws single placements instead. is_legal and
 * attacks decide legality, and canonical_key folds a position's symmetric images into one key
 * through the shared SYMMETRY table. IndexCollisionCheck turns each added position into an index
 * with index_of_position and stores, per index, the key of the first position that took it.
 */
#include "position_enumeration.h"

#include <algorithm>
#include <sstream>

#include "tablebases/class_table.h"
#include "tablebases/enumeration.h"

namespace {

constexpr int ROOK_STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BISHOP_STEPS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Walks each of the four rays outward from `from` and stops a ray at its first occupied square;
// the target is compared before the blocking test, so an occupied target is still reached.
// Example: a rook on a1 with a4 occupied stops at square 24 and never reaches a8 (56).
bool slides_to(int from, int to, uint64_t occupied, const int (*steps)[2]) {
    for (int d = 0; d < 4; ++d) {
        int f = tb_file(from) + steps[d][0], r = tb_rank(from) + steps[d][1];
        for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += steps[d][0], r += steps[d][1]) {
            int s = r * 8 + f;
            if (s == to) return true;
            if (occupied & (uint64_t(1) << s)) break;
        }
    }
    return false;
}

// Whether a man of the list (list 0's pawns move up, list 1's down) attacks target.
bool attacks(int kind, int list, int from, int target, uint64_t occupied) {
    // df and dr run from the man to the target. A list 0 pawn attacks one rank up, a list 1 pawn
    // one rank down; df² + dr² == 5 holds exactly for the eight knight jumps; every other kind is
    // tested as a queen.
    int df = tb_file(target) - tb_file(from), dr = tb_rank(target) - tb_rank(from);
    switch (kind) {
    case TB_PAWN: return (df == 1 || df == -1) && dr == (list == 0 ? 1 : -1);
    case TB_KNIGHT: return (df * df + dr * dr) == 5;
    case TB_BISHOP: return slides_to(from, target, occupied, BISHOP_STEPS);
    case TB_ROOK: return slides_to(from, target, occupied, ROOK_STEPS);
    default:
        return slides_to(from, target, occupied, BISHOP_STEPS) ||
               slides_to(from, target, occupied, ROOK_STEPS);
    }
}

// Bit 0 mirrors the file, bit 1 the rank, and bit 2 swaps file and rank after both mirrors.
// Example: b1 under symmetry 5 becomes file 6, rank 0, then file 0, rank 6, which is a7 (48).
int transform(int square, int symmetry) {
    int f = tb_file(square), r = tb_rank(square);
    if (symmetry & 1) f = 7 - f;
    if (symmetry & 2) r = 7 - r;
    if (symmetry & 4) std::swap(f, r);
    return r * 8 + f;
}

// [symmetry][square]: the eight images of every square.
struct SymmetryTable {
    uint8_t image[8][64];
    SymmetryTable() {
        for (int symmetry = 0; symmetry < 8; ++symmetry)
            for (int s = 0; s < 64; ++s) image[symmetry][s] = uint8_t(transform(s, symmetry));
    }
};
// Built once at static initialization; symmetry 0 is the identity and symmetry 1 the file mirror.
const SymmetryTable SYMMETRY;

uint64_t occupancy(const TestPosition &p) {
    uint64_t occupied = (uint64_t(1) << p.king[0]) | (uint64_t(1) << p.king[1]);
    for (int list = 0; list < 2; ++list)
        for (int i = 0; i < p.count[list]; ++i) occupied |= uint64_t(1) << p.square[list][i];
    return occupied;
}

std::string square_name(int s) {
    if (s == TB_NO_EP_SQUARE) return "-";
    return std::string(1, char('a' + tb_file(s))) + char('1' + tb_rank(s));
}

}  // namespace

std::string describe(const TestPosition &p) {
    // Indexed directly by the kind value, so kind 0 would print as '?'.
    static const char LETTERS[] = "?PNBRQ";
    std::ostringstream out;
    for (int list = 0; list < 2; ++list) {
        out << (list ? " / K" : "K") << square_name(p.king[list]);
        for (int i = 0; i < p.count[list]; ++i) out << ' ' << LETTERS[p.kind[list][i]] << square_name(p.square[list][i]);
    }
    out << " ep " << square_name(p.en_passant);
    return out.str();
}

// Each 'k' opens the next list, so the name must begin with 'k'; every letter other than q, r, b
// and n counts as a pawn.
TestPosition class_men(const char *class_name) {
    TestPosition p{};
    // Zero initialization would leave square 0 here, so the no-target value is set explicitly.
    p.en_passant = TB_NO_EP_SQUARE;
    int list = -1;
    for (const char *c = class_name; *c != '\0'; ++c) {
        if (*c == 'k') {
            ++list;
            continue;
        }
        int kind = *c == 'q' ? TB_QUEEN : *c == 'r' ? TB_ROOK : *c == 'b' ? TB_BISHOP
                 : *c == 'n' ? TB_KNIGHT : TB_PAWN;
        p.kind[list][p.count[list]++] = kind;
    }
    return p;
}

bool is_legal(const TestPosition &p, int side_to_move) {
    if (tb_kings_touch(p.king[0], p.king[1])) return false;
    uint64_t occupied = occupancy(p);
    // Only the men of the side to move are tested against the other king; a king attack is already
    // covered by the touching test above.
    int target = p.king[1 - side_to_move];
    for (int i = 0; i < p.count[side_to_move]; ++i)
        if (attacks(p.kind[side_to_move][i], side_to_move, p.square[side_to_move][i], target, occupied))
            return false;
    return true;
}

uint64_t canonical_key(const TestPosition &p, bool pawns) {
    // All ones, so the first image's key always replaces it.
    uint64_t best = ~uint64_t(0);
    // With pawns only the identity and the file mirror keep pawn directions, so only symmetries 0
    // and 1 are tried.
    for (int symmetry = 0; symmetry < (pawns ? 2 : 8); ++symmetry) {
        const uint8_t *image = SYMMETRY.image[symmetry];
        uint64_t key = 0;
        for (int list = 0; list < 2; ++list) {
            key = key * 64 + image[p.king[list]];
            int squares[MAX_SIDE_MEN];
            const int n = p.count[list];
            for (int i = 0; i < n; ++i) squares[i] = image[p.square[list][i]];
            // Like men are interchangeable: order each run of one kind.
            for (int i = 1; i < n; ++i)
                for (int j = i; j > 0 && p.kind[list][j - 1] == p.kind[list][j] && squares[j - 1] > squares[j]; --j)
                    std::swap(squares[j - 1], squares[j]);
            // Kinds never move in the sort above, so only squares within a run of like men are
            // reordered. Two kings and six men give eight 6-bit digits, 48 bits, plus the 7-bit
            // en-passant digit: 55 bits, inside 64.
            for (int i = 0; i < n; ++i) key = key * 64 + uint64_t(squares[i]);
        }
        int ep = p.en_passant == TB_NO_EP_SQUARE ? TB_NO_EP_SQUARE : image[p.en_passant];
        key = key * 128 + uint64_t(ep);
        // Every image of a position yields the same set of keys, so taking their minimum gives all
        // images one key.
        best = std::min(best, key);
    }
    return best;
}

// The classic layout puts the king in slot 0 and the men after it in class-name order. The other
// layout gives each kind its own run of slots from tb_first_slot(kind), filled in order through
// the per-kind counter used.
TablebaseIndex index_of_position(int id, int side, const TestPosition &p, int invert) {
    TablebasePieceList lists[2] = {};
    for (int list = 0; list < 2; ++list) {
#if TB_CLASSIC_CONFIGURATION
        lists[list].kind[0] = TB_KING;
        lists[list].square[0] = p.king[list];
        for (int i = 0; i < p.count[list]; ++i) {
            lists[list].kind[i + 1] = p.kind[list][i];
            lists[list].square[i + 1] = p.square[list][i];
        }
#else
        int used[TB_PIECE_KINDS] = {};
        lists[list].square[TB_SLOT_KING] = p.king[list];
        for (int i = 0; i < p.count[list]; ++i) {
            int kind = p.kind[list][i];
            lists[list].square[tb_first_slot(kind) + used[kind - TB_PAWN]++] = p.square[list][i];
        }
#endif
    }
    return tablebase_classes[id].index_function[side](lists[0], lists[1], p.en_passant, invert);
}

std::vector<int> en_passant_targets(const TestPosition &p, int side) {
    std::vector<int> targets;
    const int other = 1 - side;
    // Example with side 0 to move: a black pawn on d5 (35) gives target d6 (43) and origin d7
    // (51).
    const int double_step_rank = side == 0 ? 4 : 3;   // where the other side's pawn lands
    const int behind = side == 0 ? 8 : -8;            // from the pawn toward its origin
    const uint64_t occupied = occupancy(p);
    for (int i = 0; i < p.count[other]; ++i) {
        int d = p.square[other][i];
        if (p.kind[other][i] != TB_PAWN || tb_rank(d) != double_step_rank) continue;
        int target = d + behind, origin = d + 2 * behind;
        // Both the passed-over square and the origin must be empty for the double step to have
        // happened.
        if (occupied & ((uint64_t(1) << target) | (uint64_t(1) << origin))) continue;
        bool capturer = false;
        for (int j = 0; j < p.count[side]; ++j) {
            int c = p.square[side][j];
            // The capturer is a pawn of the side to move on the same rank, one file to either
            // side.
            if (p.kind[side][j] == TB_PAWN && tb_rank(c) == tb_rank(d) &&
                (tb_file(c) - tb_file(d) == 1 || tb_file(d) - tb_file(c) == 1))
                capturer = true;
        }
        if (capturer) targets.push_back(target);
    }
    return targets;
}

TestPosition flipped_vertically(const TestPosition &p) {
    TestPosition q = p;
    for (int list = 0; list < 2; ++list) {
        q.king[list] ^= TB_RANK_MIRROR;
        for (int i = 0; i < p.count[list]; ++i) q.square[list][i] ^= TB_RANK_MIRROR;
    }
    if (p.en_passant != TB_NO_EP_SQUARE) q.en_passant ^= TB_RANK_MIRROR;
    return q;
}

// All MAX_SIDE_MEN slots are copied, unused ones included; the en-passant square stays as it was.
TestPosition lists_exchanged(const TestPosition &p) {
    TestPosition q = p;
    for (int list = 0; list < 2; ++list) {
        q.king[list] = p.king[1 - list];
        q.count[list] = p.count[1 - list];
        for (int i = 0; i < MAX_SIDE_MEN; ++i) {
            q.kind[list][i] = p.kind[1 - list][i];
            q.square[list][i] = p.square[1 - list][i];
        }
    }
    return q;
}

namespace {

// Visits the position, and each of its open en-passant captures for the side to move.
void visit_with_en_passant(TestPosition &p, int side,
                           const std::function<void(const TestPosition &)> &visit) {
    // en_passant_targets does not read this field; it is cleared first and again at the end, so
    // the caller's position is left without a target.
    p.en_passant = TB_NO_EP_SQUARE;
    visit(p);
    for (int target : en_passant_targets(p, side)) {
        p.en_passant = target;
        visit(p);
    }
    p.en_passant = TB_NO_EP_SQUARE;
}

void place_from(TestPosition &p, int man, uint64_t occupied, int side,
                const std::function<void(const TestPosition &)> &visit) {
    // Men are numbered across both lists: list 0's first, then list 1's. Once the number passes
    // the last man, the placement is complete. No legality test is made here.
    int list = man < p.count[0] ? 0 : 1;
    int i = list == 0 ? man : man - p.count[0];
    if (list == 1 && i >= p.count[1]) {
        visit_with_en_passant(p, side, visit);
        return;
    }
    int kind = p.kind[list][i];
    int first = kind == TB_PAWN ? TB_FIRST_PAWN_SQUARE : 0;
    int last = kind == TB_PAWN ? TB_LAST_PAWN_SQUARE : 63;
    // Example: with a bishop pair whose first bishop stands on a3 (16), the second starts at 17,
    // so each set of like men is visited once, in increasing square order.
    if (i > 0 && p.kind[list][i - 1] == kind) first = std::max(first, p.square[list][i - 1] + 1);
    for (int s = first; s <= last; ++s) {
        if (occupied & (uint64_t(1) << s)) continue;
        p.square[list][i] = s;
        place_from(p, man + 1, occupied | (uint64_t(1) << s), side, visit);
    }
}

}  // namespace

void for_each_placement(const TestPosition &kings, int side,
                        const std::function<void(const TestPosition &)> &visit) {
    TestPosition p = kings;
    uint64_t occupied = (uint64_t(1) << p.king[0]) | (uint64_t(1) << p.king[1]);
    place_from(p, 0, occupied, side, visit);
}

// Squares are drawn one man at a time; a clash with a king or an earlier man returns false and
// leaves the earlier squares written, so the caller draws again.
bool random_placement(TestPosition &p, std::mt19937_64 &random) {
    uint64_t occupied = (uint64_t(1) << p.king[0]) | (uint64_t(1) << p.king[1]);
    p.en_passant = TB_NO_EP_SQUARE;
    for (int list = 0; list < 2; ++list)
        for (int i = 0; i < p.count[list]; ++i) {
            int s = p.kind[list][i] == TB_PAWN ? TB_FIRST_PAWN_SQUARE + int(random() % TB_PAWN_SQUARES)
                                               : int(random() % 64);
            if (occupied & (uint64_t(1) << s)) return false;
            occupied |= uint64_t(1) << s;
            p.square[list][i] = s;
        }
    return true;
}

IndexCollisionCheck::IndexCollisionCheck(int id, int side, bool dense)
    : id_(id), side_(side), dense_(dense) {
    build_enumeration_tables();
    IndexScheme scheme = index_scheme_of_class(id, side);
    IndexRange range = index_range(scheme);
    pawns_ = scheme.pawns;
    without_en_passant = range.without_en_passant;
    TablebaseCount count = tablebase_classes[id].count[side];
    // A count of zero means none is stored, and the full index range is used as the bound instead.
    bound = count != 0 ? uint64_t(count) : range.total;
    // Dense mode keeps one zeroed slot per possible index; otherwise only indices seen go into the
    // map.
    if (dense_) table_.assign(range.total, 0);
}

// Tests run in order: bound first, then section, since positions without a target must index below
// without_en_passant and positions with one at or above it. Then comes the key. The key is stored
// plus one, so zero marks an index not seen yet. positions is counted even when a fault is
// returned.
std::string IndexCollisionCheck::add(const TestPosition &p) {
    ++positions;
    uint64_t index = index_of_position(id_, side_, p);
    if (index >= bound)
        return describe(p) + ": index " + std::to_string(index) + " not below " + std::to_string(bound);
    if ((p.en_passant == TB_NO_EP_SQUARE) != (index < without_en_passant))
        return describe(p) + ": index " + std::to_string(index) + " in the wrong section";
    uint64_t key = canonical_key(p, pawns_) + 1;
    uint64_t &stored = dense_ ? table_[index] : map_[index];
    if (stored == 0) {
        stored = key;
    } else if (stored != key) {
        return describe(p) + ": index " + std::to_string(index) +
               " shared with another position (key " + std::to_string(stored - 1) + ")";
    }
    return std::string();
}
