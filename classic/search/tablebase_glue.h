// The endgame tablebases as tolvek-classic uses them: loading the tables of
// the configured directory at start-up, the cache memory handed to the
// tablebase library, and the probe that scores a position with few men.
#pragma once

#include <cstdint>

#include "messages.h"

// Men besides the king that one side may have in a probed position: the
// library's lists have room for the king and three more, but classes with
// three men on one side are never probed.
constexpr int TABLEBASE_MOST_MEN_PER_SIDE = 2;

// The largest cache the library is handed, in bytes: it counts the size in
// 32 bits and the report prints it as a signed number, so a larger
// configured size gets the largest whole number of megabytes below 2^31.
constexpr int64_t TABLEBASE_LARGEST_CACHE_BYTES = int64_t(2047) << 20;

// The largest class loaded is kept in the search's tablebase_men, and the
// probe is installed as its hook while any table is loaded.
// The memory handed to the library; ours, resized whenever the size is set,
// never freed while the program runs.
extern void *tablebase_cache_memory;

// Loading and the cache

// Reports the configured directory, loads its tables, reports what was found
// and, when something was, hands the library its cache. At start-up, and
// again whenever the directory changes. Ends the program with exit code 1
// when the cache cannot be had.
void tablebase_init();
// Resizes the cache memory to the configured size and hands it to the
// library, with its messages; nothing while no table is loaded. Ends the
// program with exit code 1 when the memory cannot be had or the library
// refuses it.
void tablebase_allocate_cache();
// The size handed to the library: the configured one, at most
// TABLEBASE_LARGEST_CACHE_BYTES.
int64_t tablebase_cache_size();

// Probing

// The current position's table value as a search score from the side to
// move's view, counted from search_ply: a mate in n moves scores
// 10001 - 2n - search_ply, being mated in n moves -(10000 - 2n - search_ply),
// a draw 0. EGTB_NO_RESULT when no loaded table answers. Counts its
// probes and hits in search_counters.
int32_t tablebase_probe();

// The library numbers squares a1 = 0 .. h8 = 63.
int32_t tablebase_square(int32_t mailbox_square);

namespace tablebase_glue_messages {
inline constexpr Message CHECKING{"Checking for endgame tablebases in %s\n",
                                  "Estoy buscando las bases de finales en %s\n"};
// The Spanish report leaves out the memory the library took for the
// compressed files: it prints only the first of the two numbers.
inline constexpr Message USING{"Using %d-men EGTB and %dKBs for indices and decompression tables\n",
                               "Usando bases de finales con %d piezas\n"};
// The Spanish text is stored in Windows-1252 (\355 is an accented i). It
// ends its line like the English one, so that the farewell of the program's
// end starts a line of its own.
inline constexpr Message NO_CACHE_MEMORY{"I could not allocate cache for EGTB.\n",
                                         "No podr\355a alojar la memoria para las bases de finales\n"};
inline constexpr Message CACHE_REFUSED{"I can't allocate EGTB cache.\n",
                                       "No puedo alojar el cache para las bases de finales\n"};
inline constexpr Message CACHE_ALLOCATED{"Allocated %d bytes for EGTB cache\n",
                                         "Alojados %d bytes para el cache de las bases de finales\n"};
inline constexpr const Message *ALL[] = {&CHECKING, &USING, &NO_CACHE_MEMORY, &CACHE_REFUSED, &CACHE_ALLOCATED};
}  // namespace tablebase_glue_messages
