#include "egtb_prober.h"

EgtbProber egtb_prober;

// Until the tablebase library is linked in, no directory yields a table.
void EgtbProber::init(const std::string &dirs, uint32_t bytes) {
    directories = dirs;
    cache_bytes = bytes;
    max_men = 0;
}

bool EgtbProber::probe(Board &, int, int &) {
    ++probes;
    return false;
}
