/*
 * The console front end the program starts in. Creating it prepares the search's resources,
 * telling them whether the current protocol is other than UCI. It then unbuffers the streams and
 * logs the input kind. run hands each line from the owner to command until xboard or uci records
 * the requested protocol and sets leave_loop.
 */
#include "extra_protocol.h"

#include "game.h"
#include "platform.h"
#include "test_tools.h"

#include <cstring>
#include <string>

void prepare_front_end_resources(const Application &app) {
    prepare_search_resources(app.current_protocol != PROTOCOL_UCI);
}

void log_input_kind() {
    // The log has always spelled it this way.
    log_print(input_is_pipe() ? "Conected with pipe\n" : "Console Mode\n");
}

ExtraProtocol::ExtraProtocol(Application *app) : ProtocolHandler(app) {
    prepare_front_end_resources(*app);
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
    // A failed split gives null words and a blank line gives a null first word. Both leave the
    // line without effect.
    const char *first = words ? words[0] : nullptr;
    if (first) {
        if (std::strcmp(first, "quit") == 0) {
            Application::free_words(words);
            // The words are freed first, since the free after the branches is not reached if
            // exit_program ends the program.
            exit_program(0);
        } else if (std::strcmp(first, "xboard") == 0) {
            owner->requested_protocol = PROTOCOL_WINBOARD;
            leave_loop = 1;
        } else if (std::strcmp(first, "uci") == 0) {
            owner->requested_protocol = PROTOCOL_UCI;
            leave_loop = 1;
        } else if (std::strcmp(first, "evaltest") == 0) {
            run_evaltest();
            // Resets the game after the test, so later commands start from the start position.
            start_new_game();
        }
    }
    Application::free_words(words);
}

void ExtraProtocol::run_evaltest() {
    print_and_log("EPD Filename: ");
    run_evaltest_file(read_prompt_line(MAX_FILE_NAME_LENGTH));
}
