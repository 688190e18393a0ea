/*
 * Turns names from outside into paths below a root. resolve_inside_path works out "." and "..",
 * join_below adds the root, checks the system's length limits and logs one refusal line, and
 * root_path and folder_path choose the root. folder_path first resolves its folder through
 * game_path, so the folder itself stays below the game's folder.
 */
#include "platform/outside_name.h"

#include <vector>

#include "platform/folders.h"
#include "platform/log.h"

std::optional<std::string> resolve_inside_path(std::string_view path) {
    std::vector<std::string_view> elements;
    while (true) {
        // Both separators split; a trailing separator leaves an empty last element, which is
        // dropped, so "a\b\" resolves as "a\b".
        size_t end = path.find_first_of("/\\");
        std::string_view element = path.substr(0, end);
        if (element == "..") {
            // Example: in "a/../../x" the first ".." empties the list, so the second one refuses.
            if (elements.empty()) return std::nullopt;
            elements.pop_back();
        } else if (!element.empty() && element != ".") {
            elements.push_back(element);
        }
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    std::string resolved;
    for (std::string_view element : elements) {
        if (!resolved.empty()) resolved += '\\';
        resolved += element;
    }
    return resolved;
}

namespace {

// A refused name as its log line shows it: a very long one cut short, with its length.
std::string shown_name(std::string_view name) {
    constexpr size_t shown_bytes = 300;
    if (name.size() <= shown_bytes) return std::string(name);
    // Example: a 1000-byte name is logged as its first 300 bytes followed by "... (1000 bytes)".
    return std::string(name.substr(0, shown_bytes)) + "... (" + std::to_string(name.size()) + " bytes)";
}

bool within_system_limits(std::string_view path) {
    if (path.size() > max_path_bytes) return false;
    for (size_t start = 0;;) {
        size_t end = path.find_first_of("/\\", start);
        size_t element_end = end == std::string_view::npos ? path.size() : end;
        // Each element is measured, the root's own included; a path with no separator is one
        // element.
        if (element_end - start > max_path_element_bytes) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// The name resolved below base (a root in the runtime's form), or the empty string and the one
// line of its refusal.
RuntimeString join_below(std::string_view base, std::string_view root_name, std::string_view name,
                         std::string_view refusal) {
    std::optional<std::string> inside;
    // A name holding a NUL leaves inside empty, so it is refused and logged as leaving the root.
    if (name.find('\0') == std::string_view::npos) inside = resolve_inside_path(name);
    std::string path;
    if (inside) {
        path = base;
        // No separator is added when the base already ends in one, as "./" does, or when the name
        // resolves to the folder itself, so "" below "./" gives "./".
        if (!inside->empty() && !path.empty() && path.back() != '/' && path.back() != '\\') path += '\\';
        path += *inside;
        if (within_system_limits(path)) return RuntimeString(std::string_view(path));
    }
    if (!refusal.empty())
        log_line(refusal, shown_name(name));
    else if (!inside)
        log_line("Refused the file name \"", shown_name(name), "\": it would leave the ", root_name);
    else
        log_line("Refused the file name \"", shown_name(name), "\": it is longer than the system allows");
    return RuntimeString();
}

}  // namespace

RuntimeString root_path(PathRoot root, std::string_view name, std::string_view refusal) {
    if (root == PathRoot::game) return join_below("./", "game folder", name, refusal);
    // The save folder gets its '\' here, so join_below adds none of its own.
    return join_below(std::string(get_save_folder().view()) + '\\', "save folder", name, refusal);
}

RuntimeString folder_path(std::string_view folder, std::string_view name, std::string_view refusal) {
    RuntimeString base = game_path(folder);
    // An empty base means game_path already refused the folder and logged it.
    if (base.empty()) return RuntimeString();
    return join_below(base.view(), "folder " + std::string(base.view()), name, refusal);
}
