/*
 * Builds and shows the board: the standard start position, counters and bitboards rebuilt from the
 * squares array, a colour-swapped copy for debugging, and a text drawing. new_game runs the steps
 * in order: it clears squares, writes the start array and homes, derives counts and bitboards from
 * squares, empties the history, sets the castling field, and only then computes both keys.
 * compute_bitboards reads squares alone, so it can follow any edit of squares, and
 * set_start_position is one such edit.
 */
#include "board.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine_io.h"
#include "material.h"
#include "settings.h"

// The single position record shared by the engine.
Board game_board;

namespace {

// White's first rank from a1 to h1; black's 8th rank holds the same men.
constexpr int32_t BACK_RANK[BOARD_FILES] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                            WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
// piece_count counts the king among the pieces, so the eight back-rank men make 8.
constexpr int START_MEN_PER_KIND = 8;  // pawns, and pieces with the king, per side
// Sum of PIECE_UNITS for one side's start pieces: two rooks 10, two knights 6, two bishops 6 and a
// queen 9 make 31.
constexpr int START_PIECE_UNITS = 31;

constexpr const char *FRAME_LINE = "   +---+---+---+---+---+---+---+---+";
constexpr const char *CELL_GAP = "   ";

// Rank number printed for a row: row 0 is the 8th rank.
int rank_number(int row) { return BOARD_ROWS - row; }

// Rejects ABSENT_SQUARE and other out-of-range homes before file_of; file_of(-1) is 7 and would
// otherwise mark file h.
bool home_on_file(int home, int file) { return home >= 0 && home < BOARD_SQUARES && file_of(home) == file; }

// The file letters above or below the board, with "#" on a file that holds a
// home square of a castling right still present.
void append_file_cells(std::string &out, const Board &board, int colour) {
    bool white = colour == COLOUR_WHITE;
    int32_t rights_any = white ? CASTLING_WHITE : CASTLING_BLACK;
    int32_t rights_king_side = white ? CASTLING_WHITE_KING_SIDE : CASTLING_BLACK_KING_SIDE;
    int32_t rights_queen_side = white ? CASTLING_WHITE_QUEEN_SIDE : CASTLING_BLACK_QUEEN_SIDE;
    int king_rook = board.rook_home[white ? WHITE_KING_ROOK : BLACK_KING_ROOK];
    int queen_rook = board.rook_home[white ? WHITE_QUEEN_ROOK : BLACK_QUEEN_ROOK];
    for (int file = 0; file < BOARD_FILES; ++file) {
        // The king home is marked while either right of that colour remains; a rook home only
        // while its own side's right does.
        bool marked = (home_on_file(board.king_home[colour], file) && (board.castling & rights_any)) ||
                      (home_on_file(king_rook, file) && (board.castling & rights_king_side)) ||
                      (home_on_file(queen_rook, file) && (board.castling & rights_queen_side));
        out += marked ? '#' : char('a' + file);
        out += CELL_GAP;
    }
}

}  // namespace

void square_name(int square, char *text) {
    assert(square >= 0 && square < BOARD_SQUARES);
    text[0] = char('a' + file_of(square));
    // Row 0 prints as rank 8; for square 60 the file is 4 and the row 7, giving "e1".
    text[1] = char('0' + rank_number(row_of(square)));
    text[2] = '\0';
}

void Board::set_start_position() {
    for (int file = 0; file < BOARD_FILES; ++file) {
        squares[A1 + file] = BACK_RANK[file];
        // A black man's code is the white code plus one, as mirror_colours also relies on.
        squares[A8 + file] = BACK_RANK[file] + 1;
        squares[A2 + file] = WHITE_PAWN;
        squares[A7 + file] = BLACK_PAWN;
    }
    side_to_move = SIDE_WHITE;
    fifty_counter = 0;
    ep_square = NO_SQUARE;
    king_square[COLOUR_WHITE] = king_home[COLOUR_WHITE] = E1;
    king_square[COLOUR_BLACK] = king_home[COLOUR_BLACK] = E8;
    rook_home[WHITE_QUEEN_ROOK] = A1;
    rook_home[WHITE_KING_ROOK] = H1;
    rook_home[BLACK_QUEEN_ROOK] = A8;
    rook_home[BLACK_KING_ROOK] = H8;
    for (int colour = COLOUR_WHITE; colour <= COLOUR_BLACK; ++colour) {
        pawn_count[colour] = START_MEN_PER_KIND;
        piece_count[colour] = START_MEN_PER_KIND;
    }
    piece_units[SIDE_WHITE] = piece_units[SIDE_BLACK] = START_PIECE_UNITS;
    // Rebuilt here so that castling tables left by an earlier setup with other homes do not carry
    // over.
    init_castling_tables(A1, E1, H1, A8, E8, H8);
}

void Board::compute_bitboards() {
    // Kings count in piece_count but add nothing to material or piece_bb; material is indexed by
    // side, the counts by colour.
    for (int i = 0; i < 2; ++i) material[i] = pawn_count[i] = piece_count[i] = piece_units[i] = 0;
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        int code = squares[square];
        assert(code >= EMPTY && code <= BLACK_BISHOP);
        if (code == EMPTY) continue;
        if (code == WHITE_KING || code == BLACK_KING) {
            king_square[colour_of(code)] = square;
            ++piece_count[colour_of(code)];
            continue;
        }
        material[side_of(code)] += piece_value[code];
        if (code == WHITE_PAWN || code == BLACK_PAWN)
            ++pawn_count[colour_of(code)];
        else
            ++piece_count[colour_of(code)];
    }

    white_pieces = black_pieces = 0;
    for (int code = WHITE_PAWN; code <= BLACK_BISHOP; ++code) piece_bb[code] = 0;
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        int code = squares[square];
        if (code == EMPTY) continue;
        // Kings stay out of piece_bb and are found through king_square, yet they still go into the
        // colour boards.
        if (code != WHITE_KING && code != BLACK_KING) piece_bb[code] |= bit_mask[square];
        if (side_of(code) == SIDE_WHITE)
            white_pieces |= bit_mask[square];
        else
            black_pieces |= bit_mask[square];
    }
    // The rotated boards derive from the colour boards and must be built after them.
    occupied_r90 = rotate_r90(occupancy());
    occupied_a1h8 = rotate_a1h8(occupancy());
    occupied_a8h1 = rotate_a8h1(occupancy());

    for (int side = SIDE_BLACK; side <= SIDE_WHITE; ++side) {
        int units = 0;
        for (int code : {WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN}) {
            // The black code is the white code plus one; at the start each side sums 2*5 + 2*3 +
            // 2*3 + 9 = 31.
            int own = side == SIDE_WHITE ? code : code + 1;
            units += PIECE_UNITS[own] * bit_count(piece_bb[own]);
        }
        piece_units[side] = units;
    }
}

void Board::new_game() {
    std::fill(std::begin(squares), std::end(squares), EMPTY);
    set_start_position();
    compute_bitboards();
    // Zeroed entries hold move 0, which ends the repetition walk at the start of the game.
    std::fill(std::begin(move_history), std::end(move_history), HistoryEntry{});
    ply = 0;
    // castling is set here because set_start_position leaves it alone.
    castling = Variant == VARIANT_NOCASTLE ? 0 : CASTLING_ALL;
    position_key = compute_key();
    pawn_key = compute_pawn_key();
    game_ply = 0;
}

void Board::mirror_colours() {
    int32_t before[BOARD_SQUARES];
    // The copy is read while squares is overwritten; reflecting in place would lose men not yet
    // moved.
    std::copy(std::begin(squares), std::end(squares), before);
    for (int square = 0; square < BOARD_SQUARES; ++square) {
        int code = before[square];
        // Only the row is reflected: square 52 (e2, row 6) goes to row 1, square 12 (e7).
        int target = (BOARD_ROWS - 1 - row_of(square)) * BOARD_FILES + file_of(square);
        if (code == EMPTY)
            squares[target] = EMPTY;
        else
            squares[target] = side_of(code) == SIDE_WHITE ? code + 1 : code - 1;
    }
    side_to_move ^= 1;
}

void Board::print() {
    std::string out = "\n     ";
    append_file_cells(out, *this, COLOUR_BLACK);
    out += '\n';
    out += FRAME_LINE;
    out += '\n';
    for (int row = 0; row < BOARD_ROWS; ++row) {
        out += ' ' + std::to_string(rank_number(row)) + " |";
        for (int file = 0; file < BOARD_FILES; ++file) {
            int square = row * BOARD_FILES + file;
            int code = squares[square];
            assert(code >= EMPTY && code <= BLACK_BISHOP);
            if (code != EMPTY) {
                char letter = PIECE_LETTERS[code];
                bool white = side_of(code) == SIDE_WHITE;
                // White men print as " N |", black ones wrapped in '=' as "=n=|".
                out += white ? ' ' : '=';
                out += letter;
                out += white ? " |" : "=|";
            } else {
                // An odd square + row is a dark square, which gets a dot; light squares stay
                // blank.
                out += (square + row) % 2 ? " . |" : "   |";
            }
        }
        out += ' ' + std::to_string(rank_number(row));
        // The side to move is flagged beside its own second rank.
        if (rank_number(row) == (side_to_move == SIDE_WHITE ? 2 : 7)) out += "   #";
        out += '\n';
        out += FRAME_LINE;
        out += '\n';
    }
    out += "     ";
    append_file_cells(out, *this, COLOUR_WHITE);
    out += "\n\n";
    print_and_log("%s", out.c_str());
}
