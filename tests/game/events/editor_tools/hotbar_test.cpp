// The hotbar: choosing a slot by digit key, controller page or click, locking and clearing it, and
// its display: the marker on the current slot and the slide out of the map cursor's way.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

// Ten empty buttons at x 300 to 570, y 18, with value 1 holding the slot.
class Hotbar : public EditorToolTest {
protected:
    std::vector<FrameObject*> buttons;
    void SetUp() override {
        EditorToolTest::SetUp();
        for (int slot = 0; slot < 10; ++slot) {
            FrameObject* b = make("Editor_hotbarbutton", 300 + 30 * slot, 18);
            set_num(b, 1, slot);
            buttons.push_back(b);
        }
    }
    // The current slot, -1 when none is chosen.
    double slot() { return num(f.instances_Data_editor_4, 0); }
    // A shown selection: sized and of the select tool, as the selection events keep it.
    void select_cells() {
        // Value 21 is the one the paging step clears after its check.
        set_num(f.instances_Data_editor_2, 13, 4);
        set_num(f.instances_Data_editor_4, 19, 2);
        set_num(f.instances_Data_editor_4, 20, 2);
        set_num(f.instances_Data_editor_4, 21, 1);
    }
    // Sets a controller press flag of Data_controls_editor (`list` 1) or Data_controls_editor_3
    // (3) for one tick.
    void pad_press(int list, int k) {
        // The flag is set but not cleared here; the tick at the start of each step clears it.
        set_num(list == 1 ? f.instances_Data_controls_editor : f.instances_Data_controls_editor_3, k, 1);
        h.tick();
    }
};

// Each step starts from the slot the previous one left. Key 1 selects 0 and key 0 selects 9.
// Ctrl+4, the tutorial and paging with a selection or Shift keep 9. Paging on from 9 wraps to 0,
// and back from 0 wraps to 9.
TEST_F(Hotbar, SlotsAreChosenByDigitControllerPageAndClick) {
    struct Step {
        const char* how;
        std::function<void()> input;
        double expected;
        const char* sound;  // of five variants, or none
    } steps[] = {
        {"key 1", [&] { h.press_key(SDLK_1); h.tick(); h.release_key(SDLK_1); }, 0, "editor_chok"},
        {"key 0", [&] { h.press_key(SDLK_0); h.tick(); h.release_key(SDLK_0); }, 9, "editor_chok"},
        {"Ctrl+4", [&] { press_with(SDLK_4, SDLK_LCTRL); }, 9, nullptr},
        {"key 4 in the tutorial",
         [&] {
             // Value 22 of Data_editor_4 set to 1 marks the tutorial, in which the digit key
             // leaves the slot alone.
             set_num(f.instances_Data_editor_4, 22, 1);
             h.press_key(SDLK_4);
             h.tick();
             h.release_key(SDLK_4);
             set_num(f.instances_Data_editor_4, 22, 0);
         },
         9, nullptr},
        {"page on from 9", [&] { pad_press(1, 22); }, 0, "editor_chk"},
        {"page back from 0", [&] { pad_press(1, 23); }, 9, "editor_chk"},
        {"page with a selection", [&] { select_cells(); pad_press(1, 22); set_num(f.instances_Data_editor_4, 21, 0); }, 9,
         nullptr},
        {"page with Shift",
         [&] {
             h.press_key(SDLK_LSHIFT);
             h.tick();
             pad_press(1, 22);
             h.release_key(SDLK_LSHIFT);
         },
         9, nullptr},
        {"page on from none", [&] { set_num(f.instances_Data_editor_4, 0, -1); pad_press(1, 22); }, 0, "editor_chk"},
        {"page back from none", [&] { set_num(f.instances_Data_editor_4, 0, -1); pad_press(1, 23); }, 8, "editor_chk"},
    };
    for (Step& s : steps) {
        SCOPED_TRACE(s.how);
        h.tick();  // the controller's flags of the last step cleared
        if (s.sound) {
            // Steps that change the slot must play one of the sound's five variants; the others
            // just run their input.
            expect_shared_variant(s.input, s.sound, 5);
        } else {
            s.input();
        }
        EXPECT_EQ(slot(), s.expected);
    }
    // Six passes, one for each step with a sound, which are exactly the steps that changed the
    // slot.
    EXPECT_EQ(h.pass_count("loop_hotbar_updatetile"), 6);

    // The click on button 4 copies its name and its values 3 and 4 into the placer. Value 14 is
    // the click mark.
    set_str(buttons[4], 0, RuntimeString("object005"));
    set_num(buttons[4], 3, 2);
    set_num(buttons[4], 4, 6);
    set_num(buttons[4], 14, 1);
    // A menu cooldown of 3 makes the click do nothing, so the slot stays 8 from the last step.
    set_num(f.instances_Data_editor, 7, 3);
    h.tick();
    EXPECT_EQ(slot(), 8) << "not during the menu cooldown";
    set_num(f.instances_Data_editor, 7, 0);
    set_num(buttons[4], 14, 1);  // the click marks last one tick
    expect_shared_variant([&] { h.tick(); }, "editor_chok", 5);
    EXPECT_EQ(slot(), 4);
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), "object005");
    EXPECT_EQ(num(f.instances_Editor_levelplacer, 3), 2);
    EXPECT_EQ(num(f.instances_Editor_levelplacer, 4), 6);
    // The click is the seventh pass.
    EXPECT_EQ(h.pass_count("loop_hotbar_updatetile"), 7);
}

// Slot 3 holds object007 and its picture, so clearing can be checked on both.
TEST_F(Hotbar, TheControllerLocksAndClearsTheCurrentSlot) {
    FrameObject* thumbnail = make("Editor_thumbnail_hotbar");
    set_num(thumbnail, 1, 3);
    set_str(thumbnail, 0, RuntimeString("object007"));
    thumbnail->set_visible(true);
    set_str(buttons[3], 0, RuntimeString("object007"));
    set_num(buttons[3], 3, 4);
    set_num(buttons[3], 4, 5);
    pad_press(3, 5);
    EXPECT_EQ(instance_count(f.instances_Editor_flair), 0) << "no slot chosen";

    // Slot 3 is chosen, but the tutorial flag blocks the lock.
    set_num(f.instances_Data_editor_4, 0, 3);
    set_num(f.instances_Data_editor_4, 22, 1);
    pad_press(3, 5);
    EXPECT_EQ(num(buttons[3], 2), 0) << "not in the tutorial";
    set_num(f.instances_Data_editor_4, 22, 0);
    // The tick clears the press flag, so the next press counts as a new one.
    h.tick();
    // A lock plays one of four variants, sets value 2 to 1 and makes one flair on layer 2, not on
    // the button's layer.
    expect_shared_variant([&] { pad_press(3, 5); }, "editor_lock", 4);
    EXPECT_EQ(num(buttons[3], 2), 1);
    ASSERT_EQ(instance_count(f.instances_Editor_flair), 1);
    EXPECT_NE(buttons[3]->layer->index, 2);
    EXPECT_EQ(f.instances_Editor_flair.newest->layer->index, 2) << "the flair on the interface's layer";
    h.tick();
    // Flag 6 clears the slot: empty name, values 3 and 4 set to -1, and an empty, hidden picture,
    // while the lock stays.
    pad_press(3, 6);
    EXPECT_EQ(str(buttons[3], 0), "");
    EXPECT_EQ(num(buttons[3], 3), -1);
    EXPECT_EQ(num(buttons[3], 4), -1);
    EXPECT_EQ(num(buttons[3], 2), 1) << "the lock stays";
    EXPECT_EQ(str(thumbnail, 0), "");
    EXPECT_FALSE(thumbnail->flags & object_visible);
    h.tick();
    pad_press(3, 5);
    EXPECT_EQ(num(buttons[3], 2), 0) << "a second press unlocks";
}

// With no slot, the marker sits at (289, -54), above the screen; with a slot, it takes that
// button's x. It is shown in the editor and currobjlist menus and hidden in quickmenu.
TEST_F(Hotbar, TheMarkerSitsOnTheCurrentSlotOrAboveTheScreen) {
    FrameObject* marker = f.instances_Editor_currobjlist_selector.newest;
    ASSERT_NE(marker, nullptr);
    set_num(f.instances_Data_editor_4, 0, -1);
    h.tick();
    EXPECT_EQ(position_x(marker), 289);
    EXPECT_EQ(position_y(marker), -54);
    set_num(f.instances_Data_editor_4, 0, 2);
    h.tick();
    EXPECT_EQ(position_x(marker), position_x(buttons[2]));
    EXPECT_TRUE(is_shown(marker));
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    h.tick();
    EXPECT_TRUE(is_shown(marker));
    set_str(f.instances_Data_editor, 2, RuntimeString("quickmenu"));
    h.tick();
    EXPECT_FALSE(is_shown(marker));
}

// Each button shows its slot: animation 0 empty, 1 filled, 2 locked; the slot pictures sit on
// their buttons, and the upload menus hide them.
TEST_F(Hotbar, ButtonsShowTheirSlotsAndThePicturesFollow) {
    // Button 1 is filled, button 2 is locked and empty, and button 3 is locked and filled.
    set_str(buttons[1], 0, RuntimeString("object005"));
    set_num(buttons[2], 2, 1);
    set_str(buttons[3], 0, RuntimeString("object005"));
    set_num(buttons[3], 2, 1);
    // Every button is forced to animation 1 except button 1, forced to 0, so any update outside
    // the map view would show.
    for (FrameObject* b : buttons) sprite_of(b)->force_animation(1);
    sprite_of(buttons[1])->force_animation(0);
    // The picture for slot 4 starts at (0, 0), so its move onto button 4 is visible.
    FrameObject* picture = make("Editor_thumbnail_hotbar", 0, 0);
    set_num(picture, 1, 4);
    set_str(picture, 0, RuntimeString("object005"));
    set_str(f.instances_Data_editor, 2, RuntimeString("quickmenu"));
    h.tick();
    EXPECT_EQ(sprite_of(buttons[1])->current_animation, 0) << "only in the map view";
    set_str(f.instances_Data_editor, 2, str_editor);
    h.tick();
    EXPECT_EQ(sprite_of(buttons[0])->current_animation, 0);
    EXPECT_EQ(sprite_of(buttons[1])->current_animation, 1);
    EXPECT_EQ(sprite_of(buttons[2])->current_animation, 2);
    EXPECT_EQ(sprite_of(buttons[3])->current_animation, 2) << "a lock wins over the object";
    EXPECT_EQ((std::vector<int>{position_x(picture), position_y(picture)}),
              (std::vector<int>{position_x(buttons[4]), position_y(buttons[4])}));
    picture->set_visible(true);
    // Both upload menus hide the picture and the editor leaves it shown. It is shown again before
    // each menu, so each check starts from the same state.
    for (const char* menu : {"upload_do", "upload_do_ask", "editor"}) {
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        h.tick();
        EXPECT_EQ(bool(picture->flags & object_visible), std::string(menu) == "editor") << menu;
        picture->set_visible(true);
    }
}

// Halving toward 10 and back toward 18 truncates: once slid up, the hotbar rests at 17.
TEST_F(Hotbar, TheHotbarSlidesOutOfTheTopRowsAndRestsAt17) {
    // Value 12 of Data_general is the level height that set_map_size writes: 20 here, 18 further
    // down.
    set_num(f.instances_Data_general, 12, 20);
    set_num(f.instances_Data_sprite, 8, 24);
    // The map cursor on the map's first inner row, its frame y at `y`: the map's top is moved to
    // put it there.
    auto cursor_y = [&](int y) {
        f.instances_Game_topleft.newest->set_y(y - 36);
        cursor_at(1, 1);
    };
    auto ys = [&](int ticks) {
        std::vector<int32_t> out;
        for (int i = 0; i < ticks; ++i) {
            h.tick();
            out.push_back(position_y(buttons[0]));
        }
        return out;
    };
    FrameObject* indicator = make("Editor_toolindicator", 700, 18);
    cursor_y(48);
    // In the top rows, y halves toward 10 with truncation: (18+10)/2=14, (14+10)/2=12,
    // (12+10)/2=11, (11+10)/2=10.
    EXPECT_EQ(ys(5), (std::vector<int32_t>{14, 12, 11, 10, 10}));
    EXPECT_EQ(position_y(indicator), 10) << "the tool indicator goes along";
    cursor_y(49);
    // Out of the top rows, it goes back toward 18: 14, 16, 17, then (17+18)/2=17.5 truncates to 17
    // and stays there.
    EXPECT_EQ(ys(5), (std::vector<int32_t>{14, 16, 17, 17, 17}));
    cursor_y(0);
    // From 17: (17+10)/2=13.5 gives 13.
    EXPECT_EQ(ys(1), (std::vector<int32_t>{13})) << "the first pixel row is a top row";
    cursor_y(-1);
    // From 13: (13+18)/2=15.5 gives 15.
    EXPECT_EQ(ys(1), (std::vector<int32_t>{15})) << "above the area";
    set_num(f.instances_Data_editor_4, 22, 1);
    cursor_y(0);
    // In the tutorial the hotbar stays at 15, moving neither up nor on toward 18.
    EXPECT_EQ(ys(1), (std::vector<int32_t>{15})) << "not up during the tutorial";
    set_num(f.instances_Data_editor_4, 22, 0);
    set_num(f.instances_Data_general, 12, 18);
    // At height 18 it stays at 15 wherever the cursor is.
    EXPECT_EQ(ys(2), (std::vector<int32_t>{15, 15})) << "only a level 20 tiles high";
    cursor_y(100);
    EXPECT_EQ(ys(2), (std::vector<int32_t>{15, 15}));
}

}  // namespace
