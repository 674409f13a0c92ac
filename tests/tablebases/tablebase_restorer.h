// Puts the tablebase library back as a test process finds it: no class
// registered, no whole side held in memory, no cache. Every fixture that
// loads tables, or lets the code under test load them, holds one.
#pragma once

#include "tablebases/class_table.h"
#include "tablebases/table_files.h"
#include "tablebases/tablebase.h"

class TablebaseLibraryRestorer {
public:
    TablebaseLibraryRestorer() = default;
    TablebaseLibraryRestorer(const TablebaseLibraryRestorer &) = delete;
    TablebaseLibraryRestorer &operator=(const TablebaseLibraryRestorer &) = delete;
    ~TablebaseLibraryRestorer() { forget_all_tables(); }

    static void forget_all_tables() {
        for (int id = 1; id <= TB_CLASS_COUNT; ++id)
            for (int side = 0; side < TB_SIDES; ++side) release_table_side(id, side);
        initialize_tablebases(nullptr);
        set_tablebase_cache(nullptr, 0);
    }
};
