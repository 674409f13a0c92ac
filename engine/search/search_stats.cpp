/*
 * Sums one counter record into another field by field, keeping the receiver's next_poll.
 */
#include "search_stats.h"

SearchStats search_stats;

void SearchStats::accumulate(const SearchStats &other) {
    const uint64_t poll = next_poll;
    auto *mine = reinterpret_cast<uint64_t *>(this);
    const auto *theirs = reinterpret_cast<const uint64_t *>(&other);
    // The loop treats the struct as an array of uint64_t, so every field must stay uint64_t.
    for (unsigned i = 0; i < sizeof(SearchStats) / sizeof(uint64_t); ++i) mine[i] += theirs[i];
    next_poll = poll;
}
