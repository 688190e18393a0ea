#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/keki_object.h"
#include "objects/random.h"
#include "objects/utf8.h"
#include "platform/log.h"
#include "support/stdout_capture.h"
#include "text_fixture.h"

using KekiText = TextTest;

TEST_F(KekiText, MeasuresSpansAndTrailingSpaces) {
    EXPECT_EQ(measure_text(command("", 16)).width, 0);
    EXPECT_EQ(measure_text(command("", 16)).advance, 0);
    TextMeasure ab = measure_text(command("ab", 16));
    TextMeasure ab_space = measure_text(command("ab ", 16));
    EXPECT_GT(ab.width, 10);
    EXPECT_GT(ab_space.width, ab.width);
    EXPECT_EQ(ab_space.width, ab_space.advance);  // the trailing space ends the span
    TextMeasure spaces = measure_text(command("   ", 16));
    EXPECT_GT(spaces.width, 0);
    EXPECT_EQ(spaces.width, spaces.advance);
    // Twice the size, about twice the width.
    EXPECT_NEAR(measure_text(command("ab", 32)).width, 2 * ab.width, 2);
    EXPECT_EQ(KekiObject::get_text_width("ab ", 16), ab_space.width);
}

TEST_F(KekiText, CentringUsesTheMeasuredSpan) {
    draw_text_command(command("Hello", 20, 300, 100, true));
    auto [left, right] = ink_span();
    // Layout units are half game pixels: the ink is centred on 2 x 300.
    EXPECT_NEAR((left + right) / 2, 600, 3);

    notes.quads.clear();
    draw_text_command(command("Hello ", 20, 300, 100, true));
    auto [left2, right2] = ink_span();
    TextMeasure space = measure_text(command(" ", 20));
    EXPECT_NEAR(left - left2, space.advance, 2);  // half a space in layout units is a space in game pixels
    EXPECT_FLOAT_EQ(right - left, right2 - left2);
}

TEST_F(KekiText, DrawsAtHalfTheDrawScaleAndRestoresIt) {
    draw_scale = 3;
    draw_text_command(command("x", 16, 10, 20));
    ASSERT_EQ(notes.quads.size(), 1u);
    EXPECT_FLOAT_EQ(notes.quads[0].scale, 1.5f);
    EXPECT_FLOAT_EQ(draw_scale, 3);
    draw_scale = 1;
    // The glyph sits on the baseline at twice the game position.
    const RenderNotes::Quad& q = notes.quads[0];
    EXPECT_NEAR(q.corners.x[0], 20, 4);
    EXPECT_LT(q.corners.y[0], 40);
    EXPECT_NEAR(q.corners.y[2], 40, 2);
}

TEST_F(KekiText, ColoursAreClampedAndOnlyTheChosenBytesAreDrawn) {
    TextCommand c = command("abc", 16);
    c.red = 300, c.green = -5, c.blue = 128, c.alpha = 999;
    c.first_byte = 1, c.end_byte = 2;
    draw_text_command(c);
    ASSERT_EQ(notes.quads.size(), 1u);
    EXPECT_EQ(notes.quads[0].colour, 0xFF8000FFu);
    EXPECT_EQ(notes.quads[0].slot, get_glyph(font_size_entry(16), 'b').texture);
}

TEST_F(KekiText, GlyphsAreRasterisedOncePerSizeUntilTheFontChanges) {
    draw_text_command(command("abab", 16));
    draw_text_command(command("ba", 16));
    EXPECT_EQ(notes.textures_created, 2);
    EXPECT_EQ(notes.linear_slots.size(), 2u);
    draw_text_command(command("a", 17));
    EXPECT_EQ(notes.textures_created, 3);

    set_font(dejavu_sans);  // the same path: kept
    EXPECT_EQ(notes.textures_freed, 0);
    set_font(dejavu_mono);
    EXPECT_EQ(notes.textures_freed, 3);
    set_font(dejavu_sans);
    draw_text_command(command("a", 16));
    EXPECT_EQ(notes.textures_created, 4);
}

// Measuring makes no pictures, whatever the text: 500 letters at the largest size a text can have
// (scripts measure the texts they are given) leave the glyph table empty. A text measures the
// same before its pictures are made as after.
TEST_F(KekiText, MeasuringATextMakesNoGlyphs) {
    RuntimeString letters;
    for (int32_t cp = 0x100; cp < 0x100 + 500; ++cp) utf8_append(cp, letters);
    EXPECT_GT(measure_text(command(letters.c_str(), 512)).width, 0);
    EXPECT_EQ(notes.textures_created, 0);
    EXPECT_TRUE(font_size_entry(512).glyphs.empty());

    for (const char* text : {"ab c", "x\xF0\x9F\x98\x80y", "\xE2\x99\x84"}) {  // a space, two built-in symbols
        const TextMeasure before = measure_text(command(text, 24));
        draw_text_command(command(text, 24));
        const TextMeasure after = measure_text(command(text, 24));
        EXPECT_EQ(before.width, after.width) << text;
        EXPECT_EQ(before.advance, after.advance) << text;
    }
    EXPECT_GT(notes.textures_created, 0);
}

TEST_F(KekiText, BlankGlyphsAdvanceWithoutATexture) {
    const Glyph& space = get_glyph(font_size_entry(16), ' ');
    EXPECT_FALSE(space.drawable);
    EXPECT_GT(space.advance, 0);
    draw_text_command(command("a b", 16));
    EXPECT_EQ(notes.quads.size(), 2u);
}

TEST_F(KekiText, BuiltInSymbols) {
    struct Case {
        int32_t cp, size, width, advance;
    };
    const Case cases[] = {
        {0x1F600, 16, 28, 38}, {0x1F480, 40, 28, 38}, {0x2644, 22, 28, 20}, {0x2644, 23, 48, 40}, {0x264F, 23, 48, 40},
    };
    for (const Case& c : cases) {
        const Glyph& g = get_glyph(font_size_entry(c.size), c.cp);
        EXPECT_TRUE(g.drawable);
        EXPECT_EQ(g.x1 - g.x0, c.width) << std::hex << c.cp << std::dec << " size " << c.size;
        EXPECT_EQ(g.y1 - g.y0, c.width * 2 - (c.width == 28 ? 8 : 0)) << std::hex << c.cp;
        EXPECT_EQ(g.advance, float(c.advance));
    }
    EXPECT_EQ(get_glyph(font_size_entry(16), 0x1F608).x0, 2 * -3 + 6);
    // The top is 6 - h, raised by half the font's ascent: 1901 of 2048 units, at 32 and 46 pixels.
    EXPECT_EQ(get_glyph(font_size_entry(16), 0x1F600).y0, -32);
    EXPECT_EQ(get_glyph(font_size_entry(23), 0x2644).y0, -63);
}

TEST_F(KekiText, MissingFontLogsMeasuresZeroAndDrawsNothing) {
    std::string log;
    {
        StdoutCapture out;
        bool was_enabled = log_enabled;
        log_enabled = true;
        set_font("./Data/no-such-font.ttf");
        log_flush();
        log_enabled = was_enabled;
        log = out.text();
    }
    EXPECT_NE(log.find("Could not load font ./Data/no-such-font.ttf"), std::string::npos);
    EXPECT_FALSE(text_service.font_ready);

    EXPECT_EQ(KekiObject::get_text_width("abc", 16), 0);
    KekiObject::draw_text("abc", 16, 10, 10, 0, 0);
    draw_text_commands();
    EXPECT_TRUE(notes.quads.empty());
    EXPECT_TRUE(text_service.commands.empty());
    draw_text_command(command("abc", 16));
    EXPECT_TRUE(notes.quads.empty());
}

TEST_F(KekiText, QueueIsDrawnInOrderWithTheCurrentColour) {
    KekiObject::set_text_colour(10, 20, 30, 40);
    KekiObject::draw_text("a", 16, 0, 0, 0, 0);
    KekiObject::set_text_colour(255, 255, 255, 255);
    KekiObject::draw_centered_text("b", 16, 100, 0);
    ASSERT_EQ(text_service.commands.size(), 2u);
    EXPECT_FALSE(text_service.commands[0].centred);
    EXPECT_TRUE(text_service.commands[1].centred);
    draw_text_commands();
    ASSERT_EQ(notes.quads.size(), 2u);
    EXPECT_EQ(notes.quads[0].colour, 0x281E140Au);
    EXPECT_EQ(notes.quads[1].colour, 0xFFFFFFFFu);
    EXPECT_TRUE(text_service.commands.empty());
}

TEST_F(KekiText, AFullQueueDropsFurtherDrawsWithOneLogLineUntilItIsDrawn) {
    auto fill = [] {
        for (size_t i = 0; i < max_text_commands + 20; ++i) KekiObject::draw_text("a", 16, 0, 0, 0, 0);
    };
    std::string log;
    {
        StdoutCapture out;
        LogEnabledScope on;
        fill();
        EXPECT_EQ(text_service.commands.size(), max_text_commands);
        draw_text_commands();
        EXPECT_EQ(notes.quads.size(), max_text_commands) << "the kept ones are all drawn";
        KekiObject::draw_text("b", 16, 0, 0, 0, 0);
        EXPECT_EQ(text_service.commands.size(), 1u) << "a drawn queue takes draws again";
        fill();  // full again: logged again
        log_flush();
        log = out.text();
    }
    const std::string line = "Text queue full: 8192 draws wait; dropping more\n";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    size_t second = log.find(line, first + 1);
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_EQ(log.find(line, second + 1), std::string::npos) << "one line each time the queue fills";
    draw_text_commands();
}

TEST_F(KekiText, WaveTextPopsInWithinItsTicks) {
    seed_shared_random(1234);
    KekiObject::set_text_effect(1, "wave");
    auto queue_and_size = [&] {
        notes.quads.clear();
        TextCommand c = command("W", 40);
        c.effect = letter_effect_for(c.text);
        draw_text_command(c);
        return notes.quads.at(0).corners.x[1] - notes.quads.at(0).corners.x[0];
    };
    float full = get_glyph(font_size_entry(40), 'W').x1 - get_glyph(font_size_entry(40), 'W').x0;
    EXPECT_FLOAT_EQ(queue_and_size(), 0);  // first tick: scale 0
    float size = 0;
    for (int tick = 0; tick < 14; ++tick) {
        ++text_tick;
        size = queue_and_size();
    }
    EXPECT_NEAR(size / full, 0.9, 0.02);
    // Each letter trembles by at most 1.25 game pixels.
    const LetterState& letter = text_service.effects[1].letters[0];
    EXPECT_LE(std::hypot(letter.L[1], letter.L[2]), 1.25f + 1e-5f);
}

TEST_F(KekiText, EffectStatesAreSharedPerKindAndTick) {
    KekiObject::set_text_effect_5000(2, "congrats");
    LetterEffectState* a = letter_effect_for("Yes");
    LetterEffectState* b = letter_effect_for("Yes");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, &text_service.effects[5002]);
    EXPECT_EQ(a->type, letter_effect_congrats);
    EXPECT_FLOAT_EQ(a->squeeze, 0.7f);
    ++text_tick;
    letter_effect_for("Yes");
    letter_effect_for("Yes");
    EXPECT_FLOAT_EQ(a->squeeze, float(0.7 + 0.3 * 0.07));  // advanced once in the tick
    letter_effect_for("No");  // another text restarts it
    EXPECT_FLOAT_EQ(a->squeeze, 0.7f);
    EXPECT_EQ(a->start_tick, text_tick);
    text_tick += 2;  // a tick without the text restarts it too
    letter_effect_for("No");
    EXPECT_EQ(a->start_tick, text_tick);

    KekiObject::set_text_effect(3, "Wave");  // names are case-sensitive
    EXPECT_EQ(letter_effect_for("x")->type, letter_effect_none);
}

TEST_F(KekiText, EffectStepsDriftTurnAndGrowTheLetters) {
    // Ending: each step drifts by a fifth of the letter's velocity and turns by its spin.
    LetterEffectState ending;
    ending.type = letter_effect_ending;
    ending.letter_count = 1;
    ending.letters[0] = {{0, 0, 0.5f, -0.25f, 0, 3}};
    step_letter_effect(ending);
    step_letter_effect(ending);
    const float* L = ending.letters[0].L;
    EXPECT_EQ((std::vector<float>{L[0], L[1], L[4]}), (std::vector<float>{0.2f, -0.1f, 6}));

    // Congrats: a letter grows a tenth of the way to full size per step once its delay (in
    // seconds of ticks) has passed; a delay of 0 grows on the first step.
    LetterEffectState congrats;
    congrats.type = letter_effect_congrats;
    congrats.letter_count = 2;
    congrats.start_tick = congrats.last_tick = 5;
    congrats.letters[0] = {{0, 0.02f, 0, 0, 0, 0}};
    congrats.letters[1] = {{0, 0, 0, 0, 0, 0}};
    step_letter_effect(congrats);
    EXPECT_FLOAT_EQ(congrats.letters[0].L[0], 0);
    EXPECT_FLOAT_EQ(congrats.letters[1].L[0], 0.1f);
    congrats.last_tick = 7;
    step_letter_effect(congrats);
    EXPECT_FLOAT_EQ(congrats.letters[0].L[0], 0.1f);
    EXPECT_FLOAT_EQ(congrats.letters[1].L[0], 0.19f);
}

TEST_F(KekiText, LettersBeyondFortyReuseTheFirstRecords) {
    seed_shared_random(99);
    KekiObject::set_text_effect(0, "ending");
    std::string text(41, 'l');
    TextCommand c = command(text.c_str(), 16);
    c.effect = letter_effect_for(c.text);
    EXPECT_EQ(c.effect->letter_count, 40u);
    for (int tick = 0; tick < 10; ++tick) {
        ++text_tick;
        c.effect = letter_effect_for(c.text);
    }
    draw_text_command(c);
    ASSERT_EQ(notes.quads.size(), 41u);
    float advance = get_glyph(font_size_entry(16), 'l').advance;
    const RenderNotes::Quad& first = notes.quads[0];
    const RenderNotes::Quad& last = notes.quads[40];
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(last.corners.x[corner] - first.corners.x[corner], 40 * std::trunc(advance), 1e-3);
        EXPECT_FLOAT_EQ(last.corners.y[corner], first.corners.y[corner]);
    }
}

TEST_F(KekiText, MarksAboveTheBaselineStackUpwards) {
    // Two Thai marks that sit above the baseline, as a font would give them.
    FontSizeEntry& entry = font_size_entry(16);
    for (int32_t cp : {0x0E31, 0x0E34}) {
        Glyph& mark = entry.glyphs[cp];
        mark = Glyph{true, true, 0, 0, -30, 10, -20, 900};
    }
    draw_text_command(command("a\xE0\xB8\xB1\xE0\xB8\xB4", 16));
    ASSERT_EQ(notes.quads.size(), 3u);
    EXPECT_FLOAT_EQ(notes.quads[1].corners.y[0], -30);
    EXPECT_FLOAT_EQ(notes.quads[2].corners.y[0], -30 - 13);  // lifted by 1.3 x the first mark's height
    entry.glyphs.erase(0x0E31);
    entry.glyphs.erase(0x0E34);
}

TEST_F(KekiText, LetterEffectsMoveScaleSqueezeAndTurnEachLetter) {
    // A made-up glyph 40 wide and 20 high above the baseline, advancing 100 layout units.
    FontSizeEntry& entry = font_size_entry(16);
    entry.glyphs[0xE000] = Glyph{true, true, 100, 0, -20, 40, 0, 900};
    struct Case {
        const char* name;
        uint8_t type;
        float squeeze;
        LetterState second;
        std::vector<float> xs, ys;  // the second letter's four corners
    } cases[] = {
        // Moved by twice the offsets, cut toward 0, then a quarter turn about the box's centre.
        {"ending", letter_effect_ending, 0, {{3.4f, -2.6f, 0, 0, 90, 0}}, {216, 216, 236, 236}, {5, -35, -35, 5}},
        // Pulled halfway to the command's x (100), then drawn at half size about its centre.
        {"congrats", letter_effect_congrats, 0.5f, {{0.5f, 0, 0, 0, 0, 0}}, {160, 180, 180, 160}, {-15, -15, -5, -5}},
        {"wave", letter_effect_wave, 0, {{0.5f, 1.6f, -1.6f, 0, 0, 0}}, {213, 233, 233, 213}, {-18, -18, -8, -8}},
    };
    for (const Case& c : cases) {
        LetterEffectState state;
        state.type = c.type;
        state.squeeze = c.squeeze;
        state.letters[0] = {{c.type == letter_effect_congrats || c.type == letter_effect_wave ? 1.0f : 0, 0, 0, 0, 0, 0}};
        state.letters[1] = c.second;
        TextCommand command = text_command("\xEE\x80\x80\xEE\x80\x80", 16, 50, 0);
        command.red = 10, command.green = 20, command.blue = 30, command.alpha = 40;
        command.effect = &state;
        notes.quads.clear();
        draw_text_command(command);
        ASSERT_EQ(notes.quads.size(), 2u) << c.name;
        const QuadCorners& first = notes.quads[0].corners;  // unmoved, at the pen
        EXPECT_EQ((std::vector<float>{first.x[0], first.y[0], first.x[2], first.y[2]}),
                  (std::vector<float>{100, -20, 140, 0}))
            << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(notes.quads[1].corners.x[i], c.xs[size_t(i)], 1e-3) << c.name << " corner " << i;
            EXPECT_NEAR(notes.quads[1].corners.y[i], c.ys[size_t(i)], 1e-3) << c.name << " corner " << i;
        }
        for (const RenderNotes::Quad& q : notes.quads) EXPECT_EQ(q.colour, 0x281E140Au) << c.name;
    }
    entry.glyphs.erase(0xE000);
}
