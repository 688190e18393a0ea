#pragma once
// Bitmap-font text: glyph quads cut from font textures, laid out on lines with word wrap and
// alignment. The package holds no fonts, so the font list is empty in the game; text objects
// then hide themselves.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct Glyph {
    double advance_x = 0, advance_y = 0;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // ink box relative to the pen
    int32_t width = 0, height = 0;                      // quad size in pixels
    double offset_x = 0, offset_y = 0;                  // quad top-left at (pen x + ox, pen y - oy)
    double left_u = 0, top_v = 0, right_u = 0, bottom_v = 0;
    uint32_t texture_slot = 0;
};

struct TextBox {
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

struct TextPen {
    double x = 0, y = 0;
};

class Font {
public:
    int32_t size = 0;
    int32_t style = 0;  // style flag, compared by pick_font
    float line_height = 0;
    float ascent = 0;
    std::vector<std::unique_ptr<Glyph>> glyphs;  // a null entry is no glyph

    // Maps a code point to a glyph index; code points from 0x110000 up have no entry.
    void set_glyph_index(uint32_t code_point, int32_t index);
    // The glyph of a code point: its own, else glyph 0; null when there is none.
    const Glyph* find_glyph(uint32_t code_point) const;

    TextPen draw_text(TextPen pen, const char* text, int32_t count, double spacing_x, double spacing_y) const;
    TextBox measure_text(const char* text, int32_t count, TextPen pen, double spacing) const;
    float get_line_height() const { return line_height; }
    float get_ascent() const { return ascent; }

private:
    // Three levels of 128 entries, indexed by bits 14-20, 7-13 and 0-6 of the code point.
    using Level3 = std::array<int32_t, 128>;
    using Level2 = std::array<std::unique_ptr<Level3>, 128>;
    std::array<std::unique_ptr<Level2>, 128> glyph_map;
};

inline constexpr int32_t text_align_left = 1, text_align_centre = 2, text_align_right = 4,
                         text_align_justify = 8;

class TextLayout {
public:
    double x = 0, y = 0;  // the layout pen, relative to the text's origin
    const Font* font = nullptr;
    float wrap_width = 100.0f;
    int32_t alignment = text_align_left;  // low 4 bits
    float line_step = 1.0f;
    float paragraph_step = 1.6666666f;  // after a vertical tab

    void set_font(const Font* f) { font = f; }
    void set_width(float width) { wrap_width = width; }
    void draw(const char* text, int32_t count, TextPen origin);
    int32_t count_lines(const char* text, int32_t count);
    TextBox measure(const char* text, int32_t count);

private:
    template <class OnLine>
    int32_t lay_out(const char* text, int32_t count, OnLine&& on_line);
};

// RGBA bytes used for every glyph; the text objects set it before drawing.
extern uint32_t text_colour;
// Set by a text object that has already applied its own effect for the coming draw.
extern bool text_effect_bound;

// Reports whether the font list holds any font (the package is opened and closed, nothing read).
bool check_font_bank(const std::vector<Font*>& fonts);

// The bitmap fonts the text objects choose from; the package has none, so it stays empty.
std::vector<Font*>& font_list();
// The font of the list closest to a size: score |font size - size|, plus 200 when its style
// flag differs; the first of the lowest score wins. Null while the list is empty.
Font* pick_font(int32_t size, int32_t style);

// One code point of UTF-8 text, chosen by the lead byte alone; never reads past `end`.
uint32_t decode_utf8(const char*& p, const char* end);

// Draws one glyph's quad with its pen at (pen x, pen y), one pixel larger on every side.
void draw_glyph(const Glyph& glyph, double pen_x, double pen_y);
