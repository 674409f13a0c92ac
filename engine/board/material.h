// Piece values: the value of a man by piece code, built from the five
// piece-value settings. Material counters, the static exchange and the
// search's recapture test all read this one table.
#pragma once

#include <cstdint>

// Pieces

constexpr int KING_VALUE = 50000;

// Value of a man by piece code 0..12 (0 empty), from the piece-value settings.
extern int32_t piece_value[13];

// Rebuilds piece_value from the five piece-value settings.
void update_piece_values();
