/*
 * Defines the global search_counters object, of type SearchCounters.
 */
#include "search_stats.h"

SearchCounters search_counters;
