// The fixture of the transcript tests: the real tolvek binary (TOLVEK_BINARY,
// defined by the test program) started on pipes in the test's own scratch
// directory, as a GUI starts it. The engine core in the test process itself
// (the referee's board, the oracles) is put back after each test.
#pragma once

#include "child_process.h"
#include "core_state.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class EngineProcessTest : public ::testing::Test {
protected:
    // A new engine process working in folder (the scratch directory when empty).
    static std::unique_ptr<ChildProcess> launch(const std::filesystem::path &folder) {
        return std::make_unique<ChildProcess>(TOLVEK_BINARY, std::vector<std::string>{}, folder.string());
    }
    std::unique_ptr<ChildProcess> launch() { return launch(dir); }

    ScratchDirectory scratch;
    const std::filesystem::path &dir = scratch.path();
    CoreStateRestorer core_state;
};
