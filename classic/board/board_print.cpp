/*
 * Prints the current position as text, rank 8 at the top down to rank 1 and files a to h from left
 * to right, each man shown by its entry in piece_letters indexed by its mailbox code. print_board
 * picks one of two layouts: a framed plain grid, or a console board that sets the text and
 * background colour for each square and resets both afterwards.
 */
#include "board_print.h"

#include "board.h"
#include "messages.h"
#include "output.h"

namespace {

constexpr char PLAIN_FRAME[] = "  *-------------------------------*\n";
constexpr char PLAIN_RANK_RULE[] = "  |---|---|---|---|---|---|---|---|\n";

// Console colours of the coloured board.
constexpr int32_t COORDINATE_COLOUR = 14;
constexpr int32_t PLAIN_COLOUR = 7;
constexpr int32_t DARK_SQUARE_BACKGROUND = 1;
constexpr int32_t LIGHT_SQUARE_BACKGROUND = 9;
constexpr int32_t WHITE_MAN_COLOUR = 15;
constexpr int32_t BLACK_MAN_COLOUR = 0;
constexpr int32_t NO_BACKGROUND = 0;

void print_plain() {
    print_out("\n");
    print_out("%s", PLAIN_FRAME);
    for (int rank = 7; rank >= 0; --rank) {
        print_out("%d |", rank + 1);
        for (int file = 0; file < 8; ++file) print_out(" %c |", piece_letters[mailbox[square_at(file, rank)]]);
        // The rule goes only between ranks; after rank 1 the closing frame follows instead.
        if (rank > 0) {
            print_out("\n");
            print_out("%s", PLAIN_RANK_RULE);
        }
    }
    print_out("\n");
    print_out("%s", PLAIN_FRAME);
    print_out("    a   b   c   d   e   f   g   h\n\n");
}

void print_coloured() {
    print_out("\n");
    for (int rank = 7; rank >= 0; --rank) {
        set_text_colour(COORDINATE_COLOUR);
        print_out("%d  ", rank + 1);
        set_text_colour(PLAIN_COLOUR);
        for (int file = 0; file < 8; ++file) {
            const int square = square_at(file, rank);
            const int code = mailbox[square];
            // SQUARE_COLOUR gives each mailbox square its dark or light background.
            set_background_colour(SQUARE_COLOUR[square] ? DARK_SQUARE_BACKGROUND : LIGHT_SQUARE_BACKGROUND);
            if (is_man(code)) {
                set_text_colour(is_white_man(code) ? WHITE_MAN_COLOUR : BLACK_MAN_COLOUR);
                print_out(" %c ", piece_letters[code]);
            } else {
                set_text_colour(PLAIN_COLOUR);
                // Three spaces keep an empty square as wide as the " X " of a man.
                print_out(" ");
                print_out(" ");
                print_out(" ");
            }
            // Resetting after each square stops the background colour from running into the next
            // rank number or line break.
            set_text_colour(PLAIN_COLOUR);
            set_background_colour(NO_BACKGROUND);
        }
        if (rank > 0) print_out("\n");
    }
    print_out("\n");
    print_out("\n");
    set_text_colour(COORDINATE_COLOUR);
    print_out("    a  b  c  d  e  f  g  h\n");
    print_out("\n");
    set_text_colour(PLAIN_COLOUR);
}

}  // namespace

void print_board(int style) {
    if (style == BOARD_STYLE_PLAIN) print_plain();
    // The two tests are independent, so a style that matches neither prints nothing.
    if (style == BOARD_STYLE_CONSOLE) print_coloured();
}
