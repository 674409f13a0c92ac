// Placeholder until the board lands.
#pragma once
#include <cstdint>
class Board {
public:
    void new_game() {}
    void print() {}
    void init_zobrist_keys() {}
};
extern Board game_board;
void init_tables();
