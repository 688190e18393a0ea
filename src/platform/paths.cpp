#include "platform/paths.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "runtime/string_map.h"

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

std::string_view name_start(std::string_view name, size_t bytes) {
    if (name.size() <= bytes) return name;
    // Back over the continuation bytes (10xxxxxx) of a character that the cut would split.
    while (bytes > 0 && (static_cast<unsigned char>(name[bytes]) & 0xC0) == 0x80) --bytes;
    return name.substr(0, bytes);
}

namespace {

std::string fold_case(std::string_view s) {
    std::string folded(s);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

bool earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

// One folder's entries, valid while the folder's identity and modification time hold. Once
// published it does not change: a newer reading replaces it.
struct FolderListing {
    // What stat says of an entry, links followed; a link to nothing is missing.
    enum class Kind : uint8_t { missing, file, folder };

    dev_t device = 0;
    ino_t inode = 0;
    timespec modified = {};
    bool settled = false;  // modified lies before the clock tick in which the entries were read
    StringMap<Kind> entries;
    StringMap<RuntimeString> by_folded_name;

    // The entry a lookup of name reaches: the name itself, or else its spelling in this folder;
    // empty when there is none.
    std::string_view spelling(std::string_view name) const {
        if (entries.find(name)) return name;
        const RuntimeString* other = by_folded_name.find(fold_case(name));
        return other ? other->view() : std::string_view();
    }
};

namespace {

std::mutex listings_mutex;
std::unordered_map<std::string, std::shared_ptr<const FolderListing>> listings;  // key: the folder's OS path

bool listing_current(const FolderListing& l, const struct stat& st) {
    return l.settled && l.device == st.st_dev && l.inode == st.st_ino && l.modified.tv_sec == st.st_mtim.tv_sec &&
           l.modified.tv_nsec == st.st_mtim.tv_nsec;
}

FolderListing::Kind kind_of(DIR* dir, const dirent* entry) {
    using Kind = FolderListing::Kind;
    if (entry->d_type == DT_DIR) return Kind::folder;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return Kind::file;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) return Kind::missing;
    return S_ISDIR(st.st_mode) ? Kind::folder : Kind::file;
}

std::shared_ptr<const FolderListing> read_listing(const char* folder, const struct stat& st) {
    auto l = std::make_shared<FolderListing>();
    l->device = st.st_dev;
    l->inode = st.st_ino;
    l->modified = st.st_mtim;
    // File times come from this clock; a change after this reading, even in this tick, gets a
    // time no earlier than now, so a time before now is safe to trust.
    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    l->settled = earlier(st.st_mtim, now);
    DIR* dir = opendir(folder);
    if (!dir) return l;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Several spellings of one name: take the first in byte order, so the choice is stable.
        auto [spelling, added] = l->by_folded_name.insert(fold_case(name), RuntimeString(name));
        if (!added && name < spelling->view()) *spelling = RuntimeString(name);
        l->entries.insert(name, kind_of(dir, entry));
    }
    closedir(dir);
    return l;
}

// The listing of a folder (OS path, "" the current folder) that stat described.
std::shared_ptr<const FolderListing> current_listing(const std::string& folder, const struct stat& st) {
    std::lock_guard lock(listings_mutex);
    std::shared_ptr<const FolderListing>& l = listings[folder];
    if (!l || !listing_current(*l, st)) l = read_listing(folder.empty() ? "." : folder.c_str(), st);
    return l;
}

bool stat_folder(const std::string& folder, struct stat& st) {
    return stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of folder that is name, or failing that matches it ignoring case; empty when none.
std::string find_in_folder(const std::string& folder, const std::string& name) {
    struct stat st;
    if (!stat_folder(folder, st)) return {};
    return std::string(current_listing(folder, st)->spelling(name));
}

}  // namespace

void forget_folder_listing(const std::string& os_path) {
    size_t slash = os_path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : os_path.substr(0, slash == 0 ? 1 : slash);
    struct stat st;
    if (!stat_folder(folder, st)) return;
    // By identity: one folder can be reached by several spellings of its path.
    std::lock_guard lock(listings_mutex);
    std::erase_if(listings, [&](const auto& entry) {
        return entry.second && entry.second->device == st.st_dev && entry.second->inode == st.st_ino;
    });
}

FolderFiles::FolderFiles(std::string_view folder) {
    RuntimeString normalized = normalize_path(folder);
    std::string os = os_path_as_written(normalized.view());
    // As a lookup of a file in it goes: the folder as written, else its spelling on disk.
    struct stat st;
    if (!stat_folder(os, st)) {
        os = resolve_os_path(normalized.view());
        if (!stat_folder(os, st)) return;
    }
    listing_ = current_listing(os, st);
}

bool FolderFiles::has_file(std::string_view name) const {
    std::string_view entry = listing_ ? listing_->spelling(name) : std::string_view();
    return !entry.empty() && *listing_->entries.find(entry) == FolderListing::Kind::file;
}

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
