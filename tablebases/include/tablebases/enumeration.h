// What every index function shares: the constant square tables, the two
// numberings of king pairs, and the enumeration tables (square ordinals and
// base tables) built once per run.
#pragma once

#include <cstdint>

// Square geometry (a1 = 0, h8 = 63)
constexpr int tb_file(int square) { return square & 7; }
constexpr int tb_rank(int square) { return square >> 3; }
constexpr int TB_FIRST_PAWN_SQUARE = 8;    // a2
constexpr int TB_LAST_PAWN_SQUARE = 55;    // h7
constexpr int TB_PAWN_SQUARES = 48;
constexpr int TB_FILE_D = 3;               // files a to d: 0 to 3
constexpr int TB_RANK_4 = 3;
constexpr int TB_FILE_MIRROR = 7;          // XOR: a-file <-> h-file
constexpr int TB_RANK_MIRROR = 56;         // XOR: first rank <-> eighth rank

// Constant square tables
struct TbSquareTable {
    int32_t value[64];
    constexpr int32_t operator[](int square) const { return value[square]; }
};
struct TbSquareFlags {
    uint8_t value[64];
    constexpr uint8_t operator[](int square) const { return value[square]; }
};

constexpr TbSquareTable make_transpose() {
    TbSquareTable t{};
    for (int s = 0; s < 64; ++s) t.value[s] = tb_file(s) * 8 + tb_rank(s);
    return t;
}
constexpr TbSquareTable make_pawn_mirror() {
    TbSquareTable t{};
    for (int s = 0; s < 64; ++s) t.value[s] = tb_file(s) > TB_FILE_D ? TB_FILE_MIRROR : 0;
    return t;
}
constexpr TbSquareTable make_pawnless_mirror() {
    TbSquareTable t{};
    for (int s = 0; s < 64; ++s)
        t.value[s] = (tb_file(s) > TB_FILE_D ? TB_FILE_MIRROR : 0) + (tb_rank(s) > TB_RANK_4 ? TB_RANK_MIRROR : 0);
    return t;
}
constexpr TbSquareFlags make_in_triangle() {
    TbSquareFlags t{};
    for (int s = 0; s < 64; ++s) t.value[s] = tb_file(s) <= TB_FILE_D && tb_rank(s) <= tb_file(s);
    return t;
}
constexpr TbSquareFlags make_off_diagonal() {
    TbSquareFlags t{};
    for (int s = 0; s < 64; ++s) t.value[s] = tb_file(s) != tb_rank(s);
    return t;
}
constexpr TbSquareFlags make_on_or_below_diagonal() {
    TbSquareFlags t{};
    for (int s = 0; s < 64; ++s) t.value[s] = tb_file(s) >= tb_rank(s);
    return t;
}

// Reflection in the a1-h8 diagonal.
inline constexpr TbSquareTable TB_TRANSPOSE = make_transpose();
// Per king square: the XOR that brings it onto files a to d.
inline constexpr TbSquareTable TB_PAWN_MIRROR = make_pawn_mirror();
// Per king square: the XOR that brings it into the quadrant a1-d4.
inline constexpr TbSquareTable TB_PAWNLESS_MIRROR = make_pawnless_mirror();
// Per invert flag: the XOR that turns the board upside down.
inline constexpr int32_t TB_INVERT_MASK[2] = {0, TB_RANK_MIRROR};
// The ten squares a1-d1, b2-d2, c3-d3, d4.
inline constexpr TbSquareFlags TB_IN_TRIANGLE = make_in_triangle();
inline constexpr TbSquareFlags TB_OFF_DIAGONAL = make_off_diagonal();
inline constexpr TbSquareFlags TB_ON_OR_BELOW_DIAGONAL = make_on_or_below_diagonal();

// King pairs
// [first king][second king], the first king being the side to move's; pairs are
// numbered in increasing order of the first king's square, then the second's.
constexpr int16_t TB_NO_KING_PAIR = 4000;
constexpr int TB_KING_PAIRS_PAWNS = 1806;      // first king on files a to d
constexpr int TB_KING_PAIRS_PAWNLESS = 462;    // first king in the triangle

constexpr bool tb_kings_touch(int a, int b) {
    int df = tb_file(a) - tb_file(b), dr = tb_rank(a) - tb_rank(b);
    return df >= -1 && df <= 1 && dr >= -1 && dr <= 1;
}

struct TbKingPairTable {
    int16_t value[64][64];
    constexpr const int16_t *operator[](int first_king) const { return value[first_king]; }
};

constexpr TbKingPairTable make_king_pairs(bool pawnless) {
    TbKingPairTable t{};
    int16_t next = 0;
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            bool first_allowed = pawnless ? TB_IN_TRIANGLE[a] == 1 : tb_file(a) <= TB_FILE_D;
            bool second_allowed = !tb_kings_touch(a, b) &&
                                  (!pawnless || TB_OFF_DIAGONAL[a] || TB_ON_OR_BELOW_DIAGONAL[b]);
            t.value[a][b] = first_allowed && second_allowed ? next++ : TB_NO_KING_PAIR;
        }
    return t;
}

inline constexpr TbKingPairTable TB_KING_PAIR_PAWNS = make_king_pairs(false);
inline constexpr TbKingPairTable TB_KING_PAIR_PAWNLESS = make_king_pairs(true);

// Kinds of the enumeration: a pawn of the side not to move (counted relative to
// its own king), then a pawn, knight, bishop, rook or queen of the side to move
// (counted relative to the other king). The last five share the numbers of
// TablebasePieceKind.
enum EnumerationKind : uint8_t {
    KIND_OTHER_PAWN = 0,
    KIND_PAWN = 1,
    KIND_KNIGHT = 2,
    KIND_BISHOP = 3,
    KIND_ROOK = 4,
    KIND_QUEEN = 5,
};
constexpr int TB_ENUMERATION_KINDS = 6;
constexpr uint8_t TB_NOT_ALLOWED = 255;   // square_ordinal of a square the kind may not use

// Enumeration tables
// Base tables hold, per king-pair number, the combinations of all pairs numbered
// before it, for the pawn set (1806 pairs, classes with pawns) and the pawnless
// set (462 pairs, knights to queens only); indexed by kinds in descending order,
// [higher][lower]. The totals count the combinations of all pairs.
struct EnumerationTables {
    // [kind][reference king * 64 + square]: ordinal of the square among those
    // the kind may use, or TB_NOT_ALLOWED.
    uint8_t *square_ordinal[TB_ENUMERATION_KINDS];
    uint8_t square_count[TB_ENUMERATION_KINDS][64];

    int32_t *single_base_pawns[TB_ENUMERATION_KINDS];
    int32_t *single_base_pawnless[TB_ENUMERATION_KINDS];
    int32_t *pair_base_pawns[TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS];
    int32_t *pair_base_pawnless[TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS];
    int32_t *triple_base_pawns[TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS];
    int32_t *triple_base_pawnless[TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS];

    int64_t single_total_pawns[TB_ENUMERATION_KINDS];
    int64_t single_total_pawnless[TB_ENUMERATION_KINDS];
    int64_t pair_total_pawns[TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS];
    int64_t pair_total_pawnless[TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS];
    int64_t triple_total_pawns[TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS];
    int64_t triple_total_pawnless[TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS][TB_ENUMERATION_KINDS];

    bool built;
};

extern EnumerationTables enumeration_tables;

constexpr int TB_ORDINAL_TABLE_BYTES = 64 * 64;

// Builds the tables; only the first call of a run builds anything.
void build_enumeration_tables();

// The base table of one to three kinds (any order) over one king-pair set, and
// its total; null and 0 when it does not exist.
const int32_t *find_base_table(bool pawns, int kind_count, const uint8_t *kinds, int64_t *total);

inline uint8_t ordinal_of(int kind, int reference_king, int square) {
    return enumeration_tables.square_ordinal[kind][reference_king * 64 + square];
}
