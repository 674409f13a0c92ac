// The runtime library's random-number generator, reproduced bit for bit
// rather than taken from the platform: the book's move choice and the
// classic engine's position keys are defined in terms of its sequence.
#pragma once

#include <cstdint>

// The generator keeps one 32-bit state: state = state x multiplier + increment
// (modulo 2^32), and each draw returns bits 16 to 30 of the new state.
constexpr uint32_t RUNTIME_RAND_MULTIPLIER = 214013;
constexpr uint32_t RUNTIME_RAND_INCREMENT = 2531011;
constexpr int RUNTIME_RAND_SHIFT = 16;
constexpr int RUNTIME_RAND_MAX = 32767;  // draws lie in 0..RUNTIME_RAND_MAX
// The state of a generator that was never seeded.
constexpr uint32_t RUNTIME_RAND_DEFAULT_SEED = 1;

// Starts the sequence again from seed.
void runtime_srand(uint32_t seed);
// The next number of the sequence, 0..RUNTIME_RAND_MAX.
int runtime_rand();
