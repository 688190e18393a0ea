#pragma once
// What the game folder's writer puts in and its test looks for.
#include <cstdint>

namespace game_folder {

// Palette colours as R | G << 8 | B << 16: cell (0, 4) the background, (1, 0) the interface,
// (0, 3) the interface texts (the cell a new text takes its colour from).
constexpr uint32_t background_rgb = 0x3050A0;
constexpr uint32_t interface_rgb = 0x40C0E0;
constexpr uint32_t text_rgb = 0xD0F0FF;
constexpr int palette_size = 8;
// Units are drawn in their pictures' colours: the player a white figure, the goal a gold flag on
// a grey pole.
constexpr uint32_t unit_rgb = 0xFFFFFF;
constexpr uint32_t goal_rgb = 0x30C0F0;
constexpr uint32_t pole_rgb = 0xA0A0A0;

}  // namespace game_folder
