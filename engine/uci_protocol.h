// The front end for the Universal Chess Interface.
#pragma once

#include "application.h"

class UciProtocol : public ProtocolHandler {
public:
    explicit UciProtocol(Application *app);
    ~UciProtocol() override;

    void command(const char *line) override;
    void run() override;

    // The identity and option block, ending in "uciok".
    void send_identity();
};
