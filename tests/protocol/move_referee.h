// Referees the moves an engine sends: the legal moves of the position the GUI
// meant, from the engine library's move generator, whose counts the perft
// tests check against published ones. Every referee holds its own position;
// the library's one board takes it whenever that referee is asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MoveReferee {
public:
    MoveReferee();
    MoveReferee(const MoveReferee &other);
    MoveReferee &operator=(const MoveReferee &other);

    // Sets up "startpos" or FEN text, then plays the moves; false when the
    // FEN is refused or a move is not legal.
    bool set_position(const std::string &fen, const std::vector<std::string> &moves = {});
    // The same from a UCI "position startpos|fen ... [moves ...]" line.
    bool set_uci_position(const std::string &line);
    // Plays a move in coordinate text; false, with nothing changed, when it is
    // not legal here.
    bool play(const std::string &move);
    // Takes back the last move played since the position was set; false when
    // there is none.
    bool take_back();

    std::vector<std::string> legal_moves();
    bool is_legal(const std::string &move);
    // The answer a "bestmove" or "move" line may carry: a legal move, or the
    // empty move a8a8 when there is none.
    bool is_lawful_answer(const std::string &move);
    // Whether a "bestmove" line answers the position: a lawful answer, and an
    // expected reply, when one follows, legal after it. why tells what is wrong.
    bool is_lawful_bestmove(const std::string &line, std::string &why);
    // The move whose SAN is text, in coordinate text; empty when none is.
    std::string from_san(const std::string &text);

    bool white_to_move();
    bool in_check();
    int fifty_counter();
    // Occurrences of the position in the game, itself included.
    int repetitions();
    bool insufficient_material();

private:
    // Puts this referee's position on the library's board.
    void take_the_board();

    std::string fen = "startpos";
    std::vector<std::string> played;
    uint64_t id;
};
