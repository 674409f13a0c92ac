/*
 * The console front end the program starts in, together with helpers that front ends use on
 * creation and for a new game. Its constructor sets up the hash tables and the tablebase settings,
 * unbuffers the streams and logs the input kind. run then passes each line read from the owning
 * Application to command until leave_loop is set. Only quit, xboard, uci and evaltest act. xboard
 * and uci record the requested protocol and end the loop.
 */
#include "extra_protocol.h"

#include "board.h"
#include "egtb_prober.h"
#include "hash_tables.h"
#include "platform.h"
#include "search.h"
#include "settings.h"
#include "test_tools.h"
#include "time_control.h"

#include <cstring>
#include <string>

void prepare_search_resources() {
    main_hash.allocate();
    eval_hash.allocate();
    pawn_hash.allocate();
    // A front end is made before it becomes the current one: the UCI front
    // end that switches to WinBoard keeps the cache size out of the log.
    egtb_prober.init(EGTBDir, uint32_t(EGTBCacheMB), application->current_protocol != PROTOCOL_UCI);
}

void start_new_game() {
    game_board.new_game();
    searcher.game_result = RESULT_NONE;
    time_control.reset();
}

void log_input_kind() {
    // The log has always spelled it this way.
    log_print(input_is_pipe() ? "Conected with pipe\n" : "Console Mode\n");
}

ExtraProtocol::ExtraProtocol(Application *app) : ProtocolHandler(app) {
    prepare_search_resources();
    unbuffer_standard_streams();
    log_print("Extra support started\n");
    log_input_kind();
}

ExtraProtocol::~ExtraProtocol() {
    if (owner) log_print("Extra support closed\n");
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
    log_print("Extra Received: %s\n", line);
    // words is null when splitting failed, and words[0] is null for a blank line. Either way no
    // command runs.
    const char *first = words ? words[0] : nullptr;
    if (first) {
        if (std::strcmp(first, "quit") == 0) {
            // The words are freed here, since the free after the branches is not reached if
            // exit_program ends the program.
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
            // A fresh game follows the test, so the next command starts from the start position,
            // no result and a reset clock.
            start_new_game();
        }
    }
    Application::free_words(words);
}

void ExtraProtocol::run_evaltest() {
    print_and_log("EPD Filename: ");
    run_evaltest_file(read_prompt_line(MAX_FILE_NAME_LENGTH));
}
