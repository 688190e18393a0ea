#include <gtest/gtest.h>

#include "render/bitmap_font.h"
#include "render/shader_fixture.h"

namespace {

// A font whose letters advance 10 with an ink box 8 wide and 10 high above the base line;
// spaces advance 10 with no ink; lines are 20 high.
struct TestFont {
    Font font;
    TestFont() {
        font.line_height = 20;
        font.ascent = 10;
        auto letter = [] {
            auto g = std::make_unique<Glyph>();
            g->advance_x = 10;
            g->min_x = 0, g->max_x = 8, g->min_y = -10, g->max_y = 0;
            g->width = 8, g->height = 10;
            g->offset_y = 10;
            g->right_u = g->bottom_v = 1;
            return g;
        };
        font.glyphs.push_back(letter());  // 0: what code points without a glyph of their own use
        font.glyphs.push_back(letter());  // 1: 'a'
        font.glyphs.push_back(std::make_unique<Glyph>());
        font.glyphs[2]->advance_x = 10;  // 2: space
        font.glyphs.push_back(letter());  // 3: ideographic comma
        font.glyphs.push_back(nullptr);   // 4: no glyph
        font.set_glyph_index('a', 1);
        font.set_glyph_index(' ', 2);
        font.set_glyph_index(0x3001, 3);
        font.set_glyph_index('z', 4);
    }
};

TextLayout layout_for(const Font& font, float width, int32_t alignment = text_align_left) {
    TextLayout layout;
    layout.set_font(&font);
    layout.set_width(width);
    layout.alignment = alignment;
    return layout;
}

}  // namespace

TEST(BitmapFont, DecodingAndGlyphLookup) {
    const char text[] = "a\xC3\xA9\xE3\x80\x81\xF0\x9F\x98\x80\x80\xE3";
    const char* p = text;
    const char* end = text + sizeof text - 1;
    std::vector<uint32_t> cps;
    while (p < end) cps.push_back(decode_utf8(p, end));
    // A lone continuation byte is its own value; a sequence cut short by the end takes what is there.
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x3001, 0x1F600, 0x80, 0x03}));
    EXPECT_EQ(p, end);

    TestFont t;
    EXPECT_EQ(t.font.find_glyph('a'), t.font.glyphs[1].get());
    EXPECT_EQ(t.font.find_glyph('q'), t.font.glyphs[0].get());  // no entry: glyph 0
    EXPECT_EQ(t.font.find_glyph(0x110000), t.font.glyphs[0].get());
    EXPECT_EQ(t.font.find_glyph('z'), nullptr);  // an entry without a glyph
    t.font.set_glyph_index('y', 99);
    EXPECT_EQ(t.font.find_glyph('y'), nullptr);  // past the glyph array
    EXPECT_FALSE(check_font_bank({}));
}

TEST(BitmapFont, PickFontTakesTheClosestSizeAndPrefersTheStyle) {
    EXPECT_EQ(pick_font(18, 1), nullptr) << "the game's list is empty";
    Font small, large, bold_small, bold_large;
    small.size = 12, large.size = 24;
    bold_small.size = 12, bold_large.size = 24;
    bold_small.style = bold_large.style = 1;
    font_list() = {&small, &large, &bold_small, &bold_large};
    const struct {
        int32_t size, style;
        const Font* expected;
    } cases[] = {
        {13, 0, &small},      {23, 0, &large},       {18, 0, &small},  // a tie: the first of the list
        {18, 1, &bold_small}, {500, 1, &bold_large}, {30, 2, &large},  // no font has style 2
    };
    for (const auto& c : cases) EXPECT_EQ(pick_font(c.size, c.style), c.expected) << c.size << " " << c.style;
    font_list().clear();
}

TEST(BitmapFont, MeasureText) {
    TestFont t;
    const TextBox box = t.font.measure_text("aza", -1, {5, 100}, 2);
    EXPECT_DOUBLE_EQ(box.min_x, 5);
    EXPECT_DOUBLE_EQ(box.max_x, 5 + 10 + 2 + 8);  // 'z' has no glyph: no spacing, no advance
    EXPECT_DOUBLE_EQ(box.min_y, 90);
    EXPECT_DOUBLE_EQ(box.max_y, 100);
    const TextBox empty = t.font.measure_text(nullptr, 3, {5, 5}, 0);
    EXPECT_EQ(empty.max_x, 0);
    EXPECT_EQ(t.font.measure_text("aa", 0, {5, 5}, 0).max_x, 0) << "a count of 0 is no text";
}

TEST(BitmapFont, LineBreaks) {
    TestFont t;
    struct Case {
        const char* text;
        float width;
        int32_t lines;
        double max_x, max_y;  // of the measured text
    };
    const Case cases[] = {
        {"aaaa aaaa", 60, 2, 40, 20},        // wraps after the space (its empty box counts)
        {"aaaaaaaaaa", 45, 3, 38, 40},       // no space: before the character that passes
        {"aaaaaaaa", 38, 2, 38, 20},         // a line that ends exactly at the width stays whole
        {"aaa", 5, 3, 8, 40},                // a character wider than the width: one to a line
        {"aaa\xE3\x80\x8C" "aa", 45, 2, 28, 20},  // an opening bracket goes to the next line with what follows
        {"aaaa\xE3\x80\x81" "a", 45, 2, 48, 20},  // the ideographic comma stays past the width
        {"a\na", 100, 2, 8, 20},             // a line feed: one line height
        {"aa a\naaaaa", 45, 3, 38, 40},      // a break before the line feed is not one after it
        {"a\x0B" "a", 100, 2, 8, 20 * double(1.6666666f)},  // a vertical tab: a paragraph step
        {"", 100, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout = layout_for(t.font, c.width);
        EXPECT_EQ(layout.count_lines(c.text, -1), c.lines);
        const TextBox box = layout.measure(c.text, -1);
        EXPECT_DOUBLE_EQ(box.max_x, c.max_x);
        EXPECT_NEAR(box.max_y, c.max_y, 1e-6);
    }
    // Centre and right alignment place each line by what is left of the width.
    TextLayout centred = layout_for(t.font, 100, text_align_centre);
    EXPECT_DOUBLE_EQ(centred.measure("aa", -1).min_x, (100 - 18) * 0.5);
    TextLayout right = layout_for(t.font, 100, text_align_right);
    EXPECT_DOUBLE_EQ(right.measure("aa", -1).max_x, 100);
    // An empty line adds nothing to the measured box.
    EXPECT_DOUBLE_EQ(centred.measure("a\n\na", -1).min_x, (100 - 8) * 0.5);
}

TEST_F(ShaderTest, DrawTextAdvancesThePenWithSpacingBetweenCharacters) {
    add_pixel_shader(9, default_pixel_shader, {{ShaderSymbolSpec::sampler2d, "$texture", 0}});
    start();
    TestFont t;
    t.font.glyphs[1]->advance_y = 2;
    RenderNotes notes;
    render_notes = &notes;
    // 'z' has no glyph: nothing drawn and no advance, but the spacing after it counts.
    const TextPen pen = t.font.draw_text({10, 50}, "aza", -1, 3, 0.5);
    render_notes = nullptr;
    EXPECT_DOUBLE_EQ(pen.x, 10 + 10 + 3 + 3 + 10);
    EXPECT_DOUBLE_EQ(pen.y, 50 + 2 + 0.5 + 0.5 + 2);
    ASSERT_EQ(notes.quads.size(), 2u);
    // Quads one pixel larger than the glyph, whose top is 10 above the pen.
    EXPECT_EQ(notes.quads[0].corners.x[0], 9.0f);
    EXPECT_EQ(notes.quads[0].corners.y[0], 39.0f);
    EXPECT_EQ(notes.quads[0].corners.x[2], 19.0f);
    EXPECT_EQ(notes.quads[0].corners.y[2], 51.0f);
    EXPECT_EQ(notes.quads[1].corners.x[0], 25.0f);
    EXPECT_EQ(notes.quads[1].corners.y[0], 42.0f);
    EXPECT_EQ(notes.quads[1].effect, 116);
    EXPECT_EQ(current_effect, 0);
}

TEST_F(ShaderTest, JustifiedTextSpreadsAllButTheLastLine) {
    add_pixel_shader(9, default_pixel_shader, {{ShaderSymbolSpec::sampler2d, "$texture", 0}});
    start();
    TestFont t;
    TextLayout layout = layout_for(t.font, 65, text_align_justify);
    // Line 1 "aa aa " is 48 wide: its second word moves right by 17, to end at 65.
    layout.draw("aa aa aa", -1, {100, 100});
    layout_for(t.font, 65).draw("aa aa aa", -1, {100, 200});
    // Line 1 "aa  aa " is 58 wide: the gap goes before the word, not after each space.
    layout_for(t.font, 75, text_align_justify).draw("aa  aa aa", -1, {100, 300});
    EXPECT_EQ(current_effect, 0);
    const std::vector<uint32_t> pixels = read_target();
    const uint32_t lit = 0xFFFFFFFF, dark = 0xFF000000;
    // Glyph quads are one pixel larger than the glyph: a glyph at pen x covers x - 1 .. x + 8.
    EXPECT_EQ(at(pixels, 100 + 64, 95), lit);   // justified: the second word reaches the width
    EXPECT_EQ(at(pixels, 100 + 64, 195), dark);  // left-aligned: it ends at 48
    EXPECT_EQ(at(pixels, 100 + 47, 195), lit);
    EXPECT_EQ(at(pixels, 100 + 17, 115), lit);   // the last line stays left-aligned
    EXPECT_EQ(at(pixels, 100 + 25, 115), dark);
    EXPECT_EQ(at(pixels, 100 + 60, 295), lit);
    EXPECT_EQ(at(pixels, 100 + 76, 295), dark);
}
