/*
 * Keeps each referee's position as its starting text plus the moves played, and replays it onto
 * the library's shared game board only when another referee was the last to use the board. Each
 * query calls take_the_board first, so the methods can be called in any order and on any number of
 * referees. Moves are checked with the library's parser and make_move. legal_moves keeps a
 * generated move only if the mover's king is not left attacked after it.
 */
#include "move_referee.h"

#include "bitboard.h"
#include "board.h"
#include "engine_io.h"
#include "evaluation.h"
#include "notation.h"

#include <sstream>

namespace {

// The referees share the library's one game board (its castling tables are
// global too): the engine under test runs in its own process, so nothing
// else uses it here. holder names the referee whose position it holds.
Board &board = game_board;
// Zero matches no referee, because ids start at 1.
uint64_t holder = 0;
uint64_t next_id = 1;

// The static flag runs the key and table setup once per process, however many referees are built.
void prepare_tables() {
    static bool ready = false;
    if (!ready) {
        board.init_zobrist_keys();
        init_tables();
        update_piece_values();
        ready = true;
    }
    // FEN complaints of the library go nowhere: refusals are told by the
    // result. The fixture puts the sink back when the test ends.
    set_output_sink([](const char *, std::size_t) {});
}

}  // namespace

MoveReferee::MoveReferee() : id(next_id++) {
    prepare_tables();
    set_position("startpos");
}

// The copy takes a fresh id, so holder never names it yet, and its first query rebuilds the board
// from fen and played.
MoveReferee::MoveReferee(const MoveReferee &other) : fen(other.fen), played(other.played), id(next_id++) {}

MoveReferee &MoveReferee::operator=(const MoveReferee &other) {
    fen = other.fen;
    played = other.played;
    id = next_id++;
    return *this;
}

// Returns at once when the board already holds this position; otherwise it replays the start and
// every recorded move, each of which make_move accepted when it was first played.
void MoveReferee::take_the_board() {
    if (holder == id) return;
    if (fen == "startpos")
        board.new_game();
    else
        board.set_from_fen(fen.c_str());
    for (const std::string &move : played) board.make_move(board.parse_move(move.c_str()));
    holder = id;
}

bool MoveReferee::set_position(const std::string &text, const std::vector<std::string> &moves) {
    fen = text;
    played.clear();
    // The text has changed, so the board must be rebuilt even if this referee held it.
    holder = 0;
    take_the_board();
    bool accepted = fen == "startpos" || fen_was_accepted(board, fen.c_str());
    // play is called before the &&, so moves after a refused one are still tried: for
    // {"e2e4","e9e9","e7e5"} both legal moves are played and the result is false.
    for (const std::string &move : moves) accepted = play(move) && accepted;
    return accepted;
}

bool MoveReferee::set_uci_position(const std::string &line) {
    std::istringstream words(line);
    std::string word, text;
    // Skips "position" and keeps "startpos" or "fen".
    words >> word >> word;
    if (word == "startpos") text = word;
    while (words >> word && word != "moves") text += (text.empty() ? "" : " ") + word;
    std::vector<std::string> moves;
    while (words >> word) moves.push_back(word);
    return set_position(text, moves);
}

bool MoveReferee::play(const std::string &move) {
    take_the_board();
    const Move parsed = board.parse_move(move.c_str());
    // make_move refusing the move means the move is not recorded.
    if (parsed == NO_MOVE || !board.make_move(parsed)) return false;
    played.push_back(move);
    return true;
}

bool MoveReferee::take_back() {
    if (played.empty()) return false;
    take_the_board();
    // take_the_board first, so the move undone is this referee's last one.
    board.unmake_move();
    played.pop_back();
    return true;
}

std::vector<std::string> MoveReferee::legal_moves() {
    take_the_board();
    Move list[MOVE_LIST_CAPACITY];
    const bool check = board.in_check();
    // In check only evasions are generated; either list is filtered below.
    if (check)
        board.generate_evasions(list);
    else
        board.generate_all(list);
    std::vector<std::string> moves;
    for (int i = 0; i < board.move_count; ++i) {
        if (!board.make_move(list[i])) continue;
        // After make_move the mover is the opponent, so this drops moves that leave the mover's
        // own king attacked.
        if (!board.opponent_in_check()) moves.push_back(move_to_text(list[i]));
        board.unmake_move();
    }
    return moves;
}

bool MoveReferee::is_legal(const std::string &move) {
    take_the_board();
    return board.parse_move(move.c_str()) != NO_MOVE;
}

bool MoveReferee::is_lawful_answer(const std::string &move) {
    // a8a8 passes only when legal_moves finds nothing.
    return is_legal(move) || (move == "a8a8" && legal_moves().empty());
}

bool MoveReferee::is_lawful_bestmove(const std::string &line, std::string &why) {
    std::istringstream words(line);
    std::string keyword, move, ponder_word, ponder;
    // Missing words stay empty, so "bestmove e2e4" leaves ponder_word empty and skips the ponder
    // check.
    words >> keyword >> move >> ponder_word >> ponder;
    if (keyword != "bestmove" || !is_lawful_answer(move)) {
        why = "\"" + line + "\" answers no legal move here";
        return false;
    }
    if (ponder_word.empty()) return true;
    bool ponder_legal = false;
    // The move is played and then taken back, so the position is unchanged afterwards. If play
    // fails, for example on a8a8, the reply counts as not legal.
    if (ponder_word == "ponder" && play(move)) {
        ponder_legal = is_legal(ponder);
        take_back();
    }
    if (!ponder_legal) why = "\"" + line + "\" expects no legal reply";
    return ponder_legal;
}

std::string MoveReferee::from_san(const std::string &text) {
    take_the_board();
    Move move = NO_MOVE;
    return parse_san(board, text.c_str(), move) ? move_to_text(move) : "";
}

bool MoveReferee::white_to_move() {
    take_the_board();
    return board.side_to_move == SIDE_WHITE;
}

bool MoveReferee::in_check() {
    take_the_board();
    return board.in_check();
}

int MoveReferee::fifty_counter() {
    take_the_board();
    return board.fifty_counter;
}

int MoveReferee::repetitions() {
    take_the_board();
    int in_search = 0, in_game = 0;
    // Only the in_game count is returned; the header says it includes the current position.
    board.repetition_count(0, in_search, in_game);
    return in_game;
}

bool MoveReferee::insufficient_material() {
    take_the_board();
    return board.insufficient_material();
}
