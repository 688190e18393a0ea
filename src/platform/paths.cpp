#include "platform/paths.h"

#include <algorithm>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/log.h"

using namespace std::literals;

RuntimeString normalize_path(std::string_view path) {
    std::string p;
    if (path.substr(0, 3) == "./\\"sv) {
        p = "./";
        p += path.substr(3);
    } else {
        p = path;
    }
    std::replace(p.begin(), p.end(), '/', '\\');
    if (p.size() >= 2 && std::string_view(p).substr(2, 9) == "Data\\Temp"sv) {
        const RuntimeString& temp = get_temp_folder();
        create_directories(temp);
        p.replace(0, std::min<size_t>(p.size(), 11), temp.view());
    }
    return RuntimeString(p);
}

std::string os_path_as_written(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

namespace {

std::string fold_case(std::string_view s) {
    std::string folded(s);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

// One folder's entries, valid while the folder's identity and modification time hold.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified = {};
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, std::string> by_folded_name;
};

std::mutex listings_mutex;
std::unordered_map<std::string, FolderListing> listings;  // key: the folder's OS path

bool listing_current(const FolderListing& l, const struct stat& st) {
    return l.device == st.st_dev && l.inode == st.st_ino && l.modified.tv_sec == st.st_mtim.tv_sec &&
           l.modified.tv_nsec == st.st_mtim.tv_nsec;
}

void read_listing(FolderListing& l, const char* folder, const struct stat& st) {
    l.device = st.st_dev;
    l.inode = st.st_ino;
    l.modified = st.st_mtim;
    l.names.clear();
    l.by_folded_name.clear();
    DIR* dir = opendir(folder);
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Several spellings of one name: take the first in byte order, so the choice is stable.
        auto [it, added] = l.by_folded_name.try_emplace(fold_case(name), name);
        if (!added && name < it->second) it->second = name;
        l.names.insert(std::move(name));
    }
    closedir(dir);
}

// The entry of folder that is name, or failing that matches it ignoring case; empty when none.
std::string find_in_folder(const std::string& folder, const std::string& name) {
    const char* f = folder.empty() ? "." : folder.c_str();
    struct stat st;
    if (stat(f, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    std::lock_guard lock(listings_mutex);
    FolderListing& l = listings[folder];
    if (!listing_current(l, st)) read_listing(l, f, st);
    if (l.names.count(name)) return name;
    auto it = l.by_folded_name.find(fold_case(name));
    return it == l.by_folded_name.end() ? std::string() : it->second;
}

}  // namespace

std::string resolve_os_path(std::string_view path) {
    std::string written = os_path_as_written(path);
    std::string out;
    size_t i = 0;
    if (!written.empty() && written[0] == '/') {
        out.push_back('/');
        i = 1;
    }
    bool found = true;
    while (i <= written.size()) {
        size_t j = written.find('/', i);
        if (j == std::string::npos) j = written.size();
        std::string name = written.substr(i, j - i);
        i = j + 1;
        if (name.empty()) continue;
        if (found && name != "." && name != "..") {
            std::string on_disk = find_in_folder(out, name);
            if (on_disk.empty())
                found = false;
            else
                name = std::move(on_disk);
        }
        if (!out.empty() && out.back() != '/') out += '/';
        out += name;
    }
    return out;
}

size_t linked_folder_checks_from(const std::string& os_path) {
    if (os_path.empty() || os_path[0] != '/') return 0;
    // Worked out once from the application-data folder: the save folder getter writes through
    // here when it makes the folder.
    static const std::string save_root = os_path_as_written(save_folder_path(get_appdata_folder()));
    bool in_saves = save_root.size() > 1 && save_root[0] == '/' && os_path.size() > save_root.size() &&
                    os_path.compare(0, save_root.size(), save_root) == 0 && os_path[save_root.size()] == '/';
    return in_saves ? save_root.size() + 1 : std::string::npos;
}

void log_linked_folder(std::string_view folder) { log_line("Refused to write through the linked folder ", folder); }

bool passes_linked_folder(const std::string& os_path) {
    size_t start = linked_folder_checks_from(os_path);
    if (start == std::string::npos) return false;
    for (size_t slash = os_path.find('/', start); slash != std::string::npos; slash = os_path.find('/', slash + 1)) {
        std::string folder = os_path.substr(0, slash);
        struct stat st;
        if (folder.empty() || lstat(folder.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            log_linked_folder(folder);
            return true;
        }
    }
    return false;
}
