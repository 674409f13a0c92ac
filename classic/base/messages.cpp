/*
 * Stores the chosen language and copies the matching piece-letter table, terminator included, into
 * piece_letters; any language other than Spanish loads the English letters.
 */
#include "messages.h"

#include <cstring>

namespace {
constexpr char ENGLISH_LETTERS[] = "xoxNnKkRrQqBb .";
constexpr char SPANISH_LETTERS[] = "xoxCcRrTtDdAa .";
static_assert(sizeof ENGLISH_LETTERS == PIECE_LETTER_COUNT + 1 && sizeof SPANISH_LETTERS == PIECE_LETTER_COUNT + 1);
}  // namespace

int32_t message_language = LANGUAGE_ENGLISH;
char piece_letters[PIECE_LETTER_COUNT + 1] = "xoxNnKkRrQqBb .";

void set_language(int32_t language) {
    message_language = language;
    std::memcpy(piece_letters, language == LANGUAGE_SPANISH ? SPANISH_LETTERS : ENGLISH_LETTERS,
                sizeof piece_letters);
}
