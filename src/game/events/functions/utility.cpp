// Script functions of general use: one animation frame of an object replaced from a sprite file,
// an object's current frame set and read, a level's data shown in the editor's pickers, a debug
// marker and value, and a few queries (unfinished game, version, controller, a random integer).
// None of them tests an event group.
#include <utility>

#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/random.h"
#include "platform/controllers.h"

// MF_loadframe(object, name, direction, source, frame): frame f of direction d of animation 0
// of the object's type from "./Data\Sprites\<name>.png" (source 0) or the current world's
// "Sprites" folder (source 1), centred; every instance of the type shows it.
void Frames::MF_loadframe() {
    Active* sprite = script_arg_sprite(1);
    if (!sprite) return;
    int32_t source = get_lua_arg_int(4);
    if (source != 0 && source != 1) return;
    RuntimeString name = source == 0 ? str_DOT_SLASH_Data_BS_Sprites_BS : str_DOT_SLASH_Data_BS_Worlds_BS;
    if (source == 1) {
        string_append(name, str(instances_Data_general, 1).view());
        string_append(name, str_BS_Sprites_BS.view());
    }
    string_append(name, get_lua_arg_string(2).view());
    string_append(name, str_DOT_png.view());
    RuntimeString path = game_path(name.view());
    if (path.empty()) return;
    int32_t direction = to_int(get_lua_arg_number(3));
    int32_t frame = to_int(get_lua_arg_number(5));
    sprite->replace_frame(path, 0, direction, frame, 100000, 100000, 100000, 100000, int32_t(0xff000000));
}

// MF_setframe(object, n): shows frame n (clamped to the frames there are) and plays on from it.
void Frames::MF_setframe() {
    if (Active* sprite = script_arg_sprite(1)) {
        sprite->force_frame(to_int(get_lua_arg_number(2)));
        sprite->restore_frame();
    }
}

void Frames::MF_getframe() {
    if (Active* sprite = script_arg_sprite(1)) {
        push_lua_result_int(sprite->get_frame());
        push_lua_result_int(sprite->current_animation);
    }
}

// MF_leveldata(object): the level's two colours (cells in its string variables 9 and 8) go to
// the editor's palette pickers, and three of its numbers to the number displays of the level.
void Frames::MF_leveldata() {
    FrameObject* level = script_arg_instance(1);
    if (!level || !select_where(instances_Editor_number, [](FrameObject* o) { return num(o, 0) == 0; })) return;
    auto show_cell = [](const RuntimeString& cell, const InstanceList& picker) {
        auto* parser = static_cast<StringParser*>(frames.instances_String_Parser_comma.newest);
        if (!parser) return;
        parser->set_source(cell);
        set_num(picker, 3, string_to_number(parser->get_element(1)));
        set_num(picker, 4, string_to_number(parser->get_element(2)));
    };
    show_cell(str(level, 9), instances_Editor_palettepicker);
    show_cell(str(level, 8), instances_Editor_palettepicker_2);
    for_selected(instances_Editor_number, [&](FrameObject* o, int32_t) {
        set_num(o, 1, num(level, 12));
        set_num(o, 2, num(level, 13));
        set_num(o, 4, num(level, 11));
    });
}

// MF_debug(tile x, tile y, direction): a debug marker on the tile's centre, turned at random.
void Frames::MF_debug() {
    FrameObject* marker = create_instance_by_name(object_name_Debug_symbol, 106, -16, 2);
    if (!marker) return;
    double cell = num(instances_Data_general, 9);
    FrameObject* top_left = newest(instances_Game_topleft);
    marker->set_x(to_int(get_lua_arg_number(1) * cell + position_x(top_left) + cell * 0.5));
    marker->set_y(to_int(get_lua_arg_number(2) * cell + position_y(top_left) + cell * 0.5));
    marker->set_direction(to_int(get_lua_arg_number(3)), false);
    marker->set_angle(float(shared_random() * 360 / 32768), false);
}

void Frames::MF_debugmode() { set_num(instances_Data_general_3, 22, get_lua_arg_number(1)); }

void Frames::MF_unfinished() {
    double state = num(instances_Data_general_2, 10);
    if (state == 0)
        push_lua_result_bool(to_int(num(instances_Data_general_3, 7)) != 0);
    else if (state == 1)
        push_lua_result_bool(0);
}

void Frames::MF_getversion() {
    auto* version = static_cast<Text*>(instances_VersionString.newest);
    push_lua_result_string(version ? version->text : empty_string);
}

// MF_random(a, b): a uniform integer from a to b. Bounds given the wrong way round are taken
// the right way round.
void Frames::MF_random() {
    int32_t low = to_int(get_lua_arg_number(1)), high = to_int(get_lua_arg_number(2));
    if (low > high) std::swap(low, high);
    push_lua_result_int(random_int(low, high));
}

void Frames::MF_profilefound() {
    if (is_joystick_connected(1)) {
        push_lua_result_bool(1);
        push_lua_result_string(get_joystick_name(1));
    } else {
        push_lua_result_nil();
        push_lua_result_string(empty_string);
    }
}
