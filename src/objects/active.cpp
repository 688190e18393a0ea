/*
 * Implements the Active sprite's animation state. The chosen animation is what scripts ask for; a
 * forced one overrides it until it is restored or has played out; the current one is what is
 * shown. Each change of animation or direction resolves a Direction record through
 * nearest_animation and nearest_direction. select_direction and refresh_frame_image then pick the
 * frame image and update the collision shape. update advances frames with a speed counter each
 * tick, and destroy plays animation 4 before removal where the class has one.
 */
#include "objects/active.h"

#include <algorithm>

#include "platform/log.h"
#include "render/image.h"
#include "frame/frame.h"

constinit ObjectPool active_pool{sizeof(Active)};

namespace {
// Substitutes for a missing animation 0 to 11, in the order tried; -1 ends a row.
constexpr int8_t animation_fallbacks[12][4] = {
    {3, 1, 2, -1}, {2, 0, -1, -1}, {1, 0, -1, -1}, {0, 1, 2, -1}, {0, -1, -1, -1}, {0, 1, 2, -1},
    {0, 1, 2, -1}, {1, 2, 0, -1},  {0, 1, 2, -1},  {1, 2, 0, -1}, {0, 1, 2, -1},   {0, 1, 2, -1},
};
}  // namespace

// Falls back to the current frame for an instance not yet placed in one, and to 1 when there is no
// frame at all.
float Active::frame_rate_factor() const {
    const Frame* owner = frame ? frame : current_frame;
    return owner ? owner->frame_rate_factor : 1.0f;
}

// --- construction and destruction

Active::Active(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) { collision = &shape; }

// Only a shape that is registered in the collision grid with a valid proxy has to be taken out of
// it.
Active::~Active() {
    if ((shape.flags & shape_in_grid) && shape.proxy != -1) shape.leave_grid();
}

// Instances live in pool memory, so the destructor is run explicitly and the storage is handed
// back instead of using delete. The object must not be touched afterwards.
void Active::dispose() {
    this->~Active();
    active_pool.give(this);
}

// Animation 3 and the disappear animation are made to play at least once, and their counter starts
// two frames' worth ahead instead of one. Example: max_speed 50 with factor 1 gives counter 100
// for animation 3, so the first update reaches 150 and advances a frame; other animations start at
// 50.
void Active::init_animation(bool box_only) {
    if (box_only) {
        shape.flags |= shape_box_only;
        shape.kind = shape_kind_image_box;
    }
    select_direction(nullptr);
    int32_t plays = 1;
    if (current_animation == 3 || current_animation == disappear_animation) {
        if (repeat == -1) repeat = 1;
        plays = 2;
    }
    if (direction_record) counter += plays * int32_t(float(direction_record->max_speed) * frame_rate_factor());
}

// --- choosing animation, direction and frame

int32_t Active::slot_count() const { return animations ? int8_t(uint8_t(animations->count)) : 0; }

// Returns null for numbers outside the table and for empty slots, so callers need no range check.
Animation* Active::animation_slot(int32_t n) const {
    return n >= 0 && n < slot_count() ? animations->animations[n] : nullptr;
}

// Clamps n to the table, then tries the fallback row for n, then the first filled slot. Example:
// asking for an empty 7 tries 1, 2, then 0. A negative n uses row 0. An empty table makes n -1 and
// ends with 0.
int32_t Active::nearest_animation(int32_t n) const {
    int32_t c = slot_count();
    n = std::min(n, c - 1);
    if (animation_slot(n)) return n;
    int32_t m = std::max(n, 0);
    if (m < 12)
        for (int8_t substitute : animation_fallbacks[m]) {
            if (substitute < 0) break;
            if (animation_slot(substitute)) return substitute;
        }
    for (int32_t i = 0; i < c; ++i)
        if (animation_slot(i)) return i;
    return 0;  // a class without animations: nearest_direction reports it
}

// Uses the forced direction when one is set, else the animation direction, masked to 0–31. A slot
// may hold the record of another direction; only a record whose index matches counts as exact.
Direction* Active::nearest_direction() {
    Animation* a = animation_slot(current_animation);
    if (!a) {
        // The number is written as one character, as the log has always shown it.
        log_line("Invalid animation: ", char(current_animation));
        return nullptr;
    }
    int32_t d = (forced_direction != 255 ? forced_direction : animation_direction) & 31;
    if (Direction* record = a->directions[d]) {
        if (record->index == d) last_exact_direction = uint8_t(d);
        return record;
    }
    // Walk toward the last exactly matched direction the short way round.
    int32_t step = 1;
    // Example: d 5 and last exact 2 give (5-2)&31 = 3, so the walk goes 4, 3, 2. d 20 and last
    // exact 2 give 18, so it goes 21, 22, … and wraps past 31 to 0, 1, 2.
    if (last_exact_direction != 255) step = ((d - last_exact_direction) & 31) <= 15 ? -1 : 1;
    for (int32_t tries = 0; tries < 31; ++tries) {
        d = (d + step) & 31;
        if (Direction* record = a->directions[d]) return record;
    }
    return nullptr;  // an animation without any record: nothing to show
}

// When no record can be found, the state stays as it was. Frame numbers beyond the new record's
// frame count are reset, so frames[] is never indexed past its end.
void Active::select_direction(Direction* record) {
    if (!record) record = nearest_direction();
    if (!record) return;
    direction_record = record;
    repeat = record->repeat;
    if (forced_frame >= record->frame_count) forced_frame = -1;
    if (frame_index >= record->frame_count) frame_index = 0;
    refresh_frame_image();
}

// Returns early when the image is unchanged, so the shape transform and the action point are only
// recomputed on a real change. replace_frame clears frame_image to force this path.
void Active::refresh_frame_image() {
    if (!direction_record || !direction_record->frames) return;
    Image* image = direction_record->frames[forced_frame != -1 ? forced_frame : frame_index];
    if (image == frame_image) return;
    frame_image = image;
    shape.image = image;
    if (image) {
        image->load();
        shape.hot_spot_x = image->hot_spot_x;
        shape.hot_spot_y = image->hot_spot_y;
    } else {
        shape.hot_spot_x = shape.hot_spot_y = 0;
    }
    shape.update_transform();
    update_action_point();
}

void Active::show_animation(int32_t n) {
    current_animation = int8_t(n);
    frame_index = 0;
    select_direction(nullptr);
}

// Compares first with the requested number, then with the substitute, so asking twice for a
// missing animation does nothing. While an animation is forced, the choice is only stored; it
// shows once the forced animation is restored.
void Active::set_animation(int32_t n) {
    if (n == chosen_animation) return;
    int32_t a = nearest_animation(n);
    if (a == chosen_animation) return;
    chosen_animation = int8_t(a);
    if (forced_animation == -1) show_animation(a);
}

// On a disappearing instance, any new forced animation ends the instance at once instead of
// interrupting the disappear animation.
void Active::force_animation(int32_t n) {
    if (n == forced_animation) return;
    int32_t a = nearest_animation(n);
    if (a == forced_animation) return;
    if (flags & object_disappearing) {
        defer_destroy(this);
        return;
    }
    forced_animation = int8_t(a);
    if (a != current_animation) show_animation(a);
}

void Active::restore_animation() {
    if (forced_animation == -1) return;
    forced_animation = -1;
    if (chosen_animation != current_animation) show_animation(chosen_animation);
}

// Ignored when the animation has ended or there is no record. n is clamped to the record's frames;
// for example, 9 on a 4-frame record gives 3.
void Active::force_frame(int32_t n) {
    if (repeat == 0 || !direction_record) return;
    forced_frame = int16_t(std::clamp(n, 0, int32_t(direction_record->frame_count) - 1));
    refresh_frame_image();
}

// The held frame becomes the current one, so playback resumes from it.
void Active::restore_frame() {
    if (forced_frame == -1) return;
    frame_index = forced_frame;
    forced_frame = -1;
    refresh_frame_image();
}

// Maps 0–100 percent linearly between the record's speeds. Example: min 20, max 60 and 50% give 20
// + 40*50/100 = 40. With equal speeds or no record, the percentage itself is stored.
void Active::set_animation_speed(int32_t percent) {
    percent = std::clamp(percent, 0, 100);
    if (!direction_record || direction_record->min_speed == direction_record->max_speed) {
        speed = int16_t(percent);
    } else {
        int32_t low = direction_record->min_speed, high = direction_record->max_speed;
        speed = int16_t(std::min(low + (high - low) * percent / 100, high));
    }
    if (forced_animation == -1 && chosen_animation != current_animation) show_animation(chosen_animation);
}

// The base class gets the masked direction on every call; the record is only resolved again when
// the animation direction actually changes.
void Active::set_direction(int32_t value, bool forward) {
    FrameObject::set_direction(value & 31, forward);
    if ((value & 31) == animation_direction) return;
    animation_direction = uint8_t(value & 31);
    Direction* record = nearest_direction();
    if (record && record != direction_record) select_direction(record);
}

// --- per tick

void Active::update() {
    // finished_animation still holds the previous tick's result here, because it is cleared below.
    // So the instance is removed on the tick after its disappear animation ends.
    if ((flags & object_disappearing) && finished_animation == disappear_animation) {
        defer_destroy(this);
        return;
    }
    step_flash(flash_interval, flash_timer);
    finished_animation = 255;
    if (forced_animation == -1 && chosen_animation != current_animation) show_animation(chosen_animation);
    if (forced_frame != -1 || repeat == 0 || !direction_record) return;

    int32_t s = speed == -1 ? direction_record->max_speed : speed;
    // Each step above 100 advances one frame. Example: speed 50, factor 1 and counter 0 give 50,
    // then 100 (no step, since it must exceed 100), then 150, which steps one frame and leaves 50.
    int32_t n = counter + int32_t(float(s) * frame_rate_factor());
    int32_t count = direction_record->frame_count;
    int16_t before = frame_index;
    while (n > 100) {
        int16_t previous = frame_index;
        ++frame_index;
        n -= 100;
        if (frame_index < count) continue;
        bool ended = false;
        // A repeat of -1 never ends. Otherwise playback jumps to back_to, or to 0 when back_to is
        // out of range.
        if (repeat > 0) ended = --repeat == 0;
        if (!ended) {
            int32_t back_to = direction_record->back_to;
            frame_index = int16_t(back_to >= 0 && back_to < count ? back_to : 0);
            continue;
        }
        // On the last play, the frame stays on the final frame and the counter is not saved. A
        // forced animation is cleared together with its speed and forced direction, so the chosen
        // animation shows on the next tick.
        finished_animation = uint8_t(current_animation);
        frame_index = previous;
        if (forced_animation != -1) {
            forced_animation = -1;
            speed = -1;
            forced_direction = 255;
        }
        return;
    }
    counter = n;
    if (frame_index != before) refresh_frame_image();
}

void Active::flash(float interval) {
    flash_interval = interval;
    flash_timer = 0;
}

// Without a disappear animation, the instance is removed at once. Otherwise update removes it once
// the forced disappear animation has played out.
void Active::destroy() {
    if (flags & object_disappearing) return;
    if (!animation_slot(disappear_animation)) {
        defer_destroy(this);
        return;
    }
    clear_animation_objects();
    if (forced_animation != disappear_animation) {
        restore_animation();
        // This happens before object_disappearing is set; otherwise force_animation would destroy
        // the instance instead of playing the animation.
        force_animation(disappear_animation);
    }
    if (repeat == -1) repeat = 1;
    flags |= object_disappearing | object_no_mouse;
    // A disappear animation that has already ended or is held on a forced frame would never
    // finish, and the instance would stay for good.
    if (repeat == 0 || forced_frame != -1) defer_destroy(this);
}

// --- the placeholder instance

namespace {
// Built during static initialisation with a variables block, and it registers itself as
// refused_instance_stand_in.
struct PlaceholderActive final : Active {
    PlaceholderActive() : Active(0, 0, 0) {
        create_variables();
        reset();
        refused_instance_stand_in = this;
    }
};
PlaceholderActive placeholder_object;
}  // namespace

FrameObject* placeholder_instance = &placeholder_object;
