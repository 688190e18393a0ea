// Active: angle, scales, the image collision shape and its transform, the action point,
// drawing, pixel reads and frame replacement.
#include <cmath>
#include <limits>

#include "objects/active.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/image.h"
#include "render/image_files.h"
#include "frame/frame.h"

namespace {
// Truncation toward zero, saturated: a zero scale makes 1 / scale infinite.
int32_t truncate(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

float positive_or_zero(float v) { return v > 0 ? v : 0; }  // a NaN becomes 0 too
}  // namespace

// --- the shape

void ImageShape::update_transform() {
    int32_t image_width = image ? image->width : 0, image_height = image ? image->height : 0;
    if (x_scale == 1.0f && y_scale == 1.0f && angle == 0.0f) {
        width = image_width;
        height = image_height;
        hot_x = hot_spot_x;
        hot_y = hot_spot_y;
        box_offset_x = box_offset_y = 0;
        kind = (flags & shape_box_only) ? shape_kind_image_box : shape_kind_mask;
        update_box();
        return;
    }
    kind = shape_kind_transformed;
    float w = float(image_width) * x_scale, h = float(image_height) * y_scale;
    float inverse_x = 1.0f / x_scale, inverse_y = 1.0f / y_scale;
    if (angle == 0.0f) {
        inverse_a = truncate(inverse_x * 32768.0f);
        inverse_b = 0;
        inverse_c = truncate(inverse_y * 32768.0f);
        inverse_d = 0;
        box_offset_x = box_offset_y = 0;
        width = truncate(w);
        height = truncate(h);
        hot_x = truncate(float(hot_spot_x) * x_scale);
        hot_y = truncate(float(hot_spot_y) * y_scale);
        update_box();
        return;
    }
    inverse_a = truncate(cos * inverse_x * 32768.0f);
    inverse_b = truncate(sin * inverse_x * 32768.0f);
    inverse_c = truncate(cos * inverse_y * 32768.0f);
    inverse_d = truncate(sin * inverse_y * 32768.0f);
    // Corners of (0, 0)-(w, h) under x' = cos x + sin y, y' = cos y - sin x.
    float min_x, max_x, min_y, max_y;
    if (cos >= 0 && sin >= 0) {
        min_x = 0, max_x = cos * w + sin * h, min_y = -sin * w, max_y = cos * h;
    } else if (cos >= 0) {
        min_x = sin * h, max_x = cos * w, min_y = 0, max_y = cos * h - sin * w;
    } else if (sin >= 0) {
        min_x = cos * w, max_x = sin * h, min_y = cos * h - sin * w, max_y = 0;
    } else {
        min_x = cos * w + sin * h, max_x = 0, min_y = cos * h, max_y = -sin * w;
    }
    box_offset_x = truncate(min_x);
    box_offset_y = truncate(min_y);
    width = truncate(max_x) - box_offset_x;
    height = truncate(max_y) - box_offset_y;
    float hx = float(hot_spot_x) * x_scale, hy = float(hot_spot_y) * y_scale;
    hot_x = truncate(cos * hx + sin * hy) - box_offset_x;
    hot_y = truncate(cos * hy - sin * hx) - box_offset_y;
    update_box();
}

void ImageShape::transform_point(int32_t px, int32_t py, int32_t& x, int32_t& y) const {
    if (kind == shape_kind_mask) {
        x = px;
        y = py;
        return;
    }
    float sx = float(px) * x_scale, sy = float(py) * y_scale;
    x = truncate(cos * sx + sin * sy) - box_offset_x;
    y = truncate(cos * sy - sin * sx) - box_offset_y;
}

void ImageShape::update_box() {
    x1 = owner->x - hot_x;
    y1 = owner->y - hot_y;
    x2 = x1 + width;
    y2 = y1 + height;
    owner->flags &= ~object_collision_cache;
    if (proxy != -1 && owner->layer) grid_move(&owner->layer->grid, proxy, box());
}

// --- angle, scales and the action point

void Active::transform_changed() {
    shape.update_transform();
    update_action_point();
}

void Active::set_angle(float value, bool resample) {
    active_flags = resample ? (active_flags | active_resample) : (active_flags & ~active_resample);
    value -= std::floor(value / 360.0f) * 360.0f;
    if (value >= 360.0f) value = 0;  // a tiny negative angle rounds up to 360
    angle = shape.angle = value;
    if (value == 0.0f) shape.cos = 1, shape.sin = 0;
    else if (value == 90.0f) shape.cos = 0, shape.sin = 1;
    else if (value == 180.0f) shape.cos = -1, shape.sin = 0;
    else if (value == 270.0f) shape.cos = 0, shape.sin = -1;
    else {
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

void Active::update_action_point() {
    int32_t x = 0, y = 0;
    if (frame_image) shape.transform_point(frame_image->action_x, frame_image->action_y, x, y);
    action_x = x - shape.hot_x;
    action_y = y - shape.hot_y;
}

int32_t Active::get_x() { return (layer ? layer->origin_x : 0) + x + action_x; }
int32_t Active::get_y() { return (layer ? layer->origin_y : 0) + y + action_y; }

// --- drawing and pixels

void Active::draw() {
    if (frame_image) draw_image(frame_image, x, y, colour, angle, x_scale, y_scale);
}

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
    if (value == 100000) return int16_t(size / 2);
    if (value == 110000) return int16_t(size);
    return int16_t(value);
}
}  // namespace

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
    if (path.size() > 5 && path.view().starts_with("Data/")) file = "./";
    string_append(file, path.view());
    Image* image = load_image_file(normalize_path(file.view()), colour_key);
    if (!image) return;
    if (frame_image && (frame_image->flags & image_keep_pixels)) image->flags |= image_keep_pixels;
    image->hot_spot_x = image_point(hot_x, image->width);
    image->hot_spot_y = image_point(hot_y, image->height);
    image->action_x = image_point(action_x_value, image->width);
    image->action_y = image_point(action_y_value, image->height);
    Image*& held = record->frames[frame_number];
    if (held == image) return;
    // The old picture is not released: bank images live for the run and file images belong to
    // the image cache, which hands the same record to the next load of that path.
    image->upload();
    held = image;
    auto refresh = [](Active* instance) {
        instance->frame_image = nullptr;
        instance->refresh_frame_image();
    };
    refresh(this);
    Frame* owner = frame ? frame : current_frame;
    if (!owner || type_id < 0 || type_id >= instance_list_count) return;
    InstanceList& list = owner->instance_lists[type_id];
    for (size_t i = 1; i < list.slots.size(); ++i)
        if (FrameObject* instance = list.slots[i].instance; instance && instance != this)
            refresh(static_cast<Active*>(instance));
}
