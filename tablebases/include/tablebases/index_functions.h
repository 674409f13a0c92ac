// The index functions of the classes: index_<class>_wtm numbers the positions
// with the first side to move, index_<class>_btm those with the second side to
// move. Three- to five-man classes have theirs; six-man classes have a
// placeholder until their numbering is built.
#pragma once

#include "tablebases/class_list.h"
#include "tablebases/tablebase.h"

#define TB_DECLARE_INDEX_FUNCTIONS(id, name, flags)                                          \
    TablebaseIndex index_##name##_wtm(const TablebasePieceList &first,                       \
                                      const TablebasePieceList &second, int en_passant_square, \
                                      int invert);                                           \
    TablebaseIndex index_##name##_btm(const TablebasePieceList &first,                       \
                                      const TablebasePieceList &second, int en_passant_square, \
                                      int invert);
TB_CLASSES_UP_TO_FIVE_MEN(TB_DECLARE_INDEX_FUNCTIONS)
#undef TB_DECLARE_INDEX_FUNCTIONS

// Stands in for every six-man index function: answers TB_INVALID_INDEX, which is
// at or beyond every count, so a probe through it finds no value.
TablebaseIndex index_six_man_placeholder(const TablebasePieceList &first,
                                         const TablebasePieceList &second, int en_passant_square,
                                         int invert);
