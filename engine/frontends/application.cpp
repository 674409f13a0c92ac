/*
 * Carries out the Application shell: hook installation, line input with a queue of lines kept back
 * during a search, word splitting and shutdown. A front end's own loop reads through read_line.
 * While a search runs, poll_input and await_input hand lines straight to the current handler, and
 * a handler that cannot act yet returns the line with keep_for_later. kept_lines_seen splits the
 * queue into lines already offered to the running search and lines not yet offered.
 */
#include "application.h"

#include "logger.h"
#include "platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

Application *application = nullptr;

void unbuffer_standard_streams() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (input_is_pipe()) std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::fflush(nullptr);
}

Application::Application()
    : current_protocol(PROTOCOL_NONE), requested_protocol(PROTOCOL_NONE), logger(new Logger()), handler(nullptr) {
    unbuffer_standard_streams();
    set_log_sink([this](const char *text, std::size_t length) {
        if (logger && logger->enabled) logger->write(text, length);
    });
    set_exit_hook(close_application);
    // The lambda tests application because close_application sets it to null.
    set_input_poll([] { return application && application->poll_input(); });
}

Application::~Application() {
    set_log_sink(nullptr);
    set_exit_hook(nullptr);
    set_input_poll(nullptr);
}

InputLine Application::read_input(std::string &line, std::size_t max_length) {
    const InputLine read = read_whole_input_line(line, max_length);
    if (read == InputLine::END) {
        // The GUI has gone: leave as if it had said good-bye.
        log_print("End of input\n");
        line = "quit\n";
        return InputLine::WHOLE;
    }
    // A cut line is logged as well, with its first max_length characters.
    if (logger) logger->write(line.data(), line.size());
    return read;
}

void Application::read_new_line(std::string &line) {
    if (read_input(line) == InputLine::TOO_LONG) {
        // Nothing of a cut line may act: its words would be taken for others.
        log_print("Line longer than %zu characters refused\n", MAX_LINE_LENGTH);
        line.clear();
    }
}

void Application::read_line(std::string &line) {
    if (kept_lines.empty()) return read_new_line(line);
    line = std::move(kept_lines.front());
    kept_lines.pop_front();
    // Taking the front line moves every index down by one. Lowering the count keeps it on the same
    // unseen line. For example, [a, b, c] with 2 seen becomes [b, c] with 1 seen, still pointing
    // at c.
    if (kept_lines_seen > 0) --kept_lines_seen;
}

void Application::dispatch(const std::string &line) {
    if (handler) handler->command(line.c_str());
}

bool Application::poll_input() {
    std::string line;
    if (kept_lines_seen < kept_lines.size()) {
        // Taken out; a front end that cannot do it now puts it back here.
        line = std::move(kept_lines[kept_lines_seen]);
        // The count is not raised here. keep_for_later puts a returned line back at this same
        // index and raises it then.
        kept_lines.erase(kept_lines.begin() + long(kept_lines_seen));
    } else if (handler && input_available() > 0) {
        read_new_line(line);
    } else {
        return false;
    }
    dispatch(line);
    return true;
}

void Application::await_input() {
    // A kept or waiting line is dispatched without blocking. Only when there is none does this
    // wait on standard input.
    if (poll_input()) return;
    std::string line;
    read_new_line(line);
    dispatch(line);
}

void Application::keep_for_later(const char *line) {
    // Example: [a] with 0 seen is polled, so a is removed, and the handler keeps it. It goes back
    // at index 0 with 1 seen, so the next poll skips it and read_line gives it out first.
    kept_lines.emplace(kept_lines.begin() + long(kept_lines_seen), line);
    ++kept_lines_seen;
}

char **Application::split_words(const char *line) {
    const std::size_t length = std::strlen(line);
    std::size_t count = 0;
    // Counts each blank that follows a non-blank, plus one more when the line does not end in a
    // blank. "go depth 5\n" counts 3, because the final newline is not a blank.
    for (std::size_t i = 1; i < length; ++i)
        if (line[i] == ' ' && line[i - 1] != ' ') ++count;
    if (length > 0 && line[length - 1] != ' ') ++count;

    char **words = static_cast<char **>(std::malloc((count + 1) * sizeof(char *)));
    if (!words) return nullptr;
    std::size_t made = 0;
    const char *p = line;
    while (made < count) {
        while (*p == ' ') ++p;
        const char *end = p;
        while (*end && *end != ' ' && *end != '\n') ++end;
        const std::size_t n = std::size_t(end - p);
        char *word = static_cast<char *>(std::malloc(n + 1));
        if (!word) {
            // Nulling this slot ends the partial array, so free_words frees only the words made so
            // far.
            words[made] = nullptr;
            free_words(words);
            return nullptr;
        }
        std::memcpy(word, p, n);
        word[n] = '\0';
        words[made++] = word;
        // p stops on a blank so the next pass skips the blank run, and steps past a newline.
        p = *end == ' ' ? end : (*end ? end + 1 : end);
    }
    words[count] = nullptr;
    return words;
}

void Application::free_words(char **words) {
    if (!words) return;
    for (char **w = words; *w; ++w) std::free(*w);
    std::free(words);
}

void close_application() {
    if (application) {
        // Each pointer is nulled after its delete, so a second call finds nothing left to delete.
        delete application->handler;
        application->handler = nullptr;
        if (application->logger) {
            application->logger->close();
            delete application->logger;
            application->logger = nullptr;
        }
        delete application;
        application = nullptr;
    }
}
