#include "platform/outside_name.h"

#include <cstdint>

bool is_safe_outside_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || uint8_t(c) < 0x20 || c == 0x7F) return false;
    return true;
}
