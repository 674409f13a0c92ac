// Puts globals back for test fixtures: a restorer keeps the values of the
// globals handed to it and writes them back when it ends, so that a test
// leaves the process as it found it, whatever order the tests run in.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class GlobalRestorer {
public:
    GlobalRestorer() = default;
    GlobalRestorer(const GlobalRestorer &) = delete;
    GlobalRestorer &operator=(const GlobalRestorer &) = delete;
    ~GlobalRestorer() { restore(); }

    // Keeps the present value of a global: any copyable object, or an array
    // of plain values, which is kept byte for byte.
    template <typename T>
    GlobalRestorer &keep(T &global) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            auto bytes = std::make_shared<std::vector<unsigned char>>(sizeof(T));
            std::memcpy(bytes->data(), &global, sizeof(T));
            undo_.push_back([&global, bytes] { std::memcpy(&global, bytes->data(), sizeof(T)); });
        } else {
            undo_.push_back([&global, saved = global] { global = saved; });
        }
        return *this;
    }
    template <typename... T>
    GlobalRestorer &keep_all(T &...globals) {
        (keep(globals), ...);
        return *this;
    }
    // Runs an action when the restorer ends, for state that is put back by
    // calls rather than by a copy (files, library registrations, hooks).
    GlobalRestorer &on_restore(std::function<void()> action) {
        undo_.push_back(std::move(action));
        return *this;
    }
    // Puts everything back now, the last kept first; nothing is kept after.
    void restore() {
        while (!undo_.empty()) {
            const std::function<void()> action = std::move(undo_.back());
            undo_.pop_back();
            action();
        }
    }

private:
    std::vector<std::function<void()>> undo_;
};
