#include "input.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "logging.h"
#include "platform.h"

bool read_line(char *buffer, std::size_t length) {
    // End of input with nothing read is no line: nothing goes into the log.
    if (!read_input_line(buffer, length)) return false;
    std::size_t size = std::strlen(buffer);
    if (size > 0 && buffer[size - 1] == '\n') {
        buffer[size - 1] = '\0';
    } else {
        // The line did not fit: read the rest of it and drop it.
        char rest[LINE_SIZE];
        for (;;) {
            if (!read_input_line(rest, sizeof rest)) break;
            const std::size_t rest_size = std::strlen(rest);
            if (rest_size > 0 && rest[rest_size - 1] == '\n') break;
        }
    }
    log_input_line(buffer);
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
