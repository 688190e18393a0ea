// The title's menu buttons: the main menu's buttons, the world choosers "start_new" (with its
// remove mode, pages, slot choice and slot name) and "m_levelpacks" (a pack asking for its slot
// at the slot chosen last), leaving them with the general save file, the credits, "continue"
// acting once per run of updates, and the play-time tutorial panels.
#include "button_fixture.h"

namespace {

// Every test starts on the title: group_title is 1, number 2 of Data_general is 4 (the mode the
// main menu cases expect) and the general save file is open.
class TitleMenu : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        f.group_title = 1;
        set_num(f.instances_Data_general, 2, 4);
        open_save_file(str_BS_ke_DOT_ki);
    }
};

// Each button is handled, makes its one menu call, sets the mode (5 for editor, 1 for settings),
// hides the picture and zeroes the row; only settings clears group_title.
TEST_F(TitleMenu, MainMenuButtonsOpenTheirMenus) {
    struct Case {
        const char* button;
        const char* call;
        double mode;  // number 2 of Data_general afterwards
        uint8_t title_group;
    };
    // A picture of the title, hidden by every way out of the main menu.
    FrameObject* title_picture = create_instance(f.instances_Title_bigkeki, 0, 0, 2);
    for (const Case& c : {Case{"start", "submenu(string start_new)", 4, 1},
                          Case{"custom", "changemenu(string playlevels)", 4, 1},
                          Case{"editor", "changemenu(string editor_start)", 5, 1},
                          Case{"settings", "submenu(string settings)", 1, 0}}) {
        // Restored on each pass because the previous pass changed them.
        f.group_title = 1;
        set_num(f.instances_Data_general, 2, 4);
        title_picture->set_visible(true);
        set_menu_cursor(0, 7);
        h.clear_records();
        // The editor's way clears the level's objects, this button among them: it is still the
        // one the scripts hear of.
        const std::string pressed = fixed_arg(button(c.button));
        press("main", c.button);
        EXPECT_TRUE(handled()) << c.button;
        EXPECT_EQ(times_called(c.call), 1) << c.button;
        EXPECT_EQ(num(f.instances_Data_general, 2), c.mode) << c.button;
        EXPECT_EQ(f.group_title, c.title_group) << c.button;
        EXPECT_FALSE(is_shown(title_picture)) << c.button;
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0) << c.button;
        // The press must end with buttonclicked carrying the button's name and argument, recorded
        // after its menu call.
        EXPECT_EQ(h.calls.back().text(), "buttonclicked(string " + std::string(c.button) + ", " + pressed + ")")
            << "every pass ends by telling the scripts";
    }
    EXPECT_TRUE(ends_with(save_path(), "\\ke.ki")) << "the editor opens the general save file";
}

// Slot 2 in number 22 of Data_general_2 makes custom open "2ke.ki" and zero the follow-up in
// number 19. Quit sets f.quit, stays unhandled and only tells the scripts.
TEST_F(TitleMenu, CustomOpensTheSlotFileAndQuitEndsWithoutMarking) {
    set_num(f.instances_Data_general_2, 22, 2);
    set_num(f.instances_Data_general, 19, 4);
    press("main", "custom");
    EXPECT_TRUE(ends_with(save_path(), "\\2ke.ki")) << save_path();
    EXPECT_EQ(num(f.instances_Data_general, 19), 0) << "no transition's follow-up left";

    h.clear_records();
    press("main", "quit");
    EXPECT_EQ(f.quit, 1);
    EXPECT_FALSE(handled());
    EXPECT_EQ(h.call_names(), std::vector<std::string>{"buttonclicked"});
    EXPECT_EQ(num(button("quit"), 13), 5) << "the scripts see the button pressed for five ticks";
    f.quit = 0;
}

// While an Intro_gamejam instance exists, start does nothing and custom keeps the general file
// open even with slot 2 set.
TEST_F(TitleMenu, NothingActsWhileTheIntroPlays) {
    create_instance(f.instances_Intro_gamejam, 0, 0, 1);
    press("main", "start");
    EXPECT_FALSE(handled());
    EXPECT_EQ(times_called("submenu(string start_new)"), 0);
    set_num(f.instances_Data_general_2, 22, 2);
    press("main", "custom");
    EXPECT_TRUE(ends_with(save_path(), "\\ke.ki")) << "the slot's file is not opened";
}

// The part after the comma, "wood", becomes the world; the follow-up 4, a transition and the
// ingame menu come next, and row 3 goes to m_lastpack. In remove mode (number 1 of Data_editor)
// the same press stores the world for a delete question instead.
TEST_F(TitleMenu, AWorldButtonPlaysTheWorldOrAsksToEraseIt) {
    set_num(f.instances_Data_editor_2, 2, 3);
    press("start_new", "Wood Land,wood");
    EXPECT_EQ(str(f.instances_Data_general, 1), "wood");
    EXPECT_EQ(num(f.instances_Data_general, 19), 4);
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_EQ(times_called("changemenu(string ingame)"), 1);
    EXPECT_EQ(ini_value(f.instances_Ini_save, str_keki, str_m_lastpack, -1), 3) << "the cursor row is kept for the next visit";

    h.clear_records();
    // The first press left the lock set.
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_editor, 1, 1);  // remove mode
    press("start_new", "Wood Land,wood");
    EXPECT_EQ(str(f.instances_Data_editor_3, 2), "wood");
    EXPECT_EQ(times_called("submenu(string playlevels_pack_deleteconfirm)"), 1);
    EXPECT_EQ(times_called("dotransition()"), 0);
}

// For a slot without progress, "keki" asks about the intro and sets number 7 of Data_editor to 10.
TEST_F(TitleMenu, TheMainWorldOpensItsSlotOrAsksAboutTheIntro) {
    press("start_new", "Keki,keki");
    EXPECT_EQ(str(f.instances_Data_general, 1), "keki");
    EXPECT_EQ(times_called("submenu(string watchintro)"), 1) << "a slot without progress asks first";
    EXPECT_EQ(num(f.instances_Data_editor, 7), 10);
}

// Unlike the sprite picker, scroll_left steps from 0 to -1 and scroll_right steps from the last
// page 4 to 5. Only the double buttons are bounded: scroll_left2 goes from 3 to 0 and
// scroll_right2 from 2 to the last page 4.
TEST_F(TitleMenu, PageButtonsStepOrJumpWithinTheLastPage) {
    struct Case {
        const char* button;
        double page, last, expected, slide;
    };
    for (const Case& c : {Case{"scroll_left", 0, 4, -1, -854}, Case{"scroll_left2", 3, 4, 0, -854},
                          Case{"scroll_right", 4, 4, 5, 854}, Case{"scroll_right2", 2, 4, 4, 854}}) {
        h.clear_records();
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_3, 3, c.page);
        set_num(f.instances_Data_editor_3, 17, c.last);
        press("start_new", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.expected) << c.button;
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), c.slide) << c.button;
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), c.button);
        EXPECT_EQ(h.calls.front().text(), "changemenu(string start_new, integer " +
                                              std::to_string(int(c.expected)) + ")");
    }
}

// The first press enters remove mode and selects entry 2. The second, with the lock still set,
// changes nothing. After the lock is cleared, the third leaves remove mode with entry 1.
TEST_F(TitleMenu, RemoveTogglesTheModeAndWaitsForTheMenuLock) {
    press("start_new", "remove");
    EXPECT_EQ(times_called("makeselection(table {string , string remove}, integer 2)"), 1);
    press("start_new", "remove");
    EXPECT_EQ(num(f.instances_Data_editor, 1), 1) << "the lock of the first press holds the second";
    set_num(f.instances_Data_editor, 7, 0);
    press("start_new", "remove");
    EXPECT_EQ(times_called("makeselection(table {string , string remove}, integer 1)"), 1);
}

// The box holds world "wood" and slot 1, so continue opens "1ke.ki" and makes one transition. A
// second press in the same update makes none even with the lock cleared; after two ticks, a press
// acts again.
TEST_F(TitleMenu, ContinueActsOncePerRunOfUpdates) {
    FrameObject* box = create_instance(f.instances_Continue_box, 0, 0, 1);
    set_str(box, 0, RuntimeString("wood"));
    set_num(box, 1, 1);
    press("main", "continue");
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_TRUE(ends_with(save_path(), "\\1ke.ki"));
    set_num(f.instances_Data_editor, 7, 0);
    press("main", "continue");
    EXPECT_EQ(times_called("dotransition()"), 1) << "the same update";
    h.tick(2);
    set_num(f.instances_Data_editor, 7, 0);
    press("main", "continue");
    EXPECT_EQ(times_called("dotransition()"), 2);
}

// Starting in "1ke.ki" with remove mode on and row 4, return in either chooser reopens "ke.ki",
// ends remove mode, zeroes the row, closes the menu and sets the cursor to "start".
TEST_F(TitleMenu, TheWorldChoosersReturnToTheTitleWithTheGeneralFile) {
    for (const char* menu : {"start_new", "m_levelpacks"}) {
        SCOPED_TRACE(menu);
        open_save_file(str_BS_1ke_DOT_ki);
        set_num(f.instances_Data_editor, 1, 1);
        set_num(f.instances_Data_editor, 7, 3);  // no lock test
        set_num(f.instances_Data_editor_2, 2, 4);
        h.clear_records();
        press(menu, "return");
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
        EXPECT_TRUE(ends_with(save_path(), "\\ke.ki")) << save_path();
        EXPECT_EQ(num(f.instances_Data_editor, 1), 0) << "the remove mode ends";
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), "start");
    }
}

// lastslot=2 in the general file puts the slots cursor on row 2, while the world's row 3 is
// written as m_lastpack.
TEST_F(TitleMenu, APackOfTheMEditionAsksForItsSlotAtTheSlotChosenLast) {
    write_save("ke.ki", "[keki]\r\nlastslot=2\r\n");
    open_save_file(str_BS_ke_DOT_ki);
    set_num(f.instances_Data_editor_2, 2, 3);
    press("m_levelpacks", "Wood Land,wood");
    EXPECT_EQ(str(f.instances_Data_general, 1), "wood");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 2) << "the cursor on the slot chosen last";
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string slots)"});
    // The file on disk is read only after pending ini writes are flushed.
    flush_pending_ini_files();
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/ke.ki", "keki", "m_lastpack"), "3") << "the world's row is kept";
}

// With slot 1 and remove mode on, slot_change ends remove mode (entry 1) before opening
// slots_playlevels; slot 1 puts the cursor on button "2".
TEST_F(TitleMenu, TheSlotCanBeChangedOrRenamedFromTheWorldChooser) {
    set_num(f.instances_Data_general_2, 22, 1);
    set_num(f.instances_Data_editor, 1, 1);
    press("start_new", "slot_change");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"makeselection(table {string , string remove}, integer 1)",
                                                      "submenu(string slots_playlevels)"}));
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "2") << "the cursor on the current slot's button";

    // Gives slotnames a key "1" holding "Ann", and the scripted answer serves the name entry's
    // title call.
    newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    ini_set_string(f.instances_Ini_settings, str_slotnames, RuntimeString("1"), RuntimeString("Ann"));
    h.answer("getnamegivingtitle", {"'Slot name'", "''"});
    set_num(f.instances_Data_editor, 7, 0);
    h.clear_records();
    // Rename sets group_editor, sets number 3 of Data_editor to 15, asks for title 15 and starts
    // the entry on "Ann".
    press("start_new", "slot_rename");
    EXPECT_EQ(f.group_editor, 1);
    EXPECT_EQ(num(f.instances_Data_editor, 3), 15);
    EXPECT_EQ(times_called("getnamegivingtitle(integer 15)"), 1);
    EXPECT_EQ(text_input.entered, "Ann") << "the entry starts on the slot's name";
}

// From world "wood", credits set the follow-up to 15 and the transition flag to 1, switch the
// world to "keki" and start the transition.
TEST_F(TitleMenu, TheCreditsStartThroughTheTransitionInTheMainWorld) {
    set_str(f.instances_Data_general, 1, RuntimeString("wood"));
    press("main", "credits");
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(f.instances_Data_general, 19), 15);
    EXPECT_EQ(num(f.instances_Data_general, 18), 1);
    EXPECT_EQ(str(f.instances_Data_general, 1), "keki");
    EXPECT_EQ(times_called("dotransition()"), 1);
}

// Both panels close their menu and hide the background and the selector. Only mobile_tuto2 writes
// maptuto=1 and sets number 18 of Data_general_5; mobile_tuto1 runs first, so its expected 0 comes
// before that write.
TEST_F(TitleMenu, TheTutorialPanelsCloseAndTheMapPanelIsRemembered) {
    newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    f.group_title = 0;
    f.group_ingame = 1;
    FrameObject* background = make(f.instances_Pausemenu_background);
    for (const char* panel : {"mobile_tuto1", "mobile_tuto2"}) {
        SCOPED_TRACE(panel);
        background->set_visible(true);
        show_selector(true);
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        press(panel, "ok");
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
        EXPECT_FALSE(background->flags & object_visible);
        EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);
        const bool map_panel = std::string(panel) == "mobile_tuto2";
        EXPECT_EQ(ini_value(f.instances_Ini_settings, str_mobile, str_maptuto, 0), map_panel ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_general_5, 18), map_panel ? 1 : 0);
    }
    f.group_ingame = 0;
}

}  // namespace
