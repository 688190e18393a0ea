#pragma once
// All file access of the runtime: File over a file descriptor or an in-memory stream, the
// shared read-only mapping of the asset package, whole-file reads, queries, folders, listing,
// copy and delete. Paths are in the runtime's form (see paths.h) and UTF-8.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "runtime/runtime_string.h"

// Base of the in-memory readers. Every operation answers "nothing here".
class Stream {
public:
    virtual ~Stream() = default;
    virtual size_t read(void* buffer, size_t count);
    virtual size_t write(const void* buffer, size_t count);
    // origin 0 = start, 1 = current position, 2 = end
    virtual bool seek(int64_t offset, int origin);
    virtual uint64_t tell();
    virtual void close();
    virtual bool at_end();
};

// Reads memory it does not own.
class MemoryStream : public Stream {
public:
    MemoryStream(const unsigned char* base, uint64_t size) : base(base), size(size) {}
    size_t read(void* buffer, size_t count) override;
    // Lands at min(target, size) compared unsigned; true when the target lay within the size.
    bool seek(int64_t offset, int origin) override;
    uint64_t tell() override { return position; }
    bool at_end() override { return position == size; }

    const unsigned char* base;
    uint64_t size;
    uint64_t position = 0;
};

class File {
public:
    static constexpr uint32_t not_open = 1;
    static constexpr uint32_t for_writing = 2;
    static constexpr uint32_t over_stream = 4;

    File() = default;
    // mode "r" (read) or "w" (create or truncate for writing; fails on a symbolic link at the
    // path); any other mode fails to open.
    File(std::string_view path, const char* mode) { open(path, mode); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close_noexcept(); }

    void init_closed();
    // "./Assets.dat" opened for reading is read in place from its shared mapping.
    bool open(std::string_view path, const char* mode);
    bool is_open() const { return !(flags & not_open); }
    size_t read(void* buffer, size_t n);          // 0 on failure
    size_t write(const void* buffer, size_t n);   // 0 on failure
    bool seek(int offset, int origin);            // origin 0 start / 1 current / 2 end
    uint64_t tell();                              // 0 on failure
    uint64_t size();
    bool at_end();
    void close();
    void close_noexcept() noexcept;

    int fd = -1;
    Stream* stream = nullptr;  // owned when flags has over_stream
    uint32_t flags = not_open;
};

// A read-only mapping that stays for the life of the process.
struct MappedFile {
    const unsigned char* data = nullptr;
    uint64_t size = 0;
};
inline constexpr std::string_view asset_package_path = "./Assets.dat";
// Maps the file once per distinct path and returns the same view on every later call;
// {null, 0} when the file is missing, empty or cannot be mapped.
MappedFile map_file(std::string_view path);
// Forgets every path mapped so far, so that its next map_file maps the file anew (tests, whose
// current folder changes under relative paths); views handed out before stay readable.
void forget_mapped_files();

// Whole-file reads. exact = false adds a 0 byte after the contents (counted in the string's
// length). A file that does not open logs "Could not load file " + path and leaves out alone.
bool read_whole_file(std::string_view path, RuntimeString& out, bool exact);
bool read_whole_file_buffer(std::string_view path, std::unique_ptr<unsigned char[]>& out, uint64_t& size,
                            bool exact);

bool file_exists(std::string_view path);  // an existing entry that is not a folder
bool path_exists(std::string_view path);  // an existing file or folder
bool file_readable(std::string_view path);
uint64_t get_file_size(std::string_view path);  // 0 for a folder or a missing path

// Creates the folder and every missing folder above it; true when it exists afterwards. A path
// through a linked folder (see passes_linked_folder) is refused: false, nothing made in it.
bool create_directories(std::string_view path);
// The same for the folder a file's path lies in (its part up to the last '/' or '\'); true when
// the path names no folder.
bool create_file_folders(std::string_view file_path);

// Calls back with each entry of the folder (name, is_file), in the file system's order; names
// beginning with "." are skipped. When the last component holds '*' or '?' it is a pattern
// ("Data\Worlds\intro\*.l") matched against the names of the folder before it, ignoring case.
void list_directory(std::string_view path, const std::function<void(std::string_view name, bool is_file)>& callback);

// Deletes a file; on success reports the change of the path.
bool delete_file(std::string_view path);

// Copies source over target. The target is replaced as a whole or, on any failure, left as it
// was. Afterwards reports the change of the target.
bool copy_file(std::string_view source, std::string_view target);

// The caches above the file layer (the INI contents, the loaded image files) each add a watcher
// before main, which drops what it holds of a file written over or deleted (path as given).
void watch_file_changes(void (*watcher)(const RuntimeString& path, bool deleted));
void report_file_change(const RuntimeString& path, bool deleted);
