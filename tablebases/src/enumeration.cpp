// Builds the square ordinals and base tables that the index functions read.

#include "tablebases/enumeration.h"

#include <cassert>

#include "tablebases/tablebase.h"

EnumerationTables enumeration_tables;

namespace {

constexpr int KNIGHT_JUMPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2},
                                    {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

bool knight_apart(int i, int j) {
    for (const auto &jump : KNIGHT_JUMPS)
        if (tb_file(j) + jump[0] == tb_file(i) && tb_rank(j) + jump[1] == tb_rank(i)) return true;
    return false;
}

// Whether a man of the kind may stand on j while the reference king stands on i:
// the side to move's men never give that king a contact check.
bool square_allowed(int kind, int i, int j) {
    if (j == i) return false;
    int df = tb_file(j) - tb_file(i), dr = tb_rank(j) - tb_rank(i);
    bool diagonal_neighbour = (df == 1 || df == -1) && (dr == 1 || dr == -1);
    bool orthogonal_neighbour = (df == 0 && (dr == 1 || dr == -1)) || (dr == 0 && (df == 1 || df == -1));
    switch (kind) {
    case KIND_OTHER_PAWN: return true;
    case KIND_PAWN:       // a pawn moving toward the eighth rank attacks j + 7 and j + 9
        return !(i == j + 7 && tb_file(j) != 0) && !(i == j + 9 && tb_file(j) != 7);
    case KIND_KNIGHT:     return !knight_apart(i, j);
    case KIND_BISHOP:     return !diagonal_neighbour;
    case KIND_ROOK:       return !orthogonal_neighbour;
    default:              return !diagonal_neighbour && !orthogonal_neighbour;
    }
}

bool is_pawn_kind(int kind) { return kind == KIND_OTHER_PAWN || kind == KIND_PAWN; }

int32_t *alloc_base_table(bool pawns) {
    int pairs = pawns ? TB_KING_PAIRS_PAWNS : TB_KING_PAIRS_PAWNLESS;
    return static_cast<int32_t *>(alloc_tablebase_memory(sizeof(int32_t) * pairs));
}

void build_square_ordinals(int kind) {
    uint8_t *ordinal = static_cast<uint8_t *>(alloc_tablebase_memory(TB_ORDINAL_TABLE_BYTES));
    int first = is_pawn_kind(kind) ? TB_FIRST_PAWN_SQUARE : 0;
    int last = is_pawn_kind(kind) ? TB_LAST_PAWN_SQUARE : TB_SQUARE_COUNT - 1;
    for (int i = 0; i < TB_SQUARE_COUNT; ++i) {
        int given = 0;
        for (int j = 0; j < TB_SQUARE_COUNT; ++j)
            ordinal[i * 64 + j] = j >= first && j <= last && square_allowed(kind, i, j)
                                      ? uint8_t(given++) : TB_NOT_ALLOWED;
        enumeration_tables.square_count[kind][i] = uint8_t(given);
    }
    enumeration_tables.square_ordinal[kind] = ordinal;
}

// Squares left to a man of the kind for the king pair (a, b): those allowed
// relative to b, less the one a occupies.
int64_t squares_left(int kind, int a, int b) {
    return enumeration_tables.square_count[kind][b] - (ordinal_of(kind, b, a) != TB_NOT_ALLOWED);
}

// Combinations of one to three men of the given kinds (like kinds adjacent) for a king pair.
int64_t combinations(int count, const int *kinds, int a, int b) {
    int64_t product = 1;
    for (int i = 0; i < count;) {
        int like = 1;
        while (i + like < count && kinds[i + like] == kinds[i]) ++like;
        int64_t n = squares_left(kinds[i], a, b);
        product *= like == 1 ? n : like == 2 ? n * (n - 1) / 2 : n * (n - 1) * (n - 2) / 6;
        i += like;
    }
    return product;
}

// Fills one base table over a king-pair set, walking the pairs in numbering order.
int64_t fill_base_table(int32_t *table, bool pawns, int count, const int *kinds) {
    const TbKingPairTable &pairs = pawns ? TB_KING_PAIR_PAWNS : TB_KING_PAIR_PAWNLESS;
    int64_t sum = 0;
    for (int a = 0; a < TB_SQUARE_COUNT; ++a)
        for (int b = 0; b < TB_SQUARE_COUNT; ++b) {
            int k = pairs[a][b];
            if (k == TB_NO_KING_PAIR) continue;
            assert(sum <= INT32_MAX);
            table[k] = int32_t(sum);
            sum += combinations(count, kinds, a, b);
        }
    return sum;
}

void build_single_bases(int k) {
    EnumerationTables &t = enumeration_tables;
    const int kinds[1] = {k};
    t.single_base_pawns[k] = alloc_base_table(true);
    t.single_total_pawns[k] = fill_base_table(t.single_base_pawns[k], true, 1, kinds);
    if (k >= KIND_KNIGHT) {
        t.single_base_pawnless[k] = alloc_base_table(false);
        t.single_total_pawnless[k] = fill_base_table(t.single_base_pawnless[k], false, 1, kinds);
    }
}

void build_pair_bases(int k, int l) {
    EnumerationTables &t = enumeration_tables;
    const int kinds[2] = {k, l};
    t.pair_base_pawns[k][l] = alloc_base_table(true);
    t.pair_total_pawns[k][l] = fill_base_table(t.pair_base_pawns[k][l], true, 2, kinds);
    if (l >= KIND_KNIGHT) {
        t.pair_base_pawnless[k][l] = alloc_base_table(false);
        t.pair_total_pawnless[k][l] = fill_base_table(t.pair_base_pawnless[k][l], false, 2, kinds);
    }
}

void build_triple_bases(int k, int l, int m) {
    EnumerationTables &t = enumeration_tables;
    const int kinds[3] = {k, l, m};
    t.triple_base_pawns[k][l][m] = alloc_base_table(true);
    t.triple_total_pawns[k][l][m] = fill_base_table(t.triple_base_pawns[k][l][m], true, 3, kinds);
    if (m >= KIND_KNIGHT) {
        t.triple_base_pawnless[k][l][m] = alloc_base_table(false);
        t.triple_total_pawnless[k][l][m] =
            fill_base_table(t.triple_base_pawnless[k][l][m], false, 3, kinds);
    }
}

}  // namespace

void build_enumeration_tables() {
    if (enumeration_tables.built) return;
    for (int k = KIND_OTHER_PAWN; k <= KIND_QUEEN; ++k) build_square_ordinals(k);
    // The other side's pawns combine only with each other; the side to move's
    // men combine in every descending order.
    for (int k = KIND_OTHER_PAWN; k <= KIND_QUEEN; ++k) {
        build_single_bases(k);
        int lowest = k == KIND_OTHER_PAWN ? KIND_OTHER_PAWN : KIND_PAWN;
        for (int l = lowest; l <= k; ++l) {
            build_pair_bases(k, l);
            for (int m = lowest; m <= l; ++m) build_triple_bases(k, l, m);
        }
    }
    enumeration_tables.built = true;
}

const int32_t *find_base_table(bool pawns, int kind_count, const uint8_t *kinds, int64_t *total) {
    int k[3] = {0, 0, 0};
    for (int i = 0; i < kind_count; ++i) k[i] = kinds[i];
    // Descending order.
    for (int i = 0; i < kind_count; ++i)
        for (int j = i + 1; j < kind_count; ++j)
            if (k[j] > k[i]) {
                int swap = k[i];
                k[i] = k[j];
                k[j] = swap;
            }
    const EnumerationTables &t = enumeration_tables;
    const int32_t *table = nullptr;
    int64_t sum = 0;
    if (kind_count == 1) {
        table = pawns ? t.single_base_pawns[k[0]] : t.single_base_pawnless[k[0]];
        sum = pawns ? t.single_total_pawns[k[0]] : t.single_total_pawnless[k[0]];
    } else if (kind_count == 2) {
        table = pawns ? t.pair_base_pawns[k[0]][k[1]] : t.pair_base_pawnless[k[0]][k[1]];
        sum = pawns ? t.pair_total_pawns[k[0]][k[1]] : t.pair_total_pawnless[k[0]][k[1]];
    } else if (kind_count == 3) {
        table = pawns ? t.triple_base_pawns[k[0]][k[1]][k[2]] : t.triple_base_pawnless[k[0]][k[1]][k[2]];
        sum = pawns ? t.triple_total_pawns[k[0]][k[1]][k[2]] : t.triple_total_pawnless[k[0]][k[1]][k[2]];
    }
    if (total) *total = table ? sum : 0;
    return table;
}
