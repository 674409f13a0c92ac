// The front end for the WinBoard (xboard) protocol, version 2: it keeps the
// game, decides when to think, ponder or analyse, sends the moves and ends
// the game with a result or resignation.
#pragma once

#include "application.h"
#include "search_lines.h"

#include <cstddef>
#include <cstdint>

// Room for the opponent's move that arrives while the engine ponders.
constexpr std::size_t PENDING_MOVE_SIZE = 256;
// Resign after this many moves whose search called for it.
constexpr int RESIGN_COUNT = 6;

class WinboardProtocol : public ProtocolHandler {
public:
    explicit WinboardProtocol(Application *app);
    ~WinboardProtocol() override;

    void command(const char *line) override;
    void run() override;

    int32_t protocol_version;
    int32_t engine_colour;  // 1 white, 0 black
    int32_t resign_counter;
    uint8_t force_mode;
    uint8_t game_over;
    char pending_move[PENDING_MOVE_SIZE];
    // The game's first position: take-backs never go behind it.
    int32_t base_ply;
    // "analyze" came and no "exit" since: the engine analyses whenever it may.
    uint8_t analysis_mode;
    // The last analysis ended by itself; it starts again after the next line.
    uint8_t analysis_done;
    // The position a ponder search began on, before the expected reply.
    uint64_t ponder_key;
    // The search's lines: thinking lines, the status line, book and hint.
    SearchLines lines;

private:
    void command_while_analysing(char **words, const char *line);
    void command_while_pondering(char **words, const char *line);
    void ponder_reply(const char *text);
    void keep_and_stop(const char *line);
    void command_while_thinking(char **words, const char *line);
    void command_while_idle(char **words, const char *line);
    void play_opponent_move(const char *text);
    void set_level(char **words);
    void set_board(char **words);
    void take_back(int moves);
    void send_features();
    void search_once();
    void check_game_end();
    void finish_pondering();
    bool history_has_room() const;
};
