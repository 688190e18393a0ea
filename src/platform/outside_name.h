#pragma once
// The one door for names that come from outside the program (script arguments, names read from
// level, world and settings files, save records, menu buttons, downloads) before they become part
// of a path. Every such path is made here, below one of three roots: the game's folder (the
// current folder, "./"), the save folder, or a folder of the game's folder that a caller names
// (the folder a download belongs to).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/runtime_string.h"

// A path that names something below the folder it is joined to, resolved as that folder's file
// system would: '/' and '\' both separate, empty and "." elements name no step and ".." steps back
// over the element before it. The elements left are joined by '\' (empty: the folder itself).
// Nothing when a ".." would step above the folder; nothing else is refused.
std::optional<std::string> resolve_inside_path(std::string_view path);

// What the system takes: no element of a path longer than 255 bytes, no whole path longer than
// 4095 bytes (its limit of 4096 counts the closing NUL). The whole path is the one the door
// gives, its root included ("./Data\x.png", or the save folder + "\x.png"). Every writer behind
// the door writes a name it accepts, whatever it puts beside the file while it writes.
inline constexpr size_t max_path_element_bytes = 255;
inline constexpr size_t max_path_bytes = 4095;

enum class PathRoot : uint8_t { game, save };

// The name resolved below the root (resolve_inside_path), in the runtime's path form: "./" + it
// for the game's folder, the save folder + "\" + it, so "Data\Music\..\x.ogg" gives
// "./Data\x.ogg". A name that would leave the root, or that the system would not take, gives the
// empty string and one log line naming it: one whose ".." climbs above the root, one holding a
// NUL byte, where the system would cut the name short, and one longer than the limits above. A
// caller whose refusals have a line of their own gives its words before the name as refusal.
RuntimeString root_path(PathRoot root, std::string_view name, std::string_view refusal = {});
inline RuntimeString game_path(std::string_view name, std::string_view refusal = {}) {
    return root_path(PathRoot::game, name, refusal);
}
inline RuntimeString save_path(std::string_view name) { return root_path(PathRoot::save, name); }

// The name resolved below a folder of the game's folder, the root of a download: the folder
// (itself resolved below the game's folder, as game_path does) + "\" + the name, so nothing
// named from outside reaches the game's other files. Refused as root_path refuses.
RuntimeString folder_path(std::string_view folder, std::string_view name, std::string_view refusal = {});
