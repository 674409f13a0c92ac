/*
 * Turns move records into text and text back into moves. Coordinate text and SAN are built from
 * the mailbox of the current position. Parsing generates every move, renders it, and compares the
 * text with the word. Legality is settled by making and unmaking each candidate, so the board is
 * left as found, but move_count is overwritten, which is why each caller copies it first.
 */
#include "notation.h"

#include <cstdio>
#include <cstring>

#include "attacks.h"
#include "make_move.h"
#include "messages.h"
#include "movegen.h"
#include "output.h"

namespace {

// SAN letters by piece code (0 and 13 X), in English and in Spanish.
constexpr char SAN_LETTERS_ENGLISH[] = "XPPNNKKRRQQBBX";
constexpr char SAN_LETTERS_SPANISH[] = "XPPCCRRTTDDAAX";
// Copied together with its terminator, five bytes, which fits in MOVE_TEXT_SIZE.
constexpr char ILLEGAL_TEXT[] = "xxxx";

// A square counts as on the board only when both its file and its rank are nonzero.
bool on_board(int square) { return square < MAILBOX_SIZE && FILE_OF[square] != 0 && RANK_OF[square] != 0; }
char file_letter(int square) { return static_cast<char>('a' + FILE_OF[square] - 1); }
// Codes past the table give 'X'.
char san_letter(const char *letters, int code) { return code < PIECE_CODES ? letters[code] : 'X'; }

char promotion_letter(int code) {
    switch (code) {
    // No promotion: the terminator then ends the text after four characters, as in "e2e4".
    case 0: return '\0';
    case WHITE_KNIGHT: case BLACK_KNIGHT: return 'n';
    case WHITE_ROOK: case BLACK_ROOK: return 'r';
    case WHITE_BISHOP: case BLACK_BISHOP: return 'b';
    default: return 'q';
    }
}

bool is_legal_here(const MoveRecord &move, bool was_in_check) {
    make_move(move);
    const bool legal = move_was_legal(move, was_in_check);
    unmake_move(move);
    return legal;
}

// Whether the side to move, in check, has a legal reply.
bool has_legal_reply() {
    MoveRecord replies[MAX_MOVES];
    generate_moves(replies);
    const int count = move_count;
    // Runs after the move is made, for the opponent in check, which is why true is passed as
    // was_in_check.
    for (int i = 0; i < count; ++i)
        if (is_legal_here(replies[i], true)) return true;
    return false;
}

// The first legal move of another like man to the same square, or null.
const MoveRecord *first_rival(const MoveRecord &move, const MoveRecord *moves, int count, bool was_in_check) {
    // Like men are judged by the mailbox code before the move is made; pawns never reach here.
    const int code = mailbox[move.from];
    for (int i = 0; i < count; ++i) {
        const MoveRecord &other = moves[i];
        if (other.to != move.to || other.from == move.from || mailbox[other.from] != code) continue;
        if (is_legal_here(other, was_in_check)) return &other;
    }
    return nullptr;
}

}  // namespace

void move_text(const MoveRecord &move, char *text) {
    if (!on_board(move.from) || !on_board(move.to)) {
        std::memcpy(text, ILLEGAL_TEXT, sizeof ILLEGAL_TEXT);
        return;
    }
    // FILE_OF and RANK_OF run 1 to 8, so 'a' + file − 1 and '0' + rank give, for example, "e2".
    text[0] = file_letter(move.from);
    text[1] = static_cast<char>('0' + RANK_OF[move.from]);
    text[2] = file_letter(move.to);
    text[3] = static_cast<char>('0' + RANK_OF[move.to]);
    text[4] = promotion_letter(move.promotion);
    text[5] = '\0';
}

int square_from_text(const char *text) {
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return -1;
    // Zero-based file and rank, so "a1" is square_at(0, 0).
    return square_at(text[0] - 'a', text[1] - '1');
}

bool looks_like_move(const char *word) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // && stops at the first failing test, so a word shorter than four characters is never read
    // past its terminator.
    return letter(word[0]) && digit(word[1]) && letter(word[2]) && digit(word[3]);
}

bool parse_move_text(const char *word, MoveRecord *move) {
    MoveRecord moves[MAX_MOVES];
    generate_moves(moves);
    const int count = move_count;
    const bool was_in_check = in_check();
    bool found = false;
    for (int i = 0; i < count; ++i) {
        char text[MOVE_TEXT_SIZE];
        move_text(moves[i], text);
        // Every candidate is checked, and a later match would overwrite an earlier one. A
        // promotion must carry its letter: "e7e8" matches none of "e7e8q", "e7e8r" and the rest.
        if (std::strcmp(text, word) != 0 || !is_legal_here(moves[i], was_in_check)) continue;
        *move = moves[i];
        found = true;
    }
    return found;
}

void san_text(const MoveRecord &move, char *text) {
    // Step 1. The letters of the language in force.
    const char *letters = message_language == LANGUAGE_SPANISH ? SAN_LETTERS_SPANISH : SAN_LETTERS_ENGLISH;
    const int to = move.to;
    if (!on_board(to)) {
        std::memcpy(text, ILLEGAL_TEXT, sizeof ILLEGAL_TEXT);
        return;
    }
    const int to_rank = RANK_OF[to];
    // Read before the move is made: a man on the target, or the en-passant flag, since an
    // en-passant target square is empty.
    const bool capture = is_man(mailbox[to]) || move.en_passant;

    // Step 2. A piece dropped from outside the board (no generator makes these).
    if (move.from == 0) {
        std::snprintf(text, SAN_TEXT_SIZE, "%c@%c%d", san_letter(letters, move.promotion), file_letter(to), to_rank);
        return;
    }
    if (!on_board(move.from)) {
        std::memcpy(text, ILLEGAL_TEXT, sizeof ILLEGAL_TEXT);
        return;
    }
    const int code = mailbox[move.from];
    const bool was_in_check = in_check();
    // Pawns are tested before the castling flag, and en passant travels in en_passant rather than
    // special, so no pawn reaches Step 4.
    if (code == WHITE_PAWN || code == BLACK_PAWN) {
        // Step 3. Pawns: the from-file on a capture, "=" and the piece on a promotion.
        const char from_file = file_letter(move.from);
        // For example "exd5", or "exd8=Q", which becomes "exd8=D" in Spanish, the letter coming
        // from the promotion's piece code.
        if (capture && move.promotion)
            std::snprintf(text, SAN_TEXT_SIZE, "%cx%c%d=%c", from_file, file_letter(to), to_rank, san_letter(letters, move.promotion));
        else if (capture)
            std::snprintf(text, SAN_TEXT_SIZE, "%cx%c%d", from_file, file_letter(to), to_rank);
        else if (move.promotion)
            std::snprintf(text, SAN_TEXT_SIZE, "%c%d=%c", file_letter(to), to_rank, san_letter(letters, move.promotion));
        else
            std::snprintf(text, SAN_TEXT_SIZE, "%c%d", file_letter(to), to_rank);
    } else if (move.special != NO_SPECIAL) {
        // Step 4. Castling.
        const bool king_side = move.special == WHITE_CASTLES_KING_SIDE || move.special == BLACK_CASTLES_KING_SIDE;
        std::snprintf(text, SAN_TEXT_SIZE, "%s", king_side ? "O-O" : "O-O-O");
    } else {
        // Step 5. Pieces: one character tells the move from the first legal rival's.
        MoveRecord moves[MAX_MOVES];
        generate_moves(moves);
        const MoveRecord *rival = first_rival(move, moves, move_count, was_in_check);
        const char letter = san_letter(letters, code);
        const char *takes = capture ? "x" : "";
        // With a rival on another file the from-file is added, otherwise the from-rank, as in
        // "Nbd7" or "R1e2". Only the first legal rival is weighed.
        if (!rival)
            std::snprintf(text, SAN_TEXT_SIZE, "%c%s%c%d", letter, takes, file_letter(to), to_rank);
        else if (FILE_OF[rival->from] != FILE_OF[move.from])
            std::snprintf(text, SAN_TEXT_SIZE, "%c%c%s%c%d", letter, file_letter(move.from), takes, file_letter(to), to_rank);
        else
            std::snprintf(text, SAN_TEXT_SIZE, "%c%d%s%c%d", letter, RANK_OF[move.from], takes, file_letter(to), to_rank);
    }

    // Step 6. Legality, then the check or mate mark.
    make_move(move);
    // An illegal move replaces the whole text. The check mark is chosen in the position after the
    // move, where has_legal_reply looks for any reply of the side now to move.
    if (!move_was_legal(move, was_in_check)) {
        std::memcpy(text, ILLEGAL_TEXT, sizeof ILLEGAL_TEXT);
    } else if (in_check()) {
        const std::size_t length = std::strlen(text);
        // snprintf is bounded by the bytes left after the text already written.
        std::snprintf(text + length, SAN_TEXT_SIZE - length, "%s", has_legal_reply() ? "+" : "#");
    }
    // Pairs with the make_move above on every path that reaches Step 6.
    unmake_move(move);
}

bool find_san_move(const char *word, MoveRecord *move) {
    MoveRecord moves[MAX_MOVES];
    generate_moves(moves);
    const int count = move_count;
    const bool was_in_check = in_check();
    for (int i = 0; i < count; ++i) {
        char text[SAN_TEXT_SIZE];
        san_text(moves[i], text);
        // The SAN compared carries its "+" or "#", so "Nf3" does not find a knight move that gives
        // check. The legality test keeps the word "xxxx" from matching an illegal move.
        if (std::strcmp(text, word) == 0 && is_legal_here(moves[i], was_in_check)) {
            *move = moves[i];
            return true;
        }
    }
    return false;
}

void list_legal_moves() {
    // move_text reads only the record, so the board during the visit does not matter.
    for_each_legal_move([](const MoveRecord &move) {
        char text[MOVE_TEXT_SIZE];
        move_text(move, text);
        print_out("%s ", text);
    });
    print_out("\n");
}
