#include "platform/file_replace.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/outside_name.h"
#include "platform/paths.h"
#include "runtime/string_map.h"

namespace {

constexpr size_t journal_limit = 64 * 1024;

// The journal of a replacement of several files in the folder: their names, one a line. Hidden,
// so folder listings never show it.
constexpr const char* journal_name = ".replacing";
constexpr const char* journal_temporary = ".replacing.tmp";

// One replacement or completion at a time: a reader on another thread that finds a journal waits
// until the replacement that wrote it is done.
std::mutex replace_mutex;

std::string folder_of(const std::string& os_path) {
    size_t slash = os_path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : os_path.substr(0, slash);
}

std::string name_of(const std::string& os_path) { return os_path.substr(os_path.rfind('/') + 1); }

// The temporary file of the file of that name, beside it: "<name>.tmp". A name too long to take
// the suffix within the system's limit keeps its start and adds the hash of the whole name, so
// every name the door accepts has a temporary of its own. The journal's recovery finds a
// temporary by making its name again: the form, string_hash (FNV-1a) included, is a file format.
std::string temporary_of(std::string_view name) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() + suffix.size() <= max_path_element_bytes)
        return std::string(name) + std::string(suffix);
    constexpr size_t hash_bytes = 17;  // '~' and 16 hex digits
    char hash[hash_bytes + 1];
    std::snprintf(hash, sizeof hash, "~%016" PRIx64, string_hash(name));
    std::string temporary(name_start(name, max_path_element_bytes - hash_bytes - suffix.size()));
    return temporary + hash + std::string(suffix);
}

// The folder's files are reached from the folder, so that a temporary or the journal beside a
// file whose path is as long as the system takes is reached all the same. -1 when it does not open.
int open_folder(const std::string& folder) { return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

// Writes a new file of that name in the folder, flushed to disk. A file left there by an earlier
// failure, or a link planted under its name, is removed first, so the bytes never go through a link.
bool write_new_file(int folder, const std::string& name, std::string_view bytes) {
    ::unlinkat(folder, name.c_str(), 0);
    int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= size_t(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlinkat(folder, name.c_str(), 0);
    return ok;
}

bool rename_in(int folder, const std::string& from, const std::string& to) {
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

// With replace_mutex held, on the folder opened (its OS path: os_folder). A journal exists only
// once every temporary file it names was complete, so the renames are carried forward; a name
// whose temporary file is gone was renamed already.
void finish_locked(int folder, const std::string& os_folder) {
    int fd = ::openat(folder, journal_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    std::string names(journal_limit, '\0');
    ssize_t n;
    do n = ::read(fd, names.data(), names.size());
    while (n < 0 && errno == EINTR);
    ::close(fd);
    names.resize(n > 0 ? size_t(n) : 0);

    bool finished = true;
    for (size_t start = 0; start < names.size();) {
        size_t end = names.find('\n', start);
        if (end == std::string::npos) end = names.size();
        std::string_view name = std::string_view(names).substr(start, end - start);
        start = end + 1;
        // Only names of files in this folder: the journal is a file on disk like any other.
        std::optional<std::string> inside = resolve_inside_path(name);
        if (!inside || inside->empty() || inside->find('\\') != std::string::npos) continue;
        const std::string temporary = temporary_of(*inside);
        struct stat st;
        if (::fstatat(folder, temporary.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!rename_in(folder, temporary, *inside)) finished = false;
    }
    if (finished) ::unlinkat(folder, journal_name, 0);
    forget_folder_listing(os_folder + "/" + journal_name);
    log_line(finished ? "Finished replacing files in " : "Could not finish replacing files in ", os_folder);
}

// With replace_mutex held: the replacement of the files, named in the folder opened.
bool replace_locked(int folder, const std::vector<std::string>& names, std::span<const FileReplacement> files) {
    size_t written = 0;
    while (written < files.size() && write_new_file(folder, temporary_of(names[written]), files[written].bytes))
        ++written;
    bool complete = written == files.size();
    const bool journaled = files.size() > 1;
    if (complete && journaled) {
        std::string listed;
        for (const std::string& name : names) listed += name + "\n";
        complete = write_new_file(folder, journal_temporary, listed) && rename_in(folder, journal_temporary, journal_name);
    }
    if (!complete) {
        for (size_t i = 0; i < written; ++i) ::unlinkat(folder, temporary_of(names[i]).c_str(), 0);
        if (journaled) ::unlinkat(folder, journal_temporary, 0);
        return false;
    }
    for (const std::string& name : names) {
        if (rename_in(folder, temporary_of(name), name)) continue;
        // One file: nothing was replaced. Several: the journal stays, and the next reader of the
        // folder carries the renames forward.
        if (!journaled) ::unlinkat(folder, temporary_of(name).c_str(), 0);
        return false;
    }
    if (journaled) ::unlinkat(folder, journal_name, 0);
    return true;
}

}  // namespace

void finish_interrupted_replacement(const std::string& os_file_path) {
    const std::string os_folder = folder_of(os_file_path);
    struct stat st;
    // A journal whose path is longer than the system takes is looked for from its folder.
    if (::lstat((os_folder + "/" + journal_name).c_str(), &st) != 0 && errno != ENAMETOOLONG) return;
    if (passes_linked_folder(os_file_path)) return;
    std::lock_guard lock(replace_mutex);
    int folder = open_folder(os_folder);
    if (folder < 0) return;
    finish_locked(folder, os_folder);
    ::close(folder);
}

bool replace_files(std::span<const FileReplacement> files) {
    if (files.empty()) return true;
    std::vector<std::string> targets, names;
    for (const FileReplacement& file : files) {
        targets.push_back(resolve_os_path(file.path));
        names.push_back(name_of(targets.back()));
    }
    const std::string os_folder = folder_of(targets.front());
    for (const std::string& target : targets)
        if (folder_of(target) != os_folder) {
            log_line("Files replaced together must share a folder: ", files.front().path, ", ", target);
            return false;
        }
    if (passes_linked_folder(targets.front())) return false;

    std::lock_guard lock(replace_mutex);
    int folder = open_folder(os_folder);
    if (folder < 0) return false;
    finish_locked(folder, os_folder);
    const bool replaced = replace_locked(folder, names, files);
    ::close(folder);
    forget_folder_listing(targets.front());
    return replaced;
}

bool copy_files(std::span<const FileCopy> files) {
    // Sized before any view is taken: the views point into these strings.
    std::vector<RuntimeString> bytes(files.size()), targets(files.size());
    std::vector<FileReplacement> replacements;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!read_whole_file(files[i].source, bytes[i], true)) return false;
        targets[i] = normalize_path(files[i].target);
        replacements.push_back({targets[i].view(), bytes[i].view()});
    }
    if (!replace_files(replacements)) return false;
    for (const FileCopy& file : files) report_file_change(RuntimeString(file.target), false);
    return true;
}
