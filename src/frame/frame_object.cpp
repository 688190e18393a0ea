/*
 * Manages the life of frame instances, which are disposed back into `frame_object_pool`, together
 * with their variable blocks in `object_variables_pool`. Positions are stored relative to the
 * layer's origin and clamped. Every change of position goes through `move_by`, which keeps the
 * collision shape and its grid entry in step. Destruction is queued on the frame through
 * `defer_destroy`. The remaining code tests instances against the mouse, the view and the layer's
 * inner and outer areas, and sets `current_effect` around each draw.
 */
#include "frame/frame_object.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/input.h"
#include "platform/log.h"
#include "render/draw_state.h"
#include "render/image.h"
#include "runtime/fixed_value.h"
#include "frame/frame.h"

constinit ObjectPool frame_object_pool{sizeof(FrameObject)};
constinit ObjectPool object_variables_pool{sizeof(ObjectVariables)};

// --- construction and destruction

namespace {
// A position from outside (a script's o.x = 1e300, or a creation at a tile 1e300 away, arrives
// as INT32_MIN) is held within this distance of the layer's origin, so that positions, sizes,
// the camera and their differences stay far from the integer limits everywhere they are added up.
constexpr int64_t position_limit = int64_t(1) << 29;

// With value 100 and origin 40 the stored value is 60. INT32_MIN with origin 0 becomes -536870912,
// which is -(1 << 29).
int32_t stored_position(int32_t value, int32_t origin) {
    return int32_t(std::clamp(int64_t(value) - origin, -position_limit, position_limit));
}
}  // namespace

// A new instance's position is taken as stored, and held like one that is set.
FrameObject::FrameObject(int32_t x, int32_t y, int32_t type_id)
    : x(stored_position(x, 0)), y(stored_position(y, 0)), type_id(type_id) {
    // Only real instances are registered as live; the sentinel constructor below does not
    // register.
    reset_lua_refs();
    register_live_instance(this);
}

FrameObject::FrameObject(SentinelTag) : x(0), y(0), type_id(0) {
    reset_lua_refs();
    // A sentinel linked to itself stands for an empty display list.
    prev = next = this;
}

FrameObject::~FrameObject() {
    unregister_live_instance(this);
    clear_animation_objects();
    free_effect_parameters(effect_parameters);
    effect_parameters = nullptr;
    // A shared block belongs to another instance and is not released here. The strings are
    // destroyed by hand because the block is raw pool memory.
    if (variables && !(flags & object_shared_variables)) {
        for (auto& s : variables->strings) s.~RuntimeString();
        object_variables_pool.give(variables);
    }
    variables = nullptr;
    release_lua_refs();
}

// After this call the storage is back in `frame_object_pool`, so the instance must not be touched
// again.
void FrameObject::dispose() {
    this->~FrameObject();
    frame_object_pool.give(this);
}

void FrameObject::clear_animation_objects() {
    if (animation_objects) {
        // The current animation object is skipped in the loop and deleted once below, so it is
        // never deleted twice when it is also in the array.
        for (int32_t i = 0; i < animation_object_count; ++i)
            if (animation_objects[i] && animation_objects[i] != current_animation_object) delete animation_objects[i];
        // The array is released here too, so clearing an instance's animations loses no memory.
        delete[] animation_objects;
        animation_objects = nullptr;
        animation_object_count = 0;
    }
    delete current_animation_object;
    current_animation_object = nullptr;
}

void FrameObject::create_variables() {
    if (variables && !(flags & object_shared_variables)) {
        for (auto& s : variables->strings) s.~RuntimeString();
        object_variables_pool.give(variables);
    }
    auto* block = static_cast<ObjectVariables*>(object_variables_pool.take());
    // The block is zeroed before the strings are built in place. Zeroing after construction would
    // wipe the strings' state.
    std::memset(static_cast<void*>(block), 0, sizeof(ObjectVariables));
    for (auto& s : block->strings) new (&s) RuntimeString();
    variables = block;
    flags &= ~object_shared_variables;
}

// --- virtual operations

int32_t FrameObject::get_x() { return (layer ? layer->origin_x : 0) + x; }
int32_t FrameObject::get_y() { return (layer ? layer->origin_y : 0) + y; }

void FrameObject::set_direction(int32_t value, bool forward) {
    // Only the stored direction is masked to 0..31 (33 gives 1, -1 gives 31). The animation object
    // receives the value unmasked.
    direction = value & 31;
    if (forward && current_animation_object) current_animation_object->set_direction(value, forward);
}

void FrameObject::destroy() { defer_destroy(this); }

void defer_destroy(FrameObject* instance) {
    // The flag makes repeated calls harmless. An instance with no frame is flagged but not queued.
    if (instance->flags & object_destroyed) return;
    instance->flags |= object_destroyed;
    if (instance->frame) instance->frame->destroy_queue.push_back(instance);
}

// --- position, layer and look

Box FrameObject::layer_box() const {
    if (collision) return collision->box();
    return {x, y, x + width, y + height};
}

// Edge 0 is the left side, 1 the top, 2 the right and any other value the bottom, all in frame
// coordinates.
int32_t FrameObject::get_box_edge(int32_t edge) {
    Box b = layer_box();
    int32_t ox = layer ? layer->origin_x : 0, oy = layer ? layer->origin_y : 0;
    switch (edge) {
        case 0: return b.x1 + ox;
        case 1: return b.y1 + oy;
        case 2: return b.x2 + ox;
        default: return b.y2 + oy;
    }
}

void FrameObject::move_by(int32_t dx, int32_t dy) {
    x += dx;
    y += dy;
    if (collision) {
        flags &= ~object_collision_cache;
        collision->move_by(dx, dy);
    }
}

void FrameObject::set_x(int32_t value) {
    // Nothing moves when the stored value is unchanged, so the collision cache flag survives a
    // no-op set.
    int32_t stored = stored_position(value, layer ? layer->origin_x : 0);
    if (stored != x) move_by(stored - x, 0);
}

void FrameObject::set_y(int32_t value) {
    int32_t stored = stored_position(value, layer ? layer->origin_y : 0);
    if (stored != y) move_by(0, stored - y);
}

void FrameObject::set_position(int32_t new_x, int32_t new_y) {
    int32_t sx = stored_position(new_x, layer ? layer->origin_x : 0);
    int32_t sy = stored_position(new_y, layer ? layer->origin_y : 0);
    if (sx != x || sy != y) move_by(sx - x, sy - y);
}

void FrameObject::set_layer(int32_t n) {
    if (!frame || n < 0 || n >= int32_t(frame->layers.size())) return;
    if (flags & object_background) {
        log_line("Cannot move background object layer");
        return;
    }
    Layer* target = &frame->layers[size_t(n)];
    if (target == layer) return;
    Layer* old = layer;
    // The frame position is taken with the old origin before the switch. With old origin 100 and x
    // = 20 it is 120; under a target origin of 40, `set_position` stores 80. `append_instance` has
    // set the new layer by then, and the shape is moved before it is entered in the target grid.
    int32_t frame_x = x + old->origin_x, frame_y = y + old->origin_y;
    old->unlink(this);
    if (collision) collision->leave_grid();
    target->append_instance(this);
    set_position(frame_x, frame_y);
    if (collision && collision->proxy == -1) collision->proxy = grid_insert(&target->grid, this, collision->box());
}

void FrameObject::set_visible(bool visible) {
    flash(0);
    if (visible) flags |= object_visible;
    else flags &= ~object_visible;
}

// The alpha byte of the current colour is kept.
void FrameObject::set_colour(uint32_t rgb) { colour = (colour & 0xFF000000u) | (rgb & 0x00FFFFFFu); }

void FrameObject::set_effect(int32_t id) {
    if (!effect_parameters) effect_parameters = alloc_effect_parameters();
    effect = id;
}

bool FrameObject::is_under_mouse() {
    if (flags & (object_destroyed | object_no_mouse)) return false;
    if (!collision || !frame) return false;
    // The mouse is converted to this layer's coordinates. The probe is a 1 x 1 box without
    // `shape_in_grid` and with proxy -1, so it is never registered in a grid.
    int32_t px = frame->camera_x + mouse_x - (layer ? layer->origin_x : 0);
    int32_t py = frame->camera_y + mouse_y - (layer ? layer->origin_y : 0);
    CollisionShape probe(nullptr, shape_kind_probe, shape_box_only);
    probe.set_box({px, py, px + 1, py + 1});
    return CollisionShape::overlaps(collision, &probe);
}

bool FrameObject::is_outside_view(int32_t margin) {
    Box b = layer_box();
    int32_t ox = layer ? layer->origin_x : 0, oy = layer ? layer->origin_y : 0;
    int32_t wx = frame ? frame->wanted_camera_x : 0, wy = frame ? frame->wanted_camera_y : 0;
    // The test uses the wanted camera and the 854 x 480 view, and a positive margin narrows the
    // view. With margin 10 and the camera at 0, an instance counts as outside once x1 <= 10 or x2
    // >= 844.
    return b.x1 + ox <= wx + margin || b.x2 + ox >= wx - margin + 854 || b.y1 + oy <= wy + margin ||
           b.y2 + oy >= wy - margin + 480;
}

Box FrameObject::get_screen_box() {
    Box b = layer_box();
    int32_t dx = (layer ? layer->origin_x : 0) - (frame ? frame->camera_x : 0);
    int32_t dy = (layer ? layer->origin_y : 0) - (frame ? frame->camera_y : 0);
    // Layer box plus origin minus camera gives the box in screen coordinates.
    return {b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy};
}

namespace {
void (*release_script_ref_slot)(int32_t& ref_slot) = nullptr;
}

void set_script_ref_release(void (*release)(int32_t& ref_slot)) { release_script_ref_slot = release; }

void release_script_refs(int32_t* slots, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // With no release hook installed, each slot is set to -2.
        if (release_script_ref_slot) release_script_ref_slot(slots[i]);
        else slots[i] = -2;
    }
}

void apply_object_effect(int effect, FrameObject* instance, int width, int height) {
    // A null instance applies the effect without an area.
    if (!instance) return apply_effect(effect, nullptr, width, height);
    const Box area = instance->get_screen_box();
    const EffectBox box{instance->effect_parameters, area.x1, area.y1, area.x2, area.y2};
    apply_effect(effect, &box, width, height);
}

void FrameObject::begin_effect() { begin_effect_sized(width, height); }

void FrameObject::begin_effect_sized(int32_t w, int32_t h) {
    if (effect == 0) return;
    current_effect = effect;
    apply_object_effect(effect, this, w, h);
}

void FrameObject::step_flash(float interval, float& timer) {
    // An interval of 0 disables flashing. On each toggle the timer restarts at 0, and any time
    // past the interval is dropped.
    if (interval == 0) return;
    timer += frame_time;
    if (timer >= interval) {
        timer = 0;
        flags ^= object_visible;
    }
}

void FrameObject::draw_image(Image* image, int32_t x, int32_t y, uint32_t colour, float angle, float scale_x,
                             float scale_y) {
    draw_image_flip(image, x, y, colour, angle, scale_x, scale_y, false);
}

void FrameObject::draw_image_flip(Image* image, int32_t x, int32_t y, uint32_t colour, float angle, float scale_x,
                                  float scale_y, bool flip) {
    int shader = effect;
    // An unrotated draw with no effect uses no shader. A turned draw without its own effect gets
    // the smooth-rotation effect, with `scale_factor` set to `draw_scale`; the key is hashed only
    // once.
    if (shader == 0 && !(angle == 0)) {  // a NaN angle counts as turned
        static const int32_t scale_factor_key = hash_effect_parameter_name("scale_factor", 12);
        if (!effect_parameters) effect_parameters = alloc_effect_parameters();
        effect_parameters->set_key(scale_factor_key, draw_scale);
        shader = smooth_rotation_effect;
    }
    if (shader != 0) {
        current_effect = shader;
        apply_object_effect(shader, this, image->width, image->height);
    }
    if (flip) image->draw_flipped(x, y, colour, angle, scale_x, scale_y);
    else image->draw(x, y, colour, angle, scale_x, scale_y);
    if (shader != 0) current_effect = 0;
}

void FrameObject::end_effect() {
    if (effect != 0) current_effect = 0;
}

namespace {
bool box_outside(const Box& b, const Box& area) {
    // The comparisons are strict, so a box that only touches the area's edge counts as inside.
    return b.x1 > area.x2 || b.y1 > area.y2 || b.x2 < area.x1 || b.y2 < area.y1;
}
}  // namespace

void FrameObject::update_outside_flag() {
    if (!layer) return;
    if (box_outside(layer_box(), layer->inner_area)) flags |= object_outside;
    else flags &= ~object_outside;
}

// The instance is destroyed only on the tick it first leaves the inner area, and only if it is
// then beyond the outer area too. While flagged outside it is never destroyed; it must come back
// inside to clear the flag first.
void FrameObject::destroy_if_outside() {
    if (!layer) return;
    Box b = layer_box();
    bool inside = !box_outside(b, layer->inner_area);
    if (!(flags & object_outside)) {
        if (inside) return;
        flags |= object_outside;
        if (box_outside(b, layer->outer_area)) destroy();
    } else if (inside) {
        flags &= ~object_outside;
    }
}

void FrameObject::reset() {
    // Only the layer, size and shape box are reset. Any grid entry the shape has is left where it
    // is.
    layer = &placeholder_layer();
    width = height = 0;
    if (collision) collision->set_box({0, 0, 0, 0});
}
