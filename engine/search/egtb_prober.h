// The engine's access to the endgame tablebases: it remembers which directory
// list is loaded, owns the cache memory it hands to the tablebase library,
// turns a board into the library's arguments and its values into scores.
#pragma once

#include <cstdint>
#include <string>

class Board;

class EgtbProber {
public:
    ~EgtbProber();
    // Loads the tables of a directory list (unless the same non-empty list is
    // loaded already) and gives the library its cache.
    void init(const std::string &directories, uint32_t cache_bytes, bool log_cache_size = true);
    // Gives the library a cache of this size; ends the program when the
    // memory cannot be had. Nothing happens while no table is loaded. The
    // size goes into the log when asked; a front end may keep it out.
    void allocate_cache(uint32_t cache_bytes, bool log_cache_size = true);
    // The stored value of the position as a search score for the side to
    // move, counted from ply; false when no table answers.
    bool probe(Board &board, int ply, int &score);

    int max_men = 0;  // men of the largest class loaded; 0 without tables
    std::string directories;
    uint32_t cache_bytes = 0;
    uint64_t probes = 0;
    uint64_t hits = 0;
    void *cache = nullptr;
};

extern EgtbProber egtb_prober;
