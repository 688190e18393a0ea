// The units' places on the screen, every tick. The board turns about its centre by an angle;
// each unit's target is its tile turned by that angle and scaled by the tile size, zoom and a
// factor, and the unit moves 30 % of the way there per tick. Floating units bob, units that fly
// away rise, spin and fade; the board angle eases to its target and snaps there after a while.
#include <algorithm>
#include <cmath>

#include "game/frame/state.h"
#include "objects/active.h"

namespace {

// What every placed unit shares in one tick.
struct Board {
    double tile, zoom, scale, centre_x, centre_y, half_w, half_h, left, top, angle, factor, jitter_x, jitter_y;
    bool resample;
};

Board current_board() {
    Frames& f = frames;
    FrameObject* corner = newest(f.instances_Game_topleft);
    return {num(f.instances_Data_general, 9),
            num(f.instances_Data_sprite, 2),
            num(f.instances_Data_sprite, 1),
            num(f.instances_Data_sprite, 6),
            num(f.instances_Data_sprite, 7),
            num(f.instances_Data_sprite, 4),
            num(f.instances_Data_sprite, 5),
            double(position_x(corner)),
            double(position_y(corner)),
            num(f.instances_Data_general_2, 3),
            num(f.instances_Data_general_2, 12),
            num(f.instances_Data_general_3, 1),
            num(f.instances_Data_general_3, 2),
            to_int(num(f.instances_Data_general_3, 20)) != 0};
}

// Moves the unit 30 % of the way (plus a step that truncation keeps from stalling) towards its
// tile's place on the turned board, `bob` pixels lower; then gives it the board's angle and scale.
void place_unit(FrameObject* o, const Board& b, double bob) {
    auto* unit = static_cast<Active*>(o);
    double dx = num(o, 3) - (b.centre_x - 0.5), dy = num(o, 4) - (b.centre_y - 0.5);
    double r = std::sqrt(dx * dx + dy * dy);
    double phi = b.angle - std::atan2(dy, dx) * degrees_per_radian;
    double c = cosd(phi), s = sind(phi);
    double k = b.tile * b.zoom * b.factor;
    double x = position_x(o), y = position_y(o);
    unit->set_x(to_int(x + 0.3 * ((b.left + b.half_w + r * c * k) - (x - 1)) + b.jitter_x));
    unit->set_y(to_int(y + 0.3 * ((b.top + b.half_h - r * s * k) - (y - 1) + bob) + b.jitter_y));
    unit->set_angle(float(b.angle), b.resample);
    unit->set_scale(float(b.factor * b.scale * b.zoom), b.resample);
}

// The placed units of a motion kind (number 10): all of them outside the turned view, in it only
// those that keep their plain facing. (The event's two condition blocks exclude each other by the
// view, so their union is either one.)
template <class Keep>
bool select_placed(Frames& f, double motion, Keep keep) {
    const bool turned = in_level_view();
    if (!turned && num(f.instances_Data_sprite, 16) != 0) return false;
    return select_where(f.qualifier_0, [&](FrameObject* o) {
        return num(o, 0) == 1 && num(o, 10) == motion && keep(o) && (!turned || num(o, 14) >= 21);
    });
}

}  // namespace

void Frames::unit_place_turned() {
    if (!group_ingame || !select_placed(*this, 0, [](FrameObject* o) { return num(o, 21) < 20; })) return;
    const Board board = current_board();
    for_selected(qualifier_0, [&](FrameObject* o, int32_t) { place_unit(o, board, 0); });
}

void Frames::unit_place_floating() {
    if (!group_ingame || !select_placed(*this, 1, [](FrameObject*) { return true; })) return;
    const Board board = current_board();
    // Every floating unit bobs in step: a period of 3.6 seconds of frame time.
    const double phase = std::trunc(time * 1000) * 0.1;
    const double bob = 4 * board.zoom * cosd(phase);
    for_selected(qualifier_0, [&](FrameObject* o, int32_t) { place_unit(o, board, bob); });
}

void Frames::unit_fly_away() {
    if (!group_ingame ||
        !select_where(qualifier_0, [](FrameObject* o) { return num(o, 0) == 1 && num(o, 10) == 2; }))
        return;
    const Board board = current_board();
    for_selected(qualifier_0, [&](FrameObject* o, int32_t) {
        auto* unit = static_cast<Active*>(o);
        double spin = num(o, 7);
        unit->set_angle(float(unit->get_angle() + spin * 0.25), board.resample);
        unit->set_y(to_int(std::max(-96.0, board.top + board.tile * num(o, 4) * board.zoom + num(o, 8) + 0.5 * board.tile)));
        set_num(o, 12, num(o, 12) - (std::abs(spin) + 1) * 0.01);
        set_num(o, 8, num(o, 8) + num(o, 12) * 0.2);
        uint32_t alpha = o->colour >> 24;
        o->colour = (o->colour & 0x00FFFFFFu) | (alpha > 0 ? alpha - 1 : 0) << 24;
    });
}

// Half the remaining angle per tick, the short way round.
void Frames::board_angle_ease() {
    if (!group_ingame) return;
    double remaining = num(instances_Data_general_2, 8) - num(instances_Data_general_2, 3);
    double step = std::atan2(sind(remaining), cosd(remaining)) * degrees_per_radian * 0.5;
    add_num(instances_Data_general_2, 3, step);
}

void Frames::board_settle_count() {
    if (group_ingame && num(instances_Data_general_2, 9) < 20) add_num(instances_Data_general_2, 9, 1);
}

void Frames::board_angle_snap() {
    if (group_ingame && num(instances_Data_general_2, 9) == 15)
        set_num(instances_Data_general_2, 3, num(instances_Data_general_2, 8));
}
