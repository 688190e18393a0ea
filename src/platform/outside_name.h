#pragma once
// The one check for names that come from outside the program (downloaded or player-made level
// files, server replies, script arguments used in writes) before they become part of a path.
#include <optional>
#include <string>
#include <string_view>

// True for a bare file name only: not empty, at most 255 bytes, no separator ('/' or '\'), no
// drive or stream form (':'), no control character (NUL to 0x1F, and 0x7F), and not "." or "..".
// The caller joins it to a folder of its own choosing.
bool is_safe_outside_name(std::string_view name);

// True for a path that stays below the folder it is joined to: every element between separators
// ('/' or '\') passes is_safe_outside_name, except empty and "." elements, which name no step.
// So no "..", no drive or stream form and no control character anywhere.
bool is_safe_relative_path(std::string_view path);

// A path that names something below the folder it is joined to, resolved as that folder's file
// system would: '/' and '\' both separate, empty and "." elements name no step and ".." steps back
// over the element before it. The elements left are joined by '\' (empty: the folder itself).
// Nothing when a ".." would step above the folder; nothing else is refused.
std::optional<std::string> resolve_inside_path(std::string_view path);
