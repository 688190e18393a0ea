/*
 * Handles loose sound files by the runtime's backslash path form: normalize_sound_path converts a
 * path into that form, and system_path turns backslashes back into slashes before each stat or
 * fopen. sound_file_size gives 0 for missing paths and anything that is not a regular file, and
 * read_sound_file reads at most max_bytes into memory the SoundBytes owns.
 */
#include "audio/sound_files.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

std::string system_path(const RuntimeString& path) {
    std::string p = path.str();
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace

RuntimeString normalize_sound_path(const RuntimeString& path) {
    std::string p = path.str();
    // Only the exact prefix "./\" is collapsed: "./\Music/a.ogg" becomes ".\Music\a.ogg".
    if (p.compare(0, 3, "./\\") == 0) p.replace(0, 3, "./");
    for (char& c : p)
        if (c == '/') c = '\\';
    return RuntimeString(std::string_view(p));
}

uint64_t sound_file_size(const RuntimeString& path) {
    struct stat st;
    if (::stat(system_path(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return uint64_t(st.st_size);
}

bool read_sound_file(const RuntimeString& path, uint64_t max_bytes, SoundBytes& out) {
    std::FILE* f = std::fopen(system_path(path).c_str(), "rb");
    if (!f) return false;
    uint64_t size = std::min(sound_file_size(path), max_bytes);
    out.owned = std::make_unique<uint8_t[]>(size_t(size) + 1);
    out.size = std::fread(out.owned.get(), 1, size_t(size), f);
    out.data = out.owned.get();
    out.from_file = true;
    std::fclose(f);
    return true;
}
