/*
 * Draws and lays out text with bitmap fonts. A Font maps code points to glyph indices through a
 * three-level table. draw_text and measure_text walk UTF-8 text glyph by glyph, while
 * TextLayout::lay_out breaks text into wrapped, aligned lines and hands each line to draw,
 * count_lines or measure. Glyphs are drawn as quads in text_colour, with the text effect applied
 * unless the caller has bound its own. pick_font chooses a registered font by size and style.
 */
#include "render/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/asset_package.h"
#include "render/draw_state.h"
#include "render/effects.h"
#include "render/textures.h"
#include "platform/files.h"

uint32_t text_colour = 0xFFFFFFFF;
bool text_effect_bound;

// Advances p past every byte it consumes. Example: 0xC3 0xA9 takes one extra byte with cp 0x03,
// then (0x03 << 6) | 0x29 gives 0xE9.
uint32_t decode_utf8(const char*& p, const char* end) {
    const auto lead = static_cast<unsigned char>(*p++);
    int extra;
    uint32_t cp;
    if (lead < 0xC0) return lead;  // one byte, a lone continuation byte included
    if (lead < 0xE0) extra = 1, cp = lead & 0x1F;
    else if (lead < 0xF0) extra = 2, cp = lead & 0x0F;
    else if (lead < 0xF8) extra = 3, cp = lead & 0x07;
    else if (lead < 0xFC) extra = 4, cp = lead & 0x03;
    else extra = 5, cp = lead & 0x01;
    // Continuation bytes are not validated; a sequence cut short by the end takes what is there.
    for (; extra > 0 && p < end; --extra) cp = (cp << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
    return cp;
}

// The code point is split into 7-bit parts: 0x3042 gives level indices 0, 0x60 and 0x42. A new
// third level is filled with -1, meaning no glyph. Code points past 0x10FFFF are ignored.
void Font::set_glyph_index(uint32_t code_point, int32_t index) {
    if (code_point >= 0x110000) return;
    auto& level2 = glyph_map[(code_point >> 14) & 0x7F];
    if (!level2) level2 = std::make_unique<Level2>();
    auto& level3 = (*level2)[(code_point >> 7) & 0x7F];
    if (!level3) {
        level3 = std::make_unique<Level3>();
        level3->fill(-1);
    }
    (*level3)[code_point & 0x7F] = index;
}

// An unmapped code point falls back to glyph index 0. Any other negative index, or one past the
// glyph list, gives null.
const Glyph* Font::find_glyph(uint32_t code_point) const {
    int32_t index = -1;
    if (code_point < 0x110000) {
        if (const auto& level2 = glyph_map[(code_point >> 14) & 0x7F])
            if (const auto& level3 = (*level2)[(code_point >> 7) & 0x7F]) index = (*level3)[code_point & 0x7F];
    }
    if (index == -1) index = 0;
    return index >= 0 && size_t(index) < glyphs.size() ? glyphs[size_t(index)].get() : nullptr;
}

namespace {

// A negative count means the text runs to its NUL byte.
const char* text_end(const char* text, int32_t count) {
    if (!text) return nullptr;
    return count < 0 ? text + std::strlen(text) : text + count;
}

bool is_space(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

bool is_opening_bracket(uint32_t cp) { return cp == 0x300C || cp == 0x300E || cp == 0x3010 || cp == 0xFF08; }

// Closing punctuation that never starts a line and may stand past the wrap width.
bool never_starts_line(uint32_t cp) {
    switch (cp) {
    case 0x2026: case 0x3001: case 0x3002: case 0x300D: case 0x300F: case 0x3011: case 0xFF01: case 0xFF09:
    case 0xFF1F:
        return true;
    default:
        return false;
    }
}

// Applies the text effect around a draw unless the caller bound its own.
struct TextEffectScope {
    // current_effect is cleared only if this scope set it, so an effect bound by the caller is
    // left alone.
    bool set = false;
    TextEffectScope() {
        if (text_effect_bound) return;
        set = true;
        current_effect = 116;
        apply_effect(116, nullptr, 0, 0);
    }
    ~TextEffectScope() {
        if (set) current_effect = 0;
    }
};

void widen(TextBox& box, bool& any, const TextBox& b) {
    if (!any) {
        box = b;
        any = true;
        return;
    }
    box.min_x = std::min(box.min_x, b.min_x);
    box.min_y = std::min(box.min_y, b.min_y);
    box.max_x = std::max(box.max_x, b.max_x);
    box.max_y = std::max(box.max_y, b.max_y);
}

// The union of the glyph boxes of a run of text; `any` tells whether there was a glyph.
TextBox measure_run(const Font& font, const char* p, const char* end, TextPen pen, double spacing, bool& any) {
    TextBox box;
    any = false;
    while (p && p < end) {
        const Glyph* g = font.find_glyph(decode_utf8(p, end));
        if (!g) continue;
        // Spacing goes between glyphs, never before the first one.
        if (any) pen.x += spacing;
        widen(box, any, {pen.x + g->min_x, pen.y + g->min_y, pen.x + g->max_x, pen.y + g->max_y});
        pen.x += g->advance_x;
    }
    return box;
}

}  // namespace

// Spacing is added after every character except the last, including characters that have no glyph.
// The returned pen is where further text would continue.
TextPen Font::draw_text(TextPen pen, const char* text, int32_t count, double spacing_x, double spacing_y) const {
    TextEffectScope effect;
    const char* end = text_end(text, count);
    for (const char* p = text; p && p < end;) {
        const Glyph* g = find_glyph(decode_utf8(p, end));
        if (g) {
            draw_glyph(*g, pen.x, pen.y);
            pen.x += g->advance_x;
            pen.y += g->advance_y;
        }
        if (p < end) {
            pen.x += spacing_x;
            pen.y += spacing_y;
        }
    }
    return pen;
}

TextBox Font::measure_text(const char* text, int32_t count, TextPen pen, double spacing) const {
    bool any;
    return measure_run(*this, text, text_end(text, count), pen, spacing, any);
}

// Wraps greedily. A line breaks before the first non-space character whose right edge would pass
// wrap_width, at the last space or before the last opening bracket when there is one, otherwise
// right before that character. Line feed (10) and vertical tab (11) end a line; a vertical tab
// moves down by paragraph_step instead of line_step.
template <class OnLine>
int32_t TextLayout::lay_out(const char* text, int32_t count, OnLine&& on_line) {
    x = y = 0;
    int32_t lines = 0;
    const char* end = text_end(text, count);
    if (!font || !text) return 0;

    // Positions the finished line [begin, finish) of the given width and hands it on.
    auto finish_line = [&](const char* begin, const char* finish, double width, bool vertical_tab, bool last) {
        // r is the slack left on the line. Centre takes half of it, right takes all of it, and
        // justify hands it to the line to spread; the last line of justified text is set left.
        const double r = double(wrap_width) - width;
        int32_t mode = alignment & 15;
        if (mode == text_align_justify && last) mode = text_align_left;
        if (mode == text_align_left || mode == text_align_justify) x = 0;
        else if (mode == text_align_centre) x = r * 0.5;
        else if (mode == text_align_right) x = r;
        on_line(begin, finish, mode == text_align_justify ? r : 0.0);
        ++lines;
        y += double(font->line_height) * double(vertical_tab ? paragraph_step : line_step);
    };

    const char* line_start = text;
    double advances = 0;    // advances of the characters before the current one on the line
    double line_width = 0;  // up to the right edge of the last character that is not a space
    const char* break_at = nullptr;  // where the next line starts at the last break opportunity
    double break_width = 0;
    for (const char* p = text; p < end;) {
        const char* at = p;
        const uint32_t cp = decode_utf8(p, end);
        if (cp == 10 || cp == 11) {
            finish_line(line_start, at, line_width, cp == 11, false);
            line_start = p, advances = line_width = 0, break_at = nullptr;
            continue;
        }
        const Glyph* g = font->find_glyph(cp);
        // Example: advances of 30 plus a glyph 8 wide give 38; with wrap_width 36 the line breaks
        // here.
        const double width = advances + (g ? g->max_x - g->min_x : 0);
        const bool space = is_space(cp);
        if (is_opening_bracket(cp) && at != line_start) break_at = at, break_width = line_width;
        if (!space && width > wrap_width && at != line_start && !never_starts_line(cp)) {
            const char* cut = break_at ? break_at : at;
            finish_line(line_start, cut, break_at ? break_width : line_width, false, false);
            // Walk again from the start of the new line.
            line_start = p = cut, advances = line_width = 0, break_at = nullptr;
            continue;
        }
        if (!space) line_width = width;
        advances += g ? g->advance_x : 0;
        // A space marks a break after itself. The space stays at the end of the old line, and
        // break_width excludes it.
        if (space) break_at = p, break_width = line_width;
    }
    finish_line(line_start, end, line_width, false, true);
    return lines;
}

void TextLayout::draw(const char* text, int32_t count, TextPen origin) {
    TextEffectScope effect;
    // The spread is shared among word starts, each a non-space after a space. Example: 12 px over
    // 3 word starts adds 4 px before each. x starts at the offset set by finish_line's alignment.
    lay_out(text, count, [&](const char* p, const char* end, double spread) {
        int32_t word_starts = 0;
        bool after_space = false;
        if (spread != 0)
            for (const char* q = p; q < end;) {
                const bool space = is_space(decode_utf8(q, end));
                if (!space && after_space) ++word_starts;
                after_space = space;
            }
        const double gap = word_starts ? spread / word_starts : 0;
        after_space = false;
        while (p < end) {
            const uint32_t cp = decode_utf8(p, end);
            const bool space = is_space(cp);
            if (!space && after_space) x += gap;
            after_space = space;
            if (const Glyph* g = font->find_glyph(cp)) {
                draw_glyph(*g, origin.x + x, origin.y + y);
                x += g->advance_x;
            }
        }
    });
}

int32_t TextLayout::count_lines(const char* text, int32_t count) {
    return lay_out(text, count, [](const char*, const char*, double) {});
}

TextBox TextLayout::measure(const char* text, int32_t count) {
    TextBox box;
    bool any = false;
    // Each line is measured from its aligned x and y. Lines with no glyph add nothing to the box.
    lay_out(text, count, [&](const char* p, const char* end, double) {
        bool line_has_glyph;
        TextBox line = measure_run(*font, p, end, {x, y}, 0, line_has_glyph);
        if (line_has_glyph) widen(box, any, line);
    });
    return box;
}

void draw_glyph(const Glyph& g, double pen_x, double pen_y) {
    // Converted through float and floored, so each quad lands on whole pixels.
    const double qx = std::floor(double(float(pen_x) + float(g.offset_x)));
    const double qy = std::floor(double(float(pen_y) - float(g.offset_y)));
    // One pixel larger than the glyph on every side.
    set_quad_rect(int32_t(qx - 1), int32_t(qy - 1), int32_t(qx + g.width + 1), int32_t(qy + g.height + 1));
    const uint32_t c = device_colour(text_colour);
    set_quad_colours(c, c, c, c);
    set_quad_texture_coords(float(g.left_u), float(g.top_v), float(g.right_u), float(g.bottom_v));
    draw_quad(g.texture_slot);
}

bool check_font_bank(const std::vector<Font*>& fonts) {
    File package;
    open_assets_file(package);  // opened and closed: the package holds no font entries
    package.close();
    // The result depends only on whether any font is registered.
    return !fonts.empty();
}

std::vector<Font*>& font_list() {
    static std::vector<Font*> fonts;
    return fonts;
}

// The score is the size difference plus 200 for a different style. Example: for size 16, a
// same-style 24 scores 8 and beats a different-style 16 at 200. Ties keep the earlier font, and
// the result is null when no font is registered.
Font* pick_font(int32_t size, int32_t style) {
    Font* best = nullptr;
    int64_t best_score = 0;
    for (Font* font : font_list()) {
        const int64_t score = std::abs(int64_t(font->size) - size) + (font->style != style ? 200 : 0);
        if (!best || score < best_score) best = font, best_score = score;
    }
    return best;
}
