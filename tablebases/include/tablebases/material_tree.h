// The material tree: a trie over the ten piece counts (white P N B R Q, then
// black's) that turns the material on the board into a table id.
#pragma once

#include <cstdint>

#include "tablebases/tablebase.h"

constexpr int TB_TREE_ROOT_MAXIMUM = 4;   // at most four men besides the kings
constexpr int TB_TREE_LEVELS = TB_MATERIAL_COUNTS;

// A node is an array of entries: entry 0 holds its maximum count m, entries 1 to
// m + 1 those for the counts 0 to m: child nodes on the first nine levels, table
// ids (0: no class entered) on the tenth.
union MaterialTreeEntry {
    int32_t maximum;
    MaterialTreeEntry *child;
    int32_t table_id;
};

extern MaterialTreeEntry *material_tree_root;   // null until built

// Builds the tree with every leaf 0; only the first call of a run builds.
void build_material_tree();

// Enters a class of the class table: its id for the material as named, and,
// unless the class is symmetric, -id for the colours exchanged. False when the
// class does not fit the tree (or the tree is not built).
bool add_table_to_tree(int id);

// Reads one side's men of a class name up to the next "k" or the end into
// counts (P N B R Q) and returns where it stopped.
const char *parse_class_side(const char *text, int32_t counts[TB_PIECE_KINDS]);

// Fills the ten counts of a class name ("kqkr"); false when it does not start with "k".
bool material_counts_of_name(const char *class_name, int32_t counts[TB_MATERIAL_COUNTS]);
