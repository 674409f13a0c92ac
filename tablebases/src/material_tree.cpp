// The material tree: built once per run with every leaf empty; a class enters
// when a file of it registers and stays for the rest of the run.

#include "tablebases/material_tree.h"

#include "tablebases/class_table.h"

// Stays null until build_material_tree has made the whole tree, and enter_leaf refuses to store
// anything while it is null.
MaterialTreeEntry *material_tree_root = nullptr;

namespace {

// Levels below the white knights: bishops, rooks, queens, then black's five counts.
constexpr int DEPTH_BELOW_WHITE_KNIGHTS = 7;

// Entry 0 holds the node's maximum and entry c + 1 stands for count c, so maximum + 2 entries
// cover counts 0 to maximum; for example, maximum 3 gives five entries.
MaterialTreeEntry *alloc_node(int maximum) {
    auto *node = static_cast<MaterialTreeEntry *>(
        alloc_tablebase_memory(sizeof(MaterialTreeEntry) * (maximum + 2)));
    node[0].maximum = maximum;
    return node;
}

// Each child gets maximum - i, so the counts along any path never add up past the budget at the
// top; leaves at depth 0 start with table id 0, which marks them empty.
MaterialTreeEntry *alloc_tree_node(int maximum, int depth) {
    MaterialTreeEntry *node = alloc_node(maximum);
    for (int i = 0; i <= maximum; ++i) {
        if (depth > 0)
            node[i + 1].child = alloc_tree_node(maximum - i, depth - 1);
        else
            node[i + 1].table_id = 0;
    }
    return node;
}

// Stores a table id at the leaf of the ten counts; false when a count exceeds its node.
bool enter_leaf(const int32_t counts[TB_MATERIAL_COUNTS], int32_t table_id) {
    MaterialTreeEntry *node = material_tree_root;
    if (node == nullptr) return false;
    for (int level = 0; level < TB_MATERIAL_COUNTS; ++level) {
        int32_t count = counts[level];
        // A count over the node's maximum means the material exceeds the tree's budget; no leaf
        // has been written by this point.
        if (count < 0 || count > node[0].maximum) return false;
        if (level == TB_MATERIAL_COUNTS - 1)
            node[count + 1].table_id = table_id;
        else
            node = node[count + 1].child;
    }
    return true;
}

}  // namespace

// Calling this more than once does nothing. The root and the pawn level are built by hand, and
// alloc_tree_node builds the seven levels below the knights.
void build_material_tree() {
    if (material_tree_root != nullptr) return;
    MaterialTreeEntry *root = alloc_node(TB_TREE_ROOT_MAXIMUM);
    for (int pawns = 0; pawns <= TB_TREE_ROOT_MAXIMUM; ++pawns) {
        int left = TB_TREE_ROOT_MAXIMUM - pawns;
        MaterialTreeEntry *pawn_node = alloc_node(left);
        for (int knights = 0; knights <= left; ++knights)
            pawn_node[knights + 1].child = alloc_tree_node(left - knights, DEPTH_BELOW_WHITE_KNIGHTS);
        root[pawns + 1].child = pawn_node;
    }
    // The root is set only after every node exists, so the null test above also means the tree is
    // complete.
    material_tree_root = root;
}

// Counts letters up to the next 'k' or the end and returns a pointer to that character; any letter
// other than b, n, q or r counts as a pawn.
const char *parse_class_side(const char *text, int32_t counts[TB_PIECE_KINDS]) {
    for (int k = 0; k < TB_PIECE_KINDS; ++k) counts[k] = 0;
    for (; *text != '\0' && *text != 'k'; ++text) {
        char c = *text;
        int kind = c == 'b' ? TB_BISHOP : c == 'n' ? TB_KNIGHT : c == 'q' ? TB_QUEEN
                 : c == 'r' ? TB_ROOK : TB_PAWN;
        ++counts[kind - TB_PAWN];
    }
    return text;
}

// For example, "krpkr" gives one rook and one pawn on the first side and one rook on the second;
// with no second 'k', the second side stays all zero.
bool material_counts_of_name(const char *class_name, int32_t counts[TB_MATERIAL_COUNTS]) {
    if (class_name == nullptr || class_name[0] != 'k') return false;
    const char *rest = parse_class_side(class_name + 1, counts);
    if (*rest == 'k') ++rest;
    parse_class_side(rest, counts + TB_PIECE_KINDS);
    return true;
}

// Ids start at 1 because 0 marks an empty leaf. Non-symmetric classes are also entered under the
// exchanged counts with the negated id.
bool add_table_to_tree(int id) {
    if (id < 1 || id > TB_CLASS_COUNT) return false;
    int32_t counts[TB_MATERIAL_COUNTS];
    material_counts_of_name(tablebase_classes[id].class_name, counts);
    if (!enter_leaf(counts, id)) return false;
    if (tablebase_classes[id].flags & TB_SYMMETRIC) return true;
    int32_t exchanged[TB_MATERIAL_COUNTS];
    for (int k = 0; k < TB_PIECE_KINDS; ++k) {
        exchanged[k] = counts[TB_PIECE_KINDS + k];
        exchanged[TB_PIECE_KINDS + k] = counts[k];
    }
    // If this second entry fails, the first one stays in the tree and false is returned.
    return enter_leaf(exchanged, -id);
}
