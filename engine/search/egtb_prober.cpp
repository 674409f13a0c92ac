#include "egtb_prober.h"

#include "board.h"
#include "engine_io.h"

#include <tablebases/tablebase.h>

#include <cstdlib>

EgtbProber egtb_prober;

namespace {

// Values the library may hand back that are real distances or draws.
constexpr int TB_LARGEST_VALUE = 32766;
// Converting a value into a score on the engine's mate scale.
constexpr int MATE_SCORE_BASE = 32766;
constexpr int MATED_SCORE_BASE = 32765;

// The library counts squares from a1; the engine from a8.
int library_square(int square) { return square ^ 56; }

// One side's men as the library wants them, and its piece counts.
void collect_squares(const Board &b, int side, TablebasePieceList &list, int32_t *counts) {
    static constexpr int KIND_CODES[TB_PIECE_KINDS] = {WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK,
                                                       WHITE_QUEEN};
    const int offset = side == SIDE_WHITE ? 0 : 1;
    for (int k = 0; k < TB_PIECE_KINDS; ++k) {
        int found = 0;
        for (Bitboard men = b.piece_bb[KIND_CODES[k] + offset]; men; men &= men - 1, ++found)
            // A fourth man of a kind forms no class: count it, keep no square.
            if (found < TB_MEN_PER_KIND)
                list.square[tb_first_slot(TB_PAWN + k) + found] = library_square(__builtin_ctzll(men));
        counts[k] = found;
    }
    list.square[TB_SLOT_KING] = library_square(b.king_square[side == SIDE_WHITE ? COLOUR_WHITE : COLOUR_BLACK]);
}

void fail_cache() {
    log_print("I couldn't allocate EGTB cache\n");
    exit_program(1);
}

}  // namespace

EgtbProber::~EgtbProber() = default;  // the library may still hold the cache

void EgtbProber::init(const std::string &dirs, uint32_t bytes, bool log_cache_size) {
    if (!directories.empty() && directories == dirs) return;
    directories = dirs;
    log_print("Checking for endgame tablebases in %s\n", directories.c_str());
    max_men = initialize_tablebases(directories.c_str());
    if (max_men) {
        log_print("Using %d-men Endgame Tablebases\n", max_men);
        allocate_cache(bytes, log_cache_size);
    } else {
        log_print("The Endgames Tablebases were don't found\n");
    }
}

void EgtbProber::allocate_cache(uint32_t bytes, bool log_cache_size) {
    if (max_men == 0) return;
    cache_bytes = bytes;
    void *memory = std::realloc(cache, bytes ? bytes : 1);
    if (!memory) fail_cache();
    cache = memory;
    if (set_tablebase_cache(cache, bytes) == 0 && bytes != 0) fail_cache();
    if (log_cache_size)
        log_print("Allocated %u bytes for EGTB cache\n", cache_bytes);
}

bool EgtbProber::probe(Board &board, int ply, int &score) {
    ++probes;
    TablebasePieceList white{}, black{};
    int32_t counts[TB_MATERIAL_COUNTS] = {};
    collect_squares(board, SIDE_WHITE, white, counts);
    collect_squares(board, SIDE_BLACK, black, counts + TB_PIECE_KINDS);

    int id = find_table_id(counts);
    if (id == 0) return false;
    const bool white_to_move = board.side_to_move == SIDE_WHITE;
    const bool exchanged = id < 0;
    if (exchanged) id = -id;
    const TablebasePieceList &first = exchanged ? black : white;
    const TablebasePieceList &second = exchanged ? white : black;
    const int side = white_to_move != exchanged ? 0 : 1;
    if (!is_table_registered(id, side)) return false;

    const int ep = board.ep_square == NO_SQUARE ? TB_NO_EP_SQUARE : library_square(board.ep_square);
    const TablebaseIndexFunction index_of = get_index_function(id, side);
    if (!index_of) return false;
    const int value = probe_table_entry(id, side, index_of(first, second, ep, exchanged ? 1 : 0));
    // Anything beyond the mate distances is no value: it could not be scored.
    if (value > TB_LARGEST_VALUE || value < -TB_LARGEST_VALUE) return false;

    ++hits;
    if (value > 0)
        score = 2 * value - MATE_SCORE_BASE - ply;
    else if (value < 0)
        score = 2 * value + MATED_SCORE_BASE + ply;
    else
        score = 0;
    return true;
}
