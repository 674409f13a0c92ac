// Helpers for the tablebase tests: piece lists written as text ("Ke1 Pe2"),
// for either configuration of the library.
#pragma once

#include <cstdint>
#include <string>

#include "tablebases/tablebase.h"

// The id of the first six-man class.
constexpr int FIRST_SIX_MAN_ID = 146;

// The value a table file's byte stands for.
int value_of_byte(uint8_t b);

// Initialises the library from a directory list in a death test's child, with
// the library's stdout sent to stderr, where the test reads it.
int initialize_seen(const std::string &list);

// Square name ("e4") to tablebase square; -1 for anything else.
int square_of(const std::string &name);

// One side's men as "K<square> X<square> ...", X one of P N B R Q. The full
// configuration fills the slots by kind; the classic one puts the king in slot 0
// and the other men in slots 1 to 3 in the order written.
TablebasePieceList make_list(const std::string &men);

// Index of a position through the class table's function for the class side;
// en_passant is a square name or "-".
TablebaseIndex index_of(const char *class_name, int side, const std::string &first,
                        const std::string &second, const std::string &en_passant = "-",
                        int invert = 0);

// Builds the shared tables once.
void build_tables();
