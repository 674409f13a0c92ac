// The class table: every material class with its flags, index functions, name
// and the counts known before any file registers.

#include "tablebases/class_table.h"

#include <cstring>
#include <utility>

#include "tablebases/class_list.h"
#include "tablebases/index_functions.h"

namespace {

struct ClassRow {
    const char *name;
    uint32_t flags;
    TablebaseIndexFunction index_function[TB_SIDES];
};

constexpr int FULL_CLASS_COUNT = 440;

// Rows in the full configuration's id order; row 0 is the empty class kk.
constexpr ClassRow CLASS_ROWS[FULL_CLASS_COUNT + 1] = {
    {"kk", TB_SYMMETRIC, {nullptr, nullptr}},
#define TB_CLASS_ROW(id, name, flags) {#name, flags, {index_##name##_wtm, index_##name##_btm}},
    TB_CLASSES_UP_TO_FIVE_MEN(TB_CLASS_ROW)
    TB_SIX_MAN_CLASSES(TB_CLASS_ROW)
#undef TB_CLASS_ROW
};

// The table lengths known in advance; every other count is taken from the
// class side's file when it registers (0 until then).
struct KnownCount {
    const char *name;
    uint64_t count[TB_SIDES];
};
constexpr KnownCount KNOWN_COUNTS[] = {
    {"kpk", {81664, 84012}},
    {"knk", {26282, 28644}},
    {"krk", {27030, 0}},
    {"kpkp", {3863492, 3863492}},
    {"kqkr", {1563735, 1649196}},
    {"kppkp", {84219361, 89391280}},
    {"knnknn", {1301488080, 1301488080}},
    {"kbnkbn", {5489194800, 5489194800}},
    {"kppkpp", {1917741812, 1917741812}},
};

constexpr bool same_name(const char *a, const char *b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// The full configuration's id of a class of this configuration. The classic
// configuration lacks krrkrb (full id 159) and everything after kqqkqq (179).
constexpr int full_id_of(int id) {
#if TB_CLASSIC_CONFIGURATION
    constexpr int LAST_BEFORE_GAP = 158;
    return id <= LAST_BEFORE_GAP ? id : id + 1;
#else
    return id;
#endif
}

constexpr TablebaseDescriptor make_descriptor(int id) {
    const ClassRow &row = CLASS_ROWS[full_id_of(id)];
    TablebaseDescriptor d{};
    d.id = id;
    d.flags = TB_CLASSIC_CONFIGURATION ? row.flags & (TB_SYMMETRIC | TB_16BIT) : row.flags;
    d.index_function[0] = row.index_function[0];
    d.index_function[1] = row.index_function[1];
    for (int i = 0; row.name[i] != '\0'; ++i) d.class_name[i] = row.name[i];
    for (const KnownCount &known : KNOWN_COUNTS)
        if (same_name(known.name, row.name))
            for (int side = 0; side < TB_SIDES; ++side) d.count[side] = TablebaseCount(known.count[side]);
    return d;
}

template <size_t... Id>
constexpr std::array<TablebaseDescriptor, sizeof...(Id)> make_class_table(std::index_sequence<Id...>) {
    return {{make_descriptor(int(Id))...}};
}

}  // namespace

std::array<TablebaseDescriptor, TB_CLASS_COUNT + 1> tablebase_classes =
    make_class_table(std::make_index_sequence<TB_CLASS_COUNT + 1>());

int stored_side(int id, int side) {
    return (tablebase_classes[id].flags & TB_SYMMETRIC) ? 0 : side;
}

int extent_count(int id, int side) {
    const TablebaseDescriptor &d = tablebase_classes[id];
    if (!(d.flags & TB_SPLIT)) return 1;
    uint64_t bytes = uint64_t(d.count[side]) * ((d.flags & TB_16BIT) ? 2 : 1);
    uint64_t extents = (bytes >> TB_EXTENT_SHIFT) + 1;
    return extents > uint64_t(TB_MAX_EXTENTS) ? TB_MAX_EXTENTS : int(extents);
}

int class_id_by_name(const char *class_name) {
    for (int id = 1; id <= TB_CLASS_COUNT; ++id)
        if (std::strcmp(tablebase_classes[id].class_name, class_name) == 0) return id;
    return 0;
}
