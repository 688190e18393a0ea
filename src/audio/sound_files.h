#pragma once
// Loose sound files (music, added sounds). Private stand-ins until the platform layer's File,
// normalize_path and get_file_size land; switch to them then.
#include <cstdint>

#include "audio/decoders.h"
#include "runtime/runtime_string.h"

// The runtime's path form: "./\" at the start becomes "./", every "/" becomes "\".
RuntimeString normalize_sound_path(const RuntimeString& path);
// Size of the file at a normalised path; 0 for a folder or a missing path.
uint64_t sound_file_size(const RuntimeString& path);
// Reads at most max_bytes of the file at a normalised path; false when it does not open.
bool read_sound_file(const RuntimeString& path, uint64_t max_bytes, SoundBytes& out);
