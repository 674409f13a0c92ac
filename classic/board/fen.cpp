#include "fen.h"

#include <algorithm>
#include <cstring>

#include "keys.h"
#include "output.h"
#include "position.h"

namespace {

constexpr char FEN_PIECE_LETTERS[] = "PpNnKkRrQqBb";  // codes 1..12 in order
constexpr int NUMBER_CAP = 1000;                    // a longer digit string is too long anyway

bool ends_text(char c) { return c == '\0' || c == '\n' || c == '\r'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool read_fen_placement(const char *&text, FenPlacement &placement) {
    while (is_blank(*text)) ++text;
    std::copy(EMPTY_BOARD.begin(), EMPTY_BOARD.end(), placement.board);
    int rank = 0, file = 0, men = 0;
    for (; !ends_text(*text) && !is_blank(*text); ++text) {
        const char c = *text;
        if ((is_digit(c) || is_letter(c)) && rank > 7) {
            // Squares beyond the eighth rank (a trailing "/" alone is harmless).
            print_out("%s", say(fen_messages::TOO_MANY_RANKS));
            return false;
        }
        if (is_digit(c)) {
            // The whole digit string is one number; its later digits are then
            // read again as numbers of their own.
            int empty = 0;
            for (const char *digit = text; is_digit(*digit) && empty < NUMBER_CAP; ++digit) empty = 10 * empty + (*digit - '0');
            if (file + empty > 8) {
                print_out("%s", say(fen_messages::RANK_TOO_LONG));
                return false;
            }
            file += empty;
        } else if (c == '/') {
            ++rank;
            file = 0;
        } else if (is_letter(c)) {
            const char *letter = std::strchr(FEN_PIECE_LETTERS, c);
            if (!letter) {
                print_out(say(fen_messages::UNKNOWN_LETTER), c);
                return false;
            }
            if (file > 7) {
                print_out("%s", say(fen_messages::RANK_TOO_LONG));
                return false;
            }
            if (++men > MAX_MEN) {
                print_out(say(fen_messages::TOO_MANY_MEN), MAX_MEN);
                return false;
            }
            const int code = static_cast<int>(letter - FEN_PIECE_LETTERS) + 1;
            const int square = FEN_RANK_STARTS[rank] + file;
            placement.board[square] = code;
            if (code == WHITE_KING) placement.white_king = square;
            if (code == BLACK_KING) placement.black_king = square;
            ++file;
        }
        // Any other character is skipped.
    }
    return true;
}

namespace {

// Moves text to the start of the next field; false when the text has ended.
bool next_field(const char *&text) {
    while (!ends_text(*text) && !is_blank(*text)) ++text;
    while (is_blank(*text)) ++text;
    return !ends_text(*text);
}

// Field 3: every castling is taken away, then each letter grants one back.
void read_castling(const char *text) {
    const int32_t corners[] = {SQ_A1, SQ_H1, SQ_A8, SQ_H8};
    moved_count[home_squares[WHITE_KING_HOME]] = 1;
    moved_count[home_squares[BLACK_KING_HOME]] = 1;
    for (int32_t corner : corners) moved_count[corner] = 1;
    for (; !ends_text(*text) && !is_blank(*text); ++text) {
        int king_home, rook_home, rook_square, rook;
        switch (*text) {
        case 'K': king_home = WHITE_KING_HOME, rook_home = WHITE_KING_ROOK_HOME, rook_square = SQ_H1, rook = WHITE_ROOK; break;
        case 'Q': king_home = WHITE_KING_HOME, rook_home = WHITE_QUEEN_ROOK_HOME, rook_square = SQ_A1, rook = WHITE_ROOK; break;
        case 'k': king_home = BLACK_KING_HOME, rook_home = BLACK_KING_ROOK_HOME, rook_square = SQ_H8, rook = BLACK_ROOK; break;
        case 'q': king_home = BLACK_KING_HOME, rook_home = BLACK_QUEEN_ROOK_HOME, rook_square = SQ_A8, rook = BLACK_ROOK; break;
        default: continue;
        }
        moved_count[home_squares[king_home]] = 0;
        if (mailbox[rook_square] == rook) {
            home_squares[rook_home] = rook_square;
            moved_count[rook_square] = 0;
        }
    }
}

// Field 4: the square a double step passed over. Only a square the side to
// move could take on is kept: empty, on the sixth rank (white to move) or the
// third, with the enemy pawn just beyond it; anything else would let a
// capture take a man that is not there.
int read_en_passant(const char *text) {
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return 0;
    const int square = text[0] + 12 * text[1] - 659;
    const bool white = side_to_move == WHITE;
    const int pawn_square = white ? square - STEP_FILE : square + STEP_FILE;
    if (RANK_OF[square] != (white ? 6 : 3) || mailbox[square] != EMPTY_SQUARE) return 0;
    return mailbox[pawn_square] == (white ? BLACK_PAWN : WHITE_PAWN) ? square : 0;
}

// At most `digits` leading digits as a number, -1 when there are none.
int read_number(const char *text, int digits) {
    if (!is_digit(*text)) return -1;
    int value = 0;
    for (int i = 0; i < digits && is_digit(text[i]); ++i) value = 10 * value + (text[i] - '0');
    return value;
}

}  // namespace

void set_fen_board(const FenPlacement &placement, const char *text) {
    // Step 1. No kings, castled flags or homes but the placement's.
    std::copy(std::begin(placement.board), std::end(placement.board), mailbox);
    white_king_square = black_king_square = 0;
    castled_white = castled_black = 0;
    std::fill(std::begin(home_squares), std::end(home_squares), 0);
    // Step 3. The kings of the placement mark their homes.
    if (placement.white_king) white_king_square = home_squares[WHITE_KING_HOME] = placement.white_king;
    if (placement.black_king) black_king_square = home_squares[BLACK_KING_HOME] = placement.black_king;

    // Steps 4 to 8. The other fields, each optional.
    if (next_field(text)) {
        side_to_move = *text == 'w' ? WHITE : BLACK;
        if (next_field(text)) {
            read_castling(text);
            if (next_field(text)) {
                ep_square = *text == '-' ? 0 : read_en_passant(text);
                if (next_field(text)) {
                    const int fifty = read_number(text, 2);
                    fifty_counter = fifty >= 0 && fifty <= MAX_FIFTY_COUNTER ? fifty : 0;
                    if (next_field(text)) {
                        // Step 8. Only a full-move number that leaves the game record room.
                        const int number = read_number(text, 3);
                        const int ply = 2 * number - (side_to_move == WHITE ? 2 : 1);
                        const bool fits = number >= 1 && number <= MAX_FULL_MOVE_NUMBER &&
                                          ply <= MAX_PLIES - PLIES_KEPT_FREE;
                        game_ply = fits ? ply : 0;
                    }
                }
            }
        }
    }
    // Step 9: further fields (EPD operations) are not read.

    // Step 10. Derived data and the key.
    rebuild_position();
    position_key = compute_hash_key();
    // The key goes where a move would have recorded this position: at its own
    // ply. Left at ply 0 below a full-move number, it would count as an extra
    // earlier occurrence and turn a first repetition into a draw.
    key_history[0] = 0;
    key_history[game_ply] = position_key;
}
