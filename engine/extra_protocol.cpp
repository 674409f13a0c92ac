#include "extra_protocol.h"

#include "board.h"
#include "configuration.h"
#include "egtb_prober.h"
#include "hash_tables.h"
#include "platform.h"

#include <cstring>
#include <string>

void prepare_search_resources() {
    main_hash.allocate();
    eval_hash.allocate();
    pawn_hash.allocate();
    egtb_prober.init(EGTBDir, uint32_t(EGTBCacheMB));
}

void log_input_kind(Application *app) {
    // The log has always spelled it this way.
    app->log_print(input_is_pipe() ? "Conected with pipe\n" : "Console Mode\n");
}

ExtraProtocol::ExtraProtocol(Application *app) : ProtocolHandler(app) {
    prepare_search_resources();
    unbuffer_standard_streams();
    owner->log_print("Extra support started\n");
    log_input_kind(owner);
}

ExtraProtocol::~ExtraProtocol() {
    if (owner) owner->log_print("Extra support closed\n");
}

void ExtraProtocol::run() {
    std::string line;
    while (!leave_loop) {
        owner->read_line(line);
        command(line.c_str());
    }
}

void ExtraProtocol::command(const char *line) {
    char **words = Application::split_words(line);
    owner->log_print("Extra Received: %s\n", line);
    const char *first = words ? words[0] : nullptr;
    if (first) {
        if (std::strcmp(first, "quit") == 0) {
            Application::free_words(words);
            exit_program(0);
        } else if (std::strcmp(first, "xboard") == 0) {
            owner->requested_protocol = PROTOCOL_WINBOARD;
            leave_loop = 1;
        } else if (std::strcmp(first, "uci") == 0) {
            owner->requested_protocol = PROTOCOL_UCI;
            leave_loop = 1;
        } else if (std::strcmp(first, "evaltest") == 0) {
            run_evaltest();
            game_board.new_game();
        }
    }
    Application::free_words(words);
}
