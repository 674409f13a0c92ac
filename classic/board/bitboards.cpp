/*
 * Builds the bitboard lookup tables declared in bitboards.h. A compile-time pass lays out three
 * rotated orderings of the 64 bits. init_bitboard_tables then fills the masks, the slider attacks
 * of every line for every 8-bit occupancy, the knight, king and pawn-attacker masks, the single
 * rotated bits and the castling masks. The inline lookups in the header index the slider tables
 * with a byte read from the plain or a rotated occupancy. init_bitboard_tables must run before any
 * lookup, and build_castling_masks can run again later with other home squares.
 */
#include "bitboards.h"

namespace {

constexpr int row_of_bit(int bit) { return bit / 8; }
constexpr int file_of_bit(int bit) { return bit % 8; }
// Rank index 0..7 (first..eighth) of a bit.
constexpr int rank_index_of_bit(int bit) { return 7 - row_of_bit(bit); }
// The inverse of row_of_bit and file_of_bit: a1 (file 0, rank 0) is bit 56 and h8 (7, 7) is bit 7.
constexpr int bit_at(int file, int rank_index) { return 8 * (7 - rank_index) + file; }

// r90, a1h8 and a8h1 are indexed by rotated bit and hold a board bit. The start and length tables
// are indexed by board bit.
struct RotationMaps {
    BitTable r90{};
    BitTable a1h8{};
    BitTable a8h1{};
    BitTable a1h8_start{};
    BitTable a1h8_length{};
    BitTable a8h1_start{};
    BitTable a8h1_length{};
};

constexpr RotationMaps make_rotation_maps() {
    RotationMaps maps{};
    // Rotated bit 8f + r takes square (f, r). For example, e2 is rotated bit 33 and board bit 52,
    // so each file becomes one byte with its first rank in the lowest bit.
    for (int file = 0; file < 8; ++file)
        for (int rank = 0; rank < 8; ++rank) maps.r90[8 * file + rank] = bit_at(file, rank);

    // a1-h8 diagonals: file - rank runs from -7 (a8) to 7 (h1); each is read
    // from its lower-left end.
    int next = 0;
    for (int d = -7; d <= 7; ++d) {
        // A positive d starts on the first rank at file d; otherwise the diagonal starts on the
        // a-file at rank -d. For example, d = -6 gives a7 then b8, length 2.
        const int file = d > 0 ? d : 0, rank = d > 0 ? 0 : -d;
        const int length = 8 - (d < 0 ? -d : d), start = next;
        for (int i = 0; i < length; ++i) {
            const int bit = bit_at(file + i, rank + i);
            // next passes over 0..63 once because the 15 lengths sum to 64, so the map is a
            // permutation and every board bit gets a start and a length.
            maps.a1h8[next++] = bit;
            maps.a1h8_start[bit] = start;
            maps.a1h8_length[bit] = length;
        }
    }
    // a8-h1 diagonals: file + rank runs from 14 (h8) down to 0 (a1); each is
    // read from its upper-left end.
    next = 0;
    for (int s = 14; s >= 0; --s) {
        // From s = 7 upward the diagonal starts on the eighth rank at file s - 7; below 7 it
        // starts on the a-file at rank s. s = 7 runs from a8 to h1, length 8, one rank down per
        // file.
        const int file = s >= 7 ? s - 7 : 0, rank = s >= 7 ? 7 : s;
        const int length = 8 - (s > 7 ? s - 7 : 7 - s), start = next;
        for (int i = 0; i < length; ++i) {
            const int bit = bit_at(file + i, rank - i);
            maps.a8h1[next++] = bit;
            maps.a8h1_start[bit] = start;
            maps.a8h1_length[bit] = length;
        }
    }
    return maps;
}

// Evaluated at compile time; the exported maps and init_line_attacks read it.
constexpr RotationMaps MAPS = make_rotation_maps();

// Rotated bit i copies board bit map[i], with one test for each of the 64 bits.
uint64_t rotate(uint64_t occupancy, const BitTable &map) {
    uint64_t rotated = 0;
    for (int i = 0; i < 64; ++i)
        if (occupancy & (uint64_t(1) << map[i])) rotated |= uint64_t(1) << i;
    return rotated;
}

// Squares attacked from square `at` of a line of `length` squares whose
// occupancy has bit i set for an occupied square i; line_bit(i) is the board
// bit of square i.
template <typename LineBit>
uint64_t line_attacks(int at, int length, unsigned occupancy, LineBit line_bit) {
    uint64_t attacks = 0;
    // The first occupied square in each direction is included and ends the walk, so a target man
    // counts as attacked. The own square at is never included, so its occupancy bit does not
    // matter.
    for (int i = at + 1; i < length; ++i) {
        attacks |= uint64_t(1) << line_bit(i);
        if (occupancy & (1u << i)) break;
    }
    for (int i = at - 1; i >= 0; --i) {
        attacks |= uint64_t(1) << line_bit(i);
        if (occupancy & (1u << i)) break;
    }
    return attacks;
}

// The squares a (file, rank) step away from bit, for each step that stays on the board.
template <std::size_t N>
uint64_t step_mask(int bit, const int (&steps)[N][2]) {
    uint64_t mask = 0;
    for (const auto &step : steps) {
        // Steps are (file, rank) with rank rising towards the eighth. A knight on a1 keeps only
        // (1, 2) and (2, 1), giving b3 and c2.
        const int file = file_of_bit(bit) + step[0], rank = rank_index_of_bit(bit) + step[1];
        if (file >= 0 && file <= 7 && rank >= 0 && rank <= 7) mask |= uint64_t(1) << bit_at(file, rank);
    }
    return mask;
}

constexpr int KNIGHT_STEPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int KING_STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// A white pawn attacks a square from one rank below it, a black pawn from one rank above.
constexpr int WHITE_PAWN_FROM[2][2] = {{-1, -1}, {1, -1}};
constexpr int BLACK_PAWN_FROM[2][2] = {{-1, 1}, {1, 1}};

void init_line_attacks() {
    for (int bit = 0; bit < 64; ++bit) {
        const int file = file_of_bit(bit), rank = rank_index_of_bit(bit), row = row_of_bit(bit);
        const int a1h8_start = MAPS.a1h8_start[bit], a8h1_start = MAPS.a8h1_start[bit];
        // Each square's position on its diagonal is found by scanning from the diagonal's start,
        // at most eight steps.
        int a1h8_position = 0, a8h1_position = 0;
        while (MAPS.a1h8[a1h8_start + a1h8_position] != bit) ++a1h8_position;
        while (MAPS.a8h1[a8h1_start + a8h1_position] != bit) ++a8h1_position;
        // All 256 indices are filled, including ones the lookups mask off and bits past a short
        // diagonal's length, which line_attacks never reads.
        for (unsigned occupancy = 0; occupancy < LINE_OCCUPANCIES; ++occupancy) {
            // On a rank the line position is the file and the board bit is 8 x row + file,
            // matching the byte the rank lookup shifts down. On a file the position is the rank
            // index, matching one byte of occupied_r90.
            RANK_ATTACKS[bit][occupancy] =
                line_attacks(file, 8, occupancy, [&](int i) { return 8 * row + i; });
            FILE_ATTACKS[bit][occupancy] =
                line_attacks(rank, 8, occupancy, [&](int i) { return bit_at(file, i); });
            // Diagonal positions count from the diagonal's start in rotated order, matching the
            // bits the diagonal lookups shift out of occupied_a1h8 and occupied_a8h1.
            A1H8_ATTACKS[bit][occupancy] = line_attacks(a1h8_position, MAPS.a1h8_length[bit], occupancy,
                                                        [&](int i) { return MAPS.a1h8[a1h8_start + i]; });
            A8H1_ATTACKS[bit][occupancy] = line_attacks(a8h1_position, MAPS.a8h1_length[bit], occupancy,
                                                        [&](int i) { return MAPS.a8h1[a8h1_start + i]; });
        }
        // Index 0 is the empty line, so these give whole rays. The line masks add back the own
        // square, which QUEEN_RAYS leaves out.
        A1H8_LINE_MASK[bit] = A1H8_ATTACKS[bit][0] | BIT_MASK[bit];
        A8H1_LINE_MASK[bit] = A8H1_ATTACKS[bit][0] | BIT_MASK[bit];
        QUEEN_RAYS[bit] = RANK_ATTACKS[bit][0] | FILE_ATTACKS[bit][0] | A1H8_ATTACKS[bit][0] | A8H1_ATTACKS[bit][0];
    }
}

// Which rotated bit holds each board bit.
void init_rotated_bits() {
    for (int i = 0; i < 64; ++i) {
        // Inverts the maps: rotated bit i is stored under the board bit map[i]. Since each map is
        // a permutation, every entry is written.
        ROT90_BIT[MAPS.r90[i]] = uint64_t(1) << i;
        ROT_A1H8_BIT[MAPS.a1h8[i]] = uint64_t(1) << i;
        ROT_A8H1_BIT[MAPS.a8h1[i]] = uint64_t(1) << i;
    }
    for (int bit = 0; bit < 64; ++bit) {
        ROT90_CLEAR[bit] = ~ROT90_BIT[bit];
        ROT_A1H8_CLEAR[bit] = ~ROT_A1H8_BIT[bit];
        ROT_A8H1_CLEAR[bit] = ~ROT_A8H1_BIT[bit];
    }
}

}  // namespace

// Copies of the compile-time maps, exported under the header's names.
const BitTable ROT90_MAP = MAPS.r90;
const BitTable ROT_A1H8_MAP = MAPS.a1h8;
const BitTable ROT_A8H1_MAP = MAPS.a8h1;
const BitTable A1H8_START = MAPS.a1h8_start;
const BitTable A1H8_LENGTH = MAPS.a1h8_length;
const BitTable A8H1_START = MAPS.a8h1_start;
const BitTable A8H1_LENGTH = MAPS.a8h1_length;

// Static storage, so all zero until init_bitboard_tables fills them.
uint64_t BIT_MASK[64];
uint64_t CLEAR_MASK[64];
uint64_t ROW_MASK[8];
uint64_t FILE_MASK[8];
uint64_t A1H8_LINE_MASK[64];
uint64_t A8H1_LINE_MASK[64];
uint64_t RANK_ATTACKS[64][LINE_OCCUPANCIES];
uint64_t FILE_ATTACKS[64][LINE_OCCUPANCIES];
uint64_t A1H8_ATTACKS[64][LINE_OCCUPANCIES];
uint64_t A8H1_ATTACKS[64][LINE_OCCUPANCIES];
uint64_t KNIGHT_ATTACKS[64];
uint64_t KING_ATTACKS[64];
uint64_t WHITE_PAWN_ATTACKERS[64];
uint64_t BLACK_PAWN_ATTACKERS[64];
uint64_t QUEEN_RAYS[64];
uint64_t ROT90_BIT[64];
uint64_t ROT90_CLEAR[64];
uint64_t ROT_A1H8_BIT[64];
uint64_t ROT_A1H8_CLEAR[64];
uint64_t ROT_A8H1_BIT[64];
uint64_t ROT_A8H1_CLEAR[64];
CastlingRotations CASTLING_ROTATED_MASKS[CASTLINGS];

uint64_t rotate_90(uint64_t occupancy) { return rotate(occupancy, ROT90_MAP); }
uint64_t rotate_45_diagonal(uint64_t occupancy) { return rotate(occupancy, ROT_A1H8_MAP); }
uint64_t rotate_45_antidiagonal(uint64_t occupancy) { return rotate(occupancy, ROT_A8H1_MAP); }

void init_bitboard_tables() {
    for (int bit = 0; bit < 64; ++bit) {
        BIT_MASK[bit] = uint64_t(1) << bit;
        CLEAR_MASK[bit] = ~BIT_MASK[bit];
    }
    for (int i = 0; i < 8; ++i) {
        // Row 0 is the eighth rank (bits 0..7); each file mask takes one bit from every byte.
        ROW_MASK[i] = uint64_t(0xFF) << (8 * i);
        FILE_MASK[i] = uint64_t(0x0101010101010101) << i;
    }
    // Runs after BIT_MASK is set, because the line masks read it. build_castling_masks below needs
    // BIT_MASK and the rotation maps too.
    init_line_attacks();
    for (int bit = 0; bit < 64; ++bit) {
        KNIGHT_ATTACKS[bit] = step_mask(bit, KNIGHT_STEPS);
        KING_ATTACKS[bit] = step_mask(bit, KING_STEPS);
        WHITE_PAWN_ATTACKERS[bit] = step_mask(bit, WHITE_PAWN_FROM);
        BLACK_PAWN_ATTACKERS[bit] = step_mask(bit, BLACK_PAWN_FROM);
    }
    init_rotated_bits();
    build_castling_masks(STANDARD_HOME_SQUARES);
}

void build_castling_masks(const int32_t (&homes)[HOME_SQUARES]) {
    // King from, king to, rook from, rook to, per castling in special order.
    const int32_t squares[CASTLINGS][4] = {
        {homes[WHITE_KING_HOME], SQ_G1, homes[WHITE_KING_ROOK_HOME], SQ_F1},
        {homes[WHITE_KING_HOME], SQ_C1, homes[WHITE_QUEEN_ROOK_HOME], SQ_D1},
        {homes[BLACK_KING_HOME], SQ_G8, homes[BLACK_KING_ROOK_HOME], SQ_F8},
        {homes[BLACK_KING_HOME], SQ_C8, homes[BLACK_QUEEN_ROOK_HOME], SQ_D8},
    };
    for (int c = 0; c < CASTLINGS; ++c) {
        uint64_t board = 0;
        // XOR instead of OR makes a square that is both vacated and filled cancel. For example, a
        // king starting on f1 with its rook landing there leaves f1's occupancy bit unchanged when
        // the mask is applied.
        for (int32_t square : squares[c])
            if (FILE_OF[square] != 0) board ^= BIT_MASK[MAILBOX_TO_BIT[square]];  // an unset home adds nothing
        CASTLING_ROTATED_MASKS[c] = {rotate_90(board), rotate_45_diagonal(board), rotate_45_antidiagonal(board)};
    }
}
