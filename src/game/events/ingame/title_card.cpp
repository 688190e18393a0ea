// The level title card: while the menu "levelintro" is open, up to three lines of waving text are
// queued on the text object every tick (each behind its own switch), and the card closes on the
// confirm control or when number 8 of Data_general_3 is 200. Its letters ("Level_introtext") are
// pulled towards their places, then leave: when the card closes, or each by its own delay
// (number 8); a leaving letter counts up (number 6), shrinks from 2 on and is gone at 50.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/keki_object.h"

namespace {

constexpr int32_t text_layer = 2;  // the text object's layer while the card shows
constexpr int32_t play_text_layer = 1;

bool switch_on(InstanceList& data, int k) { return num(data, k) == 1; }
// Every line is shown while number 22 of Data_general_4 is 1, else by its own switch.
bool line_shown(int k) {
    return switch_on(frames.instances_Data_general_4, 22) || switch_on(frames.instances_Data_general_5, k);
}
bool card_open() { return frames.group_ingame && menu_is(str_levelintro); }

// One line of the card centred dy below the middle of the frame, in palette cell (x, y), with the
// given letter effect; later text is drawn plain.
void draw_line(const RuntimeString& text, int32_t size, int32_t dy, int32_t x, int32_t y, int32_t effect) {
    uint32_t colour = palette_colour(x, y);
    KekiObject::set_text_colour(int32_t(colour & 0xFF), int32_t((colour >> 8) & 0xFF), int32_t((colour >> 16) & 0xFF),
                                255);
    if (FrameObject* text_object = frames.instances_Keki_Extension.newest) text_object->set_layer(text_layer);
    KekiObject::set_text_effect(effect, str_wave);
    KekiObject::draw_centered_text(text, size, frames.width / 2, frames.height / 2 + dy);
    KekiObject::set_text_effect(0, empty_string);
}

template <class Keep, class Act>
void each_letter(Keep keep, Act act) {
    if (frames.group_ingame) each_where(frames.instances_Level_introtext, keep, act);
}

}  // namespace

// Staying letters drift by a fiftieth of the way from their place (3, 4) to their target (12, 13).
void Frames::title_card_letters_pull() {
    each_letter([](FrameObject* o) { return num(o, 0) >= 1 && num(o, 7) == 0; },
                [](FrameObject* o) {
                    set_num(o, 1, num(o, 1) + (num(o, 12) - num(o, 3)) * 0.02);
                    set_num(o, 2, num(o, 2) + (num(o, 13) - num(o, 4)) * 0.02);
                });
}

void Frames::title_card_line_1() {
    if (card_open() && line_shown(0)) draw_line(str(instances_Data_general, 6), 22, -48, 4, 2, 2);
}

void Frames::title_card_line_2() {
    if (card_open() && line_shown(1)) draw_line(str(instances_Data_general, 3), 32, 0, 0, 3, 1);
}

// The third line: the level's own text, or while an editor or shared level plays (number 14 of
// Data_editor 2 and above) the one the editor keeps.
void Frames::title_card_line_3() {
    const RuntimeString& text = str(instances_Data_general_4, 0);
    if (card_open() && !text.empty() && num(instances_Data_editor, 14) < 2 && line_shown(2))
        draw_line(text, 22, 48, 1, 3, 4);
}

void Frames::title_card_line_3_shared() {
    const RuntimeString& text = str(instances_Data_editor_2, 5);
    if (card_open() && !text.empty() && num(instances_Data_editor, 14) >= 2 && line_shown(2))
        draw_line(text, 22, 48, 1, 3, 4);
}

// Closing sends every letter off, sets the four countdowns and holds undo and movement back until
// another event clears the input delay.
void Frames::title_card_close() {
    if (!card_open() || num(instances_Data_general, 14) != 0 ||
        !(num(instances_Data_controls, 8) == 1 || num(instances_Data_general_3, 8) == 200))
        return;
    call_script(str_closemenu);
    set_num(instances_Data_general, 17, 0);
    set_num(instances_Data_general_3, 24, 0);
    set_num(instances_Data_general, 18, 0);
    each_instance(instances_Level_introtext, [](FrameObject* o) { set_num(o, 6, 1); });
    for (int k : {9, 10, 11, 12}) set_num(instances_Data_general_3, k, 5);
    set_num(instances_Data_general, 3, -5);
    if (FrameObject* text_object = instances_Keki_Extension.newest) text_object->set_layer(play_text_layer);
    KekiObject::set_text_colour(255, 255, 255, 255);
}

void Frames::title_card_leave_count() {
    each_letter([](FrameObject* o) { return num(o, 6) > 0; }, [](FrameObject* o) { set_num(o, 6, num(o, 6) + 1); });
}

void Frames::title_card_letter_shrink_start() {
    each_letter([](FrameObject* o) { return num(o, 6) == 2; }, [](FrameObject* o) { set_num(o, 0, 2); });
}

void Frames::title_card_letter_shrink() {
    if (!group_ingame) return;
    const bool resample = resample_flag();
    each_letter([](FrameObject* o) { return num(o, 0) == 2; },
                [&](FrameObject* o) {
                    if (Active* letter = sprite_of(o)) letter->set_scale(letter->x_scale - 0.04f, resample);
                });
}

void Frames::title_card_letter_destroy() {
    each_letter([](FrameObject* o) { return num(o, 6) >= 50; }, [](FrameObject* o) { o->destroy(); });
}

void Frames::title_card_delay_count() {
    each_letter([](FrameObject* o) { return num(o, 8) > 0; }, [](FrameObject* o) { set_num(o, 8, num(o, 8) - 1); });
}

void Frames::title_card_delay_leave() {
    each_letter([](FrameObject* o) { return num(o, 8) == 1; }, [](FrameObject* o) { set_num(o, 6, 1); });
}
