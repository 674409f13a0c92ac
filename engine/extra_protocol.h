// The console front end the program starts in: it switches to WinBoard or
// UCI, runs the evaluation test, and ignores everything else.
#pragma once

#include "application.h"

class ExtraProtocol : public ProtocolHandler {
public:
    explicit ExtraProtocol(Application *app);
    ~ExtraProtocol() override;

    void command(const char *line) override;
    void run() override;

    // Reads position pairs from a file and reports whether both evaluate alike.
    void run_evaltest();
};

// Allocates the three hash tables and hands the tablebase settings on: what
// every front end does when it is created.
void prepare_search_resources();

// A new game as every front end starts it: the start position on
// game_board, no game result and the default clock.
void start_new_game();

// Writes into the log whether standard input is a console or a pipe.
void log_input_kind();
