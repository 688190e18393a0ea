// The settings screen: a dragged slider changes its value at once and the settings file when the
// drag ends; the back control leaves the menu by game mode; the contrast palette switches once.
#include "screen_fixture.h"
#include "game/events/test_palette.h"

#include "objects/ini.h"
#include "platform/input.h"
#include "platform/window_state.h"

namespace {

class Settings : public ScreenTest {
protected:
    FrameObject* slider = nullptr;
    FrameObject* knob = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
        set_str(f.instances_Data_editor, 2, str_settings);
        set_num(f.instances_Data_sprite, 8, 150);  // the slider's length per unit of x scale
        slider = make(f.instances_Editor_slider, 200, 100);
        set_str(slider, 0, str_music);
        set_num(slider, 5, 70);
        set_num(slider, 6, 0);
        set_num(slider, 7, 100);
        knob = make(f.instances_Editor_sliderknob, 0, 0);
        set_num(knob, 1, fixed_value(slider));
    }
    int32_t left_edge() { return slider->get_box_edge(0); }
    std::string settings_file() {
        flush_pending_ini_files();
        return read_file_text("SettingsC.txt");
    }
};

TEST_F(Settings, ADraggedSliderWritesTheFileOnlyWhenReleased) {
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_3, 4), 70) << "the slider's value reaches the music volume";
    EXPECT_EQ(knob->x, 200 + 105) << "the knob sits on its slider at the value";
    EXPECT_EQ(num(knob, 17), 200 + 105) << "and slides with the menu from there";

    set_num(knob, 14, 1);  // pressed (what a click on the knob marks)
    h.move_mouse(left_edge() + 75 - f.camera_x, 100);
    h.press_mouse(1);
    h.tick();  // taken
    h.tick();  // dragged
    EXPECT_EQ(num(slider, 5), 50);
    EXPECT_EQ(times_named("slidermoved"), 1);
    EXPECT_EQ(h.calls.back().args[2], "integer 50");
    EXPECT_EQ(h.calls.back().args[3], "integer -20");
    EXPECT_EQ(settings_file().find("music=50"), std::string::npos) << "not while the drag lasts";

    h.release_mouse(1);
    h.tick();
    EXPECT_FALSE(flag(knob, 1));
    EXPECT_EQ(num(f.instances_Data_general_3, 4), 50);
    EXPECT_NE(settings_file().find("music=50"), std::string::npos) << settings_file();
    INI reader(0, 0, 117);
    reader.load(RuntimeString("./SettingsC.txt"), true);
    EXPECT_EQ(reader.get_value(str_settings, str_music, -1), 50);
}

TEST_F(Settings, AReleaseOutsideTheSettingsMenuEndsTheDragWithoutAWrite) {
    set_flag(knob, 1, true);
    set_str(f.instances_Data_editor, 2, RuntimeString("editorsettingsmenu"));
    h.move_mouse(left_edge() + 150 - f.camera_x, 100);
    h.tick();
    EXPECT_EQ(num(slider, 5), 100);
    EXPECT_FALSE(flag(knob, 1));
    EXPECT_EQ(settings_file().find("music="), std::string::npos);
}

TEST_F(Settings, BackLeavesByGameModeAndNotDuringATransition) {
    struct Case {
        double mode, transition;
        bool closes;
        double row;
        uint8_t title_group;
    };
    for (const Case& c : {Case{1, 0, true, 1, 1}, Case{0, 0, true, 3, 0}, Case{3, 0, true, 2, 0}, Case{0, 1, false, 7, 0},
                          Case{4, 0, false, 7, 1}}) {  // (the title menu's mode turns its group on)
        h.clear_records();
        f.group_title = 0;
        set_str(f.instances_Data_editor, 2, str_settings);
        set_num(f.instances_Data_general, 2, c.mode);
        set_num(f.instances_Data_general, 18, c.transition);
        set_num(f.instances_Data_editor_2, 2, 7);
        set_num(f.instances_Data_controls, 5, 1);
        set_num(f.instances_Data_general_2, 5, 1);  // navigation on: the title's cursor looks for its opener
        h.tick();
        EXPECT_EQ(times_called("closemenu()"), c.closes ? 1 : 0) << c.mode << " " << c.transition;
        EXPECT_EQ(times_called("findmenupos(string settings)"), c.mode == 1 ? 1 : 0) << c.mode;
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.row) << c.mode;
        EXPECT_EQ(f.group_title, c.title_group) << c.mode;
    }
}

// The contrast palette that the settings name may lie in a subfolder of the palettes folder; one
// whose path would leave the game's folder loads nothing.
TEST_F(Settings, TheContrastPaletteLoadsFromASubfolder) {
    write_png("Data/Palettes/sub/contrast.png", 3, 2, 0xFF0000FFu);
    auto* palette = static_cast<Active*>(f.instances_Data_colours.newest);
    Image*& shown = palette->animations->animations[0]->directions[0]->frames[0];
    Image* before = shown;  // the type's picture, given back at the end
    for (const char* name : {"sub/contrast.png", "../../../contrast.png"}) {
        palette->frame_image = nullptr;
        set_str(f.instances_Data_colours, 3, RuntimeString(name));
        set_num(f.instances_Data_colours, 1, 1);
        set_num(f.instances_Data_colours, 2, 0);
        f.contrast_on_load();
        bool loaded = palette->frame_image && palette->frame_image->width == 3 && palette->frame_image->height == 2;
        EXPECT_EQ(loaded, std::string(name) == "sub/contrast.png") << name;
    }
    shown = before;
    palette->frame_image = nullptr;
    palette->refresh_frame_image();
}

TEST_F(Settings, TheWindowFollowsTheFullscreenSetting) {
    for (bool on : {true, false}) {
        set_num(f.instances_Debug_list, 0, on ? 1 : 0);
        h.tick();
        EXPECT_EQ(num(f.instances_Debug_list, 5), on ? 1 : 0) << "applied";
        EXPECT_EQ(window_state.requested_fullscreen, on);
    }
}

// In play, the contrast palette switched off gives the level its own palette back.
TEST_F(Settings, ContrastOffInPlayLoadsTheLevelsOwnPalette) {
    set_num(f.instances_Data_general, 2, 0);
    set_num(f.instances_Data_colours, 1, 0);
    set_num(f.instances_Data_colours, 2, 1);  // the contrast palette shown
    h.answer("getpath", {"'Data\\\\'"});
    f.contrast_off_restore_level();
    EXPECT_EQ(num(f.instances_Data_colours, 2), 0);
    EXPECT_EQ(times_named("getpath"), 1);
    EXPECT_EQ(times_called("updatecolours(boolean false)"), 1);
}

TEST_F(Settings, TheContrastPaletteSwitchesOnceEachWay) {
    set_num(f.instances_Data_colours, 1, 1);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Data_colours, 2), 1);
    EXPECT_EQ(times_called("updatecolours(boolean false)"), 1);
    set_num(f.instances_Data_general, 2, 4);
    set_num(f.instances_Data_colours, 1, 0);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Data_colours, 2), 0);
    EXPECT_EQ(times_called("updatecolours(boolean false)"), 2);
}

}  // namespace
