// The Image record: upload, filtering, release and drawing.
#include "render/image.h"

#include <cmath>
#include <cstdlib>

#include "render/draw_state.h"
#include "render/textures.h"

// Returns at once when a texture already exists or no pixels are loaded. Otherwise it builds a
// collision mask with one bit per pixel, indexed y * width + x, held as bit i % 32 of word i / 32,
// then makes the texture and drops the pixels unless they are kept.
void Image::upload() {
    if (texture != 0 || !pixels) return;
    const int64_t count = int64_t(width) * int64_t(height);
    // Rounds up to whole words: a 10 x 4 image has 40 pixels and needs (40 + 31) / 32 = 2 words.
    const uint32_t words = uint32_t((count + 31) / 32);
    std::free(collision_mask);
    // calloc zeroes the mask, so transparent pixels need no write. An empty image still gets one
    // word, so the mask is only null when allocation fails.
    collision_mask = static_cast<uint32_t*>(std::calloc(words ? words : 1, sizeof(uint32_t)));
    bool opaque = true;
    for (int64_t i = 0; i < count; ++i) {
        if (pixels[i * 4 + 3] != 0) {
            // The loop still runs without a mask, so the opaque flag is set correctly even when
            // calloc fails.
            if (collision_mask) collision_mask[i / 32] |= 1u << (i % 32);
        } else {
            opaque = false;
        }
    }
    // The flag is recomputed on every upload, so pixels read again after an unload replace any
    // earlier opacity.
    if (opaque) flags |= image_opaque;
    else flags &= uint16_t(~image_opaque);
    // A one-colour image shows its first pixel; one of no pixels has none to show.
    const bool one_colour = (flags & image_one_colour) && count > 0;
    // A one-colour image gets a 1 x 1 texture from its first pixel. The draw calls stretch it over
    // the full width x height box.
    texture = int32_t(one_colour ? create_texture(pixels, 1, 1) : create_texture(pixels, width, height));
    // The filter comes from image_linear, so a set_linear_filter call made before upload still
    // takes effect here.
    if (texture != 0) set_texture_filter(uint32_t(texture), (flags & image_linear) ? texture_filter_linear : texture_filter_point);
    // Once the pixels are freed, a later upload returns early. A new texture then needs unload
    // followed by load.
    if (!(flags & image_keep_pixels)) {
        std::free(pixels);
        pixels = nullptr;
    }
}

// The flag is kept as well as applied, so the next upload after an unload gets the same filter.
void Image::set_linear_filter(bool linear) {
    if (linear) flags |= image_linear;
    else flags &= uint16_t(~image_linear);
    if (texture != 0) set_texture_filter(uint32_t(texture), linear ? texture_filter_linear : texture_filter_point);
}

// Flags, size and hot spot stay, and texture 0 marks it as not uploaded. Drawing stays empty until
// load brings the pixels back, because ensure_texture only uploads.
void Image::unload() {
    std::free(pixels);
    pixels = nullptr;
    if (texture != 0) free_texture(uint32_t(texture));
    texture = 0;
    std::free(collision_mask);
    collision_mask = nullptr;
}

// A bank-flagged record outlives its users, so only records without image_bank are deleted here.
void Image::destroy() {
    if (flags & image_bank) return;
    unload();
    delete this;
}

namespace {

// Makes sure of a texture; false when there is none to draw with.
bool ensure_texture(Image& image) {
    // This only uploads and never loads, so an image whose pixels were never read or were already
    // freed is not drawn.
    if (image.texture == 0) image.upload();
    return image.texture != 0;
}

void transform_corners(QuadCorners& c, int32_t x, int32_t y, float angle) {
    // Converts degrees to radians; the divisor is 180 / pi.
    const float r = float(double(angle) / 57.29577951308232);
    const float cs = std::cos(r), sn = std::sin(r);
    for (int i = 0; i < 4; ++i) {
        const float lx = c.x[i], ly = c.y[i];
        // With y pointing down, a positive angle turns the image counter-clockwise on screen: at
        // 90 degrees, the local point (1, 0) moves to (0, -1), straight up from the hot spot.
        c.x[i] = lx * cs + ly * sn + float(x);
        c.y[i] = -lx * sn + ly * cs + float(y);
    }
}

}  // namespace

// Null by static initialisation, so no draws are noted until a caller points it at a list.
std::vector<ImageDrawCall>* noted_image_draws;

void Image::draw(int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y) {
    // This is noted before the scale and texture checks, so draws that show nothing are recorded
    // too.
    if (noted_image_draws) noted_image_draws->push_back({this, x, y, colour, angle, scale_x, scale_y, false, current_effect});
    // The negated comparisons also reject NaN scales.
    if (!(scale_x > 0) || !(scale_y > 0)) return;
    if (!ensure_texture(*this)) return;
    const uint32_t slot = uint32_t(texture);
    // With no rotation and no scaling, the image is a whole-pixel rectangle offset by the hot
    // spot.
    if (angle == 0.0f && scale_x == 1.0f && scale_y == 1.0f) {
        const int32_t left = x - hot_spot_x, top = y - hot_spot_y;
        draw_texture_rect(left, top, left + width, top + height, colour, slot);
        return;
    }
    // Snap the scaled box's edges to whole pixels around the hot spot; the texture
    // coordinates follow the snapped edges so the texels stay in place.
    const float a = -float(hot_spot_x) * scale_x, e = -float(hot_spot_y) * scale_y;
    // Example: hot spot x 2, scale 1.5, width 10 gives a = -3, f = -3 and h = floor(12.5) = 12.
    // With sw = 15, the texture runs from (f - a) / sw = 0 to (h - a) / sw = 1.
    const float f = std::floor(a + 0.5f), g = std::floor(e + 0.5f);
    const float h = std::floor(float(width - hot_spot_x) * scale_x + 0.5f);
    const float i = std::floor(float(height - hot_spot_y) * scale_y + 0.5f);
    const float sw = float(width) * scale_x, sh = float(height) * scale_y;
    // Corners in the order top-left, top-right, bottom-right, bottom-left, relative to the hot
    // spot.
    QuadCorners c{{f, h, h, f}, {g, g, i, i}};
    // The corners turn about the hot spot and are then moved to (x, y).
    transform_corners(c, x, y, angle);
    const uint32_t dc = device_colour(colour);
    set_quad_colours(dc, dc, dc, dc);
    set_quad_texture_coords((f - a) / sw, (g - e) / sh, (h - a) / sw, (i - e) / sh);
    set_quad_corners(c);
    draw_quad(slot);
}

// The corners are not snapped to whole pixels here. Swapping the x edges mirrors the image, so
// texture u 0 lands on the right edge.
void Image::draw_flipped(int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y) {
    if (noted_image_draws) noted_image_draws->push_back({this, x, y, colour, angle, scale_x, scale_y, true, current_effect});
    if (!ensure_texture(*this)) return;
    const uint32_t slot = uint32_t(texture);
    if (angle == 0.0f && scale_x == 1.0f && scale_y == 1.0f) {
        const int32_t left = x - hot_spot_x, top = y - hot_spot_y;
        // The right edge is passed as the first x and the left edge as the second, which mirrors
        // the image left to right.
        draw_texture_rect(left + width, top, left, top + height, colour, slot);
        return;
    }
    const float r = float(width - hot_spot_x) * scale_x, l = -float(hot_spot_x) * scale_x;
    const float t = -float(hot_spot_y) * scale_y, b = float(height - hot_spot_y) * scale_y;
    QuadCorners c{{r, l, l, r}, {t, t, b, b}};
    transform_corners(c, x, y, angle);
    const uint32_t dc = device_colour(colour);
    set_quad_colours(dc, dc, dc, dc);
    set_quad_texture_coords(0, 0, 1, 1);
    set_quad_corners(c);
    draw_quad(slot);
}

// Texture coordinates are the source rectangle as fractions of the image size. For example, width
// 64, source_x 16 and w 16 give u from 0.25 to 0.5. Neither hot spot nor scale applies.
void Image::draw_region(int32_t x, int32_t y, int32_t source_x, int32_t source_y, int32_t w, int32_t h,
                        uint32_t colour) {
    if (!ensure_texture(*this)) return;
    set_quad_rect(x, y, x + w, y + h);
    const uint32_t dc = device_colour(colour);
    set_quad_colours(dc, dc, dc, dc);
    const float fw = float(width), fh = float(height);
    set_quad_texture_coords(float(source_x) / fw, float(source_y) / fh, float(source_x + w) / fw,
                            float(source_y + h) / fh);
    draw_quad(uint32_t(texture));
}
