#pragma once
// The one door for names that come from outside the program (script arguments, names read from
// level, world and settings files, save records, menu buttons, downloads) before they become part
// of a path. Every such path is made here, below one of two roots: the game's folder (the current
// folder, "./") or the save folder.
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

enum class PathRoot : uint8_t { game, save };

// The name resolved below the root (resolve_inside_path), in the runtime's path form: "./" + it
// for the game's folder, the save folder + "\" + it, so "Data\Music\..\x.ogg" gives
// "./Data\x.ogg". A name that would leave the root gives the empty string and one log line naming
// it: one whose ".." climbs above the root, or one holding a NUL byte, where the system would cut
// the name short. A caller whose refusals have a line of their own gives its words before the
// name as refusal.
RuntimeString root_path(PathRoot root, std::string_view name, std::string_view refusal = {});
inline RuntimeString game_path(std::string_view name, std::string_view refusal = {}) {
    return root_path(PathRoot::game, name, refusal);
}
inline RuntimeString save_path(std::string_view name) { return root_path(PathRoot::save, name); }
