// Decorations made one per pass: the ending's sprouts at the places listed in the flower file
// (levellist), the ring of small blobs round a finished ending blob (every 15 degrees), and the
// blobs a screen transition scatters, each entering from just outside a random edge.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/random.h"

namespace {

// The sprout of pass i: the pass's line of the flower file gives its offset from the play
// field's corner; the small-screen edition scales it by its cell size (number 1 of Data_sprite).
void plant_sprout(bool small_screen) {
    Frames& f = frames;
    if (!f.group_ingame || edition_is(str_m) != small_screen) return;
    if (!select_where(f.instances_Flower_center, [](FrameObject* o) { return str_is(o, 1, str_endingflower); }))
        return;
    FrameObject* centre = first_selected(f.instances_Flower_center);
    FrameObject* sprout = create_instance(f.instances_Ending_sprout, 0, 0, 0);
    if (!sprout) return;
    auto* flowers = static_cast<ListObject*>(f.instances_levellist.newest);
    StringParser* parser = comma_parser();
    double x = 0, y = 0;
    if (parser) {
        parser->set_source(flowers ? flowers->get_line(f.loop(Loop::endingflowers).index) : empty_string);
        x = string_to_number(parser->get_element(1));
        y = string_to_number(parser->get_element(2));
    }
    if (small_screen) {
        const double u = num(f.instances_Data_sprite, 1);
        x = x * u - 64;
        y = y * u - 28;
    }
    FrameObject* corner = newest(f.instances_Game_topleft);
    sprout->set_x(to_int(position_x(corner) + x));
    sprout->set_y(to_int(position_y(corner) + y));
    const bool resample = resample_flag();
    as_sprite(sprout)->set_angle(float(random_int(0, 359)), resample);
    as_sprite(sprout)->set_scale(0.001f, resample);
    sprout->set_colour(palette_colour(4, random_int(1, 2)));
    move_to_back(sprout);
    const double dx = position_x(sprout) - position_x(centre), dy = position_y(sprout) - position_y(centre);
    set_num(sprout, 1, std::sqrt(dx * dx + dy * dy));
    sprout->set_visible(false);
}

// A transition blob 64 pixels outside a random edge (number 5: 0 top or bottom, 1 left or right),
// at a random place along it; the random draws keep this order.
void scatter_blob(double target_x, double target_y) {
    const int32_t w = frames.width, h = frames.height;
    FrameObject* blob = create_instance(frames.instances_Transition_blob, -64, -65, 1);
    if (!blob) return;
    set_num(blob, 12, target_x);
    set_num(blob, 13, target_y);
    const double s = random_int(0, 1);
    set_num(blob, 5, s);
    const double q = random_int(0, w), r = random_int(0, 1), q2 = random_int(0, h), r2 = random_int(0, 1);
    blob->set_x(to_int((r * (w + 128) - 64) * s + q * (1 - s)));
    blob->set_y(to_int((r2 * (h + 128) - 64) * (1 - s) + q2 * s));
    set_flag(blob, 10, true);
    blob->set_colour(palette_colour(1, 0));
}

}  // namespace

void Frames::ending_sprout_plant() { plant_sprout(false); }
void Frames::ending_sprout_plant_small() { plant_sprout(true); }

void Frames::ending_subblob_ring() {
    if (!group_ingame ||
        !select_where(instances_Ending_done_blob, [](FrameObject* o) { return num(o, 0) == 1 && num(o, 6) == 1; }))
        return;
    FrameObject* blob = first_selected(instances_Ending_done_blob);
    FrameObject* o = create_instance(instances_Ending_done_subblob, 0, 0, 0);
    if (!o) return;
    set_num(o, 0, 1);
    o->set_position(-95, -95);
    const double angle = loop(Loop::ending_done_subblob).index * 15;
    set_num(o, 6, angle);
    const double r = num(blob, 5) * 1.2 * 49;
    set_num(o, 3, num(blob, 3) + r * cosd(angle));
    set_num(o, 4, num(blob, 4) - r * sind(angle));
    set_num(o, 5, std::min(1.2, random_int(95, 105) * 0.01 * num(blob, 5) / 6));
    o->set_colour(palette_colour(0, 4));
    set_num(o, 8, num(o, 5) * 0.95);
    as_sprite(o)->set_angle(float(angle), resample_flag());
}

void Frames::blobsy_blob() {
    const int32_t i = loop(Loop::blobsy).index;
    scatter_blob(-80, i * 64 - 80);
}

void Frames::blobsy_blob_2() {
    const int32_t i = loop(Loop::blobsy).index;
    scatter_blob(std::min(width, 0), std::min(height, std::max(0, (i - 2) * 64)));
}
