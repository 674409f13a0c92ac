#include "index_check_cases.h"

#include "tablebases/class_table.h"
#include "tablebases/enumeration.h"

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
        if (tb_kings_touch(p.king[0], p.king[1])) continue;
        for_each_placement(p, c.side, [&](const TestPosition &q) {
            if (fault.empty() && is_legal(q, c.side)) fault = check.add(q);
        });
        if (!fault.empty()) break;
    }
    return fault;
}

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
    std::mt19937_64 random(seed + uint64_t(c.id) * 2 + uint64_t(c.side));
    bool pawns = index_scheme_of_class(c.id, c.side).pawns;
    std::vector<std::pair<int, int>> kings;
    for (int i = 0; i < pairs; ++i) {
        // Every other pair without pawns puts both kings on the long diagonal,
        // where a position and its reflection are numbered apart.
        const bool diagonal = !pawns && i % 2 == 1;
        int a, b;
        do {
            a = diagonal ? int(random() % 8) * 9 : int(random() % 64);
            b = diagonal ? int(random() % 8) * 9 : int(random() % 64);
        } while (tb_kings_touch(a, b));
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
        if (p.king[0] == p.king[1] || !random_placement(p, random) || !is_legal(p, c.side)) continue;
        ++found;
        std::string fault = check.add(p);
        if (!fault.empty()) return fault;
    }
    return std::string();
}
