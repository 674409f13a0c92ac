// The lookups of the library, its memory, and the conversion of stored values.
// Initialisation lives with the file registry, the probe with the block cache.

#include "tablebases/tablebase.h"

#include <cstdio>
#include <cstdlib>

#include "tablebases/class_table.h"
#include "tablebases/enumeration.h"
#include "tablebases/material_tree.h"

// Reset to 0 by initialize_tablebases; it adds up the bytes requested from alloc_tablebase_memory
// and the decode block.
uint64_t allocation_total = 0;

namespace {

// {first id of a group of classes, its men}, largest first.
constexpr int MEN_OF_CLASS_GROUP[][2] = {{146, 6}, {36, 5}, {6, 4}, {1, 3}};

}  // namespace

void *alloc_tablebase_memory(size_t bytes) {
    // A zero-byte request asks malloc for 1 byte, so a null result can only mean failure. The
    // total still adds the 0 bytes requested.
    void *memory = std::malloc(bytes == 0 ? 1 : bytes);
    if (memory == nullptr) {
        std::printf("*** Cannot allocate %d bytes of memory\n", int(bytes));
        std::fflush(stdout);
        std::exit(1);
    }
    allocation_total += bytes;
    return memory;
}

int tablebase_value_from_byte(int8_t stored) {
    // Values move away from zero by TB_BYTE_VALUE_OFFSET: stored 5 gives 5+offset and -5 gives
    // -5-offset. The two lowest bytes map to plus and minus the offset itself.
    if (stored == 0) return 0;
    if (stored == TB_BYTE_NO_VALUE) return TB_NO_VALUE;
    if (stored == -128) return TB_BYTE_VALUE_OFFSET;
    if (stored == -127) return -TB_BYTE_VALUE_OFFSET;
    return stored > 0 ? stored + TB_BYTE_VALUE_OFFSET : stored - TB_BYTE_VALUE_OFFSET;
}

// The number of men of the largest class up to the highest registered id.
int men_of_highest_id(int highest_id) {
    // Groups are checked largest first. Example: highest id 40 is below 146 but at least 36, so it
    // gives 5. Id 0 gives 0.
    for (const auto &group : MEN_OF_CLASS_GROUP)
        if (highest_id >= group[0]) return group[1];
    return 0;
}


// At each level, node[0].maximum is the largest allowed count and node[count+1] is that count's
// entry. Any count out of range, or an empty tree, gives 0. The last level gives the table id.
int find_table_id(const int32_t counts[TB_MATERIAL_COUNTS]) {
    const MaterialTreeEntry *node = material_tree_root;
    if (node == nullptr) return 0;
    for (int level = 0; level < TB_MATERIAL_COUNTS; ++level) {
        int32_t count = counts[level];
        if (count < 0 || count > node[0].maximum) return 0;
        if (level == TB_MATERIAL_COUNTS - 1) return node[count + 1].table_id;
        node = node[count + 1].child;
    }
    return 0;
}

bool is_table_registered(int id, int side) {
    if (id < 1 || id > TB_CLASS_COUNT || side < 0 || side > 1) return false;
    // Only the first extent_count extents are checked, and they are read through the stored side.
    int extents = extent_count(id, side);
    const TablebaseDescriptor &d = tablebase_classes[id];
    int stored = stored_side(id, side);
    for (int e = 0; e < extents; ++e)
        if (d.file_name[stored][e] != nullptr) return true;
    return false;
}

TablebaseIndexFunction get_index_function(int id, int side) {
    if (id < 1 || id > TB_CLASS_COUNT || side < 0 || side > 1) return nullptr;
    return tablebase_classes[id].index_function[side];
}

int find_table_id_from_pieces(const int *white_kinds, int white_count, const int *black_kinds,
                              int black_count) {
    // White kinds are counted from index 0 and black kinds from index TB_PIECE_KINDS. Any kind
    // outside TB_PAWN to TB_QUEEN makes the whole lookup return 0.
    int32_t counts[TB_MATERIAL_COUNTS] = {};
    const int *kinds[2] = {white_kinds, black_kinds};
    const int men[2] = {white_count, black_count};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < men[side]; ++i) {
            int kind = kinds[side][i];
            if (kind < TB_PAWN || kind > TB_QUEEN) return 0;
            ++counts[side * TB_PIECE_KINDS + kind - TB_PAWN];
        }
    return find_table_id(counts);
}

int find_table_id_by_name(const char *class_name) {
    int32_t counts[TB_MATERIAL_COUNTS];
    // A name that material_counts_of_name cannot parse gives 0.
    if (!material_counts_of_name(class_name, counts)) return 0;
    return find_table_id(counts);
}
