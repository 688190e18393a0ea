// For-each passes that draw texts belonging to instances through the text queue: the lines of a
// sign unit (string 6, lines separated by "="), shown when the scripts agree, with a dark
// shadow; and the free interface texts (Hud_customtext) in their palette colour, with an
// optional letter effect.
#include <cstdint>

#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/data_objects.h"
#include "objects/keki_object.h"

namespace {

// One line of a sign: its element of the parser and its height.
struct SignLine {
    int32_t element;
    double y;
};

// Draws the lines centred at x, first as a shadow one pixel right and down, then in white.
void draw_sign_lines(StringParser& parser, const SignLine* lines, int32_t count, int32_t size, double x) {
    KekiObject::set_text_colour(8, 8, 8, 255);
    for (int32_t i = 0; i < count; ++i)
        KekiObject::draw_centered_text(parser.get_element(lines[i].element), size, to_int(x + 1), to_int(lines[i].y + 1));
    KekiObject::set_text_colour(255, 255, 255, 255);
    for (int32_t i = 0; i < count; ++i)
        KekiObject::draw_centered_text(parser.get_element(lines[i].element), size, to_int(x), to_int(lines[i].y));
}

// A key of the text's own letter effect: the same for an instance as long as it lives, and
// different for instances alive at the same time (their storage differs).
int32_t instance_key(const FrameObject* o) { return int32_t((uintptr_t(o) >> 4) & 0x3FFFFFFF); }

}  // namespace

// The sign U asks "displaysigntext" whether its text is to be shown, by the view's rules (view
// mode 0: always; the level view: by the sign's depth, place and flags); the scratch flag s
// (number 5 of Data_vars) tells that a rule asked. A sign that no rule asked but that is shown
// is still reported, with a third argument true.
void Frames::foreach_sign_text() {
    FrameObject* sign = foreach_sign_text_slot;
    InstanceList& vars = instances_Data_vars;
    bool answer = false;
    auto ask = [&](bool shown_only) {
        if (shown_only) call_script(str_displaysigntext, num(sign, 3), num(sign, 4), true);
        else call_script(str_displaysigntext, num(sign, 3), num(sign, 4));
        answer = get_lua_result_bool(1) == 1;
    };
    auto view = [this] { return num(instances_Data_sprite, 16); };
    const double depth = num(sign, 14);
    const double x = position_x(sign), y = position_y(sign);
    const bool inside = 0 < x && x < width;
    auto rule = [&](bool holds) {
        if (group_ingame && holds) {
            ask(false);
            set_num(vars, 5, 1);
        }
    };
    if (group_ingame) set_num(vars, 5, 0);
    rule(view() == 0);
    rule(view() == 1 && depth > 20);
    rule(view() == 1 && inside && depth > 15 && depth <= 20 && is_shown(sign));
    rule(view() == 1 && depth > 10 && depth <= 15 && flag(sign, 21) && is_shown(sign));
    rule(view() == 1 && depth > 10 && depth <= 15 && flag(sign, 22) && is_shown(sign));
    rule(view() == 1 && depth <= 10 && inside && is_shown(sign));
    if (group_ingame && num(vars, 5) == 0 && is_shown(sign)) ask(true);

    auto* parser = static_cast<StringParser*>(instances_String_Parser_equals.newest);
    if (!group_ingame || !parser) return;
    parser->set_source(str(sign, 6));
    const int32_t lines = parser->get_element_count();
    if (!answer || num(vars, 5) != 1) return;
    const double u = num(instances_Data_sprite, 8);
    if (view() == 0) {
        const SignLine three[] = {{1, y - 2.4 * u}, {2, y - 1.7 * u}, {3, y - u}};
        const SignLine five[] = {{1, y - 3.8 * u}, {2, y - 3.1 * u}, {3, y - 2.4 * u}, {4, y - 1.7 * u}, {5, y - u}};
        if (lines <= 3) draw_sign_lines(*parser, three, 3, 14, x);
        else draw_sign_lines(*parser, five, 5, 14, x);
    } else if (view() == 1 && is_shown(sign)) {
        const double middle = height / 2;
        const SignLine three[] = {{1, middle - 128}, {2, middle - 96}, {3, middle - 64}};
        const SignLine five[] = {{1, middle - 192}, {2, middle - 160}, {3, middle - 128}, {4, middle - 96}, {5, middle - 64}};
        if (lines <= 3) draw_sign_lines(*parser, three, 3, 35, width / 2);
        else draw_sign_lines(*parser, five, 5, 35, width / 2);
    }
}

// The interface text T: in its palette colour (numbers 11 and 12), with its effect (string 2),
// from its position plus the offset of numbers 4 and 5; left-aligned or centred by number 1.
// Nothing is drawn while number 24 of Data_general_3 is set.
void Frames::foreach_custom_text() {
    FrameObject* text = foreach_custom_text_slot;
    const bool drawing = num(instances_Data_general_3, 24) == 0;
    const RuntimeString& effect = str(text, 2);
    const double game_state = num(instances_Data_general, 2);
    if (drawing) {
        uint32_t colour = palette_colour(to_int(num(text, 11)), to_int(num(text, 12)));
        KekiObject::set_text_colour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255);
    }
    if (game_state == 2 && drawing && effect.empty() && num(instances_Data_ending, 7) > 0)
        KekiObject::set_text_effect_5000(instance_key(text), str_ending);
    if (string_equals(&effect, &str_congrats) && num(instances_Data_ending, 6) > 0)
        KekiObject::set_text_effect(1, str_congrats);
    if (game_state == 0 && string_equals(&effect, &str_wave)) KekiObject::set_text_effect(2, str_wave);
    const int32_t size = to_int(12 * num(instances_Data_general_5, 9) + num(text, 3));
    const double x = position_x(text) + num(text, 4), y = position_y(text) + num(text, 5);
    if (drawing && num(text, 1) == 0 && is_text_size(size))
        KekiObject::draw_text(str(text, 0), size, to_int(x), to_int(y + num(text, 3) * 0.5 - 1), 0, 0);
    if (drawing && num(text, 1) == 1 && is_text_size(size))
        KekiObject::draw_centered_text(str(text, 0), size, to_int(x), to_int(y));
    if (drawing) {
        KekiObject::set_text_colour(255, 255, 255, 255);
        KekiObject::set_text_effect(0, empty_string);
    }
}
