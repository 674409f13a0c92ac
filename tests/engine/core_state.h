// The engine core's globals for test fixtures: the tables every test needs,
// built once, and a restorer that puts back everything of the core a test may
// change: settings, the game board, the search, clock and statistics, the
// hash tables, the tablebase prober with the library's registrations, the
// castling tables, the output hooks and the book's random sequence.
#pragma once

#include "bitboard.h"
#include "board.h"
#include "egtb_prober.h"
#include "engine_io.h"
#include "evaluation.h"
#include "global_restorer.h"
#include "hash_tables.h"
#include "runtime_random.h"
#include "search.h"
#include "search_stats.h"
#include "settings.h"
#include "time_control.h"

#include <tablebases/tablebase.h>

#include <string>

// Builds the move tables, the position keys and the piece values, once per
// process and before any restorer keeps them.
inline void build_core_tables() {
    static bool built = false;
    if (built) return;
    init_tables();
    game_board.init_zobrist_keys();
    update_piece_values();
    built = true;
}

class CoreStateRestorer {
public:
    CoreStateRestorer() {
        build_core_tables();
        // Put back in the reverse order: the hash tables and the prober after
        // the settings they are sized from; the hooks first, so that nothing
        // the restoring logs reaches a test's sink, which may be gone by then.
        saved_.on_restore([] { runtime_srand(RUNTIME_RAND_DEFAULT_SEED); });
        keep_hash_tables();
        keep_prober();
        keep_settings();
        saved_.keep_all(game_board, key_generator, searcher, search_stats, time_control, piece_value,
                        max_positional_deviation);
        saved_.keep_all(castle_mask, castle_empty, castle_safe, castle_delta, castle_delta_r90, castle_delta_a1h8,
                        castle_delta_a8h1);
        saved_.on_restore(reset_hooks);
    }

    // Printed text to standard output, no log, no exit clean-up, no input:
    // the core as a process starts it.
    static void reset_hooks() {
        set_output_sink(nullptr);
        set_log_sink(nullptr);
        set_exit_hook(nullptr);
        set_input_poll(nullptr);
    }

private:
    void keep_settings() {
        saved_.keep_all(HashMB, PHashMB, EHashMB, OPNBookFile, LogFolder, EGTBDir, EGTBCacheMB, Resign, ResignValue,
                        CreateLog, LogInSingleFile, UniqueLogPerGame, OpeningsBook, ExtraInfo, LazyEval, NullMove,
                        Futility, DeltaPrune, IID, AspirationWindow, NullMoveMin, NullMoveMax, CheckExtension,
                        RecapExtension, SingleRepCheckExtension, MateThreatExtension, PawnPushExtension, PawnValue,
                        KnightValue, BishopValue, RookValue, QueenValue, Variant);
    }
    // Tables a test made or resized come back at the size they had, empty;
    // tables it made where there were none stay, emptied.
    void keep_hash_tables() {
        saved_.on_restore([buckets = main_hash.bucket_count, age = main_hash.age, evals = eval_hash.count,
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
        saved_.on_restore([directories = egtb_prober.directories, max_men = egtb_prober.max_men,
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

    GlobalRestorer saved_;
};
