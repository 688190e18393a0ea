// The direction bindings: held keys, a stick or the d-pad give two direction sets in Data_controls
// (x and y of set 1 in 1 and 2, of set 2 in 10 and 11, of the last writer in 18 and 19), and the
// latches of the previous tick keep each set from going diagonal.
#include <SDL.h>

#include "game/events/interface/binding_fixture.h"

namespace {

// Keyboard rows 0-7: right, up, left, down of set 1, then of set 2.
constexpr int keys[8] = {SDLK_RIGHT, SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_d, SDLK_w, SDLK_a, SDLK_s};
enum { right, up, left, down, right2, up2, left2, down2 };

class DirectionBindings : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        for (int row = 0; row < 8; ++row) cell(0, row, std::to_string(keys[row]).c_str());
    }
    // (x1, y1, x2, y2, x, y): numbers 1, 2, 10, 11, 18, 19.
    std::array<double, 6> directions() {
        std::array<double, 6> out{};
        int k = 0;
        for (int v : {1, 2, 10, 11, 18, 19}) out[size_t(k++)] = num(f.instances_Data_controls, v);
        return out;
    }
    using D = std::array<double, 6>;
};

TEST_F(DirectionBindings, HeldKeysGiveBothSetsAndTheLastWriter) {
    struct Case {
        std::vector<int> held;
        D expected;
    };
    const Case cases[] = {
        {{right}, {1, 0, 0, 0, 1, 0}},
        {{left}, {-1, 0, 0, 0, -1, 0}},
        {{up}, {0, -1, 0, 0, 0, -1}},
        {{down}, {0, 1, 0, 0, 0, 1}},
        {{right, left}, {-1, 0, 0, 0, -1, 0}},  // left comes later and wins
        {{up, down}, {0, 1, 0, 0, 0, 1}},
        {{right2}, {0, 0, 1, 0, 1, 0}},
        {{up2}, {0, 0, 0, -1, 0, -1}},
        {{down2}, {0, 0, 0, 1, 0, 1}},
        {{right, left2}, {1, 0, -1, 0, -1, 0}},  // 18 follows the last writer across the sets
        {{right, up2}, {1, 0, 0, -1, 1, -1}},    // each set has its own latch
    };
    for (const Case& c : cases) {
        for (int k : c.held) h.press_key(keys[k]);
        tick();
        EXPECT_EQ(directions(), c.expected) << "first of " << c.held.size() << " keys: row " << c.held[0];
        for (int k : c.held) h.release_key(keys[k]);
        tick(2);  // the latches settle back to 0
        EXPECT_EQ(directions(), (D{}));
    }
}

TEST_F(DirectionBindings, APerpendicularKeyWaitsForTheFirstToBeReleased) {
    struct Case {
        int first, second;
        D first_only, second_only;
    };
    const Case cases[] = {
        {right, up, {1, 0, 0, 0, 1, 0}, {0, -1, 0, 0, 0, -1}},
        {up2, right2, {0, 0, 0, -1, 0, -1}, {0, 0, 1, 0, 1, 0}},
        {right2, down2, {0, 0, 1, 0, 1, 0}, {0, 0, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        h.press_key(keys[c.first]);
        tick();
        h.press_key(keys[c.second]);
        for (int i = 0; i < 3; ++i) {
            tick();
            EXPECT_EQ(directions(), c.first_only) << c.first;
        }
        h.release_key(keys[c.first]);
        tick();
        EXPECT_EQ(directions(), (D{})) << "one tick with both axes 0";
        tick();
        EXPECT_EQ(directions(), c.second_only);
        h.release_key(keys[c.second]);
        tick(2);
    }
}

TEST_F(DirectionBindings, TwoAxesFromRestAlternateWhileBothAreHeld) {
    h.press_key(keys[right]);
    h.press_key(keys[up]);
    for (int i = 0; i < 4; ++i) {
        tick();
        EXPECT_EQ(directions(), (i % 2 == 0 ? D{1, -1, 0, 0, 1, -1} : D{})) << i;
        EXPECT_EQ(num(f.instances_Data_controls, 12), i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_controls, 13), i % 2 == 0 ? -1 : 0);
    }
}

TEST_F(DirectionBindings, KeysSetTheInputModeAndDownMarksTheEditorMenus) {
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.press_key(keys[down]);
    tick();
    EXPECT_EQ(num(f.instances_Data_controls_editor, 2), 0);
    EXPECT_EQ(num(f.instances_Data_controls_editor_3, 14), 1);
    h.release_key(keys[down]);
    h.press_key(keys[down2]);
    tick();
    EXPECT_EQ(num(f.instances_Data_controls_editor_3, 14), 0) << "only the first set's down";
}

TEST_F(DirectionBindings, TheDefaultStickAndDpadOfTheGamepad) {
    // The default bindings: "move" on axis 0 (so axis 1 is its y), "move2" on the d-pad.
    cell(1, 0, "a0");
    cell(1, 1, "dpad");
    set_num(f.instances_Data_controls, 16, 0);
    set_num(f.instances_Data_controls, 17, -1);  // what the set-up stores for "dpad"
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    tick();
    EXPECT_EQ(directions(), (D{1, 0, 0, 0, 1, 0}));
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    tick(2);
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    tick();
    EXPECT_EQ(directions(), (D{0, -1, 0, 0, 0, -1}));
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    tick(2);
    h.press_pad_button(pad_button_of(146));  // d-pad down: set 2
    tick();
    EXPECT_EQ(directions(), (D{0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(num(f.instances_Data_controls_editor, 2), 1) << "the gamepad leaves the input mode alone";
    h.release_pad_button(pad_button_of(146));
    tick(2);

    // "dpad" on set 1: the stick no longer moves it, the d-pad does.
    cell(1, 0, "dpad");
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    tick();
    EXPECT_EQ(directions(), (D{}));
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    h.press_pad_button(pad_button_of(145));
    tick();
    EXPECT_EQ(directions(), (D{1, 0, 1, 0, 1, 0}));
}

TEST_F(DirectionBindings, TheDpadDirectionsOfBothSets) {
    cell(1, 0, "dpad");
    cell(1, 1, "dpad");
    struct Case {
        int id;
        D expected;
    };
    const Case cases[] = {
        {145, {1, 0, 1, 0, 1, 0}},
        {147, {-1, 0, -1, 0, -1, 0}},
        {144, {0, -1, 0, -1, 0, -1}},
        {146, {0, 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        h.press_pad_button(pad_button_of(c.id));
        tick();
        EXPECT_EQ(directions(), c.expected) << c.id;
        h.release_pad_button(pad_button_of(c.id));
        tick(2);
    }
}

TEST_F(DirectionBindings, AnotherAxisPairAndTheGamepadGuard) {
    // Set 1 on axis 0 and set 2 on axis 2: each stick's four directions.
    cell(1, 0, "a0");
    cell(1, 1, "a2");
    set_num(f.instances_Data_controls, 16, 0);
    set_num(f.instances_Data_controls, 17, 2);
    struct Case {
        SDL_GameControllerAxis axis;
        int16_t value;
        D expected;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, {1, 0, 0, 0, 1, 0}},    {SDL_CONTROLLER_AXIS_LEFTX, -32768, {-1, 0, 0, 0, -1, 0}},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, {0, -1, 0, 0, 0, -1}},  {SDL_CONTROLLER_AXIS_LEFTY, 32767, {0, 1, 0, 0, 0, 1}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {0, 0, 1, 0, 1, 0}},   {SDL_CONTROLLER_AXIS_RIGHTX, -32768, {0, 0, -1, 0, -1, 0}},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, {0, 0, 0, -1, 0, -1}}, {SDL_CONTROLLER_AXIS_RIGHTY, 32767, {0, 0, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        h.move_pad_axis(c.axis, c.value);
        tick();
        EXPECT_EQ(directions(), c.expected) << c.axis << " " << c.value;
        h.move_pad_axis(c.axis, 0);
        tick(2);
    }
    h.set_focus(false);
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    h.press_key(keys[left]);
    tick();
    EXPECT_EQ(directions(), (D{})) << "nothing without the focus";
    h.release_key(keys[left]);
    h.set_focus(true);
    tick();
    EXPECT_EQ(directions(), (D{0, -1, 0, 0, 0, -1}));

    set_num(f.instances_Data_general_4, 23, 1);  // "disablegamepad"
    tick(2);
    EXPECT_EQ(directions(), (D{}));
    h.press_key(keys[left]);
    tick();
    EXPECT_EQ(directions(), (D{-1, 0, 0, 0, -1, 0})) << "the keys still work";
}

}  // namespace
