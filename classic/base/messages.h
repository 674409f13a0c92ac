// The language tolvek-classic speaks to its user: every message exists in
// English and Spanish and is chosen where it is printed. Also the letters of
// the board printout, which follow the language.
#pragma once

#include <cstdint>

constexpr int32_t LANGUAGE_ENGLISH = 0;
constexpr int32_t LANGUAGE_SPANISH = 1;

// 0 English (the default), 1 Spanish; any value but 1 reads as English.
extern int32_t message_language;

// Stores the language and loads the matching piece letters.
void set_language(int32_t language);

// One message in both languages. Spanish texts are bytes of code page 437
// (a few, marked where they stand, of Windows-1252), written as octal escapes.
// Each area keeps its messages in a table of these, so that a test can walk
// every message in both languages.
struct Message {
    const char *english;
    const char *spanish;
};

// The message in the current language.
inline const char *say(const Message &message) {
    return message_language == LANGUAGE_SPANISH ? message.spanish : message.english;
}

// Board printout letters by piece code 0..14 (0 border x, 1 white pawn o,
// 2 black pawn x, 13 empty blank, 14 full stop); upper case white, lower case
// black, in the current language.
constexpr int PIECE_LETTER_COUNT = 15;
extern char piece_letters[PIECE_LETTER_COUNT + 1];
