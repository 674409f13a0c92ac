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

// Allocates the search's resources as a front end does when it is created.
// A front end is made before it becomes the current one: the UCI front end
// that switches to WinBoard keeps the tablebase cache's size out of the log.
void prepare_front_end_resources(const Application &app);

// Writes into the log whether standard input is a console or a pipe.
void log_input_kind();
