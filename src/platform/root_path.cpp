/*
 * Makes a path below the game or save folder from a name. Names that start with a separator, carry
 * a drive letter or a NUL, or climb above the root with ".." are refused and logged. The remaining
 * parts are joined with '\' after the root, and a trailing separator on the name is kept.
 */
#include "platform/root_path.h"

#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/log.h"

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The name's parts with "." and ".." worked out; false when the name leaves where it starts.
bool fold_parts(std::string_view name, std::vector<std::string_view>& parts) {
    if (name.find('\0') != std::string_view::npos) return false;
    if (!name.empty() && is_separator(name[0])) return false;
    // The "| 0x20" lowers an ASCII letter, so "C:" and "c:" are both refused.
    if (name.size() >= 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z')) return false;
    size_t start = 0;
    // The loop runs while start <= size, so the empty last part after a trailing separator is
    // visited and dropped.
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !is_separator(name[end])) ++end;
        std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

RuntimeString root_path(PathRoot root, std::string_view name) {
    std::vector<std::string_view> parts;
    if (!fold_parts(name, parts)) {
        log_line("Refused the file name \"", name, "\": it would leave the ",
                 root == PathRoot::game ? "game folder" : "save folder");
        return RuntimeString();
    }
    std::string path;
    if (root == PathRoot::game) {
        path = "./";
    } else {
        path = get_save_folder().view();
        path += '\\';
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) path += '\\';
        path += parts[i];
    }
    // Example: "a/b/" gives "./a\b\", while "./" alone leaves no parts and gives "./".
    if (!parts.empty() && is_separator(name.back())) path += '\\';
    return RuntimeString(std::string_view(path));
}
