// The command rows of the protocol loops (WinBoard and UCI): a name and the
// handler of the lines that begin with it; each table ends in a row without
// a name, whose handler takes every other line.
#pragma once

#include <cstring>

#include "console.h"

struct ProtocolCommand {
    const char *name;        // matched exactly against the first word; null in the default row
    CommandHandler handler;  // gets the whole line as read
};

// The row whose name equals word exactly, else the default row.
inline const ProtocolCommand *find_protocol_command(const ProtocolCommand *table, const char *word) {
    while (table->name && std::strcmp(table->name, word) != 0) ++table;
    return table;
}
