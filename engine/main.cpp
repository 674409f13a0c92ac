// tolvek: reads commands on standard input and answers on standard output,
// starting in its console protocol.
#include "application.h"
#include "bitboard.h"
#include "board.h"
#include "extra_protocol.h"
#include "material.h"
#include "platform.h"
#include "uci_protocol.h"
#include "winboard_protocol.h"

// Runs the current front end and switches to the one it asks for; never returns.
[[noreturn]] void run_protocol_loop(Application *app) {
    for (;;) {
        app->handler->run();
        if (app->requested_protocol == PROTOCOL_NONE) continue;

        delete app->handler;
        app->handler = nullptr;
        switch (app->requested_protocol) {
        case PROTOCOL_EXTRA: app->handler = new ExtraProtocol(app); break;
        case PROTOCOL_UCI: app->handler = new UciProtocol(app); break;
        case PROTOCOL_WINBOARD: app->handler = new WinboardProtocol(app); break;
        default:
            print_and_log("Error: unknown protocol\n");
            exit_program(1);
        }
        app->current_protocol = app->requested_protocol;
        app->requested_protocol = PROTOCOL_NONE;
    }
}

int main() {
    ignore_broken_pipe_signal();
    game_board.init_zobrist_keys();
    init_tables();
    update_piece_values();

    application = new Application();
    application->handler = new ExtraProtocol(application);
    application->current_protocol = PROTOCOL_EXTRA;
    run_protocol_loop(application);
}
