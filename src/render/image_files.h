#pragma once
#include <cstdint>

#include "runtime/runtime_string.h"

struct Image;

// The cache of image files: one record per path (in normalised form), owned by the cache for the
// whole run, so whoever holds the pointer only borrows it. colour_key is bytes R, G, B, mode
// (255: pixels of that colour become transparent; 254: key on the top-left pixel). Null when
// the file cannot be loaded (remembered until the path is unloaded).
Image* load_image_file(const RuntimeString& path, int32_t colour_key);
// The path is in the cache (a remembered failure counts).
bool is_image_file_cached(const RuntimeString& path);

// Drops the cached pixels and texture of an external image file so that its next use reads the
// file again; path is in normalised form. The file layer calls it for a file it replaced.
void unload_image_file(const RuntimeString& path);
