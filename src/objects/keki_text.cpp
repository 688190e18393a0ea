/*
 * Draws TrueType text through stb_truetype. Text actions queue TextCommands holding the current
 * colour and letter effect, and draw_text_commands draws and empties the queue each frame. Glyphs
 * are rasterized on first use into textures kept per size in font_size_entry. Layout works at
 * twice the requested size, and drawing halves draw_scale, so every coordinate here is doubled. A
 * few code points are drawn from built-in pixel patterns instead of the font. Letter effects keep
 * one state per effect kind, which advances once per text_tick while the same text keeps being
 * drawn.
 */
#include "objects/keki_text.h"

#include <algorithm>
#include <cmath>

#include "objects/random.h"
#include "objects/utf8.h"
#include "platform/files.h"
#include "platform/log.h"
#include "render/draw_state.h"
#include "render/textures.h"

TextService text_service;
// Advanced by KekiObject::update. letter_effect_for compares each effect's last tick with it.
uint32_t text_tick = 1;

// --- built-in symbols: drawn from small pixel images instead of the font

namespace {
// 7 x 12 patterns sampled to each image size: '#' white, '+' grey, '.' clear.
using SymbolPattern = const char* [12];
// Each pattern is 12 rows of 7 characters, indexed as row then column by make_symbol_texture.
constexpr SymbolPattern skull = {".......", ".......", ".#####.", "#######", "#..#..#", "#..#..#",
                                 "#######", "###.###", ".#####.", ".#.#.#.", ".......", "......."};
constexpr SymbolPattern grinning = {".......", ".......", ".#####.", "#######", "##.#.##", "#######",
                                    "#.....#", "##+++##", ".#####.", ".......", ".......", "......."};
constexpr SymbolPattern smiling = {".......", ".......", ".#####.", "##.#.##", "##.#.##", "#######",
                                   "#.....#", "##...##", ".#####.", ".......", ".......", "......."};
constexpr SymbolPattern horned = {"#.....#", "##...##", ".#####.", "#######", "#.###.#", "#######",
                                  "#.###.#", "##...##", ".#####.", ".......", ".......", "......."};
constexpr SymbolPattern angry = {".......", ".......", ".#####.", "#.###.#", "##.#.##", "#######",
                                 "##...##", "#.###.#", ".#####.", ".......", ".......", "......."};
constexpr SymbolPattern saturn = {".#.....", "###....", ".#.....", ".#.##..", ".##..#.", ".#...#.",
                                  ".....#.", "....#..", "...#...", "...##..", ".......", "......."};
constexpr SymbolPattern scorpion = {".......", ".......", "#.#.#..", "##.#.#.", "#..#..#", "#..#..#",
                                    "#..#..#", "#..#..#", "......#", ".....##", ".......", "......."};

// shift is doubled into the glyph's x0. cp is the code point this symbol replaces.
struct SymbolDef {
    int32_t cp;
    const SymbolPattern* pattern;
    int32_t shift;      // x shift d
    bool two_sizes;     // 24 x 48 from size 23 on, advance (w - 4) x 2
};
constexpr SymbolDef symbols[] = {
    {0x1F480, &skull, -1, false},  {0x1F600, &grinning, 0, false}, {0x1F603, &smiling, -1, false},
    {0x1F608, &horned, -3, false}, {0x1F620, &angry, 0, false},    {0x2644, &saturn, -1, true},
    {0x264F, &scorpion, -1, true},
};

// A linear search of the seven entries; nullptr sends the code point to the font.
const SymbolDef* find_symbol(int32_t cp) {
    for (const SymbolDef& s : symbols)
        if (s.cp == cp) return &s;
    return nullptr;
}

// A glyph's advance and its picture's box, without the picture.
void measure_glyph(const FontSizeEntry& entry, int32_t cp, Glyph& glyph) {
    // The box is in doubled units, twice w by twice h. For shift -1 at w 14: x0 = 4 and x1 = 32.
    // The advance is 38 for single-size symbols, and 20 or 40 for two-size ones below or from size
    // 23. The top is lifted by half the scaled ascent.
    if (const SymbolDef* symbol = find_symbol(cp)) {
        bool large = symbol->two_sizes && entry.size >= 23;
        int32_t w = large ? 24 : 14, h = large ? 48 : 24;
        glyph.advance = symbol->two_sizes ? float((w - 4) * 2) : float((14 + 5) * 2);
        glyph.x0 = 2 * symbol->shift + 6;
        glyph.x1 = glyph.x0 + 2 * w;
        glyph.y0 = int32_t(float(6 - h) - float(text_service.ascent) * entry.scale * 0.5f);
        glyph.y1 = glyph.y0 + 2 * h;
        return;
    }
    const stbtt_fontinfo* font = &text_service.font;
    int index = stbtt_FindGlyphIndex(font, cp);
    int advance_width = 0, left_bearing = 0;
    stbtt_GetGlyphHMetrics(font, index, &advance_width, &left_bearing);
    glyph.advance = float(advance_width) * entry.scale;
    stbtt_GetGlyphBitmapBoxSubpixel(font, index, entry.scale, entry.scale, 0, 0, &glyph.x0, &glyph.y0, &glyph.x1,
                                    &glyph.y1);
}

// A symbol's picture: its pattern sampled to half the size of its box.
uint32_t make_symbol_texture(const SymbolDef& symbol, const Glyph& glyph) {
    // Halving the box gives back w and h. A row is picked as y * 12 / h, so at h = 24 each pattern
    // row fills 2 pixel rows. '#' is white, '+' is grey at 160, and '.' is fully transparent.
    int32_t w = (glyph.x1 - glyph.x0) / 2, h = (glyph.y1 - glyph.y0) / 2;
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            char c = (*symbol.pattern)[y * 12 / h][x * 7 / w];
            unsigned char* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            unsigned char level = c == '#' ? 255 : 160;
            p[0] = p[1] = p[2] = level;
            p[3] = c == '.' ? 0 : 255;
        }
    return create_texture(pixels.data(), w, h);
}

// Measures first, so the box is known before any picture is made.
void rasterize_glyph(const FontSizeEntry& entry, int32_t cp, Glyph& glyph) {
    measure_glyph(entry, cp, glyph);
    if (const SymbolDef* symbol = find_symbol(cp)) {
        glyph.texture = make_symbol_texture(*symbol, glyph);
        glyph.drawable = true;
        return;
    }
    const stbtt_fontinfo* font = &text_service.font;
    int w = 0, h = 0;
    unsigned char* bitmap = stbtt_GetGlyphBitmapSubpixel(font, entry.scale, entry.scale, 0, 0,
                                                         stbtt_FindGlyphIndex(font, cp), &w, &h, nullptr, nullptr);
    // A glyph with no bitmap stays cached but not drawable, so it is never rasterized again.
    if (!bitmap) return;  // a blank: advances, draws nothing
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    // White pixels with the coverage in alpha let the quad's colour tint the glyph.
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
        pixels[i * 4 + 3] = bitmap[i];
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    glyph.texture = create_texture(pixels.data(), w, h);
    set_texture_filter(glyph.texture, texture_filter_linear);
    glyph.drawable = true;
}

// The measures of a letter: its glyph's when the table holds it, else measured afresh and not
// kept. Measuring makes no pictures: a text of many letters at a large size (scripts measure the
// texts they are given) would make a picture of each.
Glyph glyph_measures(FontSizeEntry& entry, int32_t cp) {
    // Returns a copy and adds nothing to the table.
    auto kept = entry.glyphs.find(cp);
    if (kept != entry.glyphs.end() && kept->second.cached) return kept->second;
    Glyph glyph;
    measure_glyph(entry, cp, glyph);
    return glyph;
}

// Code points in these ranges are stacked above the one before them by draw_text_command.
bool is_stacked_mark(int32_t cp) {
    return cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E);
}

// The laid-out span of a text: pen start 0, ink or trailing-space extent; layout units.
struct Span {
    // xmin and xmax bound the ink, and pen is the advance after the last letter.
    double xmin = 0, xmax = 0, pen = 0;
};

// Truncates the pen after each advance, the same as draw_text_command, so measured and drawn
// widths agree. A space pushes xmax to the pen, so trailing spaces add width. Decoding stops at
// the first invalid sequence.
Span lay_out(FontSizeEntry& entry, const RuntimeString& text) {
    Span span;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        int32_t cp;
        p = utf8_decode(p, end, cp);
        if (cp < 0) break;
        const Glyph glyph = glyph_measures(entry, cp);
        span.xmin = std::min(span.xmin, double(float(double(glyph.x0) + span.pen)));
        span.xmax = std::max(span.xmax, double(float(double(glyph.x1) + span.pen)));
        span.pen = std::trunc(span.pen + double(glyph.advance));
        if (cp == 0x20) span.xmax = std::max(span.xmax, span.pen);
    }
    return span;
}

// Packs the colour as alpha, red, green, blue from the high byte down, for the rotated quad path.
uint32_t d3d_colour(int32_t r, int32_t g, int32_t b, int32_t a) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A glyph's screen rectangle in doubled units.
struct GlyphBox {
    float left, top, right, bottom;
};

// Each channel is clamped to 0..255 before packing.
void draw_glyph_quad(const GlyphBox& box, const Glyph& glyph, int32_t red, int32_t green, int32_t blue, int32_t alpha,
                     float angle) {
    red = std::clamp(red, 0, 255), green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255), alpha = std::clamp(alpha, 0, 255);
    // The unrotated path packs red into the lowest byte, the reverse order of d3d_colour.
    if (angle == 0) {
        uint32_t colour = uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16 | uint32_t(alpha) << 24;
        draw_texture_rect(int32_t(box.left), int32_t(box.top), int32_t(box.right), int32_t(box.bottom), colour,
                          glyph.texture);
        return;
    }
    // The angle in degrees is turned into radians. The four corners are then rotated about the box
    // centre.
    float theta = float(double(angle) / 57.29577951308232);
    float c = std::cos(theta), s = std::sin(theta);
    float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
    const float xs[4] = {box.left, box.right, box.right, box.left};
    const float ys[4] = {box.top, box.top, box.bottom, box.bottom};
    QuadCorners corners;
    for (int i = 0; i < 4; ++i) {
        float dx = xs[i] - cx, dy = ys[i] - cy;
        corners.x[i] = cx + dx * c + dy * s;
        corners.y[i] = cy + dy * c - dx * s;
    }
    set_quad_corners(corners);
    uint32_t colour = d3d_colour(red, green, blue, alpha);
    set_quad_colours(colour, colour, colour, colour);
    set_quad_texture_coords(0, 0, 1, 1);
    draw_quad(glyph.texture);
}

// Moves v toward 1 by the given fraction. From 0 at 0.15, it goes to 0.15, then 0.2775.
float ease(float v, double factor) { return float(double(v) + (1.0 - double(v)) * factor); }

// Scales shared_random() by 1/32768.
float random_unit() { return float(shared_random()) * (1.0f / 32768.0f); }
}  // namespace

// --- font and glyph tables

void clear_font_sizes() {
    // Textures are freed before the tables are dropped, since the tables hold their only handles.
    for (auto& [key, entry] : text_service.sizes)
        for (auto& [cp, glyph] : entry.glyphs)
            if (glyph.texture != 0) free_texture(glyph.texture);
    text_service.sizes.clear();
}

void set_font(const RuntimeString& path) {
    TextService& t = text_service;
    // The same path is a no-op, even when the last load of it failed.
    if (t.font_path == path) return;
    t.font_path = path;
    // Only a second or later load has an old font and old glyph tables to drop.
    if (t.font_loaded_before) {
        t.font_bytes.reset();
        clear_font_sizes();
    }
    t.font_loaded_before = true;
    // Until the load succeeds, measuring and drawing return early.
    t.font_ready = false;
    uint64_t size = 0;
    if (!read_whole_file_buffer(path.view(), t.font_bytes, size, true)) {
        log_line("Could not load font ", path);
        return;
    }
    // Uses the first face in the file.
    int offset = stbtt_GetFontOffsetForIndex(t.font_bytes.get(), 0);
    if (offset < 0 || !stbtt_InitFont(&t.font, t.font_bytes.get(), offset)) {
        log_line("Could not read font ", path);
        t.font_bytes.reset();
        return;
    }
    int ascent = 0, descent = 0, line_gap = 0;
    stbtt_GetFontVMetrics(&t.font, &ascent, &descent, &line_gap);
    t.ascent = ascent, t.descent = descent;
    t.font_ready = true;
}

FontSizeEntry& font_size_entry(int32_t size) {
    // Entries are keyed by 2 * size, because layout runs at double size. A scale of 0 marks a new
    // entry, whose scale is then set once for a pixel height of 2 * size.
    FontSizeEntry& entry = text_service.sizes[2 * size];
    if (entry.scale == 0) {
        entry.size = size;
        entry.scale = stbtt_ScaleForMappingEmToPixels(&text_service.font, float(2 * size));
    }
    return entry;
}

// cached is set before rasterizing, so a glyph that fails to render is not tried again.
const Glyph& get_glyph(FontSizeEntry& entry, int32_t cp) {
    Glyph& glyph = entry.glyphs[cp];
    if (!glyph.cached) {
        glyph.cached = true;
        rasterize_glyph(entry, cp, glyph);
    }
    return glyph;
}

// --- queue, measuring, drawing

void queue_text(const RuntimeString& text, int32_t size, int32_t x, int32_t y, bool centred) {
    // When the queue is full, the text is still passed to letter_effect_for, so its effect keeps
    // ticking. The overflow is logged once until draw_text_commands resets the flag.
    TextService& t = text_service;
    if (t.commands.size() >= max_text_commands) {
        if (!t.overflow_logged) log_line("Text queue full: ", uint32_t(max_text_commands), " draws wait; dropping more");
        t.overflow_logged = true;
        letter_effect_for(text);
        return;
    }
    TextCommand& command = t.commands.emplace_back();
    command.size = size;
    command.x = x, command.y = y;
    command.red = t.colour[0], command.green = t.colour[1], command.blue = t.colour[2], command.alpha = t.colour[3];
    command.centred = centred;
    command.text = text;
    // An end_byte of -1 means the whole text.
    command.first_byte = 0, command.end_byte = -1;
    command.effect = letter_effect_for(text);
}

// Both fields are halved back from layout units. For example, xmin -2, xmax 40 and pen 38 give 21
// and 20.
TextMeasure measure_text(const TextCommand& command) {
    if (!text_service.font_ready) return {0, 0};
    Span span = lay_out(font_size_entry(command.size), command.text);
    return {int32_t((span.xmax - span.xmin) * 0.5), int32_t((span.pen - span.xmin) * 0.5)};
}

// Builds a throwaway command, with only its text and size set, just for measure_text.
int32_t measure_text_width(const RuntimeString& text, int32_t size) {
    if (!text_service.font_ready) return 0;
    TextCommand command;
    command.text = text;
    command.size = size;
    return measure_text(command).width;
}

// Draws one command's letters. A text that fails to decode stops at that point.
void draw_text_command(const TextCommand& command) {
    TextService& t = text_service;
    if (!t.font_ready) return;
    FontSizeEntry& entry = font_size_entry(command.size);
    float saved_scale = draw_scale;
    // Halving draw_scale turns doubled coordinates back to screen size. It is restored at the end,
    // and there is no return in between.
    draw_scale = saved_scale * 0.5f;

    double pen_x = 2.0 * command.x;
    double baseline = 2.0 * command.y;
    if (command.centred) {
        Span span = lay_out(entry, command.text);
        // Centring moves the pen left by half the ink width, and moves the baseline by half of
        // (ascent + descent) at this scale.
        pen_x = 2.0 * command.x - std::trunc((span.xmax - span.xmin) * 0.5);
        baseline = 2.0 * command.y + std::trunc(double(float(t.ascent + t.descent) * entry.scale * 0.5f));
    }
    const float anchor_x = float(2 * command.x);
    const LetterEffectState* effect = command.effect;
    uint8_t type = effect ? effect->type : uint8_t(letter_effect_none);
    uint32_t end_byte = command.end_byte < 0 ? command.text.size() : uint32_t(command.end_byte);
    uint32_t letter = 0;
    // mark_sum grows by 1.3 times the height of each stacked mark drawn above the baseline, so a
    // run of marks is drawn with growing offsets. Any other drawable glyph resets both values, and
    // a glyph that cannot be drawn resets mark_sum.
    int32_t mark = 0, mark_sum = 0;

    const char* start = command.text.data();
    const char* end = start + command.text.size();
    for (const char* p = start; p < end;) {
        uint32_t at = uint32_t(p - start);
        int32_t cp;
        p = utf8_decode(p, end, cp);
        if (cp < 0) break;
        const Glyph& glyph = get_glyph(entry, cp);
        if (glyph.drawable) {
            if (is_stacked_mark(cp)) {
                mark = mark_sum;
                if (glyph.y1 < 0) mark_sum = int32_t(double(glyph.y0 - glyph.y1) * 1.3 + mark_sum);
            } else {
                mark = mark_sum = 0;
            }
            // Letters past max_effect_letters wrap around to earlier letter slots.
            const float* L = effect ? effect->letters[letter % max_effect_letters].L : nullptr;
            float x = float(pen_x), y = float(baseline), scale = 1, angle = 0;
            switch (type) {
            case letter_effect_congrats:
                // The pen is pulled toward the command's x by squeeze, which starts at 0.7 and
                // eases toward 1.
                x = anchor_x + (float(pen_x) - anchor_x) * effect->squeeze;
                scale = L[0];
                break;
            case letter_effect_wave:
                x = float(pen_x + std::trunc(2.0f * L[1]));
                y = float(baseline + std::trunc(2.0f * L[2]));
                scale = L[0];
                break;
            case letter_effect_ending:
                x = float(pen_x + std::trunc(2.0f * L[0]));
                y = float(baseline + std::trunc(2.0f * L[1]));
                angle = L[4];
                break;
            default: break;
            }
            GlyphBox box{float(glyph.x0) + x, float(glyph.y0) + y + float(mark), float(glyph.x1) + x,
                         float(glyph.y1) + y + float(mark)};
            // Scaling is about the box centre, so a letter grows in place.
            if (scale != 1) {
                float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
                box = {cx + (box.left - cx) * scale, cy + (box.top - cy) * scale, cx + (box.right - cx) * scale,
                       cy + (box.bottom - cy) * scale};
            }
            // Letters outside [first_byte, end_byte) are not drawn, but they still advance the
            // pen, so a partly shown text keeps its letter positions.
            if (at >= uint32_t(command.first_byte) && at < end_byte)
                draw_glyph_quad(box, glyph, command.red, command.green, command.blue, command.alpha, angle);
        } else {
            mark_sum = 0;
        }
        // Every decoded code point counts, even blank ones, so effect slots follow the text's
        // letters.
        ++letter;
        pen_x = std::trunc(pen_x + double(glyph.advance));
    }
    draw_scale = saved_scale;
}

// The queue is cleared even when no font is ready, so commands never carry over to the next frame.
void draw_text_commands() {
    TextService& t = text_service;
    if (t.font_loaded_before && t.font_ready)
        for (const TextCommand& command : t.commands) draw_text_command(command);
    t.commands.clear();
    t.overflow_logged = false;
}

// --- letter effects

LetterEffectState* letter_effect_for(const RuntimeString& text) {
    // The state is kept per effect_kind. The same text seen on this tick or the previous one
    // continues, stepping at most once per tick; anything else restarts it.
    TextService& t = text_service;
    LetterEffectState& state = t.effects[t.effect_kind];
    if (state.last_tick + 1 >= text_tick && state.text == text) {
        if (state.last_tick != text_tick) {
            state.last_tick = text_tick;
            step_letter_effect(state);
        }
        return &state;
    }
    state.start_tick = state.last_tick = text_tick;
    state.squeeze = 0;
    state.type = letter_effect_none;
    state.letter_count = 0;
    state.text = text;
    const RuntimeString& name = t.effect_name;
    // The effect name is read only on a restart, so changing it does not alter a running effect.
    uint8_t type = name == "wave" ? letter_effect_wave
                 : name == "congrats" ? letter_effect_congrats
                 : name == "ending" ? letter_effect_ending
                 : letter_effect_none;
    if (type == letter_effect_none) return &state;
    state.type = type;
    // Counts bytes, not code points, capped at max_effect_letters.
    state.letter_count = std::min(text.size(), max_effect_letters);
    if (type == letter_effect_congrats) state.squeeze = 0.7f;
    for (uint32_t i = 0; i < state.letter_count; ++i) {
        float* L = state.letters[i].L;
        switch (type) {
        case letter_effect_wave: {
            L[1] = L[2] = 0;
            // Wave letters get a random unit direction in L[3] and L[4], and a scale L[0] that
            // eases up from 0.
            float a = random_unit() * 6.2831855f;
            L[3] = std::cos(a);
            L[4] = std::sin(a);
            L[0] = 0;
            break;
        }
        case letter_effect_congrats:
            L[0] = 0;
            // L[1] is a start delay of up to 0.4, compared with the elapsed e in
            // step_letter_effect.
            L[1] = random_unit() * 0.4f;
            break;
        default: {  // ending
            L[0] = L[1] = 0;
            // Each ending letter drifts by velocities of ±0.3 in L[2] and L[3], and spins by L[5]
            // per step.
            L[2] = random_unit() * 0.6f - 0.3f;
            L[3] = random_unit() * 0.6f - 0.3f;
            L[4] = 0;
            float u = random_unit();
            float u2 = random_unit();
            L[5] = u * 0.5f - u2 * 0.5f;
            break;
        }
        }
    }
    return &state;
}

void step_letter_effect(LetterEffectState& state) {
    // e is the number of ticks since the effect started, times 0.016666668.
    float e = float(state.last_tick - state.start_tick) * 0.016666668f;
    switch (state.type) {
    case letter_effect_wave:
        for (uint32_t i = 0; i < state.letter_count; ++i) {
            float* L = state.letters[i].L;
            // Each letter moves along its own direction by a cosine of amplitude 1.25. The phase
            // is offset by L[3] * 100, so letters do not move in step.
            float w = std::cos(L[3] * 100.0f + 3.0f * e) * 1.25f;
            L[1] = L[3] * w;
            L[2] = w * L[4];
            L[0] = ease(L[0], 0.15);
        }
        break;
    case letter_effect_congrats:
        state.squeeze = ease(state.squeeze, 0.07);
        for (uint32_t i = 0; i < state.letter_count; ++i) {
            float* L = state.letters[i].L;
            // A letter's scale starts easing only once e reaches its delay.
            if (e >= L[1]) L[0] = ease(L[0], 0.1);
        }
        break;
    case letter_effect_ending:
        for (uint32_t i = 0; i < state.letter_count; ++i) {
            float* L = state.letters[i].L;
            // Each step adds a fifth of the velocity to the offset, and adds the spin rate to the
            // angle in degrees.
            L[0] += L[2] * 0.2f;
            L[1] += L[3] * 0.2f;
            L[4] += L[5];
        }
        break;
    default: break;
    }
}
