#include "input.h"

#include <cassert>
#include <cctype>
#include <climits>
#include <cstring>

#include "logging.h"
#include "platform.h"

bool read_line(char *buffer, std::size_t length) {
    assert(length > 0);
    // The line is measured by the bytes read, not by a terminator: a NUL byte
    // inside it ends the text but never makes the next line look like its rest.
    std::string line;
    if (read_long_line(line, length - 1) == LongLine::END) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, line.c_str(), line.size() + 1);
    return true;
}

LongLine read_long_line(std::string &line, std::size_t max_length) {
    const InputLine found = read_whole_input_line(line, max_length);
    if (found == InputLine::END) return LongLine::END;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    log_input_line(line.c_str());
    return found == InputLine::TOO_LONG ? LongLine::TOO_LONG : LongLine::WHOLE;
}

bool read_direct_number(int *value) {
    int c = read_input_char();
    while (c != -1 && std::isspace(c)) c = read_input_char();
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = read_input_char();
    }
    if (c == -1) return false;
    if (!std::isdigit(c)) {
        unread_input_char();
        return false;
    }
    long long number = 0;
    while (c != -1 && std::isdigit(c)) {
        if (number <= INT_MAX) number = number * 10 + (c - '0');
        c = read_input_char();
    }
    if (c != -1) unread_input_char();
    if (negative) number = -number;
    // Out-of-range answers saturate, as the runtime's number reader does.
    *value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : int(number);
    return true;
}

int read_direct_char() { return read_input_char(); }
