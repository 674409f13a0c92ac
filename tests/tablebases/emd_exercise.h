// Runs the EMD header reader and the block decoder over arbitrary bytes, as
// the fuzz target and the robustness tests do: everything must end in an error
// code or decoded blocks, never in a read or write outside a buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// When `reseal` is set and the bytes hold a header length within them, the
// header CRC is made right first, so that damage behind it is reached.
void exercise_emd_bytes(const uint8_t *data, size_t size, bool reseal);
