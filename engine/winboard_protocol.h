// The front end for the WinBoard (xboard) protocol, version 2.
#pragma once

#include "application.h"

#include <cstdint>

// Longest opponent move kept while pondering, and its buffer.
constexpr std::size_t PENDING_MOVE_SIZE = 256;

class WinboardProtocol : public ProtocolHandler {
public:
    explicit WinboardProtocol(Application *app);
    ~WinboardProtocol() override;

    void command(const char *line) override;
    void run() override;

    int32_t protocol_version;
    int32_t engine_colour;
    int32_t resign_counter;
    uint8_t force_mode;
    uint8_t game_over;
    char pending_move[PENDING_MOVE_SIZE];
};
