#include "runtime_random.h"

namespace {

// One sequence for the whole program, as the runtime library keeps it.
uint32_t runtime_rand_state = RUNTIME_RAND_DEFAULT_SEED;

}  // namespace

void runtime_srand(uint32_t seed) { runtime_rand_state = seed; }

int runtime_rand() {
    // Unsigned arithmetic wraps modulo 2^32, which is the generator's own rule.
    runtime_rand_state = runtime_rand_state * RUNTIME_RAND_MULTIPLIER + RUNTIME_RAND_INCREMENT;
    return static_cast<int>((runtime_rand_state >> RUNTIME_RAND_SHIFT) & RUNTIME_RAND_MAX);
}
