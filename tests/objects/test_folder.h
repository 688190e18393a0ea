/*
 * Wraps TempFolder so tests can name files by bare name: at builds the path under the folder, put
 * writes and returns that path, get reads it, has tests existence.
 */
#pragma once
// TempFolder with name-based helpers for the object tests.
#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

struct TestFolder : TempFolder {
    std::string at(std::string_view name) const { return path() + "/" + std::string(name); }
    std::string put(std::string_view name, std::string_view bytes) const {
        write(std::string(name), std::string(bytes));
        return at(name);
    }
    std::string get(std::string_view name) const { return read_file_text(at(name)); }
    bool has(std::string_view name) const { return std::filesystem::exists(at(name)); }
};
