#pragma once
#include "runtime/runtime_string.h"
// Drops the cached pixels and texture of an external image file so that its next use reads the
// file again; path is in normalised form. The file layer calls it for a file it replaced.
void unload_image_file(const RuntimeString& path);
