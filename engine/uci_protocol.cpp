/*
 * Runs the UCI front end. Construction prepares the search resources, logs, sends the id and
 * option block ending in uciok, and starts a new game on the game board. run then reads one line
 * at a time and hands each to command until leave_loop is set. Option defaults come from the
 * current settings, with extension and null-move settings converted from sixteenths of a ply to
 * percent. command acts only on quit, which ends the program, and on xboard, which records
 * WinBoard as the requested protocol and ends the loop.
 */
#include "uci_protocol.h"

#include "board.h"
#include "configuration.h"
#include "egtb_prober.h"
#include "extra_protocol.h"
#include "logger.h"
#include "search.h"

#include <cstring>

namespace {

const char *bool_text(bool value) { return value ? "true" : "false"; }

// Settings in sixteenths of a ply are shown in percent of a ply.
int percent_of_ply(int16_t sixteenths) { return sixteenths * 100 / 16; }

}  // namespace

// The identity block goes out before new_game, so the front end receives uciok before the board is
// reset.
UciProtocol::UciProtocol(Application *app) : ProtocolHandler(app) {
    prepare_search_resources();
    owner->log_print("UCI support started\n");
    log_input_kind(owner);
    send_identity();
    game_board.new_game();
}

UciProtocol::~UciProtocol() {
    // owner is checked because the log line needs it.
    if (owner) owner->log_print("UCI support closed\n");
}

// Each default shown is the setting's value at the time of the call, so a changed setting changes
// what the next call advertises.
void UciProtocol::send_identity() {
    Application &app = *owner;
    app.print_and_log("id name %s\n", engine_name);
    app.print_and_log("id author Ildaro Vastrelli\n");
    app.print_and_log("option name Hash type spin default %u min 1 max 1024\n", unsigned(HashMB));
    app.print_and_log("option name Clear Hash type button\n");
    app.print_and_log("option name OwnBook type check default %s\n", bool_text(OpeningsBook));
    app.print_and_log("option name NalimovPath type string default %s\n", EGTBDir.c_str());
    app.print_and_log("option name NalimovCache type spin default %u min 1 max 64\n", unsigned(EGTBCacheMB) >> 20);
    app.print_and_log("option name Ponder type check default %s\n", bool_text(searcher.ponder));
    app.print_and_log("option name PlayFRC type check default %s\n", bool_text(Variant == VARIANT_FRC));
    app.print_and_log("option name UseLazyEval type check default %s\n", bool_text(LazyEval));
    app.print_and_log("option name UseNullMove type check default %s\n", bool_text(NullMove));
    app.print_and_log("option name EvaluationHash type spin default %u min 1 max 512\n", unsigned(EHashMB));
    app.print_and_log("option name PawnHash type spin default %u min 1 max 64\n", unsigned(PHashMB));
    app.print_and_log("option name QueenValue type spin default %d min -2000 max 2000\n", QueenValue);
    app.print_and_log("option name RookValue type spin default %d min -2000 max 2000\n", RookValue);
    app.print_and_log("option name BishopValue type spin default %d min -2000 max 2000\n", BishopValue);
    app.print_and_log("option name KnightValue type spin default %d min -2000 max 2000\n", KnightValue);
    app.print_and_log("option name PawnValue type spin default %d min -2000 max 2000\n", PawnValue);
    app.print_and_log("option name NullMoveMin type spin default %d min 0 max 600\n", percent_of_ply(NullMoveMin));
    app.print_and_log("option name NullMoveMax type spin default %d min 0 max 600\n", percent_of_ply(NullMoveMax));
    app.print_and_log("option name AspirationWindow type spin default %d min 0 max 9000\n", AspirationWindow);
    app.print_and_log("option name CheckExtension type spin default %d min 0 max 500\n", percent_of_ply(CheckExtension));
    app.print_and_log("option name RecaptureExtension type spin default %d min 0 max 500\n",
                      percent_of_ply(RecapExtension));
    app.print_and_log("option name OneReplyCheckExtension type spin default %d min 0 max 500\n",
                      percent_of_ply(SingleRepCheckExtension));
    // The option has always been advertised under this spelling.
    app.print_and_log("option name MateTheatExtension type spin default %d min 0 max 500\n",
                      percent_of_ply(MateThreatExtension));
    app.print_and_log("option name PawnPushExtension type spin default %d min 0 max 500\n",
                      percent_of_ply(PawnPushExtension));
    app.print_and_log("option name BookFile type string default %s\n", OPNBookFile.c_str());
    // CreateLog reads true only when a logger exists and is enabled.
    app.print_and_log("option name CreateLog type check default %s\n", bool_text(app.logger && app.logger->enabled));
    app.print_and_log("uciok\n");
}

void UciProtocol::run() {
    char line[LINE_BUFFER_SIZE];
    // leave_loop is set only by command, so each line is read and handled before the loop checks
    // it again.
    while (!leave_loop) {
        owner->read_line(line, sizeof line);
        command(line);
    }
}

// The commands that play come with the UCI work; so far the front end can
// switch to WinBoard and end the program.
void UciProtocol::command(const char *line) {
    // split_words may give null, in which case first is null too and the line is ignored after
    // logging.
    char **words = Application::split_words(line);
    owner->log_print("UCI Received: %s\n", line);
    const char *first = words ? words[0] : nullptr;
    if (first) {
        if (std::strcmp(first, "quit") == 0) {
            // The words are freed before exit_program so this command leaves nothing of its own
            // allocated.
            Application::free_words(words);
            exit_program(0);
        } else if (std::strcmp(first, "xboard") == 0 && !(searcher.search_mode & 1)) {
            owner->requested_protocol = PROTOCOL_WINBOARD;
            leave_loop = 1;
        }
    }
    // Reached for every line but quit, so each split is freed once.
    Application::free_words(words);
}
