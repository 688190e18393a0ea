// A level's own pictures: one Background_image per picture, placed one tile in from the play
// field's corner and showing direction i, whose frames come from the world's "Images" folder.
// "loadimages" takes the names from the level data file, "loadcustomimages" from the comma
// parser (a script's list).
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "platform/files.h"

namespace {

RuntimeString data_picture_name(int32_t i) { return level_text(str_images, string_from_int(i)); }

RuntimeString listed_picture_name(int32_t i) {
    StringParser* parser = comma_parser();
    return parser ? RuntimeString(parser->get_element(i + 1)) : RuntimeString();
}

// Pass i's picture instance; its fixed value goes to number 0 of Data_vars for the scaling.
void create_picture(Frames& f, int32_t i) {
    select_none(f.instances_Background_image);
    create_instance(f.instances_Background_image, 24, -17, 0);
    FrameObject* corner = newest(f.instances_Game_topleft);
    double t = num(f.instances_Data_general, 9);
    for_selected(f.instances_Background_image, [&](FrameObject* o, int32_t) {
        o->set_x(to_int(position_x(corner) + t));
        o->set_y(to_int(position_y(corner) + t));
        o->set_direction(i, true);
    });
    set_num(f.instances_Data_vars, 0, fixed_value(first_selected(f.instances_Background_image)));
    for_selected(f.instances_Background_image, [&](FrameObject* o, int32_t) {
        set_num(o, 14, i - 8);
        set_num(o, 0, 1);
    });
}

// The frames of direction i of Background_image from the picture's files: its three pictures
// when the third exists (`three`), else its first in all three frames. The frames belong to the
// type, so one replacement serves every instance.
void load_picture(Frames& f, int32_t i, const RuntimeString& name, bool three) {
    FrameObject* any = f.instances_Background_image.newest;
    if (!any) return;
    RuntimeString prefix = str_DOT_SLASH_Data_BS_Worlds_BS + current_world() + str_BS_Images_BS + name;
    RuntimeString third = game_path((prefix + str__3_DOT_png).view());
    if (third.empty() || file_exists(third) != three) return;
    const RuntimeString* files[3] = {&str__1_DOT_png, three ? &str__2_DOT_png : &str__1_DOT_png,
                                     three ? &str__3_DOT_png : &str__1_DOT_png};
    for (int32_t frame = 0; frame < 3; ++frame)
        static_cast<Active*>(any)->replace_frame(game_path((prefix + *files[frame]).view()), 0, i, frame, 0, 0, 0, 0,
                                                 int32_t(0xFF000000));
}

// Scales the picture number 0 of Data_vars names by number k of Data_sprite.
void scale_picture(Frames& f, int k) {
    if (!select_just(f.instances_Background_image, frame_instance(num(f.instances_Data_vars, 0)))) return;
    bool resample = to_int(num(f.instances_Data_general_3, 20)) != 0;
    float scale = float(num(f.instances_Data_sprite, k));
    for_selected(f.instances_Background_image,
                 [&](FrameObject* o, int32_t) { static_cast<Active*>(o)->set_scale(scale, resample); });
}

}  // namespace

void Frames::loadimages_create() {
    int32_t i = loop(Loop::loadimages).index;
    create_picture(*this, i);
    set_str(instances_Data_general_5, 0, str(instances_Data_general_5, 0) + data_picture_name(i) + str_COMMA);
}

void Frames::loadimages_three_frames() {
    int32_t i = loop(Loop::loadimages).index;
    load_picture(*this, i, data_picture_name(i), true);
}

void Frames::loadimages_one_frame() {
    int32_t i = loop(Loop::loadimages).index;
    load_picture(*this, i, data_picture_name(i), false);
}

void Frames::loadcustomimages_create() { create_picture(*this, loop(Loop::loadcustomimages).index); }

void Frames::loadcustomimages_three_frames() {
    int32_t i = loop(Loop::loadcustomimages).index;
    load_picture(*this, i, listed_picture_name(i), true);
}

void Frames::loadcustomimages_one_frame() {
    int32_t i = loop(Loop::loadcustomimages).index;
    load_picture(*this, i, listed_picture_name(i), false);
}

void Frames::back_image_scale_m() {
    if (edition_is(str_m)) scale_picture(*this, 1);
}

void Frames::back_image_scale() {
    if (!edition_is(str_m) && !string_equals(&current_world(), &str(instances_Data_general, 8))) scale_picture(*this, 2);
}
