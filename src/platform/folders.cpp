/*
 * Finds the user's application-data folder and builds the game's save folder under it, creating
 * that folder and marking its files as just used. Each getter keeps its result in a function-local
 * static made on the first call, and the save folder's getter calls the application-data getter
 * first. Paths are built in the runtime's backslash form and are turned into system paths by
 * resolve_os_path only where the system is called.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/paths.h"

namespace {
// The game's folder name: its title with spaces written as underscores.
constexpr const char* game_folder_name = "Quillow";
}  // namespace

// Tries $XDG_DATA_HOME, then $HOME, then the password entry, and accepts only absolute paths; e.g.
// HOME=/home/u gives /home/u/.local/share.
RuntimeString find_appdata_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return RuntimeString(data_home);
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return RuntimeString();
    std::string folder = home;
    if (folder.back() != '/') folder += '/';
    folder += ".local/share";
    return RuntimeString(folder);
}

RuntimeString save_folder_path(const RuntimeString& appdata_folder) {
    // Without an application-data folder the saves stay beside the game rather than at the root.
    RuntimeString folder(appdata_folder.empty() ? "." : appdata_folder.view());
    string_append(folder, "\\");
    string_append(folder, game_folder_name);
    return folder;
}

RuntimeString make_save_folder(const RuntimeString& appdata_folder) {
    RuntimeString folder = save_folder_path(appdata_folder);
    create_directories(folder);
    list_directory(folder, [&](std::string_view name, bool is_file) {
        if (!is_file) return;
        std::string path = resolve_os_path(folder.view());
        path += '/';
        path += name;
        // Null times set both the access and the modification time to the current time.
        utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);  // a link's target is not ours
    });
    return folder;
}

const RuntimeString& get_appdata_folder() {
    static const RuntimeString folder = find_appdata_folder();
    return folder;
}

const RuntimeString& get_save_folder() {
    static const RuntimeString folder = make_save_folder(get_appdata_folder());
    return folder;
}

const RuntimeString& get_temp_folder() {
    static const RuntimeString folder(".\\temp");
    return folder;
}
