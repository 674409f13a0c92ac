// A fresh, empty directory for one test, named after this process and the
// running test so that tests run side by side never share one; removed again,
// with the previous working directory restored, when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class ScratchDirectory {
public:
    ScratchDirectory() {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tolvek-" + std::to_string(getpid());
        if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
        for (char &c : name)
            if (c == '/') c = '_';  // parameterised tests carry a slash
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScratchDirectory() {
        if (!old_cwd_.empty()) std::filesystem::current_path(old_cwd_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    const std::filesystem::path &path() const { return dir_; }
    // Makes the directory the working directory until the test ends.
    void enter() {
        if (old_cwd_.empty()) old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path old_cwd_;
};

// Writes text into a file, byte for byte.
inline void write_text_file(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A whole file's bytes; empty when it cannot be read.
inline std::string read_text_file(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
