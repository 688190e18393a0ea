// The editor's settings menu and its pickers: music, particles and palettes picked by their names
// (in subfolders too), the switches, the pages without a bound, and the one button that ignores
// the lock.
#include "button_fixture.h"

namespace {

class EditorSettingsMenu : public EditorButtonTest {
protected:
    // The value in number 15 of Data_editor_3 is the one the main menu's leave buttons read before
    // asking about unsaved changes.
    double unsaved() const { return num(f.instances_Data_editor_3, 15); }
};

TEST_F(EditorSettingsMenu, AMusicEntryGivesItsNameAndSource) {
    struct Case {
        const char* entry;
        const char* name;
        double source;
    };
    // The name joins a path only through the game's file-name door, when the music plays.
    set_str(f.instances_Data_general, 1, RuntimeString("wood"));
    // An entry is a file name with an optional comma and source. The name loses its extension,
    // whether .ogg or .wav. Without a comma the source is 0. "abcd,0", which has no extension,
    // gives an empty name. Subfolders and "../" stay in the name as given.
    for (const Case& c : {Case{"song.ogg,1", "song", 1}, Case{"abcd,0", "", 0}, Case{"a.ogg,0", "a", 0},
                          Case{"tune.wav", "tune", 0}, Case{"sub\\song.ogg,0", "sub\\song", 0},
                          Case{"../x.ogg,1", "../x", 1}}) {
        // Every field is reset before each row, so what is read afterwards can only come from this
        // row's press. The source starts at 1, so a row that expects 0 shows the press wrote it.
        set_str(f.instances_Data_editor_2, 6, RuntimeString("before"));
        set_str(f.instances_Data_general_2, 7, RuntimeString("before"));
        set_num(f.instances_Data_colours, 3, 1);
        set_num(f.instances_Data_editor_3, 15, 0);
        press_fresh("musicload", c.entry);
        EXPECT_TRUE(handled()) << c.entry;
        EXPECT_EQ(str(f.instances_Data_editor_2, 6), RuntimeString(c.name)) << c.entry;
        EXPECT_EQ(num(f.instances_Data_colours, 3), c.source) << c.entry;
        // Source 1 picks the music folder of the world named "wood", and source 0 picks the game's
        // own music folder.
        EXPECT_EQ(str(f.instances_Data_general_2, 7), RuntimeString(c.source == 1 ? "Data\\Worlds\\wood\\Music\\" : "Data\\Music\\"))
            << "the music folder, " << c.entry;
        // Picking music marks the level unsaved, even though the flag was cleared before the
        // press.
        EXPECT_EQ(unsaved(), 1) << c.entry;
        // The picker closes and then reopens the settings menu, in that order.
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()", "changemenu(string editorsettingsmenu)"}))
            << c.entry;
    }
}

TEST_F(EditorSettingsMenu, AParticleSetIsTheButtonsName) {
    struct Case {
        const char* button;
        const char* set;
    };
    // The button's name is the set, slashes included, and "none" gives an empty set.
    // levelparticles is called once with the same text, so "none" yields "levelparticles(string
    // )".
    for (const Case& c : {Case{"snow", "snow"}, Case{"none", ""}, Case{"sub/snow", "sub/snow"}}) {
        set_str(f.instances_Data_editor_2, 7, RuntimeString("before"));
        press_fresh("particlesload", c.button);
        EXPECT_TRUE(handled()) << c.button;
        EXPECT_EQ(str(f.instances_Data_editor_2, 7), RuntimeString(c.set)) << c.button;
        EXPECT_EQ(times_called("levelparticles(string " + std::string(c.set) + ")"), 1) << c.button;
    }
}

TEST_F(EditorSettingsMenu, APaletteLoadsWhileThePickerStaysOpen) {
    // The palette entry is loaded at once: the level is marked unsaved and updatecolours(true)
    // runs once. No menu closes, so the picker stays open for further choices.
    press_fresh("paletteload", "sub\\pal.png,1");
    EXPECT_EQ(unsaved(), 1);
    EXPECT_EQ(times_called("updatecolours(boolean true)"), 1);  // the palette loop took the entry
    EXPECT_EQ(times_named("closemenu"), 0);

    // A colour selector is made here so that the return can be seen to remove it.
    make(f.instances_Editor_colourselector);
    // Return from the palette picker closes it, reopens the settings menu and puts the cursor on
    // row 6.
    press_fresh("paletteload", "return");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()", "changemenu(string editorsettingsmenu)"}));
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 6);
    // The selector is only gone after the next tick, not right after the press.
    h.tick();
    EXPECT_FALSE(exists(f.instances_Editor_colourselector));
}

TEST_F(EditorSettingsMenu, ThePickersReturnToTheirOwnRow) {
    struct Case {
        const char* menu;
        double row;
    };
    // Each picker's return puts the cursor back on the row of its own settings button: 4 for music
    // and 5 for particles, next to the palette's 6. Unlike the palette, these two only close.
    for (const Case& c : {Case{"musicload", 4}, Case{"particlesload", 5}}) {
        set_num(f.instances_Data_editor_2, 2, 0);
        press_fresh(c.menu, "return");
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"}) << c.menu;
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.row) << c.menu;
        EXPECT_TRUE(handled()) << c.menu;
    }
}

TEST_F(EditorSettingsMenu, CloseMenuGoesBackToEditingAtTheMouse) {
    // With a tile size of 20 in number 9 of Data_general and the corner at 100, 40, the mouse at
    // 150, 105 lies at (150-100)/20 = 2.5 and (105-40)/20 = 3.25. These are taken down to the
    // expected cell 2, 3.
    set_num(f.instances_Data_general, 9, 20);
    FrameObject* corner = f.instances_Game_topleft.newest;
    corner->set_position(100, 40);
    h.move_mouse(150, 105);
    // The tick lets the harness take in the mouse move before the press reads it.
    h.tick();
    FrameObject* placer = make(f.instances_Editor_tileplacer);
    placer->set_visible(false);
    FrameObject* list_cursor = make(f.instances_Editor_currobjlist_selector);
    // Both the placer and the object list's cursor start hidden, so their being shown afterwards
    // comes from the close.
    list_cursor->set_visible(false);
    FrameObject* background = make(f.instances_Pausemenu_background);
    show_selector(true);
    press_fresh("editorsettingsmenu", "closemenu");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_EQ(num(placer, 1), 2);
    EXPECT_EQ(num(placer, 2), 3);
    EXPECT_TRUE(is_shown(placer));
    EXPECT_TRUE(is_shown(list_cursor));
    EXPECT_FALSE(is_shown(background));
    EXPECT_FALSE(is_shown(f.instances_Intro_selector.newest));
}

TEST_F(EditorSettingsMenu, PickerPagesHaveNoBound) {
    // From page 0, scroll_left goes to page -1 in every picker without stopping at the first page.
    // The picker is reopened on that page, with -854 in number 24 of Data_editor_2, 5 in number 14
    // of Data_general and "scroll_left" as the target.
    for (const char* menu : {"musicload", "particlesload", "paletteload"}) {
        set_num(f.instances_Data_editor_3, 3, 0);
        press_fresh(menu, "scroll_left");
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), -1) << menu;
        EXPECT_EQ(menu_calls(), std::vector<std::string>{std::string("changemenu(string ") + menu + ", integer -1)"});
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), -854) << menu;
        EXPECT_EQ(num(f.instances_Data_general, 14), 5) << menu;
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), RuntimeString("scroll_left")) << menu;
    }
}

TEST_F(EditorSettingsMenu, ASwitchPressedTwiceIsRestoredAndLeavesTheLevelUnchanged) {
    // The first press gives selection 2 and the second gives selection 1. The selection is always
    // the stored value plus one, 1 and then 0.
    for (int selected : {2, 1}) {
        press_fresh("editorsettingsmenu", "disableshake");
        EXPECT_EQ(num(f.instances_Data_general_5, 7), selected - 1);
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"makeselection(table {string , string disableshake}, integer " +
                                                         std::to_string(selected) + ")"});
    }
    // The switch is a setting rather than level data, so the level is never marked unsaved.
    EXPECT_EQ(unsaved(), 0);
}

TEST_F(EditorSettingsMenu, OnlyMapSetupActsWhileTheMenuIsLocked) {
    // The music picker's page, kept in number 3 of Data_editor_3, is set to 2 once for the whole
    // test.
    set_num(f.instances_Data_editor_3, 3, 2);
    for (const char* button : {"music", "mapsetup"}) {
        // The records are cleared at the start of each pass, so the check after the loop sees only
        // the mapsetup press.
        h.clear_records();
        // The lock is set again before each press, so mapsetup acts with the lock at 3.
        set_num(f.instances_Data_editor, 7, 3);
        press("editorsettingsmenu", button);
    }
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string mapsetup)"});
    EXPECT_TRUE(handled());
    press_fresh("editorsettingsmenu", "music");
    // The music picker opens on the stored page 2, while the particles picker opens without a
    // page.
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string musicload, integer 2)"});
    press_fresh("editorsettingsmenu", "particles");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string particlesload)"});
}

TEST_F(EditorSettingsMenu, TheLevelsTextsAreAskedForByKind) {
    struct Case {
        const char* button;
        double kind;
    };
    // Each text button writes its kind into number 3 of Data_editor (2, 9 and 16), opens the name
    // entry once and marks the level unsaved.
    for (const Case& c : {Case{"rename", 2}, Case{"author", 9}, Case{"subtitle", 16}}) {
        set_num(f.instances_Data_editor_3, 15, 0);
        press_fresh("editorsettingsmenu", c.button);
        EXPECT_EQ(num(f.instances_Data_editor, 3), c.kind) << c.button;
        EXPECT_EQ(h.call_count("getnamegivingtitle"), 1) << c.button;  // the name entry opened
        EXPECT_EQ(unsaved(), 1) << c.button;
        EXPECT_TRUE(handled()) << c.button;
    }
}

}  // namespace
