// The classic configuration's class table: fewer classes, ids shifted past the
// missing krrkrb, no split classes, 32-bit counts and indices.

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "tablebase_test_support.h"
#include "tablebases/class_table.h"

TEST(ClassicClassTable, HoldsTheClassesUpToKqqkqq) {
    static_assert(std::is_same<TablebaseIndex, uint32_t>::value, "32-bit indices");
    static_assert(std::is_same<TablebaseCount, uint32_t>::value, "32-bit counts");
    EXPECT_EQ(TB_CLASS_COUNT, 178);
    EXPECT_STREQ(tablebase_classes[145].class_name, "kqqqk");
    // krrkrb is missing: the ids from krrkrr on are one less than the full configuration's.
    EXPECT_STREQ(tablebase_classes[158].class_name, "krrkrn");
    EXPECT_STREQ(tablebase_classes[159].class_name, "krrkrr");
    EXPECT_STREQ(tablebase_classes[160].class_name, "kqnknn");
    EXPECT_STREQ(tablebase_classes[178].class_name, "kqqkqq");
    EXPECT_EQ(class_id_by_name("krrkrb"), 0);
    EXPECT_EQ(class_id_by_name("kbnkbn"), 0);
    std::vector<int> symmetric, wide;
    for (int id = 1; id <= TB_CLASS_COUNT; ++id) {
        EXPECT_EQ(tablebase_classes[id].flags & TB_SPLIT, 0u) << id;
        if (tablebase_classes[id].flags & TB_SYMMETRIC) symmetric.push_back(id);
        if (tablebase_classes[id].flags & TB_16BIT) wide.push_back(id);
    }
    EXPECT_EQ(symmetric, (std::vector<int>{8, 11, 15, 20, 146, 150, 159, 178}));
    EXPECT_EQ(wide, (std::vector<int>{151, 152, 153, 162}));
    EXPECT_EQ(tablebase_classes[146].count[0], 1301488080u);   // knnknn
}

TEST(ClassicPieceLists, LikeMenAreFoundInAnySlotOrder) {
    // kbbnk side 1 with the men written in every order of the three slots.
    for (const char *men : {"Ke1 Bc4 Bf4 Ng5", "Ke1 Bc4 Ng5 Bf4", "Ke1 Ng5 Bc4 Bf4",
                            "Ke1 Ng5 Bf4 Bc4", "Ke1 Bf4 Ng5 Bc4", "Ke1 Bf4 Bc4 Ng5"})
        EXPECT_EQ(index_of("kbbnk", 1, men, "Ke8"), 22957818u) << men;
    EXPECT_EQ(index_of("kbnkb", 0, "Ke1 Ng5 Bc4", "Ke8 Bb7"), 40540851u);
}
