// The frame's background colour fades toward its target (numbers 9 to 11 of Data_sprite; the
// shown colour in numbers 12 to 14) by a share of the remaining distance per tick: a fifth, or a
// twentieth with the setting "blinking" on. The custom level particles wrap around the play
// field, and the scripts' background particles hear the time every tick.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

// The camera view the particles wrap around.
constexpr int32_t view_width = 854, view_height = 480;

void fade_component(int shown, int target) {
    double now = num(sprite_data(), shown), goal = num(sprite_data(), target);
    if (now != goal) set_num(sprite_data(), shown, now + (goal - now) * num(sprite_data(), 15));
}

// A component as a colour byte. The fade never quite reaches its target, so a rising one is
// applied one below it (255 shows as 254), as the game has always shown it.
uint32_t colour_byte(int shown) { return uint32_t(to_int(num(sprite_data(), shown))) & 0xFFu; }

template <class Wraps, class Move>
void wrap_particles(Wraps wraps, Move move) {
    each_where(
        frames.instances_Level_customparticle, [&](FrameObject* o) { return !flag(o, 1) && wraps(o); }, move);
}

}  // namespace

void Frames::ingame_bg_fade_fast() {
    if (group_ingame && num(instances_Data_general_5, 24) == 0) set_num(sprite_data(), 15, 0.2);
}

void Frames::ingame_bg_fade_slow() {
    if (group_ingame && num(instances_Data_general_5, 24) == 1) set_num(sprite_data(), 15, 0.05);
}

void Frames::ingame_bg_fade_red() {
    if (group_ingame) fade_component(12, 9);
}

void Frames::ingame_bg_fade_green() {
    if (group_ingame) fade_component(13, 10);
}

void Frames::ingame_bg_fade_blue() {
    if (group_ingame) fade_component(14, 11);
}

// Only while a component differs, so a colour set by other code stays once the fade is done.
void Frames::ingame_bg_fade_apply() {
    if (!group_ingame) return;
    const InstanceList& s = sprite_data();
    if (num(s, 12) == num(s, 9) && num(s, 13) == num(s, 10) && num(s, 14) == num(s, 11)) return;
    set_background_colour(colour_byte(12) | colour_byte(13) << 8 | colour_byte(14) << 16);
}

// Right and bottom edges from the requested camera position, left and top from 0.
void Frames::custom_particle_wrap_right() {
    if (group_ingame)
        wrap_particles([this](FrameObject* o) { return num(o, 3) > wanted_camera_x + view_width; },
                       [this](FrameObject* o) { set_num(o, 3, num(o, 3) - width); });
}

void Frames::custom_particle_wrap_left() {
    if (group_ingame)
        wrap_particles([](FrameObject* o) { return num(o, 3) < 0; },
                       [this](FrameObject* o) { set_num(o, 3, width + num(o, 3)); });
}

void Frames::custom_particle_wrap_down() {
    if (group_ingame)
        wrap_particles([this](FrameObject* o) { return num(o, 4) > wanted_camera_y + view_height; },
                       [this](FrameObject* o) { set_num(o, 4, num(o, 4) - height); });
}

void Frames::custom_particle_wrap_up() {
    if (group_ingame)
        wrap_particles([](FrameObject* o) { return num(o, 4) < 0; },
                       [this](FrameObject* o) { set_num(o, 4, height + num(o, 4)); });
}

void Frames::ingame_backparticles_update() {
    if (group_ingame && num(instances_Data_general_3, 18) == 0 && menu_is(str_ingame))
        call_script(str_backparticles_update, to_int(time * 1000));
}
