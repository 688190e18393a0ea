#pragma once
// The image bank of ./Assets.dat: 3202 numbered images whose records live for the whole run.
#include <cstdint>

#include "render/image.h"

constexpr int image_bank_size = 3202;

// The bank record of image id (0 .. image_bank_size - 1), created on first use; every call
// with the same id returns the same record.
Image* get_image(int32_t id);
