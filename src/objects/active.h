#pragma once
// Active: the animated sprite. It shows one image at a time, picked by animation number,
// direction and frame from its class's static AnimationTable; it advances its frame each tick,
// can be turned and scaled (its image collision shape follows), and its class's frames can be
// replaced by image files while the game runs.
#include <cstdint>

#include "objects/animation_table.h"
#include "frame/collision.h"
#include "frame/frame_object.h"
#include "runtime/object_pool.h"
#include "runtime/runtime_string.h"

// Active::active_flags
enum : uint8_t {
    active_transparent = 0x04,  // drawn with alpha blending; set by every generated class
    active_resample = 0x10,     // resample argument of the last angle or scale change
};

// Animation numbers with a role in the runtime.
constexpr int32_t disappear_animation = 4;

class Active : public FrameObject {
public:
    Active(int32_t x, int32_t y, int32_t type_id);
    ~Active() override;

    void dispose() override;
    int32_t get_x() override;  // the action point, in frame coordinates
    int32_t get_y() override;
    float get_angle() override { return angle; }
    void set_angle(float value, bool resample) override;
    void draw() override;
    void set_direction(int32_t value, bool forward) override;
    void destroy() override;  // plays animation 4 first when the class has it
    void flash(float interval) override;
    void set_animation(int32_t n) override;

    // The last step of every generated constructor.
    void init_animation(bool box_only);
    // Once per tick while the instance is not destroyed.
    void update();
    void force_animation(int32_t n);
    void restore_animation();
    void force_frame(int32_t n);
    void restore_frame();
    int32_t get_frame() const { return forced_frame != -1 ? forced_frame : frame_index; }
    void set_animation_speed(int32_t percent);
    bool is_animation_playing(int32_t n) const { return n == current_animation && repeat != 0; }

    void set_scale(float value, bool resample);
    void set_x_scale(float value, bool resample);
    void set_y_scale(float value, bool resample);
    // Red, green and blue of a pixel of the shown image; 0 outside it or without pixel data.
    uint32_t get_pixel(int32_t px, int32_t py) const;
    // Puts the picture of an image file into one frame of the class's records, for every
    // instance of the type. 100000 as a hot spot or action value means half the image's size,
    // 110000 its full size.
    void replace_frame(const RuntimeString& path, int32_t animation, int32_t direction, int32_t frame_number,
                       int32_t hot_x, int32_t hot_y, int32_t action_x, int32_t action_y, int32_t colour_key);

    int32_t nearest_animation(int32_t n) const;
    Direction* nearest_direction();
    void select_direction(Direction* record);
    void refresh_frame_image();
    void update_action_point();

    AnimationTable* animations = nullptr;
    int8_t chosen_animation = 0;
    int8_t forced_animation = -1;  // -1 = none
    int8_t current_animation = 0;
    uint8_t finished_animation = 255;  // the animation that ended during this tick; 255 = none
    int16_t frame_index = 0;  // current frame
    int16_t forced_frame = -1;  // -1 = none
    uint8_t animation_direction = 0;
    uint8_t forced_direction = 255;  // 255 = none
    int16_t speed = -1;              // per tick before the frame-rate factor; -1 = the record's max speed
    int16_t repeat = 0;              // plays left: -1 forever, 0 ended
    int32_t counter = 0;
    float angle = 0;  // degrees in [0, 360)
    float x_scale = 1, y_scale = 1;
    uint8_t active_flags = 0;
    uint8_t last_exact_direction = 255;  // last direction found under its own record; 255 = none
    int32_t action_x = 0, action_y = 0;  // action point relative to the position, transformed
    ImageShape shape{this};
    Direction* direction_record = nullptr;
    Image* frame_image = nullptr;
    float flash_timer = 0, flash_interval = 0;

private:
    int32_t slot_count() const;
    Animation* animation_slot(int32_t n) const;
    void show_animation(int32_t n);
    void transform_changed();
    float frame_rate_factor() const;  // of the instance's frame, else of the current one
};

// Storage of every Active (generated classes add no fields).
extern ObjectPool active_pool;

// The instance that generated code reads wherever an instance is missing, so that its values
// read as 0 and its strings as empty: an Active with no animation table, built before main and
// destroyed at exit.
extern FrameObject* placeholder_instance;
