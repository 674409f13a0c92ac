// Shared set-up for the search floor's tests and those above it: the board
// fixture's capture and tables, with every global of the search floor put
// back as well.
#pragma once

#include "board_fixture.h"
#include "core_state.h"
#include "evaluation.h"
#include "hash_tables.h"
#include "search.h"
#include "settings.h"

class EngineTest : public CapturingFixture<CoreStateRestorer> {
protected:
    // Empty hash tables of the configured sizes, as a front end makes them.
    static void allocate_hash_tables() {
        main_hash.allocate();
        eval_hash.allocate();
        pawn_hash.allocate();
    }
};
