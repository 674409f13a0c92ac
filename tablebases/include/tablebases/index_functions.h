// The index functions of the classes: index_<class>_wtm numbers the positions
// with the first side to move, index_<class>_btm those with the second side to
// move; one pair for every class of the full configuration's list.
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
TB_SIX_MAN_CLASSES(TB_DECLARE_INDEX_FUNCTIONS)
#undef TB_DECLARE_INDEX_FUNCTIONS
