/*
 * Creates and removes uniquely named temporary folders, switches the current folder for a scope,
 * and builds file contents and names for tests. Removing a folder and restoring the current folder
 * both ignore errors, so the destructors do not throw.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillow-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern becomes the new folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& contents) const {
    fs::path file = fs::path(path_) / name;
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of the statement, so the file is complete when write
    // returns.
    std::ofstream(file, std::ios::binary) << contents;
}

InFolder::InFolder(const std::string& folder) : previous_(fs::current_path().string()) {
    fs::current_path(folder);
}

InFolder::~InFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

std::string read_file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string name_of_bytes(size_t bytes, std::string_view piece) {
    std::string name;
    while (name.size() + piece.size() < bytes) name += piece;
    // For 7 bytes and piece "ab", the loop stops at "ababab" because one more piece would reach 8;
    // then one 'x' makes seven bytes.
    name.append(bytes - name.size(), 'x');
    return name;
}
