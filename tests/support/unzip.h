#pragma once
// Reads a ZIP archive held in memory back into its members, in the archive's order.
#include <string>
#include <utility>
#include <vector>

struct UnzippedMember {
    std::string name;
    std::string contents;
    int compression = 0;  // the member's method (8: deflate)
};

// False when the bytes are not a readable archive.
bool unzip_members(const std::string& archive, std::vector<UnzippedMember>& members);
