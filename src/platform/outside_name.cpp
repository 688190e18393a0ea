#include "platform/outside_name.h"

#include <cstdint>
#include <vector>

bool is_safe_outside_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || uint8_t(c) < 0x20 || c == 0x7F) return false;
    return true;
}

bool is_safe_relative_path(std::string_view path) {
    while (!path.empty()) {
        size_t end = path.find_first_of("/\\");
        std::string_view element = path.substr(0, end);
        if (!element.empty() && element != "." && !is_safe_outside_name(element)) return false;
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return true;
}

std::optional<std::string> resolve_inside_path(std::string_view path) {
    std::vector<std::string_view> elements;
    while (true) {
        size_t end = path.find_first_of("/\\");
        std::string_view element = path.substr(0, end);
        if (element == "..") {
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
