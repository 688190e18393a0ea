#pragma once
#include <string_view>

// Replaces a file's contents so that a failure never loses what was there: the bytes go to
// "<path>.tmp" in the same folder, are flushed to disk, and the temporary file is renamed over
// the path. A symbolic link at the path is replaced by the file, never written through. False
// (the old file untouched) when any step fails.
bool replace_file(std::string_view path, std::string_view bytes);
