#include "winboard_protocol.h"

#include "board.h"
#include "configuration.h"
#include "extra_protocol.h"
#include "logger.h"
#include "search.h"

#include <cstring>

WinboardProtocol::WinboardProtocol(Application *app)
    : ProtocolHandler(app),
      protocol_version(1),
      engine_colour(0),
      resign_counter(0),
      force_mode(0),
      game_over(0),
      pending_move{} {
    // First line out: tells the GUI to wait for the feature list.
    owner->print_and_log("feature done=0\n");
    load_configuration();
    owner->logger->open();
    prepare_search_resources();
    owner->log_print("WB support started\n");
    log_input_kind(owner);
    game_board.new_game();
}

WinboardProtocol::~WinboardProtocol() {
    if (owner) owner->log_print("WB support closed\n");
}

void WinboardProtocol::run() {
    char line[LINE_BUFFER_SIZE];
    while (!leave_loop) {
        owner->read_line(line, sizeof line);
        command(line);
    }
}

// The game commands come with the WinBoard work; so far the front end answers
// "ping", can switch to UCI and ends the program on "quit".
void WinboardProtocol::command(const char *line) {
    char **words = Application::split_words(line);
    owner->log_print("WB Received: %s\n", line);
    const char *first = words ? words[0] : nullptr;
    if (first) {
        if (std::strcmp(first, "quit") == 0) {
            Application::free_words(words);
            exit_program(0);
        } else if (std::strcmp(first, "ping") == 0 && words[1]) {
            owner->print_and_log("pong %s\n", words[1]);
        } else if (std::strcmp(first, "uci") == 0 && !(searcher.search_mode & 1)) {
            owner->requested_protocol = PROTOCOL_UCI;
            leave_loop = 1;
        }
    }
    Application::free_words(words);
}
