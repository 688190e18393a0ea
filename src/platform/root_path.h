#pragma once
// The one door for file names made from outside text: script arguments, names read from level,
// world and settings files, save records, menu buttons and downloads. Every path built from such
// a name is made here, below one of two roots: the game's folder (the current folder, "./") or
// the save folder.
#include <cstdint>
#include <string_view>

#include "runtime/runtime_string.h"

enum class PathRoot : uint8_t { game, save };

// The root + name in the runtime's path form: "./" + name for the game's folder, the save folder
// + "\" + name. The name's parts may be split by '\' or '/'; empty and "." parts are dropped and
// ".." takes back the part before it, so "Data\Music\..\x.ogg" gives "./Data\x.ogg"; a separator
// at the end is kept. A name that would leave the root gives the empty string and one log line
// naming it: ".." above the root, a separator or a drive ("C:") at the start, or a NUL byte,
// where the system would cut the name short.
RuntimeString root_path(PathRoot root, std::string_view name);
inline RuntimeString game_path(std::string_view name) { return root_path(PathRoot::game, name); }
inline RuntimeString save_path(std::string_view name) { return root_path(PathRoot::save, name); }
