#pragma once
// FrameObject: the base of every instance in a frame, its variable block, its effect
// parameters and the pools they come from.
#include <cstddef>
#include <cstdint>

#include "frame/collision.h"
#include "render/effects.h"
#include "runtime/object_pool.h"
#include "runtime/runtime_string.h"

class Frame;
class Layer;
struct Image;

// The script host keeps proxies of instances and tile-map layers under script references, and
// hands over how to free one before main. Frees each of the slots (negative ones are ignored)
// and sets it to -2.
void set_script_ref_release(void (*release)(int32_t& ref_slot));
void release_script_refs(int32_t* slots, size_t count);

// Applies an instance's effect before a draw (none: as for a draw that is not an instance's).
void apply_object_effect(int effect, FrameObject* instance, int width, int height);

// The effect a turned image of an instance without an effect is drawn with.
inline constexpr int32_t smooth_rotation_effect = 118;

enum : uint32_t {
    object_visible = 0x1,
    object_destroyed = 0x2,          // queued for destruction
    object_follows_field = 0x4,      // moves with its layer when the camera scrolls
    object_disappearing = 0x8,       // sprites: playing the disappear animation
    object_background = 0x10,        // kept in the layer's background_objects
    object_shared_variables = 0x40,  // the variables block is not its own
    object_outside = 0x80,           // outside the layer's inner area
    object_collision_cache = 0x300,  // cleared on every move
    object_layer_visible = 0x2000,
    object_no_mouse = 0x4000,
};

// Per-instance variables: 10 strings, 26 numbers, 32 flag bits. A new block is all zero.
struct ObjectVariables {
    RuntimeString strings[10];
    double values[26];
    uint32_t flags;
};
static_assert(offsetof(ObjectVariables, values) == 640);
static_assert(offsetof(ObjectVariables, flags) == 848);

// An animation object attached to an instance; the instance deletes it and forwards
// direction changes to the current one.
class AnimationObject {
public:
    virtual ~AnimationObject() = default;
    virtual void set_direction(int32_t value, bool forward) = 0;
};

class FrameObject {
public:
    FrameObject(int32_t x, int32_t y, int32_t type_id);
    FrameObject(const FrameObject&) = delete;
    FrameObject& operator=(const FrameObject&) = delete;

    // The 14 virtual operations, in slot order.
    virtual ~FrameObject();
    virtual void dispose();  // destructor, then back to the class's pool
    virtual int32_t get_x();
    virtual int32_t get_y();
    virtual float get_angle() { return 0; }
    virtual void set_angle(float, bool) {}
    virtual void draw() {}
    virtual void set_direction(int32_t value, bool forward);
    virtual int32_t get_direction() { return direction; }
    virtual void destroy();
    virtual void flash(float) {}
    virtual void set_animation(int32_t) {}
    virtual void reserved_1() {}
    virtual void reserved_2() {}

    int32_t x, y;  // relative to the layer's origin
    Layer* layer = nullptr;
    uint32_t flags = object_visible | object_follows_field;
    ObjectVariables* variables = nullptr;
    CollisionShape* collision = nullptr;
    uint32_t depth = 0;  // key in the layer's display list
    FrameObject* prev = nullptr;
    FrameObject* next = nullptr;
    int32_t slot = 0;  // index of the instance's SelectionSlot
    int32_t width = 0, height = 0;
    int32_t direction = 0;
    int32_t type_id;
    uint32_t colour = 0xFFFFFFFF;  // R in the low byte
    int32_t effect = 0;
    Frame* frame = nullptr;
    EffectParameters* effect_parameters = nullptr;
    int32_t animation_object_count = 0;
    AnimationObject** animation_objects = nullptr;
    AnimationObject* current_animation_object = nullptr;
    const RuntimeString* name = nullptr;
    int32_t lua_refs[4];  // object proxy, values, strings, flags; -2 = none

    void create_variables();
    void clear_animation_objects();
    int32_t get_box_edge(int32_t edge);
    void set_x(int32_t value);
    void set_y(int32_t value);
    void set_position(int32_t new_x, int32_t new_y);
    void set_layer(int32_t n);
    void set_visible(bool visible);
    void set_colour(uint32_t rgb);
    void set_effect(int32_t id);
    const RuntimeString* get_name() const { return name; }
    bool direction_in_mask(uint32_t mask) { return (mask >> (get_direction() & 31)) & 1; }
    bool is_under_mouse();
    bool is_outside_view(int32_t margin);
    Box get_screen_box();
    void begin_effect();
    void begin_effect_sized(int32_t w, int32_t h);
    // Draws an image for this instance under its effect, or under the smooth-rotation effect
    // when it has none and is turned.
    void draw_image(Image* image, int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y);
    void draw_image_flip(Image* image, int32_t x, int32_t y, uint32_t colour, float angle, float scale_x,
                         float scale_y, bool flip);
    void end_effect();
    void step_flash(float interval, float& timer);
    void update_outside_flag();
    void destroy_if_outside();
    void reset();
    void reset_lua_refs() { lua_refs[0] = lua_refs[1] = lua_refs[2] = lua_refs[3] = -2; }
    void release_lua_refs() { release_script_refs(lua_refs, 4); }

protected:
    // Only the display-list sentinel of a layer: links to itself, not a live instance.
    struct SentinelTag {};
    explicit FrameObject(SentinelTag);
    friend class Layer;

private:
    Box layer_box() const;
    void move_by(int32_t dx, int32_t dy);
};

// Marks the instance destroyed and queues it for the frame's next destroy-queue pass.
void defer_destroy(FrameObject* instance);

extern ObjectPool frame_object_pool;
extern ObjectPool object_variables_pool;
extern ObjectPool effect_parameters_pool;
