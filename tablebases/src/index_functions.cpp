// The index functions of every class, one pair per class, each numbering
// through the scheme derived from its class name and flags at compile time.

#include "tablebases/index_functions.h"

#include "tablebases/class_table.h"
#include "tablebases/index_scheme.h"

// Defines a pair of index functions for each class: _wtm builds its scheme for side 0 and _btm for
// side 1. Each scheme is a static constexpr local, so it is computed once at compile time from the
// stringized class name and flags. Each call only forwards both piece lists, the en-passant square
// and the invert flag to index_by_scheme.
#define TB_DEFINE_INDEX_FUNCTIONS(id, name, flags)                                               \
    TablebaseIndex index_##name##_wtm(const TablebasePieceList &first,                           \
                                      const TablebasePieceList &second, int en_passant_square,   \
                                      int invert) {                                              \
        static constexpr IndexScheme scheme = make_index_scheme(#name, 0, flags);                \
        return index_by_scheme(scheme, first, second, en_passant_square, invert);                \
    }                                                                                            \
    TablebaseIndex index_##name##_btm(const TablebasePieceList &first,                           \
                                      const TablebasePieceList &second, int en_passant_square,   \
                                      int invert) {                                              \
        static constexpr IndexScheme scheme = make_index_scheme(#name, 1, flags);                \
        return index_by_scheme(scheme, first, second, en_passant_square, invert);                \
    }
// Each list macro applies the definer to every class it names, so each class gets its own pair of
// functions; the undef keeps the helper name from reaching later code.
TB_CLASSES_UP_TO_FIVE_MEN(TB_DEFINE_INDEX_FUNCTIONS)
TB_SIX_MAN_CLASSES(TB_DEFINE_INDEX_FUNCTIONS)
#undef TB_DEFINE_INDEX_FUNCTIONS
