// The board's listings for debugging: the legal moves of a generator and the
// moves of the history, in coordinate text on standard output alone (never
// into the log).
#include "board.h"
#include "engine_io.h"
#include "notation.h"

#include <string>
#include <vector>

namespace {

// The moves of list that do not leave the mover's king attacked, each
// followed by a blank, and a newline.
std::string legal_moves_text(Board &board, const Move *list, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (!board.make_move(list[i])) continue;
        if (!board.opponent_in_check()) text += move_to_text(list[i]) + " ";
        board.unmake_move();
    }
    return text + "\n";
}

}  // namespace

void Board::list_evasions() {
    std::vector<Move> list(MOVE_LIST_CAPACITY);
    if (in_check())
        generate_evasions(list.data());
    else
        move_count = 0;  // the generator serves only positions in check
    write_output(legal_moves_text(*this, list.data(), move_count));
}

void Board::list_checks() {
    std::vector<Move> list(MOVE_LIST_CAPACITY);
    generate_checks(list.data());
    write_output(legal_moves_text(*this, list.data(), move_count));
}

void Board::list_moves() {
    std::vector<Move> list(MOVE_LIST_CAPACITY);
    generate_captures(list.data());
    generate_noncaptures(list.data());
    write_output(legal_moves_text(*this, list.data(), move_count));
}

void Board::list_history() const {
    std::string text;
    for (int i = 0; i < ply && i < HISTORY_SIZE; ++i)
        if (move_history[i].move != NO_MOVE) text += move_to_text(move_history[i].move) + " ";
    write_output(text + "\n");
}
