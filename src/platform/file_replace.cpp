#include "platform/file_replace.h"

#include <cerrno>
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

namespace {

constexpr size_t journal_limit = 64 * 1024;

// One replacement or completion at a time: a reader on another thread that finds a journal waits
// until the replacement that wrote it is done.
std::mutex replace_mutex;

std::string folder_of(const std::string& os_path) {
    size_t slash = os_path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : os_path.substr(0, slash);
}

std::string name_of(const std::string& os_path) { return os_path.substr(os_path.rfind('/') + 1); }

std::string temporary_of(const std::string& os_path) { return os_path + ".tmp"; }

// The journal of a replacement of several files in the folder: their names, one a line. Hidden,
// so folder listings never show it.
std::string journal_of(const std::string& folder) { return folder + "/.replacing"; }

// Writes a new file at the path, flushed to disk. A file left there by an earlier failure, or a
// link planted under its name, is removed first, so the bytes never go through a link.
bool write_new_file(const std::string& path, std::string_view bytes) {
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// With replace_mutex held. A journal exists only once every temporary file it names was
// complete, so the renames are carried forward; a name whose temporary file is gone was renamed
// already.
void finish_locked(const std::string& folder) {
    const std::string journal = journal_of(folder);
    int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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
        const std::string target = folder + "/" + *inside;
        const std::string temporary = temporary_of(target);
        struct stat st;
        if (::lstat(temporary.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (std::rename(temporary.c_str(), target.c_str()) != 0) finished = false;
    }
    if (finished) ::unlink(journal.c_str());
    forget_folder_listing(journal);
    log_line(finished ? "Finished replacing files in " : "Could not finish replacing files in ", folder);
}

}  // namespace

void finish_interrupted_replacement(const std::string& os_file_path) {
    const std::string folder = folder_of(os_file_path);
    struct stat st;
    if (::lstat(journal_of(folder).c_str(), &st) != 0) return;
    if (passes_linked_folder(os_file_path)) return;
    std::lock_guard lock(replace_mutex);
    finish_locked(folder);
}

bool replace_files(std::span<const FileReplacement> files) {
    if (files.empty()) return true;
    std::vector<std::string> targets;
    for (const FileReplacement& file : files) targets.push_back(resolve_os_path(file.path));
    const std::string folder = folder_of(targets.front());
    for (const std::string& target : targets)
        if (folder_of(target) != folder) {
            log_line("Files replaced together must share a folder: ", files.front().path, ", ", target);
            return false;
        }
    if (passes_linked_folder(targets.front())) return false;

    std::lock_guard lock(replace_mutex);
    finish_locked(folder);
    size_t written = 0;
    while (written < files.size() && write_new_file(temporary_of(targets[written]), files[written].bytes)) ++written;
    bool complete = written == files.size();
    const bool journaled = files.size() > 1;
    const std::string journal = journal_of(folder);
    if (complete && journaled) {
        std::string names;
        for (const std::string& target : targets) names += name_of(target) + "\n";
        complete = write_new_file(temporary_of(journal), names) &&
                   std::rename(temporary_of(journal).c_str(), journal.c_str()) == 0;
    }
    if (!complete) {
        for (size_t i = 0; i < written; ++i) ::unlink(temporary_of(targets[i]).c_str());
        if (journaled) ::unlink(temporary_of(journal).c_str());
        return false;
    }
    bool renamed = true;
    for (const std::string& target : targets) {
        if (std::rename(temporary_of(target).c_str(), target.c_str()) == 0) continue;
        // One file: nothing was replaced. Several: the journal stays, and the next reader of the
        // folder carries the renames forward.
        if (!journaled) ::unlink(temporary_of(target).c_str());
        renamed = false;
        break;
    }
    if (renamed && journaled) ::unlink(journal.c_str());
    forget_folder_listing(targets.front());
    return renamed;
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
