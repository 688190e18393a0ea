#pragma once
// Images read from ordinary files at run time, cached by path: every use of one path shares
// one record and one texture.
#include <cstdint>

#include "render/image.h"
#include "runtime/runtime_string.h"

// A file image: the Image (flag image_file) followed by where its pixels come from.
struct ExternalImage : Image {
    RuntimeString path;  // UTF-8, normalised form
    uint32_t start = 0;  // offset in the file; 0 reads from the beginning
    uint32_t length = 0; // 0 reads the whole file
    uint8_t colour_key[4] = {};  // R, G, B, mode
};

// The cached record of the path, loaded on first use. colour_key is bytes R, G, B, mode
// (255: pixels of that colour become transparent; 254: key on the top-left pixel; other: no
// key), used only when the path is first loaded. Null when the file cannot be loaded, which is
// remembered until the path is unloaded. Records are owned by the cache for the whole run.
Image* load_image_file(const RuntimeString& path, int32_t colour_key);
// The path is in the cache (a remembered failure counts).
bool is_image_file_cached(const RuntimeString& path);
// Drops the cached pixels and texture of an image file so that its next use reads the file
// again (a remembered failure is forgotten); path is in normalised form. The file layer calls
// it for a file it replaced.
void unload_image_file(const RuntimeString& path);
// Releases every file image's pixels and texture (the renderer's shutdown); records stay.
void unload_image_files();
// Deletes every record and forgets every failure, as at the start of the run (tests, whose
// current folder changes under relative paths); nothing may use a record handed out before.
void forget_image_files();
