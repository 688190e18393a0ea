// Script functions that write texts one letter object at a time: letters of menus and button
// labels (free, or owned by a button whose position they follow), the letters of intro texts and
// of the credits with their four motion styles, and the lines of the ending credits. The frame's
// events move the letters by the variables set here.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/active.h"
#include "objects/random.h"
#include "runtime/numbers.h"

namespace {

void destroy_with_text(InstanceList& list, int k, const RuntimeString& text) {
    each_where(list, [&](FrameObject* o) { return str_is(o, k, text); }, [](FrameObject* o) { o->destroy(); });
}

// A credit letter's drift: a random number from -range to range hundredths.
double drift(int32_t range) { return random_int(-range, range) * 0.01; }

}  // namespace

// MF_letter(frame, owner, tag, x, y, layer, value): owner 0 or -1 for a free letter, else a
// button whose position the letter's x and y are offsets from.
void Frames::MF_letter() {
    double owner_value = get_lua_arg_number(2);
    FrameObject* owner = nullptr;
    if (owner_value != 0 && owner_value != -1 && !(owner = script_arg_instance(2))) return;
    RuntimeString tag = get_lua_arg_string(3);
    Active* letter = create_sprite(instances_Letter, 52, -59, 2);
    if (!letter) return;
    double x = get_lua_arg_number(4), y = get_lua_arg_number(5);
    set_num(letter, 0, owner_value);
    set_str(letter, 0, tag);
    letter->set_position(to_int(x + (owner ? position_x(owner) : 0)), to_int(y + (owner ? position_y(owner) : 0)));
    set_num(letter, 3, x);
    set_num(letter, 4, y);
    letter->set_layer(to_int(get_lua_arg_number(6) - 1));
    set_num(letter, 1, get_lua_arg_number(1));
    letter->force_frame(to_int(get_lua_arg_number(1)));
    set_num(letter, 5, position_x(letter));
    set_num(letter, 6, position_y(letter));
    set_num(letter, 7, get_lua_arg_int(7));
    letter->set_scale(float(1 + num(instances_Data_general_5, 9)), false);
    push_lua_result_number(fixed_value(letter));
}

// MF_letterclear(tag): the letters, icons and texts of the tag, and every timed message.
void Frames::MF_letterclear() {
    RuntimeString tag = get_lua_arg_string(1);
    destroy_with_text(instances_Letter, 0, tag);
    destroy_with_text(instances_Editor_ebutton_icon, 0, tag);
    destroy_with_text(instances_Hud_customtext, 1, tag);
    destroy_with_text(instances_Hud_customtext, 1, str_timedmessage);
    destroy_with_text(instances_Letter, 0, str_timedmessage);
}

// MF_letterhide(tag, v): 0 hides, 1 shows; interface texts are only marked hidden (number 2).
void Frames::MF_letterhide() {
    RuntimeString tag = get_lua_arg_string(1);
    double visible = get_lua_arg_number(2);
    if (visible != 0 && visible != 1) return;
    auto show = [&](FrameObject* o) { o->set_visible(visible == 1); };
    each_where(instances_Letter, [&](FrameObject* o) { return str_is(o, 0, tag); }, show);
    each_where(instances_Editor_ebutton_icon, [&](FrameObject* o) { return str_is(o, 0, tag); }, show);
    each_where(instances_Hud_customtext, [&](FrameObject* o) { return str_is(o, 1, tag); },
               [&](FrameObject* o) { set_num(o, 2, visible == 1 ? 0 : 1); });
}

// MF_buttonletterclear(owner): the letters, icons and texts of a button.
void Frames::MF_buttonletterclear() {
    double owner = get_lua_arg_number(1);
    auto owned = [&](FrameObject* o) { return num(o, 0) == owner; };
    auto destroy = [](FrameObject* o) { o->destroy(); };
    each_where(instances_Letter, owned, destroy);
    each_where(instances_Editor_ebutton_icon, owned, destroy);
    each_where(instances_Hud_customtext, owned, destroy);
}

// MF_creditsletter(frame, x, y, layer, style, index, tag): a letter of an intro text or of the
// credits. Style 1 (and anything below) rises and sways; 2 and 3 drift, 3 wider; 4 leaves along
// the angle of its index. Other styles make nothing.
void Frames::MF_creditsletter() {
    double style = get_lua_arg_number(5);
    bool rising = style <= 1;
    if (!rising && style != 2 && style != 3 && style != 4) return;
    RuntimeString tag = get_lua_arg_string(7);
    Active* letter = create_sprite(instances_Level_introtext, 7, -93, 0);
    if (!letter) return;
    double index = get_lua_arg_number(6);
    set_num(letter, 0, rising ? 1 : -1);
    letter->set_layer(to_int(get_lua_arg_number(4) - 2));
    set_num(letter, 3, get_lua_arg_number(2));
    set_num(letter, 4, get_lua_arg_number(3));
    letter->force_frame(to_int(get_lua_arg_number(1)));
    if (rising) {
        set_num(letter, 2, -7);
        set_num(letter, 7, 1);
        set_num(letter, 5, 0.85);
    } else {
        set_num(letter, 5, 1);
        if (style == 4) set_num(letter, 8, 260);
    }
    set_num(letter, 9, style);
    set_str(letter, 0, tag);
    push_lua_result_number(fixed_value(letter));

    if (rising) {
        int32_t added = random_int(0, 50);
        set_num(letter, 8, (added - random_int(0, 50)) * 0.01);
    } else if (style == 4) {
        double angle = index * 30;
        set_num(letter, 6, -2 - index * 3);
        set_num(letter, 1, 0.2 * cosd(angle));
        set_num(letter, 2, -0.2 * sind(angle));
    } else {
        int32_t range = style == 2 ? 20 : 80;
        set_num(letter, 6, -2 - index * 5);
        set_num(letter, 1, drift(range));
        set_num(letter, 2, drift(range));
    }
    if (!rising) {
        set_num(letter, 12, num(letter, 3));
        set_num(letter, 13, num(letter, 4));
    }
    letter->set_scale(0.01f, to_int(num(instances_Data_general_3, 20)) != 0);
}

void Frames::MF_creditsletterclear() { destroy_with_text(instances_Level_introtext, 0, get_lua_arg_string(1)); }

// MF_hack_movecredit(name, steps x, steps y, direction): the steps come as texts; a direction
// of -1 or less leaves the line's direction alone.
void Frames::MF_hack_movecredit() {
    RuntimeString name = get_lua_arg_string(1);
    auto named = [&](FrameObject* o) { return str_is(o, 1, name); };
    double dx = string_to_number(get_lua_arg_string(2)), dy = string_to_number(get_lua_arg_string(3));
    each_where(instances_Ending_credits, named, [&](FrameObject* o) {
        set_num(o, 14, num(o, 14) + dx * 96);
        set_num(o, 15, num(o, 15) + dy * 96);
        set_num(o, 1, num(o, 1) / 2);
        set_num(o, 2, num(o, 2) / 2);
    });
    double direction = get_lua_arg_number(4);
    if (direction > -1)
        each_where(instances_Ending_credits, named, [&](FrameObject* o) { o->set_direction(to_int(direction), true); });
}

// MF_hack_removecredit(name): the line leaves (state 4).
void Frames::MF_hack_removecredit() {
    RuntimeString name = get_lua_arg_string(1);
    each_where(instances_Ending_credits, [&](FrameObject* o) { return str_is(o, 1, name); },
               [](FrameObject* o) { set_num(o, 0, 4); });
}
