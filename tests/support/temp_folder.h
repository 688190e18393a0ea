#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the scope; and a scope that works inside a folder (the current folder is restored after).
#include <string>
#include <string_view>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    // Writes a file below the folder (relative name with '/'), creating its folders.
    void write(const std::string& name, const std::string& contents) const;

private:
    std::string path_;
};

class InFolder {
public:
    explicit InFolder(const std::string& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::string previous_;
};

// The whole contents of a file, or "<missing>" when it cannot be read.
std::string read_file_text(const std::string& path);

// A file name of exactly `bytes` bytes: the piece as often as it fits with a byte to spare, then
// 'x' up to the length, so the limits met are counted in bytes and the name ends in ASCII.
std::string name_of_bytes(size_t bytes, std::string_view piece);

#include <gtest/gtest.h>

// A test that runs inside a fresh temporary folder (dir).
class InTempFolder : public ::testing::Test {
protected:
    TempFolder dir;
    InFolder inside{dir.path()};
};
