// The command tables of the protocol loops (WinBoard and UCI): rows of a name
// and a handler, searched in order for the first word of a line, the last row
// nameless and taking every other line; and the stop request both share.
#pragma once

#include <cstring>

#include "think.h"

// A row of WINBOARD_COMMANDS or UCI_COMMANDS: the name matched exactly (case
// counts) against the first word of a line, null in the default row that
// ends the table; the handler gets the whole line as read.
struct ProtocolCommand {
    const char *name;
    void (*handler)(const char *line);
};

// The row whose name equals word, else the table's default row.
inline const ProtocolCommand *find_protocol_command(const ProtocolCommand *table, const char *word) {
    while (table->name && std::strcmp(table->name, word) != 0) ++table;
    return table;
}

// WinBoard "?" and UCI "stop": the running search ends at its next node;
// outside a search the next search clears the request.
inline void uci_stop(const char *) { stop_search = 1; }
