// tolvek-devtool: the engine's test tools that no protocol command reaches,
// run from the command line against the engine library:
//   tolvek-devtool epd [FILE SECONDS]   EPD suite (asks for both when not given)
//   tolvek-devtool evaltest FILE        evaluation symmetry test on pairs of positions
//   tolvek-devtool speed [FEN [ROUNDS]] move-generator speed test
//   tolvek-devtool list FEN             legal moves, quiet checks and evasions
//   tolvek-devtool history FEN MOVE...  the history after the moves (coordinate text)
//   tolvek-devtool dump FEN MOVE        the fields of one move
//   tolvek-devtool bitboard HEX         a bitboard, a8 first
#include "application.h"
#include "bitboard.h"
#include "board.h"
#include "game.h"
#include "material.h"
#include "notation.h"
#include "test_tools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int HEX_BASE = 16;
constexpr int DECIMAL_BASE = 10;

int usage() {
    std::fputs(
        "usage: tolvek-devtool epd [FILE SECONDS] | evaltest FILE | speed [FEN [ROUNDS]] | list FEN |\n"
        "       history FEN MOVE... | dump FEN MOVE | bitboard HEX\n",
        stderr);
    return EXIT_USAGE;
}

// Sets game_board from FEN text; false, with a message, when it is refused.
bool set_position(const char *fen) {
    game_board.set_from_fen(fen);
    if (fen_was_accepted(game_board, fen)) return true;
    std::fprintf(stderr, "tolvek-devtool: the position cannot be read: %s\n", fen);
    return false;
}

// Plays a coordinate move on game_board; false, with a message, when illegal.
bool play(const char *text) {
    const Move move = game_board.parse_move(text);
    if (move != NO_MOVE && game_board.make_move(move)) return true;
    std::fprintf(stderr, "tolvek-devtool: illegal move %s\n", text);
    return false;
}

int run(int argc, char **argv) {
    const std::string command = argv[1];
    if (command == "epd") {
        if (argc == 2) return run_epd_suite().ran ? 0 : 1;
        if (argc != 4) return usage();
        return run_epd_suite(argv[2], std::strtol(argv[3], nullptr, DECIMAL_BASE)).ran ? 0 : 1;
    }
    if (command == "evaltest" && argc == 3) {
        const EvaltestTally tally = run_evaltest_file(argv[2]);
        std::printf("Pairs: %d  GOOD: %d  WRONG: %d  INVALID: %d\n", tally.pairs, tally.good, tally.wrong,
                    tally.invalid);
        return tally.opened && tally.good == tally.pairs ? 0 : 1;
    }
    if (command == "speed" && argc <= 4) {
        if (argc >= 3 && !set_position(argv[2])) return 1;
        speed_test(game_board, argc == 4 ? std::atoi(argv[3]) : SPEED_TEST_ROUNDS);
        return 0;
    }
    if (command == "list" && argc == 3) {
        if (!set_position(argv[2])) return 1;
        std::fputs("Moves: ", stdout);
        game_board.list_moves();
        std::fputs("Checks: ", stdout);
        game_board.list_checks();
        std::fputs("Evasions: ", stdout);
        game_board.list_evasions();
        return 0;
    }
    if (command == "history" && argc >= 3) {
        if (!set_position(argv[2])) return 1;
        for (int i = 3; i < argc; ++i)
            if (!play(argv[i])) return 1;
        game_board.list_history();
        return 0;
    }
    if (command == "dump" && argc == 4) {
        if (!set_position(argv[2])) return 1;
        const Move move = game_board.parse_move(argv[3]);
        if (move == NO_MOVE) {
            std::fprintf(stderr, "tolvek-devtool: illegal move %s\n", argv[3]);
            return 1;
        }
        dump_move(move);
        return 0;
    }
    if (command == "bitboard" && argc == 3) {
        print_bitboard(std::strtoull(argv[2], nullptr, HEX_BASE));
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return usage();
    game_board.init_zobrist_keys();
    init_tables();
    update_piece_values();
    application = new Application();
    // Searches print their thinking lines as on the console, and read no
    // input: no front end is installed to hand it to.
    application->current_protocol = PROTOCOL_EXTRA;
    prepare_search_resources(true);
    start_new_game();
    const int code = run(argc, argv);
    std::fflush(stdout);
    return code;
}
