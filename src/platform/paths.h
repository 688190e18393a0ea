#pragma once
// The runtime's path form and its conversion at the operating-system boundary.
//
// Inside the program paths keep the game's form: "./Data\Worlds\intro\1.l", with '\' as the
// usual separator. The game's data was made on a file system that ignores case, so at the
// boundary '\' becomes '/' and, when a path does not exist as written, each component is
// looked up case-insensitively (ASCII letters) in its folder.
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/runtime_string.h"

// "./\" at the start becomes "./", every '/' becomes '\', and a path whose text from the third
// character on begins with "Data\Temp" is redirected to the temporary folder ".\temp" (which is
// created). Nothing else changes: no case folding, no resolution of "..".
RuntimeString normalize_path(std::string_view path);

// The path with '\' turned into '/', as written.
std::string os_path_as_written(std::string_view path);

// The longest start of a name that is at most `bytes` long and does not cut a UTF-8 character,
// for a file name made from a shortened copy of another.
std::string_view name_start(std::string_view name, size_t bytes);

// The path as it exists on disk: every component that is not found as written is replaced by
// the entry of its folder that matches it ignoring case. Components past the first one that
// matches nothing stay as written (so a new file keeps its name). Folder listings are cached
// and revalidated by the folder's modification time; a listing read in the clock tick of the
// folder's last change is read again at its next use, since a change later in that tick would
// leave the time as it was.
std::string resolve_os_path(std::string_view path);

// The file layer calls this after it made, replaced or removed an entry at the OS path: the
// listing of the entry's folder is read again at its next use, whatever its time says.
void forget_folder_listing(const std::string& os_path);

// The files of one folder (runtime form), looked up once, for a caller that asks about many
// names in it. has_file(name), for a name without separators, answers as file_exists(folder +
// "\" + name) would have when the FolderFiles was made, from the listing the lookups above keep.
struct FolderListing;
class FolderFiles {
public:
    FolderFiles() = default;  // no folder
    explicit FolderFiles(std::string_view folder);
    bool has_file(std::string_view name) const;

private:
    std::shared_ptr<const FolderListing> listing_;
};

// True, with one log line, when a folder that the OS path passes through below its root is a
// symbolic link: below the game's folder for a relative path, below the save folder for a path
// in it (the roots themselves may be links). The file layer's writers refuse such a path, so
// nothing they create, write or delete lands where the link points.
bool passes_linked_folder(const std::string& os_path);
// Where those checks begin: the folders of the OS path that end at or after this offset are
// checked (0 for a relative path, past the save folder for a path in it); npos when none is.
size_t linked_folder_checks_from(const std::string& os_path);
// The line of a write refused because of the linked folder.
void log_linked_folder(std::string_view folder);

// Runs op on the path as written; when that fails because the path (or a folder in it) was not
// found, runs it once more on the case-resolved path. op returns a value whose "failed" test is
// given by failed(result) and leaves errno set on failure.
template <typename Op, typename Failed>
auto with_os_path(std::string_view path, Op op, Failed failed) {
    std::string written = os_path_as_written(path);
    auto result = op(written);
    if (failed(result) && (errno == ENOENT || errno == ENOTDIR)) {
        std::string resolved = resolve_os_path(path);
        if (resolved != written) result = op(resolved);
    }
    return result;
}
