// The editor's start menu and its tutorial: the first visit starts the scripts' tutorial; while it
// runs (number 22 of Data_editor_4 is 1) every button not marked "tutorial" is disabled, the menu
// backdrop eases towards the transparency the scripts ask for, and the tutorial arrows turn to
// what they point at and bob along their direction. The settings' help records whether it should
// speak of the keyboard or the controller.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

bool tutorial_on() { return num(frames.instances_Data_editor_4, 22) == 1; }

void disable_untutored(InstanceList& buttons) {
    if (!frames.group_editor || !tutorial_on()) return;
    each_where(buttons, [](FrameObject* o) { return !str_is(o, 1, str_tutorial); },
               [](FrameObject* o) { set_num(o, 12, 1); });
}

// The backdrop's transparency outside the tutorial (alpha 197).
constexpr double menu_transparency = 58;

uint32_t alpha_of(const FrameObject* o) { return o->colour >> 24; }

// The help speaks of the device last used (number 24 of Data_general_2: 0 keyboard, 1 controller)
// when it is first opened, and keeps that topic.
void choose_help_topic(double device, const RuntimeString& topic) {
    if (!frames.group_editor || !button_is(str_editor_settings_help)) return;
    if (!str(frames.instances_Data_general_5, 2).empty() || num(frames.instances_Data_general_2, 24) != device) return;
    set_str(frames.instances_Data_general_5, 2, topic);
}

// The arrows sway 10 pixels either way along their direction, once every 720 ms.
double arrow_sway() { return cosd(std::trunc(frames.time * 1000) * 0.5); }

}  // namespace

void Frames::editor_tutorial_start() {
    if (!group_editor || !menu_is(str_editor_start) || num(instances_Data_editor_4, 24) != 0) return;
    set_num(instances_Data_editor_4, 24, 1);
    call_script(str_changemenu, str_tutorial_intro);
    call_script(str_tutorial_start, str_intro);
}

void Frames::editor_tutorial_disable_editorbuttons() { disable_untutored(instances_Editor_editorbutton); }
void Frames::editor_tutorial_disable_levelbuttons() { disable_untutored(instances_Editor_levelbutton); }
void Frames::editor_tutorial_disable_objlistbuttons() { disable_untutored(instances_Editor_objlistbutton); }
void Frames::editor_tutorial_disable_hotbarbuttons() { disable_untutored(instances_Editor_hotbarbutton); }

// The backdrop's transparency (255 - alpha) moves a fifth of the way to its target (number 0) per
// tick, truncated; a target outside 0..255 is approached no further than the ends.
void Frames::editor_tutorial_background_ease() {
    if (!group_editor || !tutorial_on()) return;
    each_instance(instances_Pausemenu_background, [](FrameObject* o) {
        const double transparency = 255 - double(alpha_of(o));
        const double eased = std::trunc(transparency + (num(o, 0) - transparency) * 0.2);
        set_alpha(o, uint32_t(std::clamp(255 - eased, 0.0, 255.0)));
    });
    each_instance(instances_Editor_sliderknob, [](FrameObject* o) { set_num(o, 12, 1); });
}

void Frames::editor_tutorial_background_reset() {
    if (!group_editor || num(instances_Data_editor_4, 22) != 0) return;
    each_where(instances_Pausemenu_background, [](FrameObject* o) { return num(o, 0) != menu_transparency; },
               [](FrameObject* o) {
                   set_alpha(o, 255 - uint32_t(menu_transparency));
                   set_num(o, 0, menu_transparency);
               });
}

// An arrow aimed nowhere (0, 0) points at the middle of the screen.
void Frames::editor_tutorial_arrow_default_target() {
    if (!group_editor) return;
    each_where(instances_Tutorial_arrow_base, [](FrameObject* o) { return num(o, 1) == 0 && num(o, 2) == 0; },
               [this](FrameObject* o) {
                   set_num(o, 1, width * 0.5);
                   set_num(o, 2, height * 0.5);
               });
}

// Arrows that the scripts leave to these events (number 0 is 0) stand at their base point (numbers
// 3, 4), turned to the point they aim at (numbers 1, 2), and are number 5 / 3 long.
void Frames::editor_tutorial_arrow_point() {
    if (!group_editor) return;
    each_where(instances_Tutorial_arrow_base, [](FrameObject* o) { return num(o, 0) == 0; }, [](FrameObject* o) {
        const double aim = -std::atan2(num(o, 2) - num(o, 4), num(o, 1) - num(o, 3)) * degrees_per_radian;
        o->set_angle(float(aim), resample_flag());
        const double angle = o->get_angle();
        o->set_x(to_int(arrow_sway() * 10 * cosd(angle) + num(o, 3)));
        o->set_y(to_int(num(o, 4) - arrow_sway() * 10 * sind(angle)));
        if (Active* sprite = sprite_of(o)) sprite->set_x_scale(float(num(o, 5) / 3), resample_flag());
    });
}

void Frames::editor_start_show_cursor() {
    if (group_editor && menu_is(str_editor_start)) every_set_visible(instances_Intro_selector, true);
}

void Frames::editor_settings_help_keyboard() { choose_help_topic(0, str_keyboard); }
void Frames::editor_settings_help_gamepad() { choose_help_topic(1, str_gamepad); }
