#pragma once
// What the game folder's writer puts in and its test looks for.
#include <cstdint>

namespace game_folder {

// Palette colours as R | G << 8 | B << 16: cell (0, 4) the background, (1, 0) the interface.
constexpr uint32_t background_rgb = 0x3050A0;
constexpr uint32_t interface_rgb = 0x40C0E0;
constexpr int palette_size = 8;
// Units are drawn in their images' colour, white.
constexpr uint32_t unit_rgb = 0xFFFFFF;

}  // namespace game_folder
