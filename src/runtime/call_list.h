#pragma once
// The functions an area above adds before main, so that a lower area can call up to it without
// including it. Zero-initialised, so any static initialiser may add to it.
#include <cstddef>
#include <cstdlib>

template <typename Function, size_t Capacity = 4>
struct CallList {
    Function functions[Capacity];
    size_t count;

    void add(Function function) {
        if (count == Capacity) std::abort();  // a list sized too small is a build fault
        functions[count++] = function;
    }
    template <typename... Args>
    void call(const Args&... args) const {
        for (size_t i = 0; i < count; ++i) functions[i](args...);
    }
};
