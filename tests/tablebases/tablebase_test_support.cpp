/*
 * Turns text into the library's inputs for tests: square names, piece lists in either
 * configuration, and indexes through the class table's functions. index_of calls build_tables
 * first, so the shared tables exist before an index function runs.
 */
#include "tablebase_test_support.h"

#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "tablebases/class_table.h"

int value_of_byte(uint8_t b) { return tablebase_value_from_byte(int8_t(b)); }

int initialize_seen(const std::string &list) {
    // File descriptor 1 now refers to stderr, so anything the library prints to stdout lands on
    // stderr.
    dup2(2, 1);
    return initialize_tablebases(list.c_str());
}

int square_of(const std::string &name) {
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8') return -1;
    // Rank times eight plus file: "e4" gives (4-1)*8 + 4 = 28.
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

namespace {

int kind_of_letter(char letter) {
    switch (letter) {
    case 'P': return TB_PAWN;
    case 'N': return TB_KNIGHT;
    case 'B': return TB_BISHOP;
    case 'R': return TB_ROOK;
    case 'Q': return TB_QUEEN;
    case 'K': return TB_KING;
    default: throw std::invalid_argument(std::string("no man ") + letter);
    }
}

}  // namespace

TablebasePieceList make_list(const std::string &men) {
    TablebasePieceList list{};
    std::istringstream in(men);
    std::string man;
#if TB_CLASSIC_CONFIGURATION
    int slot = 1;
    while (in >> man) {
        int kind = kind_of_letter(man[0]);
        int square = square_of(man.substr(1));
        // The king always takes slot 0; the other men take slots 1, 2, 3 in the order written.
        int at = kind == TB_KING ? 0 : slot++;
        list.kind[at] = kind;
        list.square[at] = square;
    }
#else
    int used[TB_PIECE_KINDS] = {};
    while (in >> man) {
        int kind = kind_of_letter(man[0]);
        int square = square_of(man.substr(1));
        // Each further man of a kind takes the next slot after that kind's first slot, counted in
        // used.
        if (kind == TB_KING)
            list.square[TB_SLOT_KING] = square;
        else
            list.square[tb_first_slot(kind) + used[kind - TB_PAWN]++] = square;
    }
#endif
    return list;
}

void build_tables() {
    // Static, so initialisation happens only on the first call in a process.
    static bool built = false;
    if (!built) initialize_tablebases(nullptr);
    built = true;
}

TablebaseIndex index_of(const char *class_name, int side, const std::string &first,
                        const std::string &second, const std::string &en_passant, int invert) {
    build_tables();
    int id = class_id_by_name(class_name);
    if (id == 0) throw std::invalid_argument(std::string("no class ") + class_name);
    TablebasePieceList a = make_list(first), b = make_list(second);
    // Text other than "-" goes through square_of, which yields -1 for a bad name.
    int ep = en_passant == "-" ? TB_NO_EP_SQUARE : square_of(en_passant);
    return get_index_function(id, side)(a, b, ep, invert);
}
