// tolvek: reads commands on standard input and answers on standard output,
// starting in its console protocol.
#include "application.h"
#include "board.h"
#include "evaluation.h"
#include "extra_protocol.h"
#include "platform.h"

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
