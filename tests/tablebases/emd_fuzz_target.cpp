// libFuzzer entry for the EMD header reader and block decoder; built and run
// by tools/fuzz-tablebases with clang.
#include <cstddef>
#include <cstdint>

#include "emd_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The last byte chooses whether the header CRC is mended, so that both the
    // CRC check and everything behind it are reached.
    if (size == 0) return 0;
    exercise_emd_bytes(data, size - 1, (data[size - 1] & 1) != 0);
    return 0;
}
