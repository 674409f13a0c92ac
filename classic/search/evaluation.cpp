#include "evaluation.h"

#include <cassert>
#include <cstdlib>

#include "attacks.h"

int32_t game_phase = PHASE_OPENING;
int32_t root_piece_count = 0;

namespace {

// Per-file arrays run over FILE_INDEX 2..9; entries 1 and 10 stand for the
// missing files beside a and h and keep their start values.
constexpr int FILE_SLOTS = 11;
constexpr int COLOURS = 2;  // indexed by colour: WHITE 1, BLACK 0

constexpr int SQ_D2 = square_at(3, 1);
constexpr int SQ_E2 = square_at(4, 1);
constexpr int SQ_D3 = square_at(3, 2);
constexpr int SQ_E3 = square_at(4, 2);

// The pawn facts of the first pass.
struct PawnFiles {
    int32_t count[COLOURS][FILE_SLOTS];
    // The rank of the rearmost pawn, from its own side; NO_PAWN_RANK for none.
    int32_t rearmost[COLOURS][FILE_SLOTS];
};

// Calls visit(square, code) for each man, stepping over the holes that
// captures leave in the list.
template <typename Visit>
inline void for_each_man(Visit visit) {
    for (int slot = 1, seen = 0; seen < piece_list.count; ++slot) {
        assert(slot <= MAX_MEN);
        const int square = piece_list.squares[slot];
        if (square == 0) continue;
        ++seen;
        visit(square, mailbox[square]);
    }
}

// The square as the man's own side sees it: black reads white's tables and
// ranks through the flip.
inline int own_view(int colour, int square) { return colour == WHITE ? square : FLIP_SQUARE[square]; }
// A rank seen from the other side.
constexpr int other_side_rank(int rank) { return 9 - rank; }

// Every file empty: no pawns, the rearmost rank at NO_PAWN_RANK.
constexpr PawnFiles NO_PAWN_FILES = [] {
    PawnFiles files{};
    for (int colour = 0; colour < COLOURS; ++colour)
        for (int file = 0; file < FILE_SLOTS; ++file) files.rearmost[colour][file] = NO_PAWN_RANK;
    return files;
}();

// Calls visit(bit) for each set bit of men, lowest first.
template <typename Visit>
inline void for_each_bit(uint64_t men, Visit visit) {
    while (men) {
        visit(__builtin_ctzll(men));
        men &= men - 1;
    }
}

// One side's pawns, the colour fixed at compile time so that the rank of
// each bit is a plain subtraction or addition.
template <int Colour>
void gather_side(PawnFiles &files) {
    for_each_bit(bitboards.piece_bb[code_of(WHITE_PAWN, Colour)], [&](int bit) {
        // Row 0 of the bit numbering is the eighth rank.
        const int file = bit % 8 + 2, row = bit / 8;
        const int rank = Colour == WHITE ? 8 - row : row + 1;
        ++files.count[Colour][file];
        if (rank < files.rearmost[Colour][file]) files.rearmost[Colour][file] = rank;
    });
}

// From the pawn boards rather than the piece list: at most sixteen bits to
// visit instead of every man, and no test of each man's code.
void gather_pawn_files(PawnFiles &files) {
    files = NO_PAWN_FILES;
    gather_side<WHITE>(files);
    gather_side<BLACK>(files);
}

// Black men read the entry of the flipped square. That is the entry of the
// turned square (143 - square) for the tables symmetric between the a- and the
// h-side, and of the man's own square for those symmetric between the ranks.
constexpr bool mirrors_files(const board_tables::MailboxTable &table) {
    for (int square = 0; square < MAILBOX_SIZE; ++square)
        if (table[FLIP_SQUARE[square]] != table[MAILBOX_SIZE - 1 - square]) return false;
    return true;
}
constexpr bool mirrors_ranks(const board_tables::MailboxTable &table) {
    for (int square = 0; square < MAILBOX_SIZE; ++square)
        if (table[FLIP_SQUARE[square]] != table[square]) return false;
    return true;
}
static_assert(mirrors_files(PAWN_TABLE) && mirrors_files(QUEEN_TABLE) && mirrors_files(KING_TABLE));
static_assert(mirrors_ranks(KNIGHT_TABLE) && mirrors_ranks(BISHOP_TABLE) && mirrors_ranks(ROOK_TABLE) &&
              mirrors_ranks(KING_ENDING_TABLE));

constexpr const PhaseWeights &weights_of(int phase) {
    return phase == PHASE_OPENING ? OPENING_WEIGHTS : phase == PHASE_ENDING ? ENDING_WEIGHTS : MIDDLEGAME_WEIGHTS;
}

template <int Phase>
int pawn_score(const PawnFiles &files, int colour, int square) {
    constexpr const PhaseWeights &w = weights_of(Phase);
    const int enemy = colour ^ 1;
    const int view = own_view(colour, square);
    const int file = FILE_INDEX[square];
    const int rank = RANK_OF[view];
    const int value = PAWN_TABLE[view];
    int score = value;
    // Weak: no own pawn on a neighbouring file stands level with it or behind
    // it; isolated: no own pawn on the neighbouring files at all.
    bool isolated = false;
    if (rank < files.rearmost[colour][file - 1] && rank < files.rearmost[colour][file + 1]) {
        isolated = files.count[colour][file - 1] == 0 && files.count[colour][file + 1] == 0;
        const bool at_start = rank == PAWN_START_RANK;
        if (isolated)
            score -= at_start ? w.isolated_on_start_rank : w.isolated;
        else
            score -= at_start ? w.weak_on_start_rank : w.weak;
        if (files.count[enemy][file] == 0) score -= w.half_open_weak + (isolated ? w.half_open_isolated : 0);
    }
    if (files.count[colour][file] > 1) score -= w.doubled * (files.count[colour][file] - 1);
    // Passed: no enemy pawn on its file, nor ahead of it on the neighbouring
    // files (an enemy pawn level with it cannot stop it).
    const int level = other_side_rank(rank);
    if (files.count[enemy][file] == 0 && files.rearmost[enemy][file - 1] >= level &&
        files.rearmost[enemy][file + 1] >= level)
        score += w.passed_multiplier * value + (isolated ? 0 : w.passed_bonus);
    return score;
}

template <int Phase>
int rook_score(const PawnFiles &files, int colour, int square) {
    const int view = own_view(colour, square);
    const int file = FILE_INDEX[square];
    int score = ROOK_TABLE[view];
    if (RANK_OF[view] == SEVENTH_RANK) score += weights_of(Phase).rook_on_seventh;
    if (files.count[colour][file] == 0)
        score += files.count[colour ^ 1][file] == 0 ? ROOK_OPEN_FILE : ROOK_HALF_OPEN_FILE;
    return score;
}

template <int Phase>
int queen_score(int colour, int square) {
    const int view = own_view(colour, square);
    int score = QUEEN_TABLE[view];
    // Out before the minor pieces: one of them has never left its square.
    if (Phase == PHASE_OPENING && view != SQ_D1 &&
        (moved_count[own_view(colour, SQ_B1)] == 0 || moved_count[own_view(colour, SQ_C1)] == 0 ||
         moved_count[own_view(colour, SQ_F1)] == 0 || moved_count[own_view(colour, SQ_G1)] == 0))
        score -= weights_of(Phase).early_queen;
    return score;
}

// What a king pays for the own pawns of one file: nothing for the rearmost
// right in front of it, weight per rank further away, the missing penalty
// when none stands in front (a file beyond a or h has none).
int shield_cost(const PawnFiles &files, int colour, int file, int rank, int weight, int missing) {
    const int distance = files.rearmost[colour][file] - rank;
    if (distance > 0 && files.count[colour][file] > 0) return weight * (distance - 1);
    return missing;
}

template <int Phase>
int king_score(const PawnFiles &files, int colour, int square) {
    constexpr const PhaseWeights &w = weights_of(Phase);
    const int view = own_view(colour, square);
    if (Phase == PHASE_ENDING) return KING_ENDING_TABLE[view];
    const int file = FILE_INDEX[square];
    const int rank = RANK_OF[view];
    int score = KING_TABLE[view];
    // 1. Castling state
    const int castled = colour == WHITE ? castled_white : castled_black;
    if (castled == (colour == WHITE ? WHITE_CASTLES_KING_SIDE : BLACK_CASTLES_KING_SIDE))
        score += w.castled_short;
    else if (castled == (colour == WHITE ? WHITE_CASTLES_QUEEN_SIDE : BLACK_CASTLES_QUEEN_SIDE))
        score += w.castled_long;
    else if (moved_count[own_view(colour, SQ_E1)] != 0)
        score -= files.count[colour][file] == 0 ? w.king_moved_open_file : w.king_moved;
    // 2. Pawn shield on its own file and both neighbours
    score -= shield_cost(files, colour, file, rank, w.shield_king_file, w.shield_missing);
    score -= shield_cost(files, colour, file + 1, rank, w.shield_adjacent_file, w.shield_missing);
    score -= shield_cost(files, colour, file - 1, rank, w.shield_adjacent_file, w.shield_missing);
    return score;
}

// The sum of score(square) over the men of a board.
template <typename Score>
inline int sum_over(uint64_t men, Score score) {
    int sum = 0;
    for_each_bit(men, [&](int bit) { sum += score(BIT_TO_MAILBOX[bit]); });
    return sum;
}

// The king terms of colour. A set-up position may have no king or several,
// so only a single king standing on its square takes the short way.
template <int Phase>
int kings_score(const PawnFiles &files, int colour) {
    const int code = code_of(WHITE_KING, colour);
    const int king = colour == WHITE ? white_king_square : black_king_square;
    if (piece_list.code_count[code] == 1 && mailbox[king] == code) return king_score<Phase>(files, colour, king);
    int sum = 0;
    for_each_man([&](int square, int man) {
        if (man == code) sum += king_score<Phase>(files, colour, square);
    });
    return sum;
}

// The terms of colour's men from their own side's view, kind by kind from
// the exact boards: no branch on each man's code.
template <int Phase>
int men_score(const PawnFiles &files, int colour) {
    const uint64_t *boards = bitboards.piece_bb;
    int score = sum_over(boards[code_of(WHITE_PAWN, colour)],
                         [&](int square) { return pawn_score<Phase>(files, colour, square); });
    score += sum_over(boards[code_of(WHITE_KNIGHT, colour)],
                      [&](int square) { return KNIGHT_TABLE[own_view(colour, square)]; });
    score += sum_over(boards[code_of(WHITE_BISHOP, colour)],
                      [&](int square) { return BISHOP_TABLE[own_view(colour, square)]; });
    score += sum_over(boards[code_of(WHITE_ROOK, colour)],
                      [&](int square) { return rook_score<Phase>(files, colour, square); });
    score += sum_over(boards[code_of(WHITE_QUEEN, colour)],
                      [&](int square) { return queen_score<Phase>(colour, square); });
    return score + kings_score<Phase>(files, colour);
}

// An unmoved d- or e-pawn whose square ahead is taken, counted from the
// side's view.
int blocked_centre_pawns(int colour) {
    int blocked = 0;
    if (moved_count[own_view(colour, SQ_D2)] == 0 && is_man(mailbox[own_view(colour, SQ_D3)])) ++blocked;
    if (moved_count[own_view(colour, SQ_E2)] == 0 && is_man(mailbox[own_view(colour, SQ_E3)])) ++blocked;
    return blocked;
}

// One side's attack on the enemy king when the kings stand on distant wings:
// its pawns advanced on the enemy king's files, less the open roads towards
// its own king (files without enemy pawns).
int king_attack(const PawnFiles &files, int colour, int own_file, int enemy_file) {
    int score = 0;
    for (int file = enemy_file - 1; file <= enemy_file + 1; ++file)
        score += KING_ATTACK_PAWN_WEIGHT * files.rearmost[colour][file];
    for (int file = own_file - 1; file <= own_file + 1; ++file)
        if (files.count[colour ^ 1][file] == 0)
            score -= file == own_file ? KING_ATTACK_OPEN_KING_FILE : KING_ATTACK_OPEN_ADJACENT_FILE;
    return score;
}

template <int Phase>
int evaluate_phase() {
    constexpr const PhaseWeights &w = weights_of(Phase);
    // 1. Pawn facts per file
    PawnFiles files;
    gather_pawn_files(files);

    // 2. Material and the terms of each man; score is white's view throughout
    int score = material_balance + men_score<Phase>(files, WHITE) - men_score<Phase>(files, BLACK);

    // 3. Whole-board terms
    if (w.blocked_centre != 0)
        score -= w.blocked_centre * (blocked_centre_pawns(WHITE) - blocked_centre_pawns(BLACK));
    // A position set up without a king keeps a stale or zero king square: no
    // attack on a king that is not there.
    if (w.king_attack && mailbox[white_king_square] == WHITE_KING && mailbox[black_king_square] == BLACK_KING) {
        const int white_file = FILE_INDEX[white_king_square], black_file = FILE_INDEX[black_king_square];
        if (std::abs(white_file - black_file) >= KING_ATTACK_MIN_DISTANCE)
            score += king_attack(files, WHITE, white_file, black_file) -
                     king_attack(files, BLACK, black_file, white_file);
    }
    // Trades since the root favour the side ahead. The threshold is white's
    // alone: every score below it, a small white lead included, is pushed
    // towards black, so this term is the one that is not colour-symmetric.
    if (w.trades && piece_list.count < root_piece_count) {
        if (score > TRADE_THRESHOLD)
            score += TRADE_BONUS;
        else if (score < TRADE_THRESHOLD)
            score -= TRADE_BONUS;
    }

    // 4. For the side to move
    return side_to_move == WHITE ? score : -score;
}

}  // namespace

int evaluate_opening() { return evaluate_phase<PHASE_OPENING>(); }
int evaluate_middlegame() { return evaluate_phase<PHASE_MIDDLEGAME>(); }
int evaluate_ending() { return evaluate_phase<PHASE_ENDING>(); }

int evaluate() {
    if (game_phase == PHASE_OPENING) return evaluate_opening();
    if (game_phase == PHASE_ENDING) return evaluate_ending();
    return evaluate_middlegame();
}

void set_game_phase() {
    // 1. Men other than pawns (kings counted), and each side's piece material
    int pieces = 0;
    int material[COLOURS] = {0, 0};
    for_each_man([&](int, int code) {
        const int kind = white_code_of(code);
        if (kind == WHITE_PAWN) return;
        ++pieces;
        if (kind != WHITE_KING) material[code & 1] += std::abs(PIECE_VALUES[code]);
    });

    // 2. Past the opening with few pieces left, when both sides have castled,
    // or when each side has moved its king or both its rooks
    auto settled = [](int king, int queen_rook, int king_rook) {
        return moved_count[king] != 0 || (moved_count[queen_rook] != 0 && moved_count[king_rook] != 0);
    };
    const bool past_opening = pieces < OPENING_PIECES_LIMIT || (castled_white != 0 && castled_black != 0) ||
                              (settled(SQ_E1, SQ_A1, SQ_H1) && settled(SQ_E8, SQ_A8, SQ_H8));

    // 3. The ending once both sides' pieces are light
    if (!past_opening)
        game_phase = PHASE_OPENING;
    else if (material[WHITE] < ENDING_MATERIAL_LIMIT && material[BLACK] < ENDING_MATERIAL_LIMIT)
        game_phase = PHASE_ENDING;
    else
        game_phase = PHASE_MIDDLEGAME;
}

bool insufficient_material() {
    if (piece_list.count == 2) return true;
    if (piece_list.count != 3) return false;
    // The man beside the kings decides.
    int third = EMPTY_SQUARE;
    for_each_man([&](int, int code) {
        const int kind = white_code_of(code);
        if (kind != WHITE_KING && third == EMPTY_SQUARE) third = kind;
    });
    return third == WHITE_KNIGHT || third == WHITE_BISHOP;
}
