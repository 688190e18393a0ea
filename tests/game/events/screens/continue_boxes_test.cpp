// The continue boxes of the main menu: shown by the "continue" button, filled from the settings
// file's last game, placed beside their button, and emptied when the menu goes.
#include "screen_fixture.h"

#include <filesystem>

#include "objects/ini.h"

namespace {

class ContinueBoxes : public ScreenTest {
protected:
    FrameObject* box = nullptr;
    FrameObject* button = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        INI* settings = newest_ini(f.instances_Ini_settings);
        settings->set_value(str_savegame, str_slot, 1);
        settings->set_string(str_savegame, str_world, RuntimeString("wood"));
        settings->set_string(str_slotnames, RuntimeString("1"), RuntimeString("Ann's game"));
        box = f.instances_Continue_box.newest;
        button = make(f.instances_Editor_editorbutton, 100, 120);
        give_picture(button, 60, 20);
        set_str(button, 0, str_continue);
        set_str(f.instances_Data_editor, 2, str_main);
    }
};

TEST_F(ContinueBoxes, AClickOnContinueFillsAndPlacesTheBox) {
    FrameObject* text = make(f.instances_Hud_customtext);
    set_str(text, 1, str_ContinueText);
    h.tick();
    EXPECT_FALSE(box->flags & object_visible);
    set_str(f.instances_Data_editor_2, 2, str_continue);
    h.tick();
    EXPECT_TRUE(box->flags & object_visible);
    EXPECT_EQ(num(box, 0), 1);
    EXPECT_EQ(num(box, 1), 1);
    EXPECT_EQ(str(box, 0), "wood");
    EXPECT_EQ(str(box, 1), "Ann's game");
    EXPECT_EQ(times_named("continuetext"), 1);
    EXPECT_EQ(position_x(box), 100 + 60 + 12);
    EXPECT_EQ(position_y(box), 120);
    h.tick();
    EXPECT_EQ(position_x(text), 100 + 60 + 12) << "the box's text goes with it";
    EXPECT_EQ(position_y(text), 120);
    EXPECT_EQ(times_named("continuetext"), 1) << "filled once";
}

TEST_F(ContinueBoxes, LeavingTheMainMenuHidesTheBoxesThenEmptiesThem) {
    set_str(f.instances_Data_editor_2, 2, str_continue);
    h.tick();
    FrameObject* text = make(f.instances_Letter);
    set_str(text, 0, str_ContinueText);
    set_num(f.instances_Continue_icon, 0, 1);  // its picture loaded
    set_str(f.instances_Data_editor, 2, RuntimeString("slots"));
    h.tick();
    // Shown boxes are put away at (247, -78) early in every tick and shown again only while the
    // continue button is selected or hovered in the main menu; hidden, they lose their texts and
    // are emptied in the same tick.
    EXPECT_FALSE(box->flags & object_visible);
    EXPECT_EQ(position_x(box), 247);
    EXPECT_TRUE(text->flags & object_destroyed);
    EXPECT_EQ(num(box, 0), 0);
    EXPECT_EQ(num(f.instances_Continue_icon, 0), 0) << "the icon is loaded again next time";
}

TEST_F(ContinueBoxes, TheIconComesFromTheWorldsFolderOnly) {
    std::filesystem::create_directories(game_folder.path() + "/Data/Worlds/wood");
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    ASSERT_NE(stbi_write_png((game_folder.path() + "/Data/Worlds/wood/icon.png").c_str(), 2, 2, 4, pixels, 8), 0);
    for (auto [world, loaded] : {std::pair{"../wood", 0}, std::pair{"wood", 1}}) {
        newest_ini(f.instances_Ini_settings)->set_string(str_savegame, str_world, RuntimeString(world));
        set_num(box, 0, 0);
        set_str(f.instances_Data_editor_2, 2, str_continue);
        h.tick();
        EXPECT_EQ(num(f.instances_Continue_icon, 0), loaded) << world;
        EXPECT_EQ(num(box, 0), 1) << "the box is filled all the same";
        h.tick();
        FrameObject* icon = f.instances_Continue_icon.newest;
        EXPECT_EQ(is_shown(icon), loaded == 1) << world;
        if (loaded) {
            EXPECT_EQ(position_x(icon), position_x(box));
        }
    }
}

}  // namespace
