// Text and the text-input overlay drawn through the real renderer into a target and read back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "objects/keki_object.h"
#include "platform/files.h"
#include "support/render_fixture.h"
#include "support/temp_folder.h"
#include "text_fixture.h"

namespace {

// Pulls one 8-bit channel from a read-back word laid out as 0xAARRGGBB.
constexpr int channel(uint32_t colour, int shift) { return int(colour >> shift & 0xFF); }
constexpr int alpha_of(uint32_t c) { return channel(c, 24); }
constexpr int red_of(uint32_t c) { return channel(c, 16); }
constexpr int green_of(uint32_t c) { return channel(c, 8); }
constexpr int blue_of(uint32_t c) { return channel(c, 0); }

class TextPixels : public RenderTest {
protected:
    // Off-screen target all drawing goes to; use_target replaces it, 320 by 96 from SetUp.
    FBO target;
    int width = 0, height = 0;

    void SetUp() override {
        RenderTest::SetUp();
        // Text state is reset after the renderer starts, so glyph textures are made on the live
        // device.
        reset_text_state();
        set_font(dejavu_sans);
        ASSERT_TRUE(text_service.font_ready);
        use_target(320, 96);
    }
    void TearDown() override {
        reset_text_state();  // glyph textures go back while the renderer still runs
        RenderTest::TearDown();
    }

    void use_target(int w, int h) {
        while (bound_fbo) bound_fbo->unbind();
        target.destroy();
        width = w, height = h;
        draw_into(target, w, h);
    }
    Pixels pixels() { return read(target.surface); }

    // The box of every pixel the test counts as ink; left > right when there is none.
    struct InkBox {
        // Start values make a box that met no ink report empty.
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
        bool empty() const { return left > right; }
        // Right and bottom are inclusive, hence the +1: ink from x 10 to 19 centres on 15.
        float centre_x() const { return float(left + right + 1) * 0.5f; }
        float centre_y() const { return float(top + bottom + 1) * 0.5f; }
    };
    // Bounds are half-open, and a negative x2 or y2 means the whole target.
    InkBox ink(const Pixels& p, const std::function<bool(uint32_t)>& inked, int x1 = 0, int y1 = 0, int x2 = -1,
               int y2 = -1) const {
        if (x2 < 0) x2 = width;
        if (y2 < 0) y2 = height;
        InkBox box;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (inked(p.at(x, y))) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    InkBox ink(const Pixels& p) const {
        // Any alpha counts, since each test clears to transparent black first.
        return ink(p, [](uint32_t c) { return alpha_of(c) > 0; });
    }
};

TEST_F(TextPixels, InkStaysWithinTheMeasuredWidthAndSitsOnTheBaseline) {
    struct Case {
        const char* text;
        bool descends;  // ink below the baseline
    };
    const Case cases[] = {{"Hello", false}, {"Quillow 42", true}, {"a\xF0\x9F\x98\x80" "b", true}, {"T", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        device->clear(CLEAR_TARGET, 0, 0.0f, 0);
        const int x = 20, y = 60;
        draw_text_command(text_command(c.text, 20, x, y, false));
        // The same command is drawn and measured so ink can be checked against the measured width.
        const TextMeasure m = measure_text(text_command(c.text, 20, x, y, false));
        const InkBox box = ink(pixels());
        ASSERT_FALSE(box.empty());
        // The measured span starts at the pen (no glyph here reaches left of it) and ends at the last ink.
        EXPECT_GE(box.left, x - 1);
        EXPECT_LE(box.left, x + 3);
        EXPECT_LE(box.right, x + m.width + 1);
        EXPECT_GE(box.right, x + m.width - 2);
        if (!c.descends) {
            // Without descenders the lowest ink row is the one above the baseline y, within one.
            EXPECT_NEAR(box.bottom, y - 1, 1);
        }
        EXPECT_GT(box.top, y - 20);
    }
}

TEST_F(TextPixels, CentredTextIsSymmetricAroundItsCentre) {
    // A trailing space counts in the centred width but draws no ink, so the ink's centre moves
    // left by half its advance.
    const float space = float(measure_text(text_command(" ", 20, 0, 0, false)).advance);
    struct Case {
        const char* text;
        float shift;  // of the ink's centre from the given centre, in game pixels
    };
    const Case cases[] = {{"Hello", 0}, {"AB", 0}, {"Wave 12", 0}, {"Hello ", -space / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        device->clear(CLEAR_TARGET, 0, 0.0f, 0);
        draw_text_command(text_command(c.text, 20, 160, 48, true));
        const InkBox box = ink(pixels());
        ASSERT_FALSE(box.empty());
        EXPECT_NEAR(box.centre_x(), 160 + c.shift, 1.5);
        EXPECT_NEAR(box.centre_y(), 48, 2);
    }
}

TEST_F(TextPixels, TheCommandColourReachesThePixels) {
    struct Case {
        int32_t red, green, blue, alpha;
        uint32_t fullest;  // the most covered pixel as read back, 0xAARRGGBB
    };
    const Case cases[] = {
        {255, 0, 0, 255, opaque_red},
        {0, 255, 0, 255, opaque_green},
        {40, 80, 200, 255, 0xFF2850C8u},
        {300, -5, 128, 999, 0xFFFF0080u},  // clamped
        {255, 255, 255, 0, 0},             // alpha 0 draws nothing visible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << " " << c.green << " " << c.blue << " " << c.alpha);
        device->clear(CLEAR_TARGET, 0, 0.0f, 0);
        TextCommand command = text_command("M", 32, 20, 60, false);
        command.red = c.red, command.green = c.green, command.blue = c.blue, command.alpha = c.alpha;
        draw_text_command(command);
        const Pixels p = pixels();
        // The highest-alpha pixel is the solid interior of the M; with alpha 0 none beats the
        // initial 0, so fullest stays 0.
        uint32_t fullest = 0;
        for (uint32_t word : p.words)
            if (alpha_of(word) > alpha_of(fullest)) fullest = word;
        EXPECT_EQ(fullest, c.fullest);
    }
}

TEST_F(TextPixels, WithoutAFontNothingIsDrawn) {
    // The font fails to load, so the queued, centred and direct paths must all draw nothing.
    set_font("./Data/no-such-font.ttf");
    KekiObject::draw_text("abc", 16, 10, 40, 0, 0);
    KekiObject::draw_centered_text("abc", 16, 160, 40);
    draw_text_commands();
    draw_text_command(text_command("abc", 16, 10, 40, false));
    EXPECT_TRUE(ink(pixels()).empty());
}

// The overlay over a frame of opaque blue, in the game's 854 x 480 pixels.
class TextInputOverlayPixels : public TextPixels {
protected:
    TempFolder dir;
    InFolder inside{dir.path()};  // no keyboard images here
    void SetUp() override {
        TextPixels::SetUp();
        for (KeyboardLayout* layout : {&keyboard_lower, &keyboard_upper}) layout->image = nullptr, layout->missing_logged = false;
        use_target(854, 480);
    }
    Pixels frame() {
        // The background is redrawn each frame so the dimming never stacks over earlier frames;
        // this colour reads back as opaque_blue.
        draw_texture_rect(0, 0, 854, 480, 0xFFFF0000u, white_texture_slot);
        draw_text_input_overlay();
        return pixels();
    }
    static void type(const char* text, Uint32 type = SDL_TEXTINPUT) {
        SDL_Event event{};
        event.type = type;
        char* to = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
        std::strncpy(to, text, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        on_text_input_event(event);
    }
    static void escape() {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_ESCAPE;
        on_text_input_event(event);
    }
    static bool white(uint32_t c) { return red_of(c) > 250 && green_of(c) > 250 && blue_of(c) > 250; }
};

TEST_F(TextInputOverlayPixels, DimsInStepsDrawsTitleTextCaretAndCompositionAndFadesOut) {
    EXPECT_EQ(frame().at(5, 5), opaque_blue);  // no input, no overlay
    KekiObject::set_text_input_title("Name");
    start_text_input("");
    // The dimming is black at the fade's alpha: 25, 43, ... up to 100.
    EXPECT_NEAR(blue_of(frame().at(5, 5)), 255 - 25, 1);
    EXPECT_NEAR(blue_of(frame().at(5, 5)), 255 - 43, 1);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(text_input.fade, 100);

    type("ab");
    type("c", SDL_TEXTEDITING);
    const Pixels p = frame();
    EXPECT_NEAR(blue_of(p.at(5, 5)), 255 - 100, 1);
    EXPECT_EQ(red_of(p.at(5, 5)), 0);

    // The title, white, centred on (427, 40).
    const InkBox title = ink(p, [](uint32_t c) { return green_of(c) > 0; }, 0, 0, 854, 80);
    ASSERT_FALSE(title.empty());
    EXPECT_NEAR(title.centre_x(), 427, 1.5);
    EXPECT_NEAR(title.centre_y(), 40, 2);
    EXPECT_FALSE(ink(p, white, 0, 0, 854, 80).empty());

    // The entered text in white, then the composition in light red, then the caret in grey;
    // the three follow each other from left to right around x 427.
    TextCommand shown = text_command("abc", 32, 427, 140, true);
    const TextMeasure m = measure_text(shown);
    // The text starts at 427 - width/2, so the caret sits three pixels past the end of the
    // advance.
    const int caret = 430 + m.advance - m.width / 2;
    const InkBox entered = ink(p, white, 0, 100, 854, 180);
    auto light_red = [](uint32_t c) {
        return red_of(c) > 250 && std::abs(green_of(c) - 150) < 6 && std::abs(blue_of(c) - 150) < 6;
    };
    // Grey means equal red and green between 60 and 155, excluding white and the background.
    auto grey = [](uint32_t c) { return red_of(c) > 60 && red_of(c) == green_of(c) && red_of(c) < 155; };
    const InkBox composed = ink(p, light_red, 0, 100, 854, 180);
    const InkBox caret_box = ink(p, grey, caret - 1, 100, caret + 4, 180);
    ASSERT_FALSE(entered.empty());
    ASSERT_FALSE(composed.empty());
    ASSERT_FALSE(caret_box.empty());
    EXPECT_GE(entered.left, 427 - m.width / 2 - 1);
    EXPECT_LT(entered.right, composed.left);
    EXPECT_LT(composed.right, caret_box.left);
    EXPECT_EQ(caret_box.left, caret);
    // The caret is three pixels wide and spans rows about 122 to 157.
    EXPECT_EQ(caret_box.right, caret + 2);
    EXPECT_NEAR(caret_box.top, 122, 1);
    EXPECT_NEAR(caret_box.bottom, 157, 1);
    // No keyboard image: nothing drawn below the text.
    const uint32_t dimmed = p.at(5, 5);
    // Every pixel below row 200 must equal the dimmed colour.
    EXPECT_TRUE(ink(p, [dimmed](uint32_t c) { return c != dimmed; }, 0, 200, 854, 480).empty());

    type("", SDL_TEXTEDITING);  // Escape waits for the composition to end
    escape();
    const Pixels fading = frame();
    EXPECT_NEAR(blue_of(fading.at(5, 5)), 255 - 75, 1);
    EXPECT_TRUE(ink(fading, [](uint32_t c) { return red_of(c) > 0; }).empty());  // the dimming only
    for (int i = 0; i < 20; ++i) frame();
    const Pixels done = frame();
    // Twenty more frames bring the fade to 0, leaving only the blue background.
    EXPECT_TRUE(ink(done, [](uint32_t c) { return c != opaque_blue; }).empty());
}

TEST_F(TextInputOverlayPixels, DrawsTheOnScreenKeyboardWithTheSelectedKeyLit) {
    std::vector<unsigned char> grey(972 * 368 * 4, 200);
    // Alpha is set to 255 so the keyboard is opaque and its grey reads back unblended.
    for (size_t i = 3; i < grey.size(); i += 4) grey[i] = 255;
    ASSERT_TRUE(create_directories("Data"));
    ASSERT_TRUE(stbi_write_png("Data/keyboardlower.png", 972, 368, 4, grey.data(), 972 * 4));
    start_text_input("");
    for (int i = 0; i < 20; ++i) frame();
    const Pixels p = frame();

    // 554 pixels wide from x 150, centred on y 340, over the dimming.
    const InkBox keyboard = ink(p, [](uint32_t c) { return std::abs(red_of(c) - 200) < 3; }, 0, 200, 854, 480);
    EXPECT_EQ(keyboard.left, 150);
    // 554 pixels from 150, inclusive, end at 703.
    EXPECT_EQ(keyboard.right, 703);
    EXPECT_NEAR(keyboard.centre_y(), 340, 1);
    // Row 200 lies above the keyboard's top near 235, so it shows the full dimming: 255 - 100 =
    // 155.
    EXPECT_NEAR(blue_of(p.at(427, 200)), 155, 1);

    const KeyboardKey* key = keyboard_key_at(keyboard_lower, text_input.kx, text_input.ky, false);
    ASSERT_NE(key, nullptr);
    // Scale and top are read from the state the overlay computed for this draw.
    const float scale = text_input.keyboard_scale, top = text_input.keyboard_top;
    const int x1 = int(float(key->x1) * scale + 150), x2 = int(float(key->x2) * scale + 150);
    const int y1 = int(float(key->y1) * scale + top), y2 = int(float(key->y2) * scale + top);
    // The key's grey with blue added, inside a blue frame.
    const uint32_t lit = p.at((x1 + x2) / 2, (y1 + y2) / 2);
    // The additive quad raises blue from 200 to 220, leaving red and green at 200.
    EXPECT_EQ(lit, 0xFFC8C8DCu);
    const uint32_t frame = p.at(x1 - 1, (y1 + y2) / 2);
    EXPECT_EQ(red_of(frame), 0);
    EXPECT_EQ(blue_of(frame), 255);
    EXPECT_EQ(alpha_of(frame), 255);
}

}  // namespace
