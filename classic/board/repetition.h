// Repetition of tolvek-classic's positions, read from the key history: one
// earlier occurrence inside the search is enough, while the game before the
// root needs two.
#pragma once

// True when the current position repeats: once since the root of the search,
// or twice in the game before it, within the plies the fifty-move counter
// allows.
bool is_repetition();
