// Referees the moves tolvek-classic sends with stockfish (Debian) as the
// oracle: the legal moves of the position a GUI meant, from its "go perft 1",
// and what the rules of a game need (check, the fifty-move counter,
// repetitions, material) from its "d"; SAN is read against those moves and
// the placement. One stockfish serves every referee of the test process; a
// referee holds its position and asks about it.
#pragma once

#include <string>
#include <vector>

constexpr const char *STOCKFISH = "/usr/games/stockfish";

class StockfishReferee {
public:
    // The initial position.
    StockfishReferee();

    // Sets up the position of a UCI "position startpos|fen ... [moves ...]"
    // line; false when a move of it is not legal.
    bool set_uci_position(const std::string &line);
    // Sets up the position of a FEN.
    bool set_position(const std::string &fen) { return set_uci_position("position fen " + fen); }
    // Plays a move in coordinate text; false, with nothing changed, when it
    // is not legal here.
    bool play(const std::string &move);

    const std::vector<std::string> &legal_moves() const { return moves_; }
    bool is_legal(const std::string &move) const;
    bool white_to_move() const;
    bool in_check() const { return in_check_; }
    int fifty_counter() const;
    // Occurrences of the position in the game, itself included.
    int repetitions() const;
    bool insufficient_material() const;
    // Whether the rules end the game here, and how.
    bool game_over(std::string *why = nullptr) const;
    // The coordinate text of the legal move whose English SAN is san ("+" or
    // "#" after it, "=" before a promotion's piece); empty when none or more
    // than one is.
    std::string from_san(const std::string &san) const;

private:
    // Asks stockfish about the position reached.
    void look();

    std::string base_;  // "startpos" or "fen <FEN>"
    std::vector<std::string> played_;
    std::vector<std::string> keys_;  // of every position of the game, the current one last
    std::string fen_;
    bool in_check_ = false;
    std::vector<std::string> moves_;
};
