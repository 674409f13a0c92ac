// tolvek-classic: start-up in its fixed order, then the console.
#include <csignal>
#include <cstdio>

#include "bitboards.h"
#include "book.h"
#include "configuration.h"
#include "console.h"
#include "hash.h"
#include "keys.h"
#include "logging.h"
#include "output.h"
#include "platform.h"
#include "search.h"
#include "tablebase_glue.h"

int main() {
    // WinBoard GUIs interrupt an engine whose feature line does not refuse
    // it, and ours does not; a vanished GUI must end us through end of input.
    std::signal(SIGINT, SIG_IGN);
    ignore_broken_pipe_signal();
    // Every reply reaches a GUI at once. Input goes through the platform's
    // own buffer, which the search's poll looks into.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);

    print_banner();
    init_zobrist_keys();
    read_config();
    log_open();
    print_settings();
    // The table lives until the program ends; the exit path releases it.
    tt_allocate();
    set_exit_hook(tt_free);
    init_bitboard_tables();
    tablebase_init();
    // think asks the book through its hook.
    book_move_hook = book_choose_move;
    winboard_mode = 0;
    uci_mode = 0;
    console_loop();
}
