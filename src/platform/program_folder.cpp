/*
 * Finds the running program's folder once, from /proc/self/exe, and loads libraries from it by
 * absolute path through SDL.
 */
#include "platform/program_folder.h"

#include <SDL.h>
#include <climits>
#include <unistd.h>

const std::string& program_folder() {
    static const std::string folder = [] {
        char path[PATH_MAX];
        // One byte is left spare; readlink writes no NUL, so n bounds the string, and an error
        // leaves the folder empty.
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n <= 0) return std::string();
        std::string program(path, size_t(n));
        return program.substr(0, program.rfind('/') + 1);
    }();
    return folder;
}

void* load_library_beside_program(const char* name) {
    if (program_folder().empty()) {
        SDL_SetError("the program's folder is unknown");
        return nullptr;
    }
    return SDL_LoadObject((program_folder() + name).c_str());
}
