// Referees the moves tolvek-classic sends: the legal moves of the position the
// GUI meant, from the classic core's own generator (whose counts the perft
// tests check against published ones), run in the test process. Each referee
// holds its own game and puts it on the core's one board when asked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bitboards.h"
#include "board.h"
#include "evaluation.h"
#include "fen.h"
#include "game.h"
#include "hash.h"
#include "keys.h"
#include "messages.h"
#include "movegen.h"
#include "notation.h"

inline constexpr const char *START_POSITION_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class ClassicReferee {
public:
    explicit ClassicReferee(const std::string &fen = START_POSITION_FEN) {
        static const bool tables_built = [] {
            init_zobrist_keys();
            init_bitboard_tables();
            return true;
        }();
        (void)tables_built;
        fen_ = fen;
    }

    // A new game from fen; false when the core refuses it.
    bool set_position(const std::string &fen) {
        fen_ = fen;
        played_.clear();
        set_language(LANGUAGE_ENGLISH);
        return parse_fen(fen_.c_str());
    }
    // Plays a move in coordinate text; false, with nothing changed, when it is not legal here.
    bool play(const std::string &move) {
        if (!is_legal(move)) return false;
        played_.push_back(move);
        return true;
    }
    bool take_back() {
        if (played_.empty()) return false;
        played_.pop_back();
        return true;
    }
    const std::vector<std::string> &played() const { return played_; }

    std::vector<std::string> legal_moves() {
        take_the_board();
        std::vector<std::string> moves;
        for_each_legal_move([&](const MoveRecord &move) {
            char text[MOVE_TEXT_SIZE];
            move_text(move, text);
            moves.emplace_back(text);
        });
        return moves;
    }
    bool is_legal(const std::string &move) {
        const std::vector<std::string> moves = legal_moves();
        return std::find(moves.begin(), moves.end(), move) != moves.end();
    }
    // The coordinate text of the legal move whose English SAN is san ("+" or "#" included); empty when none.
    std::string from_san(const std::string &san) {
        take_the_board();
        MoveRecord move;
        if (!find_san_move(san.c_str(), &move)) return "";
        char text[MOVE_TEXT_SIZE];
        move_text(move, text);
        return text;
    }

    bool white_to_move() {
        take_the_board();
        return side_to_move == WHITE;
    }
    int fifty_counter_now() {
        take_the_board();
        return fifty_counter;
    }
    // Occurrences of the position in the game, itself included, by the engine's own keys.
    int repetitions() {
        take_the_board();
        const uint64_t key = position_key;
        const int from = std::max(first_game_ply, game_ply - fifty_counter);
        int seen = 1;
        for (int ply = game_ply - 2; ply >= from; ply -= 2)
            if (key_history[ply] == key) ++seen;
        return seen;
    }
    bool lacks_material() {
        take_the_board();
        return insufficient_material();
    }
    // Whether the rules end the game here, and how.
    bool game_over(std::string *why = nullptr) {
        std::string reason;
        if (legal_moves().empty()) reason = "no legal move";
        else if (fifty_counter_now() >= 100) reason = "fifty moves";
        else if (repetitions() >= 3) reason = "threefold repetition";
        else if (lacks_material()) reason = "insufficient material";
        if (why) *why = reason;
        return !reason.empty();
    }

private:
    // Puts this referee's game on the core's board.
    void take_the_board() {
        set_language(LANGUAGE_ENGLISH);
        parse_fen(fen_.c_str());
        for (const std::string &text : played_) {
            MoveRecord move;
            if (game_ply >= MAX_PLIES - 1 || !parse_move_text(text.c_str(), &move)) break;
            play_game_move(move);
        }
        search_ply = 0;
    }

    std::string fen_;
    std::vector<std::string> played_;
};
