/*
 * Defines init_tables with an empty body, so calling it changes no state.
 */
#include "board.h"
void init_tables() {}
