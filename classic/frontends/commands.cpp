/*
 * Shared parts of the command loops: a loop takes a line's first word with first_word, picks a row
 * with find_command and passes the whole line to that row's handler, which may read its own
 * argument with number_after_command. The prompt helpers print a Message in the current language
 * and read one answer line.
 */
#include "commands.h"

#include <cctype>

#include "board.h"
#include "board_print.h"
#include "game.h"
#include "input.h"
#include "notation.h"
#include "output.h"
#include "perft.h"
#include "search_state.h"
#include "words.h"

uint8_t line_taken = 0;

namespace {

constexpr char NULL_MOVE_TEXT[] = "xxxx";

}  // namespace

bool first_word(const char *line, char *word, std::size_t size) {
    while (*line && std::isspace(static_cast<unsigned char>(*line))) ++line;
    std::size_t length = 0;
    while (line[length] && !std::isspace(static_cast<unsigned char>(line[length]))) ++length;
    // Without the size check, size 0 would make size - 1 wrap to the largest value, so the cut
    // below would not limit the copy.
    if (length == 0 || size == 0) return false;
    if (length > size - 1) length = size - 1;
    std::memcpy(word, line, length);
    word[length] = '\0';
    return true;
}

// The table must end in a row with a null name; that row stops the scan and is the one returned
// when no name matches.
const ConsoleCommand *find_command(const ConsoleCommand *table, const char *word) {
    while (table->name && std::strcmp(table->name, word) != 0) ++table;
    return table;
}

bool number_after_command(const char *line, int32_t *value) {
    const char *p = after_first_word(line);
    return scan_number(&p, value);
}

void uci_stop(const char *) { stop_search = 1; }

void cmd_quit(const char *) { exit_engine(0); }

void cmd_board(const char *) { print_board(BOARD_STYLE_CONSOLE); }

void cmd_avaimoves(const char *) { list_legal_moves(); }

void wb_history(const char *) {
    // Only the recorded plies: a set-up position's earlier moves are unknown.
    for (int ply = first_game_ply; ply < game_ply && ply < MAX_PLIES; ++ply) {
        char text[MOVE_TEXT_SIZE];
        move_text(game_record.moves[ply], text);
        // A null move's text is shown as an empty move.
        const char *shown = std::strcmp(text, NULL_MOVE_TEXT) == 0 ? "" : text;
        // Even plies are White's and open a numbered pair, so ply 4 prints "3. " before its move;
        // odd plies close the line.
        if (ply % 2 == 0) print_out("%d. %s ", ply / 2 + 1, shown);
        else print_out(" %s\n", shown);
    }
    print_out("\n");
}

void wb_perft(const char *line) {
    int32_t depth = 0;
    if (number_after_command(line, &depth) && depth != 0) perft_report(depth);
}

void ignore_command(const char *) {}

void ask(const Message &prompt, char (&answer)[ANSWER_SIZE]) {
    print_out("%s", say(prompt));
    // End of input leaves the answer empty.
    if (!read_line(answer, sizeof answer)) answer[0] = '\0';
}

bool ask_count(const Message &prompt, int64_t *value) {
    char answer[ANSWER_SIZE];
    ask(prompt, answer);
    *value = leading_number(answer);
    // An answer without digits gives 0, so it is accepted.
    if (*value >= 0) return true;
    print_out("%s", say(command_messages::NEGATIVE_ANSWER));
    return false;
}
