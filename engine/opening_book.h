// The opening book: a flat file of position records that the search asks
// before it thinks.
#pragma once

#include "board.h"

#include <string>

class OpeningBook {
public:
    explicit OpeningBook(const std::string &file) : file_name(file) {}
    // A book move for the position, or NO_MOVE.
    Move choose_move(Board &board);

    std::string file_name;
};
