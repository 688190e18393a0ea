/*
 * Drives the text input through the entry points the game uses: SDL text, editing and key events
 * go to on_text_input_event, inputs start with a prepared text and title set on KekiObject, and
 * results are read after latch_text_input. Option strings set case, length limits and filtering,
 * and the composition is held apart from the entered text until committed. The keyboard tests
 * cover hit-testing in image pixels, held-key repeat and wrapping moves. The overlay tests read
 * the quads noted by the fixture's RenderNotes, with keyboard images written as PNGs into a
 * temporary folder entered through InFolder.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <system_error>
#include <vector>

#include "objects/keki_object.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "render/image.h"
#include "render/image_files.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"
#include "text_fixture.h"

namespace {
// Zeroes the event, then copies into the payload the type reads (text for SDL_TEXTINPUT, edit
// otherwise); copying at most size minus one bytes into the zeroed buffer keeps it NUL-terminated
// even for long pieces.
void send_text(Uint32 type, const char* text) {
    SDL_Event event{};
    event.type = type;
    char* target = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
    std::strncpy(target, text, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    on_text_input_event(event);
}
void type(const char* text) { send_text(SDL_TEXTINPUT, text); }
// An editing event carries the composition, which the input keeps apart from the entered text.
void compose(const char* text) { send_text(SDL_TEXTEDITING, text); }
// Only the pressed state and the key symbol are set; scancode and modifiers stay zero.
void press(SDL_Keycode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = code;
    on_text_input_event(event);
}
// The prepared text is set before starting because the start takes it up and leaves prepared_text
// empty, as the cases below check.
void start(const char* options, const char* prepared = "") {
    KekiObject::set_text_input_text(prepared);
    start_text_input(options);
}
}  // namespace

using TextInput = TextTest;

TEST_F(TextInput, OptionsFiltersCaseAndLength) {
    struct Case {
        const char* options;
        const char* prepared;
        std::vector<const char*> typed;
        const char* entered;
    };
    const Case cases[] = {
        {"upper,maxlen8", "", {"abc", "\xC3\x9F", "defghij", "k"}, "ABC\xC3\x9F" "DEFG"},
        {"upper,maxlen8", "", {"a long pasted piece of text"}, "A LONG P"},
        {"UPPER", "", {"abc"}, "abc"},  // option tokens are case-sensitive
        {"lower", "", {"\xC3\x80" "B"}, "\xC3\xA0" "b"},
        {"upper", "", {"a\xFF" "b"}, "A\xFF" "B"},  // a byte that is not UTF-8 is kept
        {"maxlen", "", {"abcdefghijk"}, "abcdefghijk"},  // no digits: ignored
        {"maxlen0", "", {"abc"}, ""},
        {"maxlen-3,upper", "", {"abc"}, ""},
        {"", "", {"a#b%c@d\\e{f}"}, "a?b?c?d?e?f?"},
        {"upper,maxlen5", "hello world", {}, "HELLO"},  // the prepared text passes the filters
        {"", "", {"ab", "\n", "c"}, "abc"},            // a lone line feed is ignored
    };
    for (const Case& c : cases) {
        // Needed because starting while an input runs keeps the running one, so without the reset
        // every case after the first would be ignored.
        text_input = TextInputState{};
        start(c.options, c.prepared);
        for (const char* piece : c.typed) type(piece);
        // The options and prepared text are streamed so a failing case can be told apart from the
        // others.
        EXPECT_EQ(text_input.entered.view(), c.entered) << c.options << " / " << c.prepared;
        EXPECT_TRUE(text_input.prepared_text.empty());
    }
}

TEST_F(TextInput, ReturnNeedsTheMinimumLengthEscapeAlwaysEnds) {
    start("minlen3");
    type("a");
    // One character is below minlen3, so Return is refused and the input stays active; Escape then
    // ends it whatever the length and leaves text_input_escape pending.
    press(SDLK_RETURN);
    EXPECT_TRUE(is_text_input_active());
    press(SDLK_ESCAPE);
    EXPECT_FALSE(is_text_input_active());
    EXPECT_EQ(text_input.pending_status, text_input_escape);

    // The result is visible for one tick after the latch.
    EXPECT_FALSE(text_input_cancelled());
    // The latch turns the pending status into the visible one; the next latch clears the status
    // and the entered text, so a result lasts exactly one latch.
    latch_text_input();
    EXPECT_TRUE(text_input_cancelled());
    EXPECT_FALSE(text_input_confirmed());
    EXPECT_EQ(get_entered_text().view(), "a");
    latch_text_input();
    EXPECT_FALSE(text_input_cancelled());
    EXPECT_TRUE(get_entered_text().empty());

    // This start begins a fresh input because the previous one ended at the Escape.
    start("minlen3");
    type("abc");
    press(SDLK_RETURN);
    latch_text_input();
    EXPECT_TRUE(text_input_confirmed());
    EXPECT_EQ(get_entered_text().view(), "abc");
}

TEST_F(TextInput, CompositionHoldsTheKeysAndPassesTheFilters) {
    start("upper,maxlen4");
    type("ab");
    // The composition is uppercased and cut so entered text plus composition stay within maxlen:
    // "AB" leaves room for two, so "cde" becomes "CD".
    compose("cde");
    EXPECT_EQ(text_input.composition.view(), "CD");  // cut at four in all
    // While a composition is non-empty these three keys are held back: the input stays active and
    // "AB" is untouched.
    press(SDLK_RETURN);
    press(SDLK_ESCAPE);
    press(SDLK_BACKSPACE);
    EXPECT_TRUE(is_text_input_active());
    EXPECT_EQ(text_input.entered.view(), "AB");
    // Committed text replaces the composition, which empties, and Backspace works again once it is
    // gone.
    type("c");
    EXPECT_TRUE(text_input.composition.empty());
    EXPECT_EQ(text_input.entered.view(), "ABC");
    press(SDLK_BACKSPACE);
    EXPECT_EQ(text_input.entered.view(), "AB");
}

TEST_F(TextInput, BackspaceRemovesWholeCharacters) {
    start("");
    // Backspace removes a whole UTF-8 sequence: the two-byte one goes in one press, as does the
    // four-byte one typed next; the last press meets an empty text and changes nothing.
    type("a\xC3\xA9");
    press(SDLK_BACKSPACE);
    EXPECT_EQ(text_input.entered.view(), "a");
    type("\xF0\x9F\x98\x80");
    press(SDLK_BACKSPACE);
    EXPECT_EQ(text_input.entered.view(), "a");
    press(SDLK_BACKSPACE);
    press(SDLK_BACKSPACE);
    EXPECT_TRUE(text_input.entered.empty());
}

TEST_F(TextInput, StartingWhileActiveKeepsTheRunningInput) {
    KekiObject::set_text_input_title("Name");
    start("maxlen3", "ab");
    KekiObject::set_text_input_title("Other");
    // Ignored because an input runs, yet this start still consumes the prepared text and title;
    // its options never apply, so upper stays off and "ab" is kept as maxlen3 allowed.
    start("upper", "xyz");
    EXPECT_EQ(text_input.shown_title.view(), "Name");
    EXPECT_EQ(text_input.entered.view(), "ab");
    EXPECT_TRUE(text_input.prepared_text.empty());
    EXPECT_TRUE(text_input.prepared_title.empty());
    EXPECT_FALSE(text_input.upper);
    // Events while no input runs change nothing.
    press(SDLK_ESCAPE);
    // The Escape just pressed has ended the input, so this piece is dropped and "ab" stays.
    type("q");
    EXPECT_EQ(text_input.entered.view(), "ab");
}

TEST_F(TextInput, TheObjectUpdateLatchesTicksAndKeepsAnUndrawnQueueForTheNextDraw) {
    // The width and collision pointer are checked first, as the update and draw below rely on the
    // object being fully made.
    auto* keki = pool_new<KekiObject>(keki_object_pool, 0, 0, 310);
    EXPECT_EQ(keki->width, 1000);
    EXPECT_EQ(keki->collision, &keki->shape);

    start("");
    type("hi");
    press(SDLK_RETURN);
    uint32_t tick = text_tick;
    // One update both advances text_tick by one and latches the input, so the Return pressed
    // before it reads as confirmed straight after.
    keki->update();
    EXPECT_EQ(text_tick, tick + 1);
    EXPECT_TRUE(text_input_confirmed());

    // Not drawn for many ticks (while an input runs the frame drawing skips the object): all
    // that was queued meanwhile is drawn at the next draw.
    KekiObject::draw_text("a", 16, 0, 0, 0, 0);
    keki->draw();
    // Updates without draws must not drop queued commands: the hundred from this loop stay queued
    // and the next draw emits one quad each.
    for (int tick = 0; tick < 100; ++tick) {
        KekiObject::draw_text("c", 16, 0, 0, 0, 0);
        keki->update();
    }
    EXPECT_EQ(text_service.commands.size(), 100u);
    // Cleared so only quads from the coming draw are counted.
    notes.quads.clear();
    keki->draw();
    EXPECT_EQ(notes.quads.size(), 100u);
    EXPECT_TRUE(text_service.commands.empty());
    keki->dispose();
}

TEST(KekiObjectClient, EachObjectStartsPollsAndStopsTheLevelClient) {
    // Static so the captureless lambdas handed to the client can reach it.
    static std::vector<char> calls;
    calls.clear();
    set_keki_level_client({[] { calls.push_back('s'); }, [] { calls.push_back('p'); }, [] { calls.push_back('x'); }});
    auto* keki = pool_new<KekiObject>(keki_object_pool, 0, 0, 310);
    keki->update();
    keki->update();
    keki->dispose();
    // The client's start runs once when the object is made, poll on each update and stop on
    // dispose: s, then p twice, then x.
    EXPECT_EQ(calls, (std::vector<char>{'s', 'p', 'p', 'x'}));
    // A client that cannot start is logged, and the object is made all the same.
    set_keki_level_client({[] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
                           nullptr, nullptr});
    // The start throws here, and this update and dispose run with null poll and stop callbacks.
    keki = pool_new<KekiObject>(keki_object_pool, 0, 0, 310);
    EXPECT_EQ(keki->width, 1000);
    keki->update();
    keki->dispose();
    // An empty client is set back so later objects are made without these callbacks.
    set_keki_level_client({});
}

// --- on-screen keyboard

TEST(Keyboard, LayoutGeometry) {
    const KeyboardLayout& k = keyboard_lower;
    struct Case {
        int32_t x, y;
        int code;  // -1 = no key
    };
    // Points are in keyboard image pixels: digit 1 covers x 1 to 71, x 72 is a gap before 2, code
    // 8 is Backspace, 13 is Return, reached at both y 80 and y 200, and 15 is Shift; x 972 is past
    // the right edge.
    const Case cases[] = {
        {1, 1, '1'},     {71, 71, '1'},  {72, 1, -1},   {75, 0, '2'},   {830, 10, 8},  {830, 200, 13},
        {830, 230, 15},  {75, 74, 'w'},  {750, 222, '!'}, {0, 296, ' '}, {971, 367, ' '}, {830, 80, 13},
        {825, 221, -1},  {972, 300, -1},
    };
    for (const Case& c : cases) {
        // The last argument says whether the case is fixed by the options; with true, Shift counts
        // as no key.
        const KeyboardKey* key = keyboard_key_at(k, c.x, c.y, false);
        EXPECT_EQ(key ? key->code : -1, c.code) << c.x << "," << c.y;
    }
    // The upper layout has the same geometry, with upper-case codes.
    EXPECT_EQ(keyboard_key_at(keyboard_upper, 75, 74, false)->code, 'W');
    EXPECT_EQ(keyboard_key_at(k, 830, 230, true), nullptr);  // Shift is no key while the case is fixed
}

TEST(Keyboard, HeldDirectionsRepeatAfterSixteenFramesThenEveryEight) {
    int32_t last = 0, counter = 0;
    std::vector<int> acted;
    // last and counter carry the held direction and frames held between calls; the direction acts
    // on the first frame, then at 16, then every eight frames.
    for (int frame = 0; frame < 41; ++frame)
        if (repeat_direction(1, last, counter)) acted.push_back(frame);
    EXPECT_EQ(acted, (std::vector<int>{0, 16, 24, 32, 40}));
    // Releasing returns 0, and a new direction acts at once rather than waiting sixteen frames.
    EXPECT_EQ(repeat_direction(0, last, counter), 0);
    EXPECT_EQ(repeat_direction(-1, last, counter), -1);
}

TEST(Keyboard, MovesWrapAndWideKeysAreCrossed) {
    text_input = TextInputState{};
    // Places the selection at a point in image pixels, moves it once inside the 972 by 368
    // keyboard and returns the code of the key now under it, or -1.
    auto move = [](int32_t kx, int32_t ky, int dx, int dy) {
        text_input.kx = kx, text_input.ky = ky;
        move_keyboard_selection(keyboard_lower, dx, dy, 972, 368, false);
        const KeyboardKey* key = keyboard_key_at(keyboard_lower, text_input.kx, text_input.ky, false);
        return key ? int(key->code) : -1;
    };
    EXPECT_EQ(move(1, 1, 1, 0), '2');
    EXPECT_EQ(move(830, 10, 1, 0), '1');   // right from Backspace wraps to the digit 1
    EXPECT_EQ(move(1, 1, -1, 0), 8);        // and back
    EXPECT_EQ(move(400, 300, 1, 0), ' ');   // the space bar holds left and right
    // kx stays 400, so moving along the bar does not shift the selection point.
    EXPECT_EQ(text_input.kx, 400);
    EXPECT_EQ(move(400, 300, -1, 0), ' ');
    EXPECT_EQ(move(400, 300, 0, -1), 'n');  // up leaves it
    EXPECT_EQ(move(400, 300, 0, 1), '6');   // down wraps to the top row
    EXPECT_EQ(move(830, 80, 0, 1), 15);     // Return is two rows high: the second look finds Shift
    // The second look puts ky at 228, which the lookup resolves to Shift.
    EXPECT_EQ(text_input.ky, 228);
    // With the case fixed, Shift is no key: no move.
    text_input.kx = 830, text_input.ky = 80;
    // Case fixed: the step below Return finds no key, so ky stays 80.
    move_keyboard_selection(keyboard_lower, 0, 1, 972, 368, true);
    EXPECT_EQ(text_input.ky, 80);
}

class TextInputOverlay : public TextTest {
protected:
    // A fresh folder per test, so ./Data/keyboard images exist only when a test writes them.
    TempFolder dir;
    InFolder inside{dir.path()};
    void SetUp() override {
        TextTest::SetUp();
        mouse_x = mouse_y = 0;
        mouse_table.count = 0;
        // Cached layout images and the missing flag are cleared so each test loads or logs anew.
        for (KeyboardLayout* layout : {&keyboard_lower, &keyboard_upper}) layout->image = nullptr, layout->missing_logged = false;
    }
    void TearDown() override {
        mouse_table.count = 0;
        TextTest::TearDown();
    }
    static void write_keyboard(const char* name) {
        // A flat grey RGBA image of 972 by 368, the size the layout geometry is given in.
        std::vector<unsigned char> pixels(972 * 368 * 4, 200);
        ASSERT_TRUE(create_directories("Data"));
        ASSERT_TRUE(stbi_write_png((std::string("Data/") + name + ".png").c_str(), 972, 368, 4, pixels.data(), 972 * 4));
    }
    // Glyphs and the keyboard are found by the texture slot their quads were drawn with.
    std::vector<RenderNotes::Quad> quads_with_slot(uint32_t slot) const {
        std::vector<RenderNotes::Quad> found;
        for (const auto& q : notes.quads)
            if (q.slot == slot) found.push_back(q);
        return found;
    }
};

TEST_F(TextInputOverlay, FadesInAndOut) {
    draw_text_input_overlay();
    EXPECT_TRUE(notes.quads.empty());
    start("");
    std::vector<float> fades;
    // Each draw steps the fade before drawing: 25 on the first frame, 43.75 on the second, 100 by
    // the twentieth.
    for (int frame = 0; frame < 20; ++frame) {
        draw_text_input_overlay();
        fades.push_back(text_input.fade);
    }
    EXPECT_FLOAT_EQ(fades[0], 25);
    EXPECT_FLOAT_EQ(fades[1], 43.75f);
    EXPECT_FLOAT_EQ(fades.back(), 100);
    // The dimming is a black rectangle over the whole picture with alpha = fade.
    EXPECT_EQ(notes.quads[0].colour, 25u << 24);
    EXPECT_EQ(notes.quads[0].slot, white_texture_slot);
    EXPECT_FLOAT_EQ(notes.quads[0].corners.x[2], 854);

    // After Escape only the dimming is drawn, its fade dropping from 100 to 75 on the first frame
    // and to 0 within thirty more.
    press(SDLK_ESCAPE);
    notes.quads.clear();
    draw_text_input_overlay();
    ASSERT_EQ(notes.quads.size(), 1u);  // only the dimming while it fades out
    EXPECT_EQ(notes.quads[0].colour, 75u << 24);
    for (int frame = 0; frame < 30; ++frame) draw_text_input_overlay();
    EXPECT_EQ(text_input.fade, 0);
}

TEST_F(TextInputOverlay, MissingKeyboardImageSkipsTheKeyboardWithOneLogLine) {
    std::string log;
    {
        StdoutCapture out;
        // Logging is forced on for the capture and then restored, so the result does not hang on
        // the global setting.
        bool was_enabled = log_enabled;
        log_enabled = true;
        start("");
        type("ab");
        for (int frame = 0; frame < 3; ++frame) draw_text_input_overlay();
        log_flush();
        log_enabled = was_enabled;
        log = out.text();
    }
    size_t first = log.find("Keyboard image missing, no on-screen keyboard: ./Data/keyboardlower.png");
    ASSERT_NE(first, std::string::npos);
    // Searching again past the first match proves the line appears once although three frames were
    // drawn.
    EXPECT_EQ(log.find("Keyboard image missing", first + 1), std::string::npos);
    // The text and its caret are still drawn.
    EXPECT_FALSE(quads_with_slot(get_glyph(font_size_entry(32), 'a').texture).empty());
}

TEST_F(TextInputOverlay, DrawsTheKeyboardTextAndCompositionAndTakesClicks) {
    // Only the upper image is needed, as the upper option makes the overlay use keyboard_upper.
    write_keyboard("keyboardupper");
    KekiObject::set_text_input_title("Name");
    start("upper");
    type("ab");
    compose("c");
    draw_text_input_overlay();

    // Entered text in white, the composition after it in light red.
    auto c_quads = quads_with_slot(get_glyph(font_size_entry(32), 'C').texture);
    ASSERT_EQ(c_quads.size(), 1u);
    EXPECT_EQ(c_quads[0].colour, 0xFF9696FFu);
    auto a_quads = quads_with_slot(get_glyph(font_size_entry(32), 'A').texture);
    ASSERT_EQ(a_quads.size(), 1u);
    EXPECT_EQ(a_quads[0].colour, 0xFFFFFFFFu);

    // The keyboard spans x 150 to 704, centred on y 340; the current key is lit additively.
    Image* image = load_image_file("./Data/keyboardupper.png", 0);
    ASSERT_NE(image, nullptr);
    auto keyboard = quads_with_slot(uint32_t(image->texture));
    ASSERT_EQ(keyboard.size(), 1u);
    // 554 / 972 gives a scale near 0.57; the scaled height 368 * 0.57 is about 209.7, so top is
    // 340 - 104.9, about 235.1, and the drawn y is truncated to 235.
    float scale = 554.0f / 972.0f, top = 340.0f - 368.0f * scale * 0.5f;
    EXPECT_FLOAT_EQ(keyboard[0].corners.x[0], 150);
    EXPECT_FLOAT_EQ(keyboard[0].corners.x[1], 704);
    EXPECT_FLOAT_EQ(keyboard[0].corners.y[0], float(int(top)));
    EXPECT_EQ(notes.linear_slots.back(), uint32_t(image->texture));
    // Shift is greyed (its image x 825 scaled from 150 is about 620) because the upper option
    // fixes the case, and the selected key gets an additive quad, effect 32, starting at x 150.
    bool greyed_shift = false, lit = false;
    for (const auto& q : notes.quads) {
        if (q.colour == 0xFF505050u && q.corners.x[0] == float(int(825 * scale + 150))) greyed_shift = true;
        if (q.effect == 32 && q.colour == 0xFF140000u && q.corners.x[0] == 150) lit = true;
    }
    EXPECT_TRUE(greyed_shift);
    EXPECT_TRUE(lit);

    // A click acts on the key selected before this frame's mouse movement.
    compose("");
    // Image point 110,110 maps to about x 212, y 297 on screen.
    mouse_x = int(150 + 110 * scale), mouse_y = int(top + 110 * scale);  // over W
    // This click acts on the key selected before the move, still 1, so "1" is entered, and the
    // same draw then moves the selection to W.
    on_mouse_button_event(1, true);
    draw_text_input_overlay();
    EXPECT_EQ(text_input.entered.view(), "AB1");
    const KeyboardKey* selected = keyboard_key_at(keyboard_upper, text_input.kx, text_input.ky, true);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->code, 'W');
    mouse_table.count = 0;
    mouse_x = int(150 + 74 * scale);  // the gap between 1 and 2: the selection stays on W
    mouse_y = int(top + 10 * scale);
    draw_text_input_overlay();
    // 212 and 297 map back through the scale and top to 108 in image pixels.
    EXPECT_EQ(text_input.kx, 108);  // where the mouse over W put it
    EXPECT_EQ(text_input.ky, 108);
    mouse_table.count = 0;
    on_mouse_button_event(1, true);
    draw_text_input_overlay();
    EXPECT_EQ(text_input.entered.view(), "AB1W");

    // The on-screen Return ends the input; the result is read after the next latch.
    text_input.kx = 830, text_input.ky = 100;
    mouse_table.count = 0;
    on_mouse_button_event(1, true);
    draw_text_input_overlay();
    EXPECT_FALSE(is_text_input_active());
    latch_text_input();
    EXPECT_TRUE(text_input_confirmed());
    EXPECT_EQ(get_entered_text().view(), "AB1W");
}

TEST_F(TextInputOverlay, TheOnScreenShiftSwapsTheLayoutsBothWaysAndBackspaceDeletes) {
    write_keyboard("keyboardlower");
    write_keyboard("keyboardupper");
    start("");
    type("ab");
    draw_text_input_overlay();
    // Without an upper option the lower layout is used first.
    ASSERT_EQ(text_input.layout, &keyboard_lower);
    struct Click {
        int32_t kx, ky;
        const char* entered;
        const KeyboardLayout* layout;
    } clicks[] = {
        {830, 230, "ab", &keyboard_upper},  // Shift
        {80, 80, "abW", &keyboard_upper},
        {830, 230, "abW", &keyboard_lower},
        {80, 80, "abWw", &keyboard_lower},
        {830, 10, "abW", &keyboard_lower},  // Backspace
    };
    for (const Click& c : clicks) {
        text_input.kx = c.kx, text_input.ky = c.ky;
        mouse_table.count = 0;
        on_mouse_button_event(1, true);
        draw_text_input_overlay();
        EXPECT_EQ(text_input.entered.view(), c.entered) << c.kx << "," << c.ky;
        EXPECT_EQ(text_input.layout, c.layout) << c.kx << "," << c.ky;
    }
    EXPECT_TRUE(is_text_input_active());
}
