/*
 * Fills, through init_tables, the lookup tables the board code reads. These are square and line
 * masks, knight, king and pawn attacks, and slider attacks and mobility looked up by the occupancy
 * of one rank, file or diagonal. They also include empty-board rays, line directions and the
 * squares between two squares, pawn spans, rotated bits and castling masks. Some fillers read
 * tables that earlier fillers wrote, so init_tables calls them in a fixed order. Row numbers fall
 * as a white pawn advances, since its captures go to square - 9 and square - 7.
 */
#include "bitboard.h"

#include <cstdlib>
#include <utility>

#include "pieces.h"

Bitboard bit_mask[BOARD_SQUARES];
Bitboard clear_mask[BOARD_SQUARES];
Bitboard file_mask[BOARD_FILES];
Bitboard rank_mask[BOARD_ROWS];
Bitboard light_squares;
Bitboard dark_squares;

// pawn_attacks[side][square] holds the squares a pawn of that side standing on square captures on.
Bitboard knight_attacks[BOARD_SQUARES];
Bitboard king_attacks[BOARD_SQUARES];
Bitboard pawn_attacks[2][BOARD_SQUARES];

// Looked up by the occupancy of the line's six inner squares; file_attacks takes the file's bits
// in R90_MAP order.
Bitboard rank_attacks[BOARD_SQUARES][INNER_LINE_PATTERNS];
Bitboard file_attacks[BOARD_SQUARES][INNER_LINE_PATTERNS];
// Looked up by the occupancy of the square's diagonal, one bit per diagonal square in map order.
// For a diagonal of n squares, only the first 1 << n entries are written.
Bitboard a1h8_attacks[BOARD_SQUARES][LINE_PATTERNS];
Bitboard a8h1_attacks[BOARD_SQUARES][LINE_PATTERNS];

// Rank and file entries count the attacked squares, while diagonal entries weigh them by
// CENTRE_WEIGHT.
uint8_t rank_mobility[BOARD_SQUARES][LINE_PATTERNS];
uint8_t file_mobility[BOARD_SQUARES][LINE_PATTERNS];
uint8_t a1h8_mobility[BOARD_SQUARES][LINE_PATTERNS];
uint8_t a8h1_mobility[BOARD_SQUARES][LINE_PATTERNS];

Bitboard rook_rays[BOARD_SQUARES];
Bitboard bishop_rays[BOARD_SQUARES];
Bitboard queen_rays[BOARD_SQUARES];

// direction[from][to] is the line code leading from one square to the other, or NO_DIRECTION;
// between holds the squares strictly between them on that line.
int32_t direction[BOARD_SQUARES][BOARD_SQUARES];
Bitboard between[BOARD_SQUARES][BOARD_SQUARES];
// direction_rays[code][square] holds every square from square to the board's edge along that line
// code.
Bitboard direction_rays[DIRECTION_CODES][BOARD_SQUARES];

// Squares of the same file at lower (north) or higher (south) square numbers; the adjacent spans
// do the same for the two neighbouring files.
Bitboard north_span[BOARD_SQUARES];
Bitboard south_span[BOARD_SQUARES];
Bitboard adjacent_north[BOARD_SQUARES];
Bitboard adjacent_south[BOARD_SQUARES];
int32_t mirror_square[BOARD_SQUARES];

int32_t a1h8_index[BOARD_SQUARES];
int32_t a8h1_index[BOARD_SQUARES];
int32_t a1h8_line_mask[BOARD_SQUARES];
int32_t a8h1_line_mask[BOARD_SQUARES];
Bitboard r90_bit[BOARD_SQUARES];
Bitboard a1h8_bit[BOARD_SQUARES];
Bitboard a8h1_bit[BOARD_SQUARES];
Bitboard r90_clear[BOARD_SQUARES];
Bitboard a1h8_clear[BOARD_SQUARES];
Bitboard a8h1_clear[BOARD_SQUARES];

// castle_mask holds the rights that survive a move from or to each square. The per-kind tables
// hold what each castling needs empty, what it needs unattacked and what it toggles, in plain and
// rotated orders.
int32_t castle_mask[BOARD_SQUARES];
Bitboard castle_empty[CASTLING_KINDS];
Bitboard castle_safe[CASTLING_KINDS];
Bitboard castle_delta[CASTLING_KINDS];
Bitboard castle_delta_r90[CASTLING_KINDS];
Bitboard castle_delta_a1h8[CASTLING_KINDS];
Bitboard castle_delta_a8h1[CASTLING_KINDS];

namespace {

// Leaper steps as square differences; a step is taken only when the target
// lies within the given king distance, so that no step wraps round an edge.
constexpr int KNIGHT_STEPS[8] = {-17, -15, -6, 10, 17, 15, 6, -10};
constexpr int KING_STEPS[8] = {-9, -7, -8, 7, 9, 8, -1, 1};
// Example: from file 7, the step +10 lands two rows on at file 1. king_distance is then 6, above
// KNIGHT_REACH, so the wrapped target is dropped.
constexpr int KNIGHT_REACH = 2;
constexpr int KING_REACH = 1;

// One bit per square; usable before init_bit_masks has run.
constexpr Bitboard square_bit(int square) { return Bitboard(1) << square; }

int king_distance(int a, int b) {
    int files = std::abs(file_of(a) - file_of(b));
    int rows = std::abs(row_of(a) - row_of(b));
    return files > rows ? files : rows;
}

// The range check keeps the shift in square_bit within 0..63 before the distance test runs.
Bitboard leaper_targets(int square, const int (&steps)[8], int reach) {
    Bitboard targets = 0;
    for (int step : steps) {
        int target = square + step;
        if (target >= 0 && target < BOARD_SQUARES && king_distance(square, target) <= reach)
            targets |= square_bit(target);
    }
    return targets;
}

// Positions reached from position p of a line of n squares whose occupancy
// is o (bit k = k-th square of the line): each way up to and including the
// first occupied position or the end of the line.
unsigned line_attack_positions(int p, int n, unsigned o) {
    unsigned reached = 0;
    for (int k = p + 1; k < n; ++k) {
        reached |= 1u << k;
        if (o & (1u << k)) break;
    }
    for (int k = p - 1; k >= 0; --k) {
        reached |= 1u << k;
        if (o & (1u << k)) break;
    }
    return reached;
}

// Rotated bit number of a square in a map's order.
int rotated_bit_number(const int32_t (&map)[BOARD_SQUARES], int square) {
    for (int i = 0; i < BOARD_SQUARES; ++i)
        if (map[i] == square) return i;
    return -1;
}

// Bit i of the result is set when the square map[i] is occupied.
Bitboard rotate(const int32_t (&map)[BOARD_SQUARES], Bitboard occupancy) {
    Bitboard rotated = 0;
    for (int i = 0; i < BOARD_SQUARES; ++i)
        if (occupancy & square_bit(map[i])) rotated |= square_bit(i);
    return rotated;
}

// The squares of one rank from a to b, both included.
Bitboard rank_stretch(int a, int b) {
    if (a > b) std::swap(a, b);
    Bitboard stretch = 0;
    for (int square = a; square <= b; ++square) stretch |= square_bit(square);
    return stretch;
}

// For each square, p is its place on its own diagonal: its rotated bit number less the diagonal's
// first bit in start. Every occupancy of the diagonal's n bits is walked, and the reached places
// turn back into board squares through map[start + k].
void fill_diagonal_tables(const int32_t (&map)[BOARD_SQUARES], const int32_t (&start)[BOARD_SQUARES],
                          const int32_t (&length)[BOARD_SQUARES], Bitboard (&attacks)[BOARD_SQUARES][LINE_PATTERNS],
                          uint8_t (&mobility)[BOARD_SQUARES][LINE_PATTERNS]) {
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        int n = length[square];
        int p = rotated_bit_number(map, square) - start[square];
        for (unsigned o = 0; o < (1u << n); ++o) {
            unsigned reached = line_attack_positions(p, n, o);
            Bitboard set = 0;
            for (int k = 0; k < n; ++k)
                if (reached & (1u << k)) set |= square_bit(map[start[square] + k]);
            attacks[square][o] = set;
            mobility[square][o] = uint8_t(weighted_count(CENTRE_WEIGHT, set));
        }
    }
}

}  // namespace

// Order matters: init_between and init_direction_rays read direction, init_empty_board_rays reads
// the attack tables, and init_adjacent_spans reads the spans. Castling is set up for the standard
// home squares.
void init_tables() {
    init_bit_masks();
    init_castling_tables(A1, E1, H1, A8, E8, H8);
    init_directions();
    init_between();
    init_direction_rays();
    init_spans();
    init_attack_tables();
    init_empty_board_rays();
    init_adjacent_spans();
    init_rotation_masks();
}

// Example: square 8 lies on row 1, and 9 is odd, so it is dark; square 9 gives 10 and is light.
// Colours therefore alternate along each rank and flip from rank to rank.
void init_bit_masks() {
    for (int i = 0; i < BOARD_FILES; ++i) {
        file_mask[i] = 0;
        rank_mask[i] = Bitboard(0xFF) << (8 * i);
    }
    light_squares = dark_squares = 0;
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        bit_mask[square] = square_bit(square);
        clear_mask[square] = ~square_bit(square);
        file_mask[file_of(square)] |= square_bit(square);
        if ((square + row_of(square)) % 2 == 0)
            light_squares |= square_bit(square);
        else
            dark_squares |= square_bit(square);
    }
}

// Homes outside 0..63 are skipped, which leaves castle_mask at CASTLING_ALL there and zeroes that
// kind's tables. A king home drops both rights of its colour, while a rook home drops only its own
// side's right.
void init_castling_tables(int white_queen_rook, int white_king, int white_king_rook,
                          int black_queen_rook, int black_king, int black_king_rook) {
    // A move from or to a home square gives up the rights that need that man.
    const int mask_home[6] = {white_king, black_king, white_king_rook,
                              black_king_rook, white_queen_rook, black_queen_rook};
    const int32_t mask_keeps[6] = {
        CASTLING_ALL & ~(CASTLING_WHITE_KING_SIDE | CASTLING_WHITE_QUEEN_SIDE),
        CASTLING_ALL & ~(CASTLING_BLACK_KING_SIDE | CASTLING_BLACK_QUEEN_SIDE),
        CASTLING_ALL & ~CASTLING_WHITE_KING_SIDE,
        CASTLING_ALL & ~CASTLING_BLACK_KING_SIDE,
        CASTLING_ALL & ~CASTLING_WHITE_QUEEN_SIDE,
        CASTLING_ALL & ~CASTLING_BLACK_QUEEN_SIDE,
    };
    for (int square = 0; square < BOARD_SQUARES; ++square) castle_mask[square] = CASTLING_ALL;
    for (int i = 0; i < 6; ++i)
        if (mask_home[i] >= 0 && mask_home[i] < BOARD_SQUARES) castle_mask[mask_home[i]] = mask_keeps[i];

    const int king_home[CASTLING_KINDS] = {white_king, white_king, black_king, black_king};
    const int rook_home[CASTLING_KINDS] = {white_king_rook, white_queen_rook, black_king_rook, black_queen_rook};
    for (int c = 0; c < CASTLING_KINDS; ++c) {
        int king = king_home[c], rook = rook_home[c];
        if (king < 0 || king >= BOARD_SQUARES || rook < 0 || rook >= BOARD_SQUARES) {
            castle_empty[c] = castle_safe[c] = castle_delta[c] = 0;
            castle_delta_r90[c] = castle_delta_a1h8[c] = castle_delta_a8h1[c] = 0;
            continue;
        }
        int king_target = CASTLE_KING_TARGET[c], rook_target = CASTLE_ROOK_TARGET[c];
        Bitboard homes = square_bit(king) | square_bit(rook);
        // The squares the king and rook pass or reach, less their two homes, since both men leave
        // them.
        castle_empty[c] = (rank_stretch(king, king_target) | rank_stretch(rook, rook_target)) & ~homes;
        // The king's path and target, without its home square.
        castle_safe[c] = rank_stretch(king, king_target) & ~square_bit(king);
        // With XOR, coinciding squares cancel: a man already on its target, or a king landing on
        // its rook's home, leaves that square's bit unchanged.
        castle_delta[c] = square_bit(king) ^ square_bit(king_target) ^ square_bit(rook) ^ square_bit(rook_target);
        // The same toggle in the rotated orders, so each rotated occupancy can be updated with one
        // XOR.
        castle_delta_r90[c] = rotate_r90(castle_delta[c]);
        castle_delta_a1h8[c] = rotate_a1h8(castle_delta[c]);
        castle_delta_a8h1[c] = rotate_a8h1(castle_delta[c]);
    }
}

// Example: from 0 to 9 gives files 1 and rows 1, so DOWN_RIGHT, and from 9 to 0 gives UP_LEFT. A
// knight's gap fits no case and stays NO_DIRECTION.
void init_directions() {
    for (int from = 0; from < BOARD_SQUARES; ++from) {
        for (int to = 0; to < BOARD_SQUARES; ++to) {
            int files = file_of(to) - file_of(from);
            int rows = row_of(to) - row_of(from);
            int code = NO_DIRECTION;
            if (from == to)
                code = NO_DIRECTION;
            else if (rows == 0)
                code = files > 0 ? RIGHT : LEFT;
            else if (files == 0)
                code = rows > 0 ? DOWN : UP;
            else if (files == rows)
                code = rows > 0 ? DOWN_RIGHT : UP_LEFT;
            else if (files == -rows)
                code = rows > 0 ? DOWN_LEFT : UP_RIGHT;
            direction[from][to] = code;
        }
    }
}

// Needs init_directions.
void init_direction_rays() {
    for (auto &rays : direction_rays)
        for (Bitboard &ray : rays) ray = 0;
    // Every square lying in a direction from from lands in that ray, so each ray runs to the edge.
    // The NO_DIRECTION row gathers every off-line square and the square itself, which is why it is
    // cleared next.
    for (int from = 0; from < BOARD_SQUARES; ++from)
        for (int to = 0; to < BOARD_SQUARES; ++to) direction_rays[direction[from][to]][from] |= square_bit(to);
    for (Bitboard &ray : direction_rays[NO_DIRECTION]) ray = 0;
}

// Needs init_directions.
void init_between() {
    for (int from = 0; from < BOARD_SQUARES; ++from) {
        for (int to = 0; to < BOARD_SQUARES; ++to) {
            between[from][to] = 0;
            int code = direction[from][to];
            if (code == NO_DIRECTION) continue;
            // Stepping by DIRECTION_STEP stops on to, so neither end is included and neighbouring
            // squares get 0.
            for (int square = from + DIRECTION_STEP[code]; square != to; square += DIRECTION_STEP[code])
                between[from][to] |= square_bit(square);
        }
    }
}

void init_spans() {
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        north_span[square] = south_span[square] = 0;
        // Steps of 8 stay on the file: north counts down to row 0 and south up to row 7.
        for (int s = square - 8; s >= 0; s -= 8) north_span[square] |= square_bit(s);
        for (int s = square + 8; s < BOARD_SQUARES; s += 8) south_span[square] |= square_bit(s);
    }
}

void init_attack_tables() {
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        int file = file_of(square), row = row_of(square);
        knight_attacks[square] = leaper_targets(square, KNIGHT_STEPS, KNIGHT_REACH);
        king_attacks[square] = leaper_targets(square, KING_STEPS, KING_REACH);

        Bitboard white = 0, black = 0;
        // White captures go to lower rows and black to higher ones; the file tests keep the
        // diagonal from wrapping to the other edge.
        if (row > 0) {
            if (file > 0) white |= square_bit(square - 9);
            if (file < 7) white |= square_bit(square - 7);
        }
        if (row < 7) {
            if (file > 0) black |= square_bit(square + 7);
            if (file < 7) black |= square_bit(square + 9);
        }
        pawn_attacks[SIDE_WHITE][square] = white;
        pawn_attacks[SIDE_BLACK][square] = black;

        // Ranks and files: the index holds the six inner squares, since the
        // end squares block nothing behind them.
        for (int index = 0; index < INNER_LINE_PATTERNS; ++index) {
            // Shifting by one puts the six inner bits on places 1 to 6. On a file, places run
            // against the rows, so the square sits at place 7 - row, and R90_MAP[8 * file + k]
            // names the square at place k.
            unsigned along_rank = line_attack_positions(file, BOARD_FILES, unsigned(index) << 1);
            unsigned along_file = line_attack_positions(7 - row, BOARD_ROWS, unsigned(index) << 1);
            Bitboard rank_set = 0, file_set = 0;
            for (int k = 0; k < 8; ++k) {
                if (along_rank & (1u << k)) rank_set |= square_bit(8 * row + k);
                if (along_file & (1u << k)) file_set |= square_bit(R90_MAP[8 * file + k]);
            }
            rank_attacks[square][index] = rank_set;
            file_attacks[square][index] = file_set;
            rank_mobility[square][index] = uint8_t(bit_count(rank_set));
            file_mobility[square][index] = uint8_t(bit_count(file_set));
        }
    }
    fill_diagonal_tables(A1H8_MAP, A1H8_START, A1H8_LENGTH, a1h8_attacks, a1h8_mobility);
    fill_diagonal_tables(A8H1_MAP, A8H1_START, A8H1_LENGTH, a8h1_attacks, a8h1_mobility);
}

// Needs init_attack_tables.
void init_empty_board_rays() {
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        // Index 0 is the empty line, so these rays reach the edges.
        rook_rays[square] = rank_attacks[square][0] | file_attacks[square][0];
        bishop_rays[square] = a1h8_attacks[square][0] | a8h1_attacks[square][0];
        queen_rays[square] = rook_rays[square] | bishop_rays[square];
    }
}

// Needs init_spans.
void init_adjacent_spans() {
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        adjacent_north[square] = adjacent_south[square] = 0;
        // Squares on rows 0 and 7 keep empty spans.
        if (row_of(square) < 1 || row_of(square) > 6) continue;
        if (file_of(square) > 0) {
            adjacent_north[square] |= north_span[square - 1];
            adjacent_south[square] |= south_span[square - 1];
        }
        if (file_of(square) < 7) {
            adjacent_north[square] |= north_span[square + 1];
            adjacent_south[square] |= south_span[square + 1];
        }
    }
}

void init_rotation_masks() {
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        a1h8_index[square] = rotated_bit_number(A1H8_MAP, square);
        a8h1_index[square] = rotated_bit_number(A8H1_MAP, square);
        // Example: a diagonal of 3 squares gives the mask 7.
        a1h8_line_mask[square] = (1 << A1H8_LENGTH[square]) - 1;
        a8h1_line_mask[square] = (1 << A8H1_LENGTH[square]) - 1;
        r90_bit[square] = square_bit(rotated_bit_number(R90_MAP, square));
        a1h8_bit[square] = square_bit(a1h8_index[square]);
        a8h1_bit[square] = square_bit(a8h1_index[square]);
        r90_clear[square] = ~r90_bit[square];
        a1h8_clear[square] = ~a1h8_bit[square];
        a8h1_clear[square] = ~a8h1_bit[square];
        // Example: square 0 maps to 56, and square 57 (row 7, file 1) maps to 1.
        mirror_square[square] = file_of(square) + (7 - row_of(square)) * 8;
    }
}

Bitboard rotate_r90(Bitboard occupancy) { return rotate(R90_MAP, occupancy); }
Bitboard rotate_a1h8(Bitboard occupancy) { return rotate(A1H8_MAP, occupancy); }
Bitboard rotate_a8h1(Bitboard occupancy) { return rotate(A8H1_MAP, occupancy); }

// Sums the weights of the set squares; two bits weighing 2 and 3 give 5.
int weighted_count(const int32_t weights[BOARD_SQUARES], Bitboard b) {
    int sum = 0;
    for (int square = 0; square < BOARD_SQUARES; ++square)
        if (b & square_bit(square)) sum += weights[square];
    return sum;
}
