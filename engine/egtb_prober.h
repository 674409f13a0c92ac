// The engine's access to the endgame tablebases: it hands the configured
// directory list and cache size to the tablebase library and probes it from
// the search.
#pragma once

#include <cstdint>
#include <string>

class Board;

class EgtbProber {
public:
    // Takes the directory list and the cache size in bytes.
    void init(const std::string &directories, uint32_t cache_bytes);
    // The stored value of the position as a search score for the side to
    // move; false when no table answers.
    bool probe(Board &board, int ply, int &score);

    std::string directories;
    uint32_t cache_bytes = 0;
    int max_men = 0;  // men of the largest table class found; 0 without tables
    uint64_t probes = 0;
    uint64_t hits = 0;
};

extern EgtbProber egtb_prober;
