#include "platform/outside_name.h"

#include <vector>

#include "platform/folders.h"
#include "platform/log.h"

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

RuntimeString root_path(PathRoot root, std::string_view name, std::string_view refusal) {
    std::optional<std::string> inside;
    if (name.find('\0') == std::string_view::npos) inside = resolve_inside_path(name);
    if (!inside && !refusal.empty()) {
        log_line(refusal, name);
        return RuntimeString();
    }
    if (!inside) {
        log_line("Refused the file name \"", name, "\": it would leave the ",
                 root == PathRoot::game ? "game folder" : "save folder");
        return RuntimeString();
    }
    std::string path = root == PathRoot::game ? std::string("./") : std::string(get_save_folder().view()) + '\\';
    path += *inside;
    return RuntimeString(std::string_view(path));
}
