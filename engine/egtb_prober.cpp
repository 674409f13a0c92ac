#include "egtb_prober.h"

EgtbProber egtb_prober;

void EgtbProber::init(const std::string &dirs, uint32_t bytes) {
    directories = dirs;
    cache_bytes = bytes;
}
