/*
 * Drivers that feed positions of one class side into IndexCollisionCheck and return the first
 * fault text, or an empty string when there is none. The exhaustive, king-pair, random and
 * neighbourhood drivers differ in which placements they generate, and each seeds its generator
 * from seed, class id and side, so a run can be repeated and the two sides of a class draw
 * differently. The sampled and neighbourhood drivers also check per-position properties:
 * exchanging like men, the invert flag against a vertically flipped board, side 1 of a symmetric
 * class against side 0 with the colours exchanged, and each en-passant variant.
 */
#include "index_check_cases.h"

#include <utility>

#include "tablebases/class_table.h"
#include "tablebases/enumeration.h"

// Both sides of each class id from first to last inclusive, with side 0 first.
std::vector<ClassSide> class_sides(int first, int last) {
    std::vector<ClassSide> sides;
    for (int id = first; id <= last; ++id)
        for (int side = 0; side < 2; ++side) sides.push_back({id, side});
    return sides;
}

std::string class_side_name(const ClassSide &c) {
    return std::string(tablebase_classes[c.id].class_name) + "_side" + std::to_string(c.side);
}

namespace {

// Checks every legal placement for each king pair given, until the first fault.
std::string check_placements(const ClassSide &c, IndexCollisionCheck &check,
                             const std::vector<std::pair<int, int>> &kings) {
    std::string fault;
    TestPosition p = class_men(tablebase_classes[c.id].class_name);
    for (const auto &pair : kings) {
        p.king[0] = pair.first;
        p.king[1] = pair.second;
        // Touching king pairs are skipped before any placement is generated.
        if (tb_kings_touch(p.king[0], p.king[1])) continue;
        for_each_placement(p, c.side, [&](const TestPosition &q) {
            // After a fault the placement loop runs on but adds nothing, and the outer loop then
            // stops.
            if (fault.empty() && is_legal(q, c.side)) fault = check.add(q);
        });
        if (!fault.empty()) break;
    }
    return fault;
}

// Bit 0 mirrors the file, bit 1 the rank, and bit 2 swaps file and rank after the mirrors;
// symmetry 5 takes a1 to h1 and then to a8.
int image(int square, int symmetry) {
    int f = tb_file(square), r = tb_rank(square);
    if (symmetry & 1) f = 7 - f;
    if (symmetry & 2) r = 7 - r;
    if (symmetry & 4) std::swap(f, r);
    return r * 8 + f;
}

}  // namespace

std::string check_every_position(const ClassSide &c, uint64_t *positions) {
    IndexCollisionCheck check(c.id, c.side, true);
    std::vector<std::pair<int, int>> kings;
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) kings.push_back({a, b});
    std::string fault = check_placements(c, check, kings);
    *positions = check.positions;
    return fault;
}

std::string check_king_pairs(const ClassSide &c, int pairs, uint64_t seed, uint64_t *positions) {
    IndexCollisionCheck check(c.id, c.side, false);
    // Adding 2 * id + side gives each class side its own stream for a fixed seed.
    std::mt19937_64 random(seed + uint64_t(c.id) * 2 + uint64_t(c.side));
    bool pawns = index_scheme_of_class(c.id, c.side).pawns;
    std::vector<std::pair<int, int>> kings;
    for (int i = 0; i < pairs; ++i) {
        // Every other pair without pawns puts both kings on the long diagonal,
        // where a position and its reflection are numbered apart.
        const bool diagonal = !pawns && i % 2 == 1;
        int a, b;
        do {
            // Multiples of 9 below 64 are the a1-h8 diagonal squares 0, 9, ... 63.
            a = diagonal ? int(random() % 8) * 9 : int(random() % 64);
            b = diagonal ? int(random() % 8) * 9 : int(random() % 64);
        } while (tb_kings_touch(a, b));
        // With pawns only the file mirror (symmetry 1) is added; without pawns all eight images
        // are, so each pair is checked beside its reflections.
        for (int symmetry = 0; symmetry < (pawns ? 2 : 8); ++symmetry)
            kings.push_back({image(a, symmetry), image(b, symmetry)});
    }
    std::string fault = check_placements(c, check, kings);
    *positions = check.positions;
    return fault;
}

std::string check_random_positions(const ClassSide &c, int samples, uint64_t seed) {
    IndexCollisionCheck check(c.id, c.side, false);
    std::mt19937_64 random(seed + uint64_t(c.id) * 2 + uint64_t(c.side));
    TestPosition p = class_men(tablebase_classes[c.id].class_name);
    for (int found = 0; found < samples;) {
        p.king[0] = int(random() % 64);
        p.king[1] = int(random() % 64);
        // Rejected draws do not count, so samples counts only legal positions that were checked.
        if (p.king[0] == p.king[1] || !random_placement(p, random) || !is_legal(p, c.side)) continue;
        ++found;
        std::string fault = check.add(p);
        if (!fault.empty()) return fault;
    }
    return std::string();
}

namespace {

bool has_pawns(const TestPosition &p) {
    for (int list = 0; list < 2; ++list)
        for (int i = 0; i < p.count[list]; ++i)
            if (p.kind[list][i] == TB_PAWN) return true;
    return false;
}

bool on_distinct_squares(const TestPosition &p) {
    // Each man sets one bit, so the bit count equals the number of men only when no two share a
    // square.
    uint64_t occupied = 0;
    int men = 0;
    for (int list = 0; list < 2; ++list) {
        occupied |= uint64_t(1) << p.king[list];
        for (int i = 0; i < p.count[list]; ++i) occupied |= uint64_t(1) << p.square[list][i];
        men += 1 + p.count[list];
    }
    return __builtin_popcountll(occupied) == men;
}

// The properties of one position that need no other positions.
std::string check_one_position(const ClassSide &c, const TestPosition &p, TablebaseIndex index) {
    auto fault = [&](const std::string &what) { return describe(p) + ": " + what; };
    // Like men in either order.
    for (int list = 0; list < 2; ++list)
        for (int i = 0; i < p.count[list]; ++i)
            for (int j = i + 1; j < p.count[list]; ++j) {
                // Exchanging two men of the same kind and list must leave the index unchanged.
                if (p.kind[list][i] != p.kind[list][j]) continue;
                TestPosition q = p;
                std::swap(q.square[list][i], q.square[list][j]);
                if (index_of_position(c.id, c.side, q) != index) return fault("like men exchanged change the index");
            }
    // The invert flag: the first list's pawns move down the board.
    if (index_of_position(c.id, c.side, flipped_vertically(p), 1) != index)
        return fault("invert flag differs from the board turned upside down");
    // Side 1 of a symmetric class is side 0 with the colours exchanged.
    if (c.side == 1 && (tablebase_classes[c.id].flags & TB_SYMMETRIC)) {
        const int invert = has_pawns(p) ? 1 : 0;   // the second list's pawns move down
        if (index_of_position(c.id, 0, lists_exchanged(p), invert) != index)
            return fault("side 1 differs from side 0 with the colours exchanged");
    }
    return std::string();
}

// Adds the position and each of its en-passant variants to the check.
std::string check_with_en_passant(const ClassSide &c, IndexCollisionCheck &check, TestPosition p) {
    // No en-passant square comes first, so the plain position is checked before its variants.
    p.en_passant = TB_NO_EP_SQUARE;
    std::vector<int> targets = en_passant_targets(p, c.side);
    targets.insert(targets.begin(), TB_NO_EP_SQUARE);
    for (int target : targets) {
        p.en_passant = target;
        std::string fault = check.add(p);
        // The per-position properties are checked only after the collision check passed.
        if (fault.empty()) fault = check_one_position(c, p, index_of_position(c.id, c.side, p));
        if (!fault.empty()) return fault;
    }
    return std::string();
}

// A random legal position of the class side.
TestPosition random_legal_position(const ClassSide &c, std::mt19937_64 &random) {
    TestPosition p = class_men(tablebase_classes[c.id].class_name);
    // Kings on the same square, failed placements and illegal positions are all redrawn.
    do {
        p.king[0] = int(random() % 64);
        p.king[1] = int(random() % 64);
    } while (p.king[0] == p.king[1] || !random_placement(p, random) || !is_legal(p, c.side));
    return p;
}

}  // namespace

std::string check_sampled_properties(const ClassSide &c, int samples, uint64_t seed) {
    IndexCollisionCheck check(c.id, c.side, false);
    std::mt19937_64 random(seed + uint64_t(c.id) * 2 + uint64_t(c.side));
    for (int n = 0; n < samples; ++n) {
        std::string fault = check_with_en_passant(c, check, random_legal_position(c, random));
        if (!fault.empty()) return fault;
    }
    return std::string();
}

std::string check_neighbourhoods(const ClassSide &c, int rounds, uint64_t seed, uint64_t *positions) {
    IndexCollisionCheck check(c.id, c.side, false);
    std::mt19937_64 random(seed + uint64_t(c.id) * 2 + uint64_t(c.side));
    std::string fault;
    // Each round fixes a random legal base and moves two distinct men over all their squares:
    // pawns over the pawn squares, the others over all 64.
    for (int round = 0; round < rounds && fault.empty(); ++round) {
        TestPosition base = random_legal_position(c, random);
        // Two distinct men, as (list, slot).
        std::vector<std::pair<int, int>> men;
        for (int list = 0; list < 2; ++list)
            for (int i = 0; i < base.count[list]; ++i) men.push_back({list, i});
        const size_t a = random() % men.size();
        // Drawing from one fewer and stepping past a keeps b apart from a: with 3 men and a = 1, b
        // becomes 0 or 2; the class needs at least two men besides the kings.
        size_t b = random() % (men.size() - 1);
        if (b >= a) ++b;
        const auto [la, ia] = men[a];
        const auto [lb, ib] = men[b];
        auto squares_of = [&](int list, int i) {
            return base.kind[list][i] == TB_PAWN ? std::make_pair(TB_FIRST_PAWN_SQUARE, TB_LAST_PAWN_SQUARE)
                                                 : std::make_pair(0, TB_SQUARE_COUNT - 1);
        };
        for (int sa = squares_of(la, ia).first; sa <= squares_of(la, ia).second && fault.empty(); ++sa)
            for (int sb = squares_of(lb, ib).first; sb <= squares_of(lb, ib).second && fault.empty(); ++sb) {
                TestPosition p = base;
                p.square[la][ia] = sa;
                p.square[lb][ib] = sb;
                // Positions with shared squares or that are illegal for the side are skipped
                // rather than counted as faults.
                if (!on_distinct_squares(p) || !is_legal(p, c.side)) continue;
                fault = check_with_en_passant(c, check, p);
            }
    }
    *positions = check.positions;
    return fault;
}
