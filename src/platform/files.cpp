/*
 * Carries out the runtime's file access over POSIX calls. A File holds either a descriptor or, for
 * the asset package opened for reading, a MemoryStream it owns over the process-wide mapping that
 * map_file caches, and each of its operations branches on its flags. Opening a file for reading
 * first lets finish_interrupted_replacement complete a multi-file replacement cut off in that
 * folder. The writers check their paths for linked folders and forget the cached listing of what
 * they change; delete_file and copy_file then report the change to the registered watchers.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/file_replace.h"
#include "platform/log.h"
#include "platform/outside_name.h"
#include "platform/paths.h"
#include "runtime/call_list.h"

using namespace std::literals;

// ---- Stream and MemoryStream

size_t Stream::read(void*, size_t) { return 0; }
size_t Stream::write(const void*, size_t) { return 0; }
bool Stream::seek(int64_t, int) { return false; }
uint64_t Stream::tell() { return 0; }
void Stream::close() {}
bool Stream::at_end() { return true; }

size_t MemoryStream::read(void* buffer, size_t count) {
    // Clamps the count to what is left: with size 10 and position 8, a read of 5 copies 2 bytes,
    // and at the end it copies nothing and returns 0; seek never leaves position past size, so the
    // subtraction cannot wrap.
    uint64_t n = std::min<uint64_t>(count, size - position);
    if (n) std::memcpy(buffer, base + position, n);
    position += n;
    return size_t(n);
}

bool MemoryStream::seek(int64_t offset, int origin) {
    uint64_t target;
    switch (origin) {
        case 0: target = uint64_t(offset); break;
        case 1: target = position + uint64_t(offset); break;
        case 2: target = size + uint64_t(offset); break;
        default: return false;
    }
    // The offset is added as unsigned, so a step back wraps and comes out right: position 5 with
    // offset -2 from the current gives 3, while offset -5 from position 2 wraps past the size,
    // lands at the end and returns false.
    position = std::min(target, size);
    return target <= size;
}

// ---- Mapping

namespace {

// Held across the lookup, open and mmap, so two threads asking for one path never map it twice.
std::mutex mapped_files_mutex;
std::unordered_map<std::string, MappedFile> mapped_files;  // key: the path exactly as given

int open_for_reading(std::string_view path) {
    int fd = with_os_path(
        path,
        [](const std::string& p) {
            // A save of several files that a kill cut off between its renames is finished first,
            // so the reader sees all of its files old or all new.
            finish_interrupted_replacement(p);
            return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        },
        [](int fd) { return fd < 0; });
    if (fd < 0) return -1;
    struct stat st;
    // A folder opens read-only too; fstat turns it away here so callers get -1 as for a missing
    // file.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Keeps reading through short reads and EINTR; the count it returns is short only at end of file
// or on an error, which it does not tell apart.
size_t read_all(int fd, void* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += size_t(got);
    }
    return done;
}

size_t write_fully(int fd, const void* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd, static_cast<const char*>(buffer) + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += size_t(put);
    }
    return done;
}

bool stat_path(std::string_view path, struct stat& st) {
    return with_os_path(
        path, [&](const std::string& p) { return ::stat(p.c_str(), &st) == 0; },
        [](bool ok) { return !ok; });
}

}  // namespace

MappedFile map_file(std::string_view path) {
    std::lock_guard lock(mapped_files_mutex);
    std::string key(path);
    // Only successful mappings are stored, so a missing file is looked for again on every call;
    // the key is the path unchanged while the file opened is the normalised one.
    if (auto it = mapped_files.find(key); it != mapped_files.end()) return it->second;
    int fd = open_for_reading(normalize_path(path));
    if (fd < 0) return {};
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        return {};
    }
    void* view = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // errno is saved before close, which may change it, so the log shows the mapping's own error.
    int error = errno;
    ::close(fd);  // the mapping keeps the file
    if (view == MAP_FAILED) {
        log_line("mmap failed: ", int32_t(error));
        return {};
    }
    MappedFile mapped{static_cast<const unsigned char*>(view), uint64_t(st.st_size)};
    mapped_files[key] = mapped;
    return mapped;
}

void forget_mapped_files() {
    std::lock_guard lock(mapped_files_mutex);
    mapped_files.clear();  // not unmapped: a bank read from a package may still point into it
}

// ---- File

void File::init_closed() {
    // Forgets fd and stream without releasing them; close releases them first, and open reaches
    // here only with nothing held.
    fd = -1;
    stream = nullptr;
    flags = not_open;
}

bool File::open(std::string_view path, const char* mode) {
    close_noexcept();
    flags = 0;
    std::string_view m = mode ? mode : "";
    if (m == "r"sv) {
        // Only this exact spelling is read from the mapping; another spelling of the same file, or
        // a package that is empty or cannot be mapped, falls through to a descriptor.
        if (path == asset_package_path) {
            MappedFile mapped = map_file(path);
            if (mapped.data) {
                stream = new MemoryStream(mapped.data, mapped.size);
                flags = over_stream;
                return true;
            }
        }
        fd = open_for_reading(normalize_path(path));
    } else if (m == "w"sv) {
        flags = for_writing;
        // A file that exists in another spelling is overwritten, as a case-blind system would.
        // A symbolic link at the name or at a folder on the way is refused: saves and downloads
        // never write through one.
        std::string os = resolve_os_path(normalize_path(path));
        // O_NOFOLLOW makes open fail on a link at the name itself, and passes_linked_folder covers
        // the folders on the way; either way fd stays -1.
        if (!passes_linked_folder(os)) fd = ::open(os.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) forget_folder_listing(os);
    }
    // A mode other than "r" or "w" also lands here, since fd is still -1 from the closed state.
    if (fd < 0) {
        init_closed();
        return false;
    }
    return true;
}

size_t File::read(void* buffer, size_t n) {
    if (flags & not_open) return 0;
    if (flags & over_stream) return stream->read(buffer, n);
    return read_all(fd, buffer, n);
}

size_t File::write(const void* buffer, size_t n) {
    if (flags & not_open) return 0;
    // MemoryStream does not override write, so writing through the asset package gives 0.
    if (flags & over_stream) return stream->write(buffer, n);
    return write_fully(fd, buffer, n);
}

bool File::seek(int offset, int origin) {
    if (flags & not_open) return false;
    if (flags & over_stream) return stream->seek(offset, origin);
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return false;
    return lseek(fd, off_t(offset), whence[origin]) >= 0;
}

uint64_t File::tell() {
    if (flags & not_open) return 0;
    if (flags & over_stream) return stream->tell();
    off_t at = lseek(fd, 0, SEEK_CUR);
    return at < 0 ? 0 : uint64_t(at);
}

uint64_t File::size() {
    if (flags & not_open) return 0;
    uint64_t here = tell();
    if (flags & over_stream) {
        stream->seek(0, 2);
        uint64_t end = stream->tell();
        stream->seek(int64_t(here), 0);
        return end;
    }
    off_t end = lseek(fd, 0, SEEK_END);
    lseek(fd, off_t(here), SEEK_SET);
    return end < 0 ? 0 : uint64_t(end);
}

bool File::at_end() {
    if (flags & not_open) return true;
    if (flags & over_stream) return stream->at_end();
    char byte;
    // A descriptor has no end flag: one byte is read and, when it came, the position steps back by
    // one. A failed read also counts as the end.
    if (read(&byte, 1) == 1) {
        lseek(fd, -1, SEEK_CUR);
        return false;
    }
    return true;
}

void File::close() {
    if (flags & not_open) return;
    if (flags & over_stream) {
        stream->close();
        delete stream;
    } else {
        ::close(fd);
    }
    init_closed();
}

void File::close_noexcept() noexcept { close(); }

// ---- Whole files

namespace {

// Opens path for reading and gives its size; logs the runtime's line when it does not open.
bool open_whole(std::string_view path, File& file, uint64_t& n) {
    if (!file.open(path, "r")) {
        log_line("Could not load file ", path);
        return false;
    }
    file.seek(0, 2);
    n = file.tell();
    file.seek(0, 0);
    return true;
}

}  // namespace

bool read_whole_file(std::string_view path, RuntimeString& out, bool exact) {
    File file;
    uint64_t n;
    if (!open_whole(path, file, n)) return false;
    // The length plus one byte for the trailing 0 must fit in uint32_t: n = UINT32_MAX - 1 gives
    // UINT32_MAX, the largest length taken.
    if (n >= UINT32_MAX) {
        log_line("Could not load file ", path);
        return false;
    }
    string_resize(&out, uint32_t(exact ? n : n + 1));
    uint32_t got = uint32_t(file.read(out.data(), size_t(n)));
    // A file that shrank since its size was taken keeps what could be read.
    if (got < n) string_resize(&out, exact ? got : got + 1);
    // With exact false a 10-byte file becomes 11 bytes, the last one 0; after a short read of 7 it
    // becomes 8.
    if (!exact) out.data()[got] = 0;
    return true;
}

bool read_whole_file_buffer(std::string_view path, std::unique_ptr<unsigned char[]>& out, uint64_t& size,
                            bool exact) {
    File file;
    uint64_t n;
    if (!open_whole(path, file, n)) return false;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[exact ? n : n + 1]);
    uint64_t got = file.read(buffer.get(), size_t(n));
    if (!exact) buffer[got] = 0;
    out = std::move(buffer);
    // Unlike read_whole_file, size counts only the bytes read, not the trailing 0.
    size = got;
    return true;
}

// ---- Queries

bool file_exists(std::string_view path) {
    struct stat st;
    // stat follows links, so a link to a file counts and a link leading nowhere does not.
    return stat_path(normalize_path(path), st) && !S_ISDIR(st.st_mode);
}

bool path_exists(std::string_view path) {
    struct stat st;
    return stat_path(normalize_path(path), st);
}

bool file_readable(std::string_view path) {
    File file(path, "r");
    return file.is_open();
}

uint64_t get_file_size(std::string_view path) {
    struct stat st;
    if (!stat_path(normalize_path(path), st) || S_ISDIR(st.st_mode)) return 0;
    return uint64_t(st.st_size);
}

// ---- Folders

namespace {

// One step per folder, from the top down: a folder that exists is checked once for a link where
// the writers check (passes_linked_folder), a missing one is made. So a path of any depth costs
// one check or one mkdir per folder, and no recursion.
bool make_folders(std::string_view q) {
    if (q.empty()) return true;
    std::string os = resolve_os_path(q);
    // Links in the part of the path before this offset, or anywhere when it is npos, are followed
    // and must lead to a folder; a link from it on fails.
    const size_t checked_from = linked_folder_checks_from(os);
    for (size_t end = 0; end < os.size();) {
        // Searching from end + 1 skips the leading '/' of an absolute path: "/a/b" yields "/a"
        // then "/a/b", and "x/y" yields "x" then "x/y".
        end = os.find('/', end + 1);
        if (end == std::string::npos) end = os.size();
        const char next = os[end];
        os[end] = '\0';  // the folder so far, as a C string
        const char* folder = os.c_str();
        struct stat st;
        if (lstat(folder, &st) != 0) {
            if (errno != ENOENT) return false;
            if (mkdir(folder, 0777) == 0) {
                forget_folder_listing(folder);  // the listing of the folder it was made in
                os[end] = next;
                continue;
            }
            if (errno != EEXIST || lstat(folder, &st) != 0) return false;  // made meanwhile: checked below
        }
        if (S_ISLNK(st.st_mode)) {
            if (checked_from != std::string::npos && end >= checked_from) {
                log_linked_folder(std::string_view(os.data(), end));
                return false;
            }
            if (stat(folder, &st) != 0) return false;
        }
        if (!S_ISDIR(st.st_mode)) return false;
        os[end] = next;
    }
    return true;
}

// Matches name against a pattern of '*' and '?', ignoring the case of ASCII letters.
bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*"sv) pattern = "*";  // as on the system the game came from: every name
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // star is the last '*' seen and resume the name position it took over; on a mismatch the star
    // swallows one more character. "*.l" against "a.L": 'a' fails against '.', the star takes "a",
    // then '.' and 'l'/'L' match.
    size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            n++;
            p++;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') p++;
    return p == pattern.size();
}

}  // namespace

bool create_directories(std::string_view path) {
    RuntimeString q = normalize_path(path);
    return make_folders(q.view());
}

bool create_file_folders(std::string_view file_path) {
    size_t slash = file_path.find_last_of("/\\");
    return slash == std::string_view::npos || create_directories(file_path.substr(0, slash + 1));
}

void list_directory(std::string_view path, const std::function<void(std::string_view, bool)>& callback) {
    if (path.empty()) return;
    RuntimeString normalized = normalize_path(path);
    std::string_view folder = normalized.view();
    std::string_view pattern;
    // The runtime form separates with '\', so only the last component is checked for wildcards;
    // the folder keeps its trailing '\', and a lone pattern lists the current folder.
    size_t cut = folder.rfind('\\');
    std::string_view last = cut == std::string_view::npos ? folder : folder.substr(cut + 1);
    if (last.find_first_of("*?") != std::string_view::npos) {
        pattern = last;
        folder = cut == std::string_view::npos ? std::string_view(".") : folder.substr(0, cut + 1);
    }
    DIR* dir = with_os_path(
        folder, [](const std::string& p) { return opendir(p.empty() ? "." : p.c_str()); },
        [](DIR* d) { return d == nullptr; });
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name[0] == '.') continue;  // ".", ".." and hidden files alike
        if (!pattern.empty() && !matches_pattern(name, pattern)) continue;
        bool is_file = entry->d_type != DT_DIR;
        // Without a type, or for a link, fstatat follows the entry: a link to a folder lists as a
        // folder, and one that cannot be followed as a file.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            is_file = fstatat(dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode);
        }
        callback(name, is_file);
    }
    closedir(dir);
}

// ---- Delete and copy

bool delete_file(std::string_view path) {
    if (passes_linked_folder(resolve_os_path(normalize_path(path)))) return false;
    bool deleted = with_os_path(
        normalize_path(path),
        [](const std::string& p) {
            if (::unlink(p.c_str()) != 0) return false;
            forget_folder_listing(p);
            return true;
        },
        [](bool ok) { return !ok; });
    // Reported as the caller gave it, the form files.h promises the watchers.
    if (deleted) report_file_change(RuntimeString(path), true);
    return deleted;
}

bool copy_file(std::string_view source, std::string_view target) {
    RuntimeString data;
    if (!read_whole_file(source, data, true)) return false;
    RuntimeString normalized = normalize_path(target);
    std::string os = resolve_os_path(normalized);
    if (passes_linked_folder(os)) return false;

    // Write a hidden file beside the target and rename it over the target, so that a failed
    // write never leaves a cut-off target behind. Its name keeps as much of the target's as the
    // system's limit leaves room for.
    size_t slash = os.rfind('/');
    std::string temp = slash == std::string::npos ? "" : os.substr(0, slash + 1);
    constexpr std::string_view unique = ".XXXXXX";
    temp += '.';
    // The name is "." plus the start of the target's name plus ".XXXXXX", the start cut to leave
    // room for those 8 bytes within max_path_element_bytes.
    temp += name_start(slash == std::string::npos ? os : std::string_view(os).substr(slash + 1),
                       max_path_element_bytes - 1 - unique.size());
    temp += unique;
    // mkostemp fills in the XXXXXX and creates the file exclusively, so a leftover from another
    // copy is never reused.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // mkostemp makes the file readable by its owner only; the target's permission bits are copied,
    // or 0644 for a new target.
    fchmod(fd, ::stat(os.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    bool written = write_fully(fd, data.data(), data.size()) == data.size();
    if (::close(fd) != 0) written = false;
    // rename swaps the directory entry in one step, so readers see the old target or the whole new
    // one; on failure the temporary is removed.
    if (!written || ::rename(temp.c_str(), os.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    forget_folder_listing(os);
    report_file_change(RuntimeString(target), false);
    return true;
}

namespace {
// Filled by watch_file_changes before main; report_file_change passes each change to
// file_watchers.call.
CallList<void (*)(const RuntimeString&, bool)> file_watchers;
}

void watch_file_changes(void (*watcher)(const RuntimeString& path, bool deleted)) { file_watchers.add(watcher); }

void report_file_change(const RuntimeString& path, bool deleted) { file_watchers.call(path, deleted); }
