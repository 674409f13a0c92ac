// The engine core's globals for test fixtures: the board floor's (settings,
// game board, piece values, castling tables, hooks) and the search floor's:
// the search, clock and statistics, the hash tables, the tablebase prober
// with the library's registrations and the book's random sequence.
#pragma once

#include "board_state.h"
#include "egtb_prober.h"
#include "evaluation.h"
#include "global_restorer.h"
#include "hash_tables.h"
#include "runtime_random.h"
#include "search.h"
#include "search_stats.h"
#include "time_control.h"

#include <tablebases/tablebase.h>

#include <string>

class CoreStateRestorer {
public:
    CoreStateRestorer() {
        // The board floor's state goes back first (board_ is destroyed
        // before search_): the hash tables and the prober come back after the
        // settings they are sized from.
        search_.on_restore([] { runtime_srand(RUNTIME_RAND_DEFAULT_SEED); });
        keep_hash_tables();
        keep_prober();
        search_.keep_all(searcher, search_stats, time_control, max_positional_deviation);
    }

private:
    // Tables a test made or resized come back at the size they had, empty;
    // tables it made where there were none stay, emptied.
    void keep_hash_tables() {
        search_.on_restore([buckets = main_hash.bucket_count, age = main_hash.age, evals = eval_hash.count,
                            pawns = pawn_hash.count] {
            if (buckets != 0 && main_hash.bucket_count != buckets) main_hash.allocate();
            main_hash.clear();
            main_hash.age = age;
            if (evals != 0 && eval_hash.count != evals) eval_hash.allocate();
            eval_hash.clear();
            if (pawns != 0 && pawn_hash.count != pawns) pawn_hash.allocate();
            pawn_hash.clear();
        });
    }
    // The library is loaded again only when a test changed what it holds;
    // the prober's counters come back in any case.
    void keep_prober() {
        search_.on_restore([directories = egtb_prober.directories, max_men = egtb_prober.max_men,
                            cache_bytes = egtb_prober.cache_bytes, probes = egtb_prober.probes,
                            hits = egtb_prober.hits] {
            if (egtb_prober.directories != directories || egtb_prober.max_men != max_men) {
                egtb_prober.directories.clear();
                egtb_prober.max_men = 0;
                if (directories.empty())
                    initialize_tablebases(nullptr);
                else
                    egtb_prober.init(directories, cache_bytes);
            } else if (max_men > 0 && egtb_prober.cache_bytes != cache_bytes) {
                egtb_prober.allocate_cache(cache_bytes);
            }
            egtb_prober.directories = directories;
            egtb_prober.max_men = max_men;
            egtb_prober.cache_bytes = cache_bytes;
            egtb_prober.probes = probes;
            egtb_prober.hits = hits;
        });
    }

    // Declared first, restored last.
    GlobalRestorer search_;
    BoardStateRestorer board_;
};
