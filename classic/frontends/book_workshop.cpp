#include "book_workshop.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board.h"
#include "book.h"
#include "book_editor.h"
#include "configuration.h"
#include "game.h"
#include "input.h"
#include "make_move.h"
#include "notation.h"
#include "output.h"
#include "platform.h"
#include "position.h"
#include "words.h"

bool leave_workshop = false;
uint8_t *primary_cache = nullptr;
uint64_t primary_cache_size = 0;
int32_t occurrence_threshold = 0;
unsigned long games_read = 0;
unsigned long unique_positions = 0;

namespace m = book_workshop_messages;

namespace {

constexpr char HELP_FORMAT[] = "%-15s: %s\n";
constexpr char RESULT_TAG[] = "Result";

// The language of a PGN run's own lines: the user's, while SAN is read in English.
int32_t run_language = LANGUAGE_ENGLISH;

// Progress lines go straight to the screen: the log keeps only the totals.
void print_progress(const char *format, ...) __attribute__((format(printf, 1, 2)));
void print_progress(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}

const char *say_in(int32_t language, const Message &message) {
    return language == LANGUAGE_SPANISH ? message.spanish : message.english;
}

// What a build or import run holds until its cleanup.
struct BuildRun {
    TextReader source{nullptr};
    bool handle = false;
    ~BuildRun() {
        if (handle) book_close();
        if (source.file) std::fclose(source.file);
        std::free(primary_cache);
        primary_cache = nullptr;
    }
};

// Plays a found move on the board for good, as the readers do. The game
// record does not keep it, so the record starts after it: the console's
// history and take-backs never show or undo moves of an earlier game.
void play_for_good(const MoveRecord &move) {
    search_ply = 0;
    make_move(move);
    first_game_ply = game_ply;
}

// Passes over a byte-order mark at the start of a source: read as text, it
// would start a game of its own that swallows the first game's tags (and so
// its result), or spoil the first RBM group.
void skip_byte_order_mark(FILE *file) {
    const int first = std::getc(file);
    if (first != BYTE_ORDER_MARK[0]) {
        if (first != EOF) std::ungetc(first, file);
        return;
    }
    unsigned char rest[2];
    if (std::fread(rest, 1, 2, file) == 2 && rest[0] == BYTE_ORDER_MARK[1] && rest[1] == BYTE_ORDER_MARK[2]) return;
    std::rewind(file);
}

// PGN text

// Skips to the next tag (or the end) and leaves its "[" to be read again.
void skip_to_next_tag(TextReader &source) {
    int c;
    while ((c = source.get()) != EOF && c != '[') {}
    if (c == '[') source.put_back(c);
}

// Follows the quoted value of a tag: a "]" inside it (as in a Site tag that
// names the annotators in brackets) does not end the tag; a backslash
// escapes the next character. A value never spans lines, so a line that ends
// inside quotes (a stray quote mark) ends its tag there, and the tags and
// games after it are read as they stand.
struct TagQuotes {
    bool inside = false;
    bool escaped = false;
    // Whether c, read next, closes the tag.
    bool closes(int c) {
        if (inside && c == '\n') return true;
        if (escaped) {
            escaped = false;
        } else if (inside && c == '\\') {
            escaped = true;
        } else if (c == '"') {
            inside = !inside;
        } else if (!inside && c == ']') {
            return true;
        }
        return false;
    }
};

// Reads a tag after its "[" up to its "]": at most 255 characters are kept;
// a longer tag is read to its end, which is dropped. False when cut.
bool read_tag(TextReader &source, char (&tag)[PGN_TAG_SIZE]) {
    TagQuotes quotes;
    std::size_t length = 0;
    bool closed = false;
    int c = EOF;
    while (!closed && length < PGN_TAG_SIZE && (c = source.get()) != EOF) {
        tag[length++] = static_cast<char>(c);
        closed = quotes.closes(c);
    }
    // The last character read, the "]" itself in a well-formed tag, goes.
    tag[length > 0 ? length - 1 : 0] = '\0';
    if (closed || length < PGN_TAG_SIZE) return true;
    while ((c = source.get()) != EOF && !quotes.closes(c)) {}
    return false;
}

PgnResult result_of_tag(const char *tag) {
    const char *rest = tag + sizeof RESULT_TAG - 1;
    if (std::strstr(rest, "1-0")) return PGN_WHITE_WINS;
    if (std::strstr(rest, "0-1")) return PGN_BLACK_WINS;
    return PGN_DRAW;
}

// Reads the games of a PGN file: tags, then each game's move text.
void read_pgn_file(TextReader &source, int32_t max_ply) {
    // Step 1. SAN is matched with English letters whatever the language.
    games_read = 0;
    unique_positions = 0;
    run_language = message_language;
    set_language(LANGUAGE_ENGLISH);

    // Step 2. Tags set the result; the first other character starts the game.
    PgnResult result = PGN_DRAW;
    int c;
    while ((c = source.get()) != EOF) {
        if (c == ' ' || c == '\r' || c == '\n') continue;
        if (c == '[') {
            char tag[PGN_TAG_SIZE];
            if (!read_tag(source, tag)) print_out(say_in(run_language, m::TAG_CUT), games_read + 1);
            if (std::strncmp(tag, RESULT_TAG, sizeof RESULT_TAG - 1) == 0) result = result_of_tag(tag);
            continue;
        }
        source.put_back(c);
        ++games_read;
        read_pgn_game(source, result, max_ply);
        // A game without a Result tag of its own counts as a draw.
        result = PGN_DRAW;
    }

    // Step 3.
    set_language(run_language);
    print_out(say(m::TOTAL_GAMES), games_read);
}

// RBM text

// Reads the next piece of a line: up to and including its line feed, at most
// RBM_LINE_SIZE - 1 characters. False at the end of the file.
bool read_rbm_piece(TextReader &source, char (&line)[RBM_LINE_SIZE]) {
    std::size_t length = 0;
    int c = EOF;
    while (length < RBM_LINE_SIZE - 1 && (c = source.get()) != EOF) {
        line[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[length] = '\0';
    return length > 0;
}

// A group's move: coordinate shape, and both halves name squares (e2x4 is
// no move of any board, so it is reported rather than passed over).
bool is_rbm_move(const char *word) {
    return looks_like_move(word) && square_from_text(word) >= 0 && square_from_text(word + 2) >= 0;
}

// Plays the groups of one line from the initial position until the first
// malformed or unplayable one; a malformed group is reported even after that.
void read_rbm_line(const char *line, long line_number, long *positions) {
    new_game();
    const int length = static_cast<int>(std::strlen(line));
    if (length <= RBM_MOVE - 1) return;
    bool good = true;
    for (int offset = 0; length - offset >= RBM_MOVE; offset += RBM_GROUP) {
        char move_word[RBM_MOVE + 1];
        std::memcpy(move_word, line + offset, RBM_MOVE);
        move_word[RBM_MOVE] = '\0';
        if (!is_rbm_move(move_word)) {
            print_out(say(m::RBM_ILLEGAL), move_word, line_number);
            good = false;
            continue;
        }
        MoveRecord move;
        if (!good || !parse_move_text(move_word, &move)) {
            good = false;
            continue;
        }
        ++*positions;
        play_for_good(move);
        rebuild_position();
        const bool dubious = offset + RBM_MOVE < length && line[offset + RBM_MOVE] == RBM_DUBIOUS_MARK;
        count_book_position(0, 0, 1, dubious ? NAG_DUBIOUS : NAG_NONE);
    }
}

// FBK records

struct FbkMove {
    char from_file, from_rank, to_file, to_rank;
    bool annotated;
    bool branch_point;  // a later record is an alternative to this move
};

FbkMove decode_fbk(const uint8_t (&record)[FBK_RECORD_BYTES]) {
    auto file = [](uint8_t byte) { return static_cast<char>('a' + (byte & FBK_COORDINATE_MASK)); };
    auto rank = [](uint8_t byte) { return static_cast<char>('1' + ((byte >> FBK_RANK_SHIFT) & FBK_COORDINATE_MASK)); };
    return FbkMove{file(record[0]), rank(record[0]), file(record[1]), rank(record[1]),
                   (record[1] & FBK_ANNOTATED) != 0, (record[0] & FBK_NO_ALTERNATIVE) == 0};
}

// Writes the first moves of the line in slots 0..top, then a line feed.
void write_rbm_line(FILE *rbm, const FbkMove *stack, int top) {
    for (int slot = 0; slot <= top && slot < FBK_MOVES_WRITTEN; ++slot) {
        const FbkMove &move = stack[slot];
        std::fprintf(rbm, "%c%c%c%c%s", move.from_file, move.from_rank, move.to_file, move.to_rank,
                     move.annotated ? "-" : " ");
    }
    std::fputc('\n', rbm);
}

// After a line: the slot the next record takes, the deepest move of the line
// that has an alternative still to come, else the bottom.
int unwind_fbk_line(FbkMove *stack, int top) {
    int slot = top;
    while (slot > 0) {
        const bool branch_point = stack[slot].branch_point;
        stack[slot] = FbkMove{};
        if (branch_point) break;
        --slot;
    }
    return slot;
}

// Keys typed while a long conversion ran are not commands; a pipe holds only
// what a program sent on purpose and keeps it.
void discard_typed_input() {
    if (input_is_pipe()) return;
    char line[LINE_SIZE];
    while (input_available() > 0 && read_input_line(line, sizeof line)) {}
}

}  // namespace

int TextReader::get() {
    if (pending != NO_PENDING) {
        const int c = pending;
        pending = NO_PENDING;
        return c;
    }
    const int c = std::getc(file);
    if (c != '\r') return c;
    const int next = std::getc(file);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file);
    return c;
}

// The workshop's table: names in the order they are searched.
const ConsoleCommand BOOK_EDITOR_COMMANDS[BOOK_EDITOR_COMMAND_ROWS + 1] = {
    {"ayuda", {"Shows this screen", "Muestra esta pantalla"}, book_cmd_help},
    {"help", {"Shows this screen", "Muestra esta pantalla"}, book_cmd_help},
    {"import-pgn", {"Imports a PGN file to a binary book", "Importa el contenido de un PGN en un libro binario"},
     book_cmd_import_pgn},
    {"import-rbm", {"Imports a RBM file to a binary book", "Importa el contenido de un RBM en un libro binario"},
     book_cmd_import_rbm},
    {"fbk2rbm", {"Converts a FBK book to a RBM file", "Convierte un libro FBK a un archivo RBM"}, convert_fbk_to_rbm},
    {"manual-edit", {"Manual edit of an openings book", "Edici\242n manual de un libro de aperturas"}, book_manual_edit},
    {"new-from-pgn", {"Makes a new book from a PGN file", "Hace un nuevo libro de un archivo PGN"}, book_cmd_new_from_pgn},
    {"new-from-rbm", {"Makes a new book from a RBM file", "Hace un nuevo libro de un archivo RBM"}, book_cmd_new_from_rbm},
    {"quit", {"Exit from Openings book edition mode", "Sale del modo Edici\242n Libros Apertura"}, book_cmd_quit},
    {"salir", {"Exit from Openings book edition mode", "Sale del modo Edici\242n Libros Apertura"}, book_cmd_quit},
    {nullptr, {"None", "Nada"}, ignore_command},
};

void book_editor_loop() {
    // Step 1.
    leave_workshop = false;
    new_game();
    print_out("\n");
    char line[LINE_SIZE];
    char word[LINE_SIZE];
    while (!leave_workshop) {
        // Step 2. End of input leaves the workshop, and the console then ends.
        print_out("%s", say(m::PROMPT));
        if (!read_line(line, sizeof line)) return;
        // Step 3.
        if (!first_word(line, word, sizeof word)) continue;
        const ConsoleCommand *row = find_command(BOOK_EDITOR_COMMANDS, word);
        row->handler(line);
        if (!row->name) print_out(say(m::UNKNOWN_COMMAND), line);
    }
}

void book_cmd_help(const char *) {
    int listed = 0;
    for (const ConsoleCommand *row = BOOK_EDITOR_COMMANDS; row->name; ++row) {
        print_out(HELP_FORMAT, row->name, say(row->help));
        if (++listed % HELP_PAGE_ROWS == 0) {
            print_out("%s", say(command_messages::HELP_PAUSE));
            read_direct_char();
        }
    }
    print_out("\n");
}

void book_cmd_import_pgn(const char *) { book_build(BookSource::PGN, BuildMode::IMPORT); }
void book_cmd_import_rbm(const char *) { book_build(BookSource::RBM, BuildMode::IMPORT); }
void book_cmd_new_from_pgn(const char *) { book_build(BookSource::PGN, BuildMode::NEW); }
void book_cmd_new_from_rbm(const char *) { book_build(BookSource::RBM, BuildMode::NEW); }
void book_cmd_quit(const char *) { leave_workshop = true; }

void book_build(BookSource source_kind, BuildMode mode) {
    const bool pgn = source_kind == BookSource::PGN;
    BuildRun run;

    // Step 1. The source, read as text.
    char source_name[ANSWER_SIZE];
    ask(pgn ? m::PGN_FILENAME : m::RBM_FILENAME, source_name);
    run.source.file = std::fopen(native_path(source_name).c_str(), "rb");
    if (!run.source.file) {
        print_out(say(book_messages::CANNOT_OPEN), source_name);
        return;
    }
    skip_byte_order_mark(run.source.file);

    // Steps 2 to 6. The book and the sizes; 0 means the default everywhere.
    // Megabytes become bytes in 64 bits: 4096 is four gigabytes, never a
    // product that wrapped to nothing or to a small cache.
    char book_name[ANSWER_SIZE];
    ask(m::BOOK_NAME, book_name);
    int64_t occurrences = 0;
    if (!ask_count(m::OCCURRENCES, &occurrences)) return;
    if (occurrences == 0) occurrences = DEFAULT_OCCURRENCES;
    occurrence_threshold = static_cast<int32_t>(occurrences - 1);
    int64_t primary_mb = 0;
    if (!ask_count(m::PRIMARY_CACHE, &primary_mb)) return;
    primary_cache_size = uint64_t(primary_mb ? primary_mb : DEFAULT_PRIMARY_CACHE_MB) * MEGABYTE;
    primary_cache = static_cast<uint8_t *>(std::calloc(primary_cache_size, 1));
    if (!primary_cache) {
        print_out("%s", say(m::NO_MEMORY));
        return;
    }
    int64_t secondary_mb = 0;
    if (!ask_count(m::SECONDARY_CACHE, &secondary_mb)) return;
    secondary_cache_size = uint64_t(secondary_mb ? secondary_mb : DEFAULT_SECONDARY_CACHE_MB) * MEGABYTE;
    int64_t max_ply = 0;
    if (pgn) {
        if (!ask_count(m::MAX_PLY, &max_ply)) return;
        if (max_ply == 0) max_ply = DEFAULT_MAX_PLY;
    }

    // Steps 7 and 8. The book; neither mode empties an existing one.
    if (!book_create_handle()) return;
    run.handle = true;
    if (!book_set_cache()) return;
    if (book_open(native_path(book_name).c_str(), mode == BuildMode::NEW ? BookOpenMode::CREATE : BookOpenMode::EXTEND) != 0) {
        print_out(say(book_messages::CANNOT_OPEN), book_name);
        return;
    }

    // Steps 9 and 10.
    print_out(say(m::READING), source_name);
    if (pgn)
        read_pgn_file(run.source, static_cast<int32_t>(max_ply));
    else
        read_rbm_file(run.source);

    // Steps 11 and 12; the cleanup follows as the run ends.
    print_out("%s", say(m::FINAL_PROCESSING));
    print_book_total();
    print_out("%s", say(m::BOOK_READY));
}

void read_pgn_game(TextReader &source, PgnResult result, int32_t max_ply) {
    // Step 1.
    new_game();
    if (games_read > 0 && games_read % PROGRESS_EVERY == 0)
        print_progress(say_in(run_language, m::PGN_PROGRESS), games_read, unique_positions);

    // Step 2. Comments and stray tags nest across the whole game.
    int ply = 0;
    int braces = 0, brackets = 0;
    for (;;) {
        int c = source.get();
        if (c == EOF) return;
        if (c == ' ' || c == '\n') continue;
        if (c == '{' || c == '[') {
            (c == '{' ? braces : brackets) += 1;
            while (braces > 0 || brackets > 0) {
                c = source.get();
                if (c == EOF) break;
                if (c == '{') ++braces;
                if (c == '}') --braces;
                if (c == '[') ++brackets;
                if (c == ']') --brackets;
            }
            continue;
        }
        if (c == '*') {
            skip_to_next_tag(source);
            return;
        }
        if (std::isdigit(c)) {
            // A move number, else a result that ends the game.
            c = source.get();
            if (c == EOF) return;
            if (std::isdigit(c)) {
                while ((c = source.get()) != EOF && c != '.') {}
                continue;
            }
            if (c == '.') continue;
            skip_to_next_tag(source);
            return;
        }
        if (!std::isalpha(c)) continue;

        // Step 3. A move word, which must be the English SAN of a legal move.
        char token[PGN_TOKEN_SIZE];
        std::size_t length = 0;
        for (; c != EOF && c != ' ' && c != '\n'; c = source.get()) {
            if (length == PGN_TOKEN_SIZE - 1) {
                print_out(say_in(run_language, m::TOKEN_CUT), games_read);
                skip_to_next_tag(source);
                return;
            }
            token[length++] = static_cast<char>(c);
        }
        token[length] = '\0';
        ++ply;
        MoveRecord move;
        if (!find_san_move(token, &move)) {
            skip_to_next_tag(source);
            return;
        }
        play_for_good(move);
        if (ply > max_ply) {
            skip_to_next_tag(source);
            return;
        }
        count_book_position(result == PGN_WHITE_WINS, result == PGN_BLACK_WINS, result == PGN_DRAW, NAG_NONE);
    }
}

void read_rbm_file(TextReader &source) {
    // Step 1.
    new_game();
    unique_positions = 0;
    long positions = 0;
    long line_number = 0;
    // Step 2.
    char line[RBM_LINE_SIZE];
    while (read_rbm_piece(source, line)) {
        ++line_number;
        read_rbm_line(line, line_number, &positions);
        // Step 3.
        if (line_number % long(PROGRESS_EVERY) == 0)
            print_progress(say(m::RBM_PROGRESS), line_number, positions, unique_positions);
    }
    // Step 4.
    print_progress("\n");
}

void count_book_position(uint32_t white_wins, uint32_t black_wins, uint32_t draws, uint32_t nag) {
    // Step 1. The counter of this key; positions whose slots agree share it.
    const BookKey key = book_key();
    const uint64_t slot = (uint64_t(key.high) << 32 | key.low) % primary_cache_size;

    // Step 2. Not played often enough yet.
    if (primary_cache[slot] < occurrence_threshold) {
        if (primary_cache[slot] < MAX_OCCURRENCE_COUNT) ++primary_cache[slot];
        return;
    }

    // Step 3. A new record, or one game more on the stored one.
    const int result = book_put(key, {white_wins, black_wins, draws, nag}, true);
    if (result == BOOK_OK) {
        ++unique_positions;
        return;
    }
    BookStats stored;
    if (result == BOOK_KEY_EXISTS && book_get(key, &stored) == BOOK_OK) {
        stored.white_wins += white_wins;
        stored.black_wins += black_wins;
        stored.draws += draws;
        if (book_put(key, stored, false) == BOOK_OK) return;
    }
    print_out("%s", say(m::CANNOT_ADD));
}

void convert_fbk_to_rbm(const char *) {
    // Steps 1 and 2. Both files.
    char fbk_name[ANSWER_SIZE];
    ask(m::FBK_NAME, fbk_name);
    FILE *fbk = std::fopen(native_path(fbk_name).c_str(), "rb");
    if (!fbk) {
        print_out(say(m::FBK_CANNOT_OPEN), fbk_name);
        return;
    }
    char rbm_name[ANSWER_SIZE];
    ask(m::RBM_NAME, rbm_name);
    FILE *rbm = std::fopen(native_path(rbm_name).c_str(), "w");
    if (!rbm) {
        print_out(say(m::FBK_CANNOT_OPEN), rbm_name);
        std::fclose(fbk);
        return;
    }

    // Step 3. The tree, depth first: each record takes the slot at the top.
    FbkMove stack[FBK_STACK_SIZE] = {};
    int top = 0;
    unsigned long lines = 0;
    bool cutting = false;  // the line ran past the stack: its deeper moves are dropped
    uint8_t record[FBK_RECORD_BYTES];
    while (std::fread(record, 1, FBK_RECORD_BYTES, fbk) == FBK_RECORD_BYTES) {
        const bool line_end = (record[0] & FBK_LINE_END) != 0;
        if (!cutting) stack[top] = decode_fbk(record);
        if (!line_end) {
            if (cutting) continue;
            if (top + 1 < FBK_STACK_SIZE) {
                ++top;
            } else {
                print_out(say(m::FBK_LINE_CUT), lines + 1);
                cutting = true;
            }
            continue;
        }
        cutting = false;
        write_rbm_line(rbm, stack, top);
        ++lines;
        top = unwind_fbk_line(stack, top);
    }

    // Step 4.
    print_out(say(m::TOTAL_LINES), lines);
    std::fclose(rbm);
    std::fclose(fbk);
    discard_typed_input();
}
