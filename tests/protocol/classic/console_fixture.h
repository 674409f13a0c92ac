// The real tolvek-classic driven through pipes, as a person or a GUI at its
// console: each test runs it in an empty working directory of its own, and
// reads back the banner, the settings report and the console's replies.
#pragma once

#include "child_process.h"
#include "classic_state.h"
#include "scratch_directory.h"
#include "text_pattern.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

inline const std::string P = "Tolvek 3.82> ";
inline const std::string BANNER_PATTERN =
    R"(\*-{46}\n\| Tolvek WinBoard and UCI Chess Engine\n\| Version: 3\.82\n\| Author: Ildaro Brune Vastrelli\n)"
    R"(\| Compilation date: [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} - [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n\*-{46}\n\n)";
inline const std::string DEFAULT_SETTINGS =
    "Transposition Hash Tables: 16 MBs.\n"
    "EGTB's Dir: d:\\egtb.\n"
    "EGTBs Cache: 2 MBs.\n"
    "Resign: score < to -6.50\n"
    "Logfile: OFF\n"
    "Openings book: ON (libro.bin)\n"
    "Extra info: OFF\n"
    "\n";
// The tablebase report that follows the settings when the default directory
// holds no tables.
inline const std::string NO_TABLES_ENGLISH =
    "Checking for endgame tablebases in d:\\egtb\n"
    "Using 0-men EGTB and 0KBs for indices and decompression tables\n";
inline const std::string NO_TABLES_SPANISH =
    "Estoy buscando las bases de finales en d:\\egtb\n"
    "Usando bases de finales con 0 piezas\n";
inline const std::string LOG_HEADER_PATTERN =
    R"(\*{14}\nTOLVEK 3\.82\n(DATE|FECHA): [01][0-9]/[0-3][0-9]/[0-9]{2}\n(TIME|HORA): [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n\*{14}\n)";

// The console board as a pipe sees it (no colours), from the letters of its
// ranks, eighth rank first, a blank for an empty square.
inline std::string console_board(const std::vector<std::string> &ranks) {
    std::string board = "\n";
    for (int i = 0; i < 8; ++i) {
        board += std::to_string(8 - i) + "  ";
        for (char c : ranks[i]) board += std::string(" ") + c + " ";
        if (i < 7) board += "\n";
    }
    return board + "\n\n    a  b  c  d  e  f  g  h\n\n";
}

// The console board of the initial position.
inline std::string start_board(const std::string &white, const std::string &black) {
    const std::string empty(8, ' ');
    return console_board({black, "xxxxxxxx", empty, empty, empty, empty, "oooooooo", white});
}

struct Transcript {
    std::string output;
    int code;
};

// Each test runs the program in its own empty working directory; what the
// test process itself plays on the engine's board is put back afterwards.
class ClassicConsole : public ClassicTest {
protected:
    std::unique_ptr<ChildProcess> start() {
        return std::make_unique<ChildProcess>(TOLVEK_CLASSIC_BINARY, std::vector<std::string>{}, dir.string());
    }
    void write_file(const std::string &name, const std::string &text) { write_text_file(dir / name, text); }
    std::string read_file(const std::string &name) { return read_text_file(dir / name); }
    // Sends the input, then ends it; everything printed and the exit code.
    Transcript run(const std::string &input) {
        auto engine = start();
        engine->write_raw(input);
        engine->close_input();
        Transcript result;
        result.output = engine->read_all();
        result.code = engine->wait_exit();
        return result;
    }
    // What the console printed: from its first prompt (with the blank line before it) on.
    static std::string console_part(const std::string &output) {
        const std::size_t start = output.find("\n" + P);
        return start == std::string::npos ? "" : output.substr(start);
    }
    // The settings and tablebase report: between the banner and the console.
    static std::string settings_part(const std::string &output) {
        const std::optional<PatternFound> banner = search_pattern(output, BANNER_PATTERN);
        if (!banner || banner->position != 0) return "";
        const std::size_t length = banner->groups[0].size();
        const std::size_t end = output.find("\n" + P);
        return output.substr(length, end - length);
    }
    ScratchDirectory scratch;
    const fs::path &dir = scratch.path();
};

