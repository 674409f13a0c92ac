/*
 * Writes the engine's log to a file when CreateLog is set. open picks either the single shared
 * file or the first free numbered file in LogFolder, writes a header and only then sets enabled.
 * write drops text while disabled, and close flushes and disables. open returns at once while
 * enabled, so calling it again keeps the same file.
 */
#include "logger.h"

#include "engine_io.h"
#include "platform.h"
#include "settings.h"
#include "version.h"

#include <ctime>

void Logger::open() {
    if (!CreateLog || enabled) return;

    if (LogInSingleFile) {
        file = std::fopen(SINGLE_LOG_FILE, "a");
        if (!file) {
            print_and_log("I couldn't open file tolveklog.txt\n");
            return;
        }
    } else {
        // A folder that leaves no room for the file name gets no log at all.
        if (LogFolder.size() > LOG_FOLDER_MAX) {
            print_and_log("I can't create a log file!\n");
            return;
        }
        make_log_folder(LogFolder);
        const std::string folder = native_path(LogFolder);
        char name[LOG_NAME_MAX + 1];
        // Tries log00000.txt, log00001.txt and so on, skipping every name that already opens for
        // reading.
        for (int number = 0; number < LOG_NUMBER_LIMIT && !file; ++number) {
            std::snprintf(name, sizeof name, "%slog%05d.txt", folder.c_str(), number);
            if (FILE *existing = std::fopen(name, "r")) {
                std::fclose(existing);
                continue;
            }
            // Exclusive creation: an engine started beside us in the same
            // folder can never end up writing into our file.
            file = std::fopen(name, "wx");
        }
        // When every name up to LOG_NUMBER_LIMIT is taken, or the exclusive creation failed, the
        // last name tried is opened for appending.
        if (!file) file = std::fopen(name, "a");
        if (!file) {
            print_and_log("I can't create a log file!\n");
            return;
        }
    }
    write_header();
    // Set only after the file and header exist, so each failed return above leaves logging off.
    enabled = 1;
    std::fflush(file);
}

void Logger::close() {
    // Writing stops before the file is closed, so nothing is written through a closed handle.
    enabled = 0;
    if (file) {
        std::fflush(file);
        std::fclose(file);
        file = nullptr;
    }
}

void Logger::write_header() {
    std::time_t now = std::time(nullptr);
    std::fputs("+---------------------------\n", file);
    std::fprintf(file, "+ %s LogFile\n", engine_name);
    std::fprintf(file, "+ Info: %s\n", build_kind);
    std::fprintf(file, "+ %s\n", std::asctime(std::localtime(&now)));
    std::fputs("+---------------------------\n\n", file);
}

void Logger::write(const char *text, std::size_t length) {
    if (enabled && file) std::fwrite(text, 1, length, file);
}

void make_log_folder(const std::string &folder) {
    std::string path;
    std::size_t i = 0;
    if (!folder.empty() && is_path_separator(folder[0])) {
        // A leading separator becomes "/", so a folder given from the root stays rooted.
        path = "/";
        i = 1;
    }
    while (i < folder.size()) {
        std::size_t next = i;
        while (next < folder.size() && !is_path_separator(folder[next])) ++next;
        // Empty pieces from doubled separators are skipped. Each longer prefix is then created in
        // turn, parent before child.
        if (next > i) {
            path.append(folder, i, next - i);
            path += '/';
            if (make_directory(path) == MakeDirectoryResult::FAILED) {
                // The first failure stops the walk, so deeper folders are not attempted.
                print_and_log("Error creating directory!\n");
                return;
            }
        }
        i = next + 1;
    }
}
