#pragma once
// The image bank of ./Assets.dat: 3202 numbered images whose records live for the whole run,
// created on first use, all decoded and uploaded once by the preload (preload_image_bank,
// draw_state.h).
#include <cstdint>

#include "render/image.h"

constexpr int image_bank_size = 3202;

// The bank record of image id (0 .. image_bank_size - 1), created on first use; every call
// with the same id returns the same record.
Image* get_image(int32_t id);

// Marks the images whose pixels the game reads (Active::get_pixel) to keep them after upload.
void mark_kept_images();
// Decodes an image entry's LZ4 chunks (each a u32 length and one block of at most 65536 output
// bytes) into `out`; false when a chunk is malformed or would write past `capacity`.
bool decode_image_chunks(const unsigned char* data, uint32_t length, unsigned char* out, uint64_t capacity);
// Gives back every bank image's pixels, texture and mask (the renderer's shutdown).
void unload_image_bank();
