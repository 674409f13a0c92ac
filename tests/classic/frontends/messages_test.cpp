// Every bilingual message of tolvek-classic, in every area's table: both
// languages present, English plain ASCII, and the same printf conversions in
// both, so that no language can print a value the other way or crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book.h"
#include "book_editor.h"
#include "book_workshop.h"
#include "commands.h"
#include "configuration.h"
#include "console.h"
#include "epd.h"
#include "fen.h"
#include "hash.h"
#include "logging.h"
#include "output.h"
#include "perft.h"
#include "search_output.h"
#include "tablebase_glue.h"
#include "uci.h"
#include "winboard.h"

namespace {

// The printf conversions of a format, in order ("%-20s" gives "s", "%%" none).
std::vector<std::string> conversions(const char *format) {
    std::vector<std::string> found;
    for (const char *p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        std::string conversion;
        while (*p && std::string("-+ #0123456789.").find(*p) != std::string::npos) ++p;
        while (*p && std::string("hlLqjzt").find(*p) != std::string::npos) conversion += *p++;
        conversion += *p;
        found.push_back(conversion);
        if (!*p) break;
    }
    return found;
}

// Reports whose Spanish text leaves out the last values: printf ignores the
// arguments it is given beyond its conversions, so the English ones must
// begin with the Spanish ones.
const Message *const SHORTER_IN_SPANISH[] = {&tablebase_glue_messages::USING};

bool shorter_in_spanish(const Message &message) {
    for (const Message *shorter : SHORTER_IN_SPANISH)
        if (shorter == &message) return true;
    return false;
}

void check(const Message &message, const std::string &where) {
    ASSERT_NE(message.english, nullptr) << where;
    ASSERT_NE(message.spanish, nullptr) << where;
    EXPECT_NE(*message.english, '\0') << where;
    EXPECT_NE(*message.spanish, '\0') << where;
    // One English question of the book editor carries the opening question mark of its Spanish model.
    const bool question_mark_kept = &message == &book_editor_messages::CREATE_QUESTION;
    for (const char *p = message.english; *p; ++p) {
        if (question_mark_kept && *p == '\250') continue;
        EXPECT_LT(static_cast<unsigned char>(*p), 128) << where << ": " << message.english;
    }
    std::vector<std::string> english = conversions(message.english);
    const std::vector<std::string> spanish = conversions(message.spanish);
    if (shorter_in_spanish(message)) {
        EXPECT_LT(spanish.size(), english.size()) << where << ": " << message.english;
        english.resize(std::min(english.size(), spanish.size()));
    }
    EXPECT_EQ(english, spanish) << where << ": " << message.english;
}

template <std::size_t N>
void check_all(const Message *const (&all)[N], const char *area) {
    for (std::size_t i = 0; i < N; ++i) check(*all[i], std::string(area) + " #" + std::to_string(i));
}

}  // namespace

TEST(ClassicMessages, EveryMessageHasBothLanguagesWithTheSameConversions) {
    EXPECT_EQ(conversions("%-20s: %s\n"), (std::vector<std::string>{"s", "s"}));
    EXPECT_EQ(conversions("100%% %ld %.2f"), (std::vector<std::string>{"ld", "f"}));

    check_all(output_messages::ALL, "output");
    check_all(logging_messages::ALL, "logging");
    check_all(configuration_messages::ALL, "configuration");
    check_all(console_messages::ALL, "console");
    check_all(command_messages::ALL, "commands");
    check_all(hash_messages::ALL, "hash");
    check_all(fen_messages::ALL, "fen");
    check_all(perft_messages::ALL, "perft");
    check_all(search_output_messages::ALL, "search output");
    check_all(tablebase_glue_messages::ALL, "tablebase glue");
    check_all(book_messages::ALL, "book");
    check_all(book_workshop_messages::ALL, "book workshop");
    check_all(book_editor_messages::ALL, "book editor");
    check_all(uci_messages::ALL, "uci");
    check_all(winboard_messages::ALL, "winboard");
    check_all(epd_messages::ALL, "epd");
    int rows = 0;
    for (const ConsoleCommand *row = CONSOLE_COMMANDS;; ++row, ++rows) {
        check(row->help, row->name ? row->name : "default row");
        // The loop calls the handler of whatever row it finds.
        EXPECT_NE(row->handler, nullptr) << (row->name ? row->name : "default row");
        if (!row->name) break;
    }
    EXPECT_EQ(rows, CONSOLE_COMMAND_ROWS);
    rows = 0;
    for (const ConsoleCommand *row = BOOK_EDITOR_COMMANDS;; ++row, ++rows) {
        check(row->help, row->name ? row->name : "workshop default row");
        if (!row->name) break;
    }
    EXPECT_EQ(rows, BOOK_EDITOR_COMMAND_ROWS);
    for (const EditorCommand &command : EDITOR_COMMANDS) check(command.help, command.english);
    rows = 0;
    while (WINBOARD_COMMANDS[rows].name) ++rows;
    EXPECT_EQ(rows, WINBOARD_COMMAND_ROWS);
}
