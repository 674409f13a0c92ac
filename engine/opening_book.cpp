#include "opening_book.h"

// The book reader is not part of the engine yet: no position has a book move.
Move OpeningBook::choose_move(Board &) { return NO_MOVE; }
