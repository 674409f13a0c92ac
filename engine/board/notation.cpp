#include "notation.h"

#include "engine_io.h"
#include "settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char promotion_letter(int code) {
    switch (code) {
    case WHITE_KNIGHT: case BLACK_KNIGHT: return 'n';
    case WHITE_ROOK: case BLACK_ROOK: return 'r';
    case WHITE_BISHOP: case BLACK_BISHOP: return 'b';
    default: return 'q';
    }
}

std::string name_of(int square) {
    char text[SQUARE_NAME_SIZE];
    square_name(square, text);
    return text;
}

// Makes the move and reports whether the mover's king is safe; the move is
// taken back either way.
bool leaves_king_safe(Board &board, Move move) {
    if (!board.make_move(move)) return false;
    const bool safe = !board.opponent_in_check();
    board.unmake_move();
    return safe;
}

void generate_for_reading(Board &board, Move *list) {
    if (board.in_check())
        board.generate_evasions(list);
    else
        board.generate_all(list);
}

void report_fen_error(const char *message) {
    write_output(std::string("FEN error: ") + message + "\n");
}

}  // namespace

std::string move_to_text(Move move) {
    const int kind = move_castling(move);
    if (Variant == VARIANT_FRC && kind) return kind == CASTLE_KING_SIDE ? "O-O" : "O-O-O";
    std::string text = name_of(move_from(move)) + name_of(move_to(move));
    if (move_promotion(move)) text += promotion_letter(move_promotion(move));
    return text;
}

std::string move_to_san(Board &board, Move move) {
    if (move == NO_MOVE) return "xxxx";
    const int from = move_from(move), to = move_to(move);
    const int piece = board.squares[from];
    const bool occupied = board.squares[to] != EMPTY;
    std::string text;

    if (piece == WHITE_PAWN || piece == BLACK_PAWN) {
        if (occupied || move_is_en_passant(move)) {
            text += char('a' + file_of(from));
            text += 'x';
        }
        text += name_of(to);
        if (move_promotion(move)) {
            text += '=';
            text += PIECE_LETTERS[move_promotion(move)];
        }
    } else if (move_castling(move)) {
        text = move_castling(move) == CASTLE_KING_SIDE ? "O-O" : "O-O-O";
    } else {
        Move list[MOVE_LIST_CAPACITY];
        generate_for_reading(board, list);
        int rival = -1;
        for (int i = 0; i < board.move_count && rival < 0; ++i) {
            const Move other = list[i];
            if (move_to(other) == to && move_from(other) != from && board.squares[move_from(other)] == piece &&
                leaves_king_safe(board, other))
                rival = move_from(other);
        }
        text += PIECE_LETTERS[piece];
        if (rival >= 0) {
            if (file_of(rival) == file_of(from))
                text += char('0' + 8 - row_of(from));
            else
                text += char('a' + file_of(from));
        }
        if (occupied) text += 'x';
        text += name_of(to);
    }

    if (!board.make_move(move)) return "xxxx";
    if (board.opponent_in_check()) {
        board.unmake_move();
        return "xxxx";
    }
    if (board.in_check()) {
        Move replies[MOVE_LIST_CAPACITY];
        board.generate_evasions(replies);
        bool escape = false;
        for (int i = 0; i < board.move_count && !escape; ++i) escape = leaves_king_safe(board, replies[i]);
        text += escape ? '+' : '#';
    }
    board.unmake_move();
    return text;
}

bool is_move_syntax(const char *word) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (!letter(word[0]) || !digit(word[1]) || !letter(word[2]) || !digit(word[3])) return false;
    if (word[4] == '\0') return true;
    return letter(word[4]) && word[5] == '\0';
}

Move Board::parse_move(const char *text) {
    if (!is_move_syntax(text)) return NO_MOVE;
    Move list[MOVE_LIST_CAPACITY];
    generate_for_reading(*this, list);
    const int count = move_count;
    Move found = NO_MOVE;
    for (int i = 0; i < count; ++i)
        if (move_to_text(list[i]) == text && leaves_king_safe(*this, list[i])) found = list[i];
    return found;
}

bool parse_san(Board &board, const char *text, Move &move) {
    Move list[MOVE_LIST_CAPACITY];
    board.generate_all(list);
    const int count = board.move_count;
    for (int i = 0; i < count; ++i) {
        if (leaves_king_safe(board, list[i]) && move_to_san(board, list[i]) == text) {
            move = list[i];
            return true;
        }
    }
    return false;
}

// FEN

namespace {

// Splits FEN text into blank-separated fields; a newline ends the text.
struct FenFields {
    const char *p;
    std::string next() {
        while (*p == ' ') ++p;
        const char *start = p;
        while (*p && *p != ' ' && *p != '\n' && *p != '\r') ++p;
        std::string field(start, p);
        if (*p == '\n' || *p == '\r') end_of_text = true;
        if (end_of_text) p = "";
        return field;
    }
    bool end_of_text = false;
};

int piece_from_letter(char c) {
    switch (c) {
    case 'P': return WHITE_PAWN;   case 'p': return BLACK_PAWN;
    case 'N': return WHITE_KNIGHT; case 'n': return BLACK_KNIGHT;
    case 'K': return WHITE_KING;   case 'k': return BLACK_KING;
    case 'R': return WHITE_ROOK;   case 'r': return BLACK_ROOK;
    case 'Q': return WHITE_QUEEN;  case 'q': return BLACK_QUEEN;
    case 'B': return WHITE_BISHOP; case 'b': return BLACK_BISHOP;
    default: return EMPTY;
    }
}

// The en-passant square stands only where a capture is really possible: the
// square passed over is empty, the pawn that moved two squares stands in
// front of it, and a pawn of the side to move stands beside that pawn.
int checked_ep_square(const Board &b, int square) {
    const bool white = b.side_to_move == SIDE_WHITE;
    if (row_of(square) != (white ? 2 : 5)) return NO_SQUARE;
    const int mover = white ? square + 8 : square - 8;
    const int origin = white ? square - 8 : square + 8;
    const int own_pawn = white ? WHITE_PAWN : BLACK_PAWN;
    if (b.squares[square] != EMPTY || b.squares[origin] != EMPTY) return NO_SQUARE;
    if (b.squares[mover] != (white ? BLACK_PAWN : WHITE_PAWN)) return NO_SQUARE;
    const bool left = file_of(mover) > 0 && b.squares[mover - 1] == own_pawn;
    const bool right = file_of(mover) < 7 && b.squares[mover + 1] == own_pawn;
    return left || right ? square : NO_SQUARE;
}

// Pseudo-legal moves of the side to move, counted into a list that has room
// for any position the reader accepts.
int pseudo_legal_count(Board &b) {
    Move list[MOVE_LIST_CAPACITY];
    if (b.in_check())
        b.generate_evasions(list);
    else
        b.generate_all(list);
    return b.move_count;
}

// The reader's verdict: every failed check is reported on its own line.
struct FenCheck {
    bool failed = false;
    void fail(const char *message) {
        report_fen_error(message);
        failed = true;
    }
};

// Step 1 of the reader: an empty board with no history, kings or homes.
void clear_for_fen(Board &b) {
    b.new_game();
    for (int &sq : b.squares) sq = EMPTY;
    std::memset(b.move_history, 0, sizeof b.move_history);
    b.move_history[0].position_key = b.position_key;
    b.ply = 0;
    b.king_square[0] = b.king_square[1] = ABSENT_SQUARE;
    b.king_home[0] = b.king_home[1] = ABSENT_SQUARE;
    for (int &home : b.rook_home) home = ABSENT_SQUARE;
}

// Step 2: the men of the placement field, counting the kings by colour.
// Rank separators play no part, and nothing lands past h1.
void place_men(Board &b, const std::string &placement, int kings[2]) {
    int counter = 0;
    for (char c : placement) {
        if (c >= '0' && c <= '9') {
            counter += c - '0';
        } else if (int code = piece_from_letter(c)) {
            if (counter >= BOARD_SQUARES) continue;
            b.squares[counter] = code;
            if (code == WHITE_KING) b.king_home[COLOUR_WHITE] = counter, ++kings[COLOUR_WHITE];
            if (code == BLACK_KING) b.king_home[COLOUR_BLACK] = counter, ++kings[COLOUR_BLACK];
            ++counter;
        }
    }
}

// Step 4: the castling letters as rights.
int castling_flags(const std::string &field) {
    int flags = 0;
    for (char c : field) {
        if (c == 'K') flags |= CASTLING_WHITE_KING_SIDE;
        if (c == 'Q') flags |= CASTLING_WHITE_QUEEN_SIDE;
        if (c == 'k') flags |= CASTLING_BLACK_KING_SIDE;
        if (c == 'q') flags |= CASTLING_BLACK_QUEEN_SIDE;
    }
    return flags;
}

// Step 8: one king a side, no pawn on a back rank, at most sixteen men a
// side, and the side not to move not in check; the en-passant square is
// checked once the men are known to be sound.
void validate_men(Board &b, const int kings[2], FenCheck &check) {
    if (!kings[COLOUR_WHITE]) check.fail("There isn't white king");
    if (!kings[COLOUR_BLACK]) check.fail("There isn't black king");
    if (kings[COLOUR_WHITE] > 1) check.fail("There is more than one white king");
    if (kings[COLOUR_BLACK] > 1) check.fail("There is more than one black king");
    b.compute_bitboards();
    for (int sq = 0; sq < BOARD_SQUARES; ++sq) {
        if (b.squares[sq] == WHITE_PAWN && (row_of(sq) == 0 || row_of(sq) == 7))
            check.fail(row_of(sq) == 0 ? "There is a white pawn at rank 8" : "There is a white pawn at rank 1");
    }
    for (int sq = 0; sq < BOARD_SQUARES; ++sq) {
        if (b.squares[sq] == BLACK_PAWN && (row_of(sq) == 0 || row_of(sq) == 7))
            check.fail(row_of(sq) == 0 ? "There is a black pawn at rank 8" : "There is a black pawn at rank 1");
    }
    for (int colour : {COLOUR_WHITE, COLOUR_BLACK})
        if (b.pawn_count[colour] + b.piece_count[colour] > MAX_MEN_PER_SIDE)
            check.fail("total pieces and pawns per side must be < 16");
    if (kings[COLOUR_WHITE] == 1 && kings[COLOUR_BLACK] == 1 && !check.failed) {
        if (b.opponent_in_check()) check.fail("The side not to move is in check");
        if (b.ep_square != NO_SQUARE) b.ep_square = checked_ep_square(b, b.ep_square);
    }
}

// Step 9: castling rooks on the kings' ranks. In Fischer random chess each
// side's rook is the one found last on its side of the king; in standard
// chess the letters name the rooks in the corners, whatever stands nearer.
void find_castling_rooks(Board &b) {
    const int white_king = b.king_home[COLOUR_WHITE], black_king = b.king_home[COLOUR_BLACK];
    for (int sq = A1; sq <= H1; ++sq) {
        if (b.squares[sq] != WHITE_ROOK || white_king < A1) continue;
        if (Variant != VARIANT_FRC && sq != A1 && sq != H1) continue;
        b.rook_home[file_of(sq) > file_of(white_king) ? WHITE_KING_ROOK : WHITE_QUEEN_ROOK] = sq;
    }
    for (int sq = A8; sq <= H8; ++sq) {
        if (b.squares[sq] != BLACK_ROOK || black_king < A8 || black_king > H8) continue;
        if (Variant != VARIANT_FRC && sq != A8 && sq != H8) continue;
        b.rook_home[file_of(sq) > file_of(black_king) ? BLACK_KING_ROOK : BLACK_QUEEN_ROOK] = sq;
    }
}

// Step 10: the rights the letters asked for whose rooks were found. A letter
// without its rook is reported and dropped, and the position stands: suites
// and databases carry such texts, and falling back to the start position
// would have the engine answer moves of another game.
int castling_rights(const Board &b, int flags) {
    if (Variant == VARIANT_NOCASTLE) return 0;
    struct Right {
        int flag, home;
        const char *message;
    } rights[4] = {
        {CASTLING_WHITE_KING_SIDE, WHITE_KING_ROOK, "WCK flag is set, but there isn't white kingside rook"},
        {CASTLING_BLACK_KING_SIDE, BLACK_KING_ROOK, "BCK flag is set, but there isn't black kingside rook"},
        {CASTLING_WHITE_QUEEN_SIDE, WHITE_QUEEN_ROOK, "WCQ flag is set, but there isn't white queenside rook"},
        {CASTLING_BLACK_QUEEN_SIDE, BLACK_QUEEN_ROOK, "BCQ flag is set, but there isn't black queenside rook"},
    };
    int castling = 0;
    for (const Right &r : rights) {
        if (!(flags & r.flag)) continue;
        if (b.rook_home[r.home] != ABSENT_SQUARE)
            castling |= r.flag;
        else
            report_fen_error(r.message);
    }
    return castling;
}

// Step 12: keys, history and the castling tables of the homes on the board.
void finish_setup(Board &b) {
    b.position_key = b.compute_key();
    b.pawn_key = b.compute_pawn_key();
    b.move_history[0].position_key = b.position_key;
    b.game_ply = GAME_PLY_NO_BOOK;
    init_castling_tables(b.rook_home[WHITE_QUEEN_ROOK], b.king_home[COLOUR_WHITE], b.rook_home[WHITE_KING_ROOK],
                         b.rook_home[BLACK_QUEEN_ROOK], b.king_home[COLOUR_BLACK], b.rook_home[BLACK_KING_ROOK]);
}

}  // namespace

void Board::set_from_fen(const char *text) {
    // 1. A clean board.
    clear_for_fen(*this);
    FenFields fields{text};

    // 2. Placement.
    int kings[2] = {0, 0};
    place_men(*this, fields.next(), kings);

    // 3. Side to move.
    std::string side = fields.next();
    side_to_move = side == "b" ? SIDE_BLACK : SIDE_WHITE;
    ply = side_to_move == SIDE_BLACK ? 1 : 0;

    // 4. Castling flags.
    const int flags = castling_flags(fields.next());

    // 5. En-passant square, checked once the men are known.
    std::string ep = fields.next();
    ep_square = NO_SQUARE;
    if (ep.size() >= 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8')
        ep_square = (8 - (ep[1] - '0')) * 8 + (ep[0] - 'a');

    // 6. Half-move clock.
    std::string clock = fields.next();
    fifty_counter = std::atoi(clock.c_str());
    if (fifty_counter < 0 || fifty_counter > 100) fifty_counter = 0;

    // 7. Full-move number.
    std::string number = fields.next();
    if (!number.empty()) {
        const long n = std::strtol(number.c_str(), nullptr, 10);
        const int black = side_to_move == SIDE_BLACK ? 1 : 0;
        ply = (n >= 1 && n <= MAX_FEN_MOVE_NUMBER) ? int(2 * n - 2 + black) : black;
    }

    // 8. Validation.
    FenCheck check;
    validate_men(*this, kings, check);

    // 9. Castling rooks.
    find_castling_rooks(*this);

    // 10. Castling rights need their rooks; one without is dropped.
    castling = castling_rights(*this, flags);

    // 11. A failed text leaves the start position.
    if (check.failed) new_game();

    // 12. Keys, history and castling tables.
    finish_setup(*this);

    // 13. Every move list has room for MOVE_LIST_SIZE moves at the root.
    if (!check.failed) {
        const int own = pseudo_legal_count(*this);
        side_to_move ^= 1;
        const int other = pseudo_legal_count(*this);
        side_to_move ^= 1;
        if (own > MOVE_LIST_SIZE || other > MOVE_LIST_SIZE) {
            report_fen_error("There are too many moves in this position");
            new_game();
            finish_setup(*this);
        }
    }
}


std::string Board::to_fen() const {
    std::string fen;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        int empties = 0;
        for (int file = 0; file < BOARD_FILES; ++file) {
            const int code = squares[row * 8 + file];
            if (code == EMPTY) {
                ++empties;
                continue;
            }
            if (empties) fen += char('0' + empties), empties = 0;
            const char letter = PIECE_LETTERS[code];
            fen += (code & 1) ? letter : char(std::tolower(static_cast<unsigned char>(letter)));
        }
        if (empties) fen += char('0' + empties);
        if (row < BOARD_ROWS - 1) fen += '/';
    }
    fen += side_to_move == SIDE_WHITE ? " w" : " b";
    std::string rights;
    if (castling & CASTLING_WHITE_KING_SIDE) rights += 'K';
    if (castling & CASTLING_WHITE_QUEEN_SIDE) rights += 'Q';
    if (castling & CASTLING_BLACK_KING_SIDE) rights += 'k';
    if (castling & CASTLING_BLACK_QUEEN_SIDE) rights += 'q';
    fen += " " + (rights.empty() ? std::string("-") : rights);
    fen += " " + (ep_square == NO_SQUARE ? std::string("-") : name_of(ep_square));
    fen += " " + std::to_string(fifty_counter);
    fen += " " + std::to_string(((side_to_move == SIDE_WHITE ? 1 : 0) + ply + 1) / 2);
    return fen;
}

bool fen_was_accepted(const Board &board, const char *text) {
    // The reader places men as below and changes nothing on the board unless
    // the text fails, when it falls back to the start position instead; the
    // start position itself never fails. So the text was taken exactly when
    // the board shows its placement.
    int placed[BOARD_SQUARES] = {};
    static const char LETTERS[] = "PpNnKkRrQqBb";
    const char *p = text;
    while (*p == ' ') ++p;
    int counter = 0;
    for (; *p && *p != ' ' && *p != '\n' && *p != '\r'; ++p) {
        if (*p >= '0' && *p <= '9') {
            counter += *p - '0';
        } else if (const char *letter = std::strchr(LETTERS, *p)) {
            if (counter >= BOARD_SQUARES) continue;
            placed[counter++] = int(letter - LETTERS) + WHITE_PAWN;
        }
    }
    return std::equal(placed, placed + BOARD_SQUARES, board.squares);
}
