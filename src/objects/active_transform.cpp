// Active: angle, scales, the action point, drawing, pixel reads and frame replacement.
#include <cmath>

#include "objects/active.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/image.h"
#include "render/image_files.h"
#include "frame/frame.h"

namespace {
// Keeps x_scale and y_scale from ever going negative; for example, -1.5 becomes 0.
float positive_or_zero(float v) { return v > 0 ? v : 0; }  // a NaN becomes 0 too
}  // namespace

// The action point is computed through the shape transform, so the transform must be updated
// first.
void Active::transform_changed() {
    shape.update_transform();
    update_action_point();
}

void Active::set_angle(float value, bool resample) {
    // Only this call's resample argument is kept; earlier calls leave no trace.
    active_flags = resample ? (active_flags | active_resample) : (active_flags & ~active_resample);
    // Wraps into [0, 360). For example, -90 gives -90 + 360 = 270, and 725 gives 725 - 2*360 = 5.
    value -= std::floor(value / 360.0f) * 360.0f;
    if (value >= 360.0f) value = 0;  // a tiny negative angle rounds up to 360
    angle = shape.angle = value;
    // The right angles get exact cosine and sine values, which std::cos and std::sin would only
    // approximate.
    if (value == 0.0f) shape.cos = 1, shape.sin = 0;
    else if (value == 90.0f) shape.cos = 0, shape.sin = 1;
    else if (value == 180.0f) shape.cos = -1, shape.sin = 0;
    else if (value == 270.0f) shape.cos = 0, shape.sin = -1;
    else {
        // The division is done in double before narrowing to float.
        float radians = float(double(value) / 57.29577951308232);
        shape.cos = std::cos(radians);
        shape.sin = std::sin(radians);
    }
    transform_changed();
}

void Active::set_scale(float value, bool resample) {
    active_flags = resample ? (active_flags | active_resample) : (active_flags & ~active_resample);
    x_scale = y_scale = shape.x_scale = shape.y_scale = positive_or_zero(value);
    transform_changed();
}

void Active::set_x_scale(float value, bool resample) {
    active_flags = resample ? (active_flags | active_resample) : (active_flags & ~active_resample);
    x_scale = shape.x_scale = positive_or_zero(value);
    transform_changed();
}

void Active::set_y_scale(float value, bool resample) {
    active_flags = resample ? (active_flags | active_resample) : (active_flags & ~active_resample);
    y_scale = shape.y_scale = positive_or_zero(value);
    transform_changed();
}

// Transforms the image's action point like the image itself, then makes it relative to the shape's
// hot spot, so get_x and get_y add this offset to the position. Without an image, the offset is
// minus the hot spot.
void Active::update_action_point() {
    int32_t x = 0, y = 0;
    if (frame_image) shape.transform_point(frame_image->action_x, frame_image->action_y, x, y);
    action_x = x - shape.hot_x;
    action_y = y - shape.hot_y;
}

// The layer origin is added only when the instance is on a layer.
int32_t Active::get_x() { return (layer ? layer->origin_x : 0) + x + action_x; }
int32_t Active::get_y() { return (layer ? layer->origin_y : 0) + y + action_y; }

// --- drawing and pixels

void Active::draw() {
    if (frame_image) draw_image(frame_image, x, y, colour, angle, x_scale, y_scale);
}

// Reads 4 bytes per pixel in row order and packs the first three into the low, middle and high
// bytes. The unsigned casts also reject negative coordinates.
uint32_t Active::get_pixel(int32_t px, int32_t py) const {
    const Image* image = frame_image;
    if (!image || !image->pixels) return 0;
    if (uint32_t(px) >= uint32_t(image->width) || uint32_t(py) >= uint32_t(image->height)) return 0;
    const unsigned char* p = image->pixels + (size_t(py) * size_t(image->width) + size_t(px)) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// --- frame replacement

namespace {
// 100000 stands for half the size, 110000 for the whole size.
int16_t image_point(int32_t value, int32_t size) {
    // Example: an image 64 wide gives 32 for 100000 and 64 for 110000; any other value is kept as
    // it is.
    if (value == 100000) return int16_t(size / 2);
    if (value == 110000) return int16_t(size);
    return int16_t(value);
}
}  // namespace

// Animation, direction 0–31 and frame number are checked against the class's records before any
// file is loaded.
void Active::replace_frame(const RuntimeString& path, int32_t animation, int32_t direction, int32_t frame_number,
                           int32_t hot_x, int32_t hot_y, int32_t action_x_value, int32_t action_y_value,
                           int32_t colour_key) {
    Animation* slot = animation_slot(animation);
    Direction* record = slot && uint32_t(direction) <= 31 ? slot->directions[direction] : nullptr;
    if (!record || !record->frames || frame_number < 0 || frame_number >= record->frame_count) {
        log_line("Cannot replace frame ", frame_number, " of animation ", animation, " direction ", direction,
                 ": no such frame");
        return;
    }
    RuntimeString file;
    // Paths starting with Data/ are prefixed with ./ before they are normalised.
    if (path.size() > 5 && path.view().starts_with("Data/")) file = "./";
    string_append(file, path.view());
    Image* image = load_image_file(normalize_path(file.view()), colour_key);
    // A failed load leaves the frame as it was.
    if (!image) return;
    // The keep-pixels flag is carried over from the shown image to the new one.
    if (frame_image && (frame_image->flags & image_keep_pixels)) image->flags |= image_keep_pixels;
    image->hot_spot_x = image_point(hot_x, image->width);
    image->hot_spot_y = image_point(hot_y, image->height);
    image->action_x = image_point(action_x_value, image->width);
    image->action_y = image_point(action_y_value, image->height);
    Image*& held = record->frames[frame_number];
    // Loading the same path again can return the image already held; then nothing is uploaded or
    // refreshed.
    if (held == image) return;
    // The old picture is not released: bank images live for the run and file images belong to
    // the image cache, which hands the same record to the next load of that path.
    image->upload();
    held = image;
    // Clearing frame_image defeats refresh_frame_image's no-change check. Instances already
    // showing this image therefore also take up its new hot spot and action point.
    auto refresh = [](Active* instance) {
        instance->frame_image = nullptr;
        instance->refresh_frame_image();
    };
    refresh(this);
    Frame* owner = frame ? frame : current_frame;
    // The records are shared by the class, so every other instance of the type in the frame is
    // refreshed. For type ids outside the instance lists, only this instance is refreshed.
    if (!owner || type_id < 0 || type_id >= instance_list_count) return;
    InstanceList& list = owner->instance_lists[type_id];
    for (size_t i = 1; i < list.slots.size(); ++i)
        if (FrameObject* instance = list.slots[i].instance; instance && instance != this)
            refresh(static_cast<Active*>(instance));
}
