/*
 * Tests the file layer against real files. It covers an in-memory stream, and the File object,
 * which reads either through a descriptor or, for the asset package, through one shared mapping.
 * It also covers whole-file reads, existence and size queries that accept backslashes and any
 * letter case, listing by pattern, copies that replace a target only when they complete, deletes,
 * and folder creation on a small stack that refuses linked folders. Each fixture aliases
 * InTempFolder, so relative paths such as "./a.txt" land in its folder. record_file_changes starts
 * collecting the (path, flag) pairs that copies and deletes report in reported_file_changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "support/file_changes.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

using CopyFile = InTempFolder;
using DeleteFile = InTempFolder;
using FileObject = InTempFolder;
using FileQueries = InTempFolder;
using ListDirectory = InTempFolder;
using ReadWholeFile = InTempFolder;

// Origin 0 counts from the start, 1 from the current position and 2 from the end: 4 from 4 gives
// 7, -2 from the end of 10 gives 8, and landing exactly on the end, 10, is allowed.
TEST(MemoryStream, SeekClampsToTheEndAndReportsIt) {
    const unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        int64_t start;
        int64_t offset;
        int origin;
        bool ok;
        uint64_t position;
    };
    // A failing seek with a known origin leaves the position at the end, 10, whether the target
    // lies past it (8 + 5 = 13) or before the start (10 - 11 = -1). The unknown origin 7 fails and
    // leaves the position where it was, 3.
    const Case cases[] = {
        {0, 4, 0, true, 4},    {4, 3, 1, true, 7},   {0, -2, 2, true, 8},   {0, 10, 0, true, 10},
        {0, 11, 0, false, 10}, {8, 5, 1, false, 10}, {0, -11, 2, false, 10}, {3, 1, 7, false, 3},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh stream, and its position is set directly so that earlier seeks
        // cannot affect it.
        MemoryStream s(bytes, sizeof bytes);
        s.position = uint64_t(c.start);
        EXPECT_EQ(s.seek(c.offset, c.origin), c.ok) << c.offset << " from " << c.origin;
        EXPECT_EQ(s.tell(), c.position) << c.offset << " from " << c.origin;
    }
    MemoryStream s(bytes, sizeof bytes);
    s.seek(7, 0);
    unsigned char out[8];
    // Only the 10 - 7 = 3 remaining bytes are read, and the read reaches the end.
    EXPECT_EQ(s.read(out, sizeof out), 3u);
    EXPECT_EQ(out[0], 7);
    EXPECT_TRUE(s.at_end());
    // Writing into a memory stream is refused and counts zero bytes.
    EXPECT_EQ(s.write(out, 1), 0u);
}

TEST_F(FileObject, ReadsSeeksAndWritesThroughADescriptor) {
    {
        // The inner scope closes the writer before the file is opened for reading.
        File out("./out.bin", "w");
        ASSERT_TRUE(out.is_open());
        EXPECT_EQ(out.flags, File::for_writing);
        EXPECT_EQ(out.write("0123456789", 10), 10u);
    }
    File in("./out.bin", "r");
    ASSERT_TRUE(in.is_open());
    // The size comes from the file, so seek(-3, 2) lands at 10 - 3 = 7.
    EXPECT_EQ(in.size(), 10u);
    EXPECT_TRUE(in.seek(-3, 2));
    EXPECT_EQ(in.tell(), 7u);
    EXPECT_FALSE(in.at_end());
    EXPECT_EQ(in.tell(), 7u);  // at_end put the byte back
    char buffer[8] = {};
    EXPECT_EQ(in.read(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "789");
    EXPECT_TRUE(in.at_end());
    // A file opened with "r" takes no writes, and after close reads return zero.
    EXPECT_EQ(in.write("x", 1), 0u);
    in.close();
    EXPECT_FALSE(in.is_open());
    EXPECT_EQ(in.read(buffer, 1), 0u);
    {
        File again("./out.bin", "w");  // a file opened for writing starts empty
        EXPECT_EQ(again.write("ab", 2), 2u);
    }
    EXPECT_EQ(read_file_text("out.bin"), "ab");

    // Opening fails, with flags left at not_open or is_open false, for a missing file, a folder,
    // or a mode other than "r" and "w".
    File missing("./nothing.bin", "r");
    EXPECT_EQ(missing.flags, File::not_open);
    File folder(".", "r");
    EXPECT_FALSE(folder.is_open());
    File odd_mode("./out.bin", "a");
    EXPECT_FALSE(odd_mode.is_open());
}

TEST_F(FileObject, AssetPackageIsMappedOnceAndReadInPlace) {
    // Only the spelling "./Assets.dat" is served from the mapping. Both Files get over_stream and
    // the same base, and that base is the data map_file returns for asset_package_path, so the
    // package is mapped once and shared.
    dir.write("Assets.dat", "PACKAGE");
    File first("./Assets.dat", "r");
    File second("./Assets.dat", "r");
    ASSERT_TRUE(first.is_open() && second.is_open());
    EXPECT_EQ(first.flags, File::over_stream);
    auto* a = static_cast<MemoryStream*>(first.stream);
    auto* b = static_cast<MemoryStream*>(second.stream);
    EXPECT_EQ(a->base, b->base);
    EXPECT_EQ(map_file(asset_package_path).data, a->base);
    char buffer[8] = {};
    // Reading seven bytes through second leaves first at tell 0, so each File keeps its own
    // position over the shared bytes.
    EXPECT_EQ(second.read(buffer, 7), 7u);
    EXPECT_STREQ(buffer, "PACKAGE");
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(first.tell(), 0u);

    // Another spelling of the path is an ordinary file.
    File plain("Assets.dat", "r");
    EXPECT_EQ(plain.flags, 0u);
}

TEST_F(FileObject, EmptyOrMissingAssetPackageIsNotMapped) {
    // A missing file and a zero-length file both give a null mapping.
    EXPECT_EQ(map_file("./Nothing.dat").data, nullptr);
    dir.write("Empty.dat", "");
    EXPECT_EQ(map_file("./Empty.dat").data, nullptr);
}

TEST_F(ReadWholeFile, ExactOrWithTrailingZero) {
    dir.write("ten.txt", "0123456789");
    RuntimeString text;
    // With false the text gets one extra zero byte: ten characters are read, the size is 11 and
    // index 10 is 0. With true the size is exactly the file's.
    ASSERT_TRUE(read_whole_file("./ten.txt", text, false));
    EXPECT_EQ(text.size(), 11u);
    EXPECT_EQ(text.data()[10], 0);
    ASSERT_TRUE(read_whole_file("./ten.txt", text, true));
    EXPECT_EQ(text.view(), "0123456789");

    std::unique_ptr<unsigned char[]> buffer;
    uint64_t size = 0;
    // The buffer form reports the file size, 10, yet still holds a zero at index 10, just past the
    // data.
    ASSERT_TRUE(read_whole_file_buffer("./ten.txt", buffer, size, false));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(buffer[10], 0);

    dir.write("empty.txt", "");
    ASSERT_TRUE(read_whole_file("./empty.txt", text, true));
    EXPECT_TRUE(text.empty());

    RuntimeString untouched("keep");
    {
        StdoutCapture capture;
        // Logging is on only inside this scope, and log_flush is needed before the captured text
        // holds the line.
        LogEnabledScope on;
        EXPECT_FALSE(read_whole_file("./missing.txt", untouched, true));
        log_flush();
        EXPECT_EQ(capture.text(), "Could not load file ./missing.txt\n");
    }
    // A failed read leaves the target string as it was.
    EXPECT_EQ(untouched.view(), "keep");
    EXPECT_FALSE(read_whole_file_buffer("./missing.txt", buffer, size, true));
}

TEST_F(FileQueries, FilesAndFolders) {
    dir.write("Data/a.txt", "abc");
    // Backslashes work as separators and letter case is ignored. file_exists and file_readable are
    // false for a folder, while path_exists accepts one.
    EXPECT_TRUE(file_exists("./Data\\a.txt"));
    EXPECT_FALSE(file_exists("./Data"));
    EXPECT_TRUE(path_exists("./Data"));
    EXPECT_FALSE(path_exists("./Data\\b.txt"));
    EXPECT_TRUE(file_readable("./data/A.TXT"));
    EXPECT_FALSE(file_readable("./Data"));
    EXPECT_EQ(get_file_size("./Data\\a.txt"), 3u);
    // The size is 0 for both a folder and a missing path, so 0 alone does not tell an empty file
    // from no file.
    EXPECT_EQ(get_file_size("./Data"), 0u);
    EXPECT_EQ(get_file_size("./missing"), 0u);
}

TEST_F(ListDirectory, SkipsDotNamesAndMatchesPatterns) {
    // ".hidden" starts with a dot and is left out of every listing; "World/x.l" also creates the
    // folder World.
    for (const char* name : {"1.l", "2.L", "1.ld", "notes.txt", ".hidden", "World/x.l"}) dir.write(name, "x");
    auto list = [](const char* path) {
        std::map<std::string, bool> seen;
        // The callback gets each name and whether it is a file; collecting them in a map makes the
        // listing order irrelevant.
        list_directory(path, [&](std::string_view name, bool is_file) { seen[std::string(name)] = is_file; });
        return seen;
    };
    using Listing = std::map<std::string, bool>;
    EXPECT_EQ(list("."), (Listing{{"1.l", true}, {"2.L", true}, {"1.ld", true}, {"notes.txt", true}, {"World", false}}));
    EXPECT_EQ(list(".\\"), list("."));
    // Patterns ignore case, so "2.L" matches "*.l". A ? needs exactly one character, so "*.l?"
    // matches "1.ld" but not "1.l".
    EXPECT_EQ(list(".\\*.l"), (Listing{{"1.l", true}, {"2.L", true}}));
    EXPECT_EQ(list("./*.l?"), (Listing{{"1.ld", true}}));
    // "*.*" lists all five entries, including the folder World, whose name has no dot.
    EXPECT_EQ(list("*.*").size(), 5u);
    EXPECT_EQ(list("./world\\*.L"), (Listing{{"x.l", true}}));
    EXPECT_TRUE(list("./missing").empty());
    EXPECT_TRUE(list("").empty());

    // A link is listed as what it names; one that names nothing as a file.
    ASSERT_EQ(mkdir("Links", 0777), 0);
    ASSERT_EQ(symlink("../World", "Links/folder"), 0);
    ASSERT_EQ(symlink("../notes.txt", "Links/file"), 0);
    ASSERT_EQ(symlink("../missing", "Links/dangling"), 0);
    // Each link is listed as what it names: folder as the folder World, file as notes.txt, and
    // dangling, which names nothing, as a file.
    EXPECT_EQ(list("./Links"), (Listing{{"dangling", true}, {"file", true}, {"folder", false}}));
}

TEST_F(CopyFile, ReplacesTheTargetWhole) {
    // From here on, copies append (path as given, false) and deletes (path as given, true).
    record_file_changes();
    dir.write("a.txt", "new contents");
    dir.write("b.txt", "old");
    // The target is set to 0600 first, so the copy visibly keeps it.
    chmod("b.txt", 0600);
    ASSERT_TRUE(copy_file("./a.txt", "./b.txt"));
    EXPECT_EQ(read_file_text("b.txt"), "new contents");
    struct stat st;
    ASSERT_EQ(stat("b.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the target keeps its permissions
    ASSERT_TRUE(copy_file("./a.txt", "./c.txt"));
    EXPECT_EQ(read_file_text("c.txt"), "new contents");
    ASSERT_EQ(stat("c.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // a new target is readable by all
    // The caches drop what they hold of both targets.
    EXPECT_EQ(reported_file_changes, (std::vector<std::pair<std::string, bool>>{{"./b.txt", false}, {"./c.txt", false}}));

    // After two copies the folder holds only the three named files, so no working file is left
    // beside a target.
    std::vector<std::string> names;
    list_directory(".", [&](std::string_view name, bool) { names.emplace_back(name); });
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(CopyFile, FailureLeavesTheTargetAsItWas) {
    dir.write("b.txt", "old");
    EXPECT_FALSE(copy_file("./missing.txt", "./b.txt"));
    EXPECT_EQ(read_file_text("b.txt"), "old");

    // A write that fails part-way (here: the file-size limit) must not cut the target off.
    dir.write("a.txt", "0123456789");
    // The soft file-size limit drops to 4 bytes, so copying the 10-byte a.txt fails part-way.
    // SIGXFSZ is ignored meanwhile, because exceeding the limit kills the process by default; with
    // the signal ignored, the write fails with an error instead.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4;
    auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    bool copied = copy_file("./a.txt", "./b.txt");
    // The limit and the handler are restored before any check, so the reads that follow are not
    // cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(copied);
    EXPECT_EQ(read_file_text("b.txt"), "old");

    // Only a.txt and b.txt remain, so the failed copy leaves no extra entry.
    auto entries = std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 2) << "the half-written copy is removed";
}

TEST_F(DeleteFile, RemovesFilesOnly) {
    record_file_changes();
    dir.write("Data/x.txt", "x");
    // The lookup ignores case and accepts backslashes, yet the change is reported with the path
    // exactly as it was passed.
    EXPECT_TRUE(delete_file("./data\\X.txt"));
    EXPECT_EQ(reported_file_changes, (std::vector<std::pair<std::string, bool>>{{"./data\\X.txt", true}}));
    EXPECT_FALSE(file_exists("./Data\\x.txt"));
    EXPECT_FALSE(delete_file("./Data\\x.txt"));
    // A folder is not deleted; neither this failure nor the one before adds a report.
    EXPECT_FALSE(delete_file("./Data"));
    EXPECT_TRUE(path_exists("./Data"));
    EXPECT_EQ(reported_file_changes.size(), 1u) << "a failed delete reports nothing";
}

namespace {

using MakeFolders = InTempFolder;

// Runs `run` on a thread whose stack is small: 256 KiB.
void on_small_stack(const std::function<void()>& run) {
    // The stack is 256 * 1024 = 262144 bytes. run reaches the thread through a void pointer and is
    // called by body, and the join keeps run's captures alive until it returns.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto body = [](void* f) -> void* {
        (*static_cast<const std::function<void()>*>(f))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&run)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace

// Folder after folder from the top: a path 2,000 folders deep is made on a small stack, where a
// step that called itself once a folder would overflow it; made again, it is found whole.
TEST_F(MakeFolders, ADeepPathIsMadeFolderByFolder) {
    std::string path = ".";
    // The path is "." followed by 2000 "\\d" steps, written with backslashes.
    for (int i = 0; i < 2000; ++i) path += "\\d";
    bool made = false, again = false, through_file = true;
    dir.write("file", "x");
    on_small_stack([&] {
        made = create_directories(path);
        // Making a path that already exists succeeds.
        again = create_directories(path);
        // A path whose step is a plain file cannot be made.
        through_file = create_directories("./file\\d");
    });
    EXPECT_TRUE(made);
    EXPECT_TRUE(again);
    EXPECT_FALSE(through_file);
    std::string os = path;
    // Backslashes become slashes so std::filesystem can check the result.
    std::replace(os.begin(), os.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::is_directory(os));
}

// A linked folder on the way, in any spelling, or as the folder itself: nothing is made where it
// points, and each refusal is one line.
TEST_F(MakeFolders, APathThroughALinkedFolderIsRefused) {
    // elsewhere is the link's target and must still be empty after the refused calls.
    TempFolder elsewhere;
    std::filesystem::create_directories("Data");
    std::filesystem::create_directory_symlink(elsewhere.path(), "Data/Linked");
    StdoutCapture capture;
    {
        LogEnabledScope on;
        EXPECT_FALSE(create_directories("./Data\\Linked\\new\\deeper"));
        // The link is found in any letter case, and the link itself as the whole path is refused
        // too.
        EXPECT_FALSE(create_directories("./data\\linked\\new"));
        EXPECT_FALSE(create_directories("./Data\\Linked"));
        // A sibling path with no link on the way succeeds and logs nothing.
        EXPECT_TRUE(create_directories("./Data\\Real\\new"));
    }
    log_flush();
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    EXPECT_TRUE(std::filesystem::is_directory("Data/Real/new"));
    // The line names the folder as it is on disk, with slashes and its own letter case, whatever
    // spelling was asked for.
    const std::string line = "Refused to write through the linked folder ./Data/Linked\n";
    EXPECT_EQ(capture.text(), line + line + line);
}
