#include "tablebase_glue.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include <tablebases/emd.h>
#include <tablebases/tablebase.h>

#include "board.h"
#include "configuration.h"
#include "hash.h"
#include "output.h"
#include "search.h"
#include "search_stats.h"

void *tablebase_cache_memory = nullptr;

namespace {

// The library's values: V > 0 mates in 32767 - V moves, V < 0 is mated in
// V + 32766 moves. Anything beyond (the library's "no value" among them) is
// no distance the engine could score.
constexpr int LARGEST_TABLE_VALUE = 32766;
// A mate in n moves for the side to move is MATE_SCORE + 1 - 2n - search_ply,
// being mated in n moves -(MATE_SCORE - 2n - search_ply); in table values:
constexpr int32_t WIN_SCORE_BASE = 55533;   // 2 x 32767 - (MATE_SCORE + 1)
constexpr int32_t LOSS_SCORE_BASE = 55532;  // 2 x 32766 - MATE_SCORE
static_assert(WIN_SCORE_BASE == 2 * 32767 - (MATE_SCORE + 1), "mate in n at 10001 - 2n - ply");
static_assert(LOSS_SCORE_BASE == 2 * 32766 - MATE_SCORE, "mated in n at -(10000 - 2n - ply)");

constexpr int BYTES_PER_KILOBYTE = 1024;
constexpr char DIRECTORY_LIST_SEPARATORS[] = ",;";

// The library's kind of a man by piece code; kings and non-men are 0.
constexpr int32_t KIND_OF_CODE[PIECE_CODES] = {
    TB_NO_PIECE, TB_PAWN,  TB_PAWN,  TB_KNIGHT, TB_KNIGHT, TB_NO_PIECE, TB_NO_PIECE,
    TB_ROOK,     TB_ROOK,  TB_QUEEN, TB_QUEEN,  TB_BISHOP, TB_BISHOP,   TB_NO_PIECE,
};

// One side's men as the library takes them, with the number of men collected
// (the king included), which may pass the list's room: men beyond it are
// counted but not written.
struct CollectedSide {
    TablebasePieceList list;
    int entries;
};

void start_side(CollectedSide &side, int32_t king_square) {
    side.list = TablebasePieceList{};
    side.list.kind[0] = TB_KING;
    side.list.square[0] = tablebase_square(king_square);
    side.entries = 1;
}

void append_man(CollectedSide &side, int32_t kind, int32_t square) {
    if (side.entries < TB_LIST_SLOTS) {
        side.list.kind[side.entries] = kind;
        side.list.square[side.entries] = tablebase_square(square);
    }
    ++side.entries;
}

// The en-passant square in the library's numbering, only when a pawn of the
// side to move stands beside the pawn that passed it; else none.
int32_t en_passant_for_library() {
    if (ep_square == 0) return TB_NO_EP_SQUARE;
    const bool white = side_to_move == WHITE;
    const int32_t beside_left = white ? ep_square - STEP_DIAGONAL_UP_RIGHT : ep_square + STEP_DIAGONAL_UP_LEFT;
    const int32_t beside_right = white ? ep_square - STEP_DIAGONAL_UP_LEFT : ep_square + STEP_DIAGONAL_UP_RIGHT;
    const int32_t own_pawn = white ? WHITE_PAWN : BLACK_PAWN;
    if (mailbox[beside_left] == own_pawn || mailbox[beside_right] == own_pawn) return tablebase_square(ep_square);
    return TB_NO_EP_SQUARE;
}

// The table value as a score on the engine's mate scale.
int32_t score_of_value(int value) {
    if (value > 0) return 2 * value - WIN_SCORE_BASE - search_ply;
    if (value < 0) return 2 * value + LOSS_SCORE_BASE + search_ply;
    return 0;
}

// The directory list to load: each directory as written when it exists,
// else lower-cased (configured_path); a spelling that is no longer the
// lower-cased list's (the directory was set another way since) is not used.
std::string directory_list_to_load() {
    const std::string lowered = egtb_directory;
    std::string written = egtb_directory_as_written;
    bool same = written.size() == lowered.size();
    for (std::size_t i = 0; same && i < written.size(); ++i)
        same = std::tolower(static_cast<unsigned char>(written[i])) ==
               std::tolower(static_cast<unsigned char>(lowered[i]));
    if (!same) written = lowered;

    std::string list;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = lowered.find_first_of(DIRECTORY_LIST_SEPARATORS, start);
        const std::size_t length = (end == std::string::npos ? lowered.size() : end) - start;
        list += configured_path(written.substr(start, length).c_str(), lowered.substr(start, length).c_str());
        if (end == std::string::npos) return list;
        list += lowered[end];
        start = end + 1;
    }
}

}  // namespace

int32_t tablebase_square(int32_t mailbox_square) {
    return FILE_OF[mailbox_square] + 8 * RANK_OF[mailbox_square] - 9;
}

void tablebase_init() {
    namespace m = tablebase_glue_messages;
    // Step 1. Say where we look.
    print_out(say(m::CHECKING), egtb_directory);

    // Step 2. Load what is there.
    const std::string list = directory_list_to_load();
    tablebase_men = initialize_tablebases(list.c_str());
    tablebase_probe_hook = tablebase_men ? tablebase_probe : nullptr;

    // Step 3. Report it; the Spanish text leaves out the second number.
    const int kilobytes = int((emd_allocation_total + BYTES_PER_KILOBYTE - 1) / BYTES_PER_KILOBYTE);
    print_out(say(m::USING), int(tablebase_men), kilobytes);

    // Steps 4 to 7. With tables, the cache.
    tablebase_allocate_cache();
}

int64_t tablebase_cache_size() {
    if (egtb_cache_bytes > TABLEBASE_LARGEST_CACHE_BYTES) return TABLEBASE_LARGEST_CACHE_BYTES;
    return egtb_cache_bytes < 0 ? 0 : egtb_cache_bytes;
}

void tablebase_allocate_cache() {
    namespace m = tablebase_glue_messages;
    if (tablebase_men == 0) return;
    const int64_t bytes = tablebase_cache_size();

    // The library lets go of the old memory when it is handed the new one; no
    // probe runs in between. A size of 0 still keeps a block of its own.
    void *memory = std::realloc(tablebase_cache_memory, bytes > 0 ? std::size_t(bytes) : 1);
    if (memory == nullptr && bytes != 0) {
        print_out("%s", say(m::NO_CACHE_MEMORY));
        exit_engine(1);
    }
    if (memory != nullptr) tablebase_cache_memory = memory;
    if (set_tablebase_cache(tablebase_cache_memory, uint32_t(bytes)) == 0 && bytes != 0) {
        print_out("%s", say(m::CACHE_REFUSED));
        exit_engine(1);
    }
    print_out(say(m::CACHE_ALLOCATED), int(bytes));
}

int32_t tablebase_probe() {
    // Step 1. Count the probe.
    ++search_counters.tablebase_probes;

    // Step 2. Each side's men, king first, and the ten counts of the material.
    // A position set up by hand may lack a king or have two; no table knows it.
    if (piece_list.code_count[WHITE_KING] != 1 || piece_list.code_count[BLACK_KING] != 1)
        return EGTB_NO_RESULT;
    CollectedSide white, black;
    start_side(white, white_king_square);
    start_side(black, black_king_square);
    int32_t counts[TB_MATERIAL_COUNTS] = {};
    for (int slot = 1, seen = 0; seen < piece_list.count && slot < PIECE_SLOTS; ++slot) {
        const int32_t square = piece_list.squares[slot];
        if (square == 0) continue;
        ++seen;
        const int32_t code = mailbox[square];
        const int32_t kind = KIND_OF_CODE[code];
        if (kind == TB_NO_PIECE) continue;
        const bool is_white = is_white_man(code);
        append_man(is_white ? white : black, kind, square);
        ++counts[(is_white ? 0 : TB_PIECE_KINDS) + kind - TB_PAWN];
    }

    // Step 3. Three men on one side besides its king are never probed.
    if (white.entries > TABLEBASE_MOST_MEN_PER_SIDE + 1 || black.entries > TABLEBASE_MOST_MEN_PER_SIDE + 1)
        return EGTB_NO_RESULT;

    // Steps 4 and 5. The class; a negative id is stored with the colours exchanged.
    int id = find_table_id(counts);
    if (id == 0) return EGTB_NO_RESULT;
    const bool exchanged = id < 0;
    if (exchanged) id = -id;
    const TablebasePieceList &first = exchanged ? black.list : white.list;
    const TablebasePieceList &second = exchanged ? white.list : black.list;
    const int side = (side_to_move == WHITE) != exchanged ? 0 : 1;

    // Step 6. A file of that side to move must be there.
    if (!is_table_registered(id, side)) return EGTB_NO_RESULT;
    const TablebaseIndexFunction index_of = get_index_function(id, side);
    if (index_of == nullptr) return EGTB_NO_RESULT;

    // Steps 7 to 9. The entry of the position.
    const TablebaseIndex index = index_of(first, second, en_passant_for_library(), exchanged ? 1 : 0);
    const int value = probe_table_entry(id, side, index);
    if (value > LARGEST_TABLE_VALUE || value < -LARGEST_TABLE_VALUE) return EGTB_NO_RESULT;

    // Step 10. A hit, scored from this ply.
    ++search_counters.tablebase_hits;
    return score_of_value(value);
}
