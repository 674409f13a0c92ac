// The engine's access to the endgame tablebases: it hands the configured
// directory list and cache size to the tablebase library.
#pragma once

#include <cstdint>
#include <string>

class EgtbProber {
public:
    // Takes the directory list and the cache size in bytes. Until the
    // tablebase library is linked in, no table is ever found.
    void init(const std::string &directories, uint32_t cache_bytes);

    std::string directories;
    uint32_t cache_bytes = 0;
};

extern EgtbProber egtb_prober;
