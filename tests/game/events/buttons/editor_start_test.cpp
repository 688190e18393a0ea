// The editor's entry menus: leaving for the title, the settings and the level-code menus opened
// from the start menu, the options stored in the settings file, the editor's default pad
// bindings, leaving the settings by edition, the help with its hotkey reference by input kind and
// page, the tutorials and the tutorial's report of marked buttons.
#include "button_fixture.h"

namespace {

class EditorStart : public EditorButtonTest {
protected:
    void SetUp() override {
        EditorButtonTest::SetUp();
        // Before each test the newest settings ini is loaded from ./SettingsC.txt, so setting()
        // reads what the presses store.
        newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    }
    // Reads a key from the editor section with -9 as the default, so a key that was never written
    // fails every 0 or 1 check.
    int32_t setting(const char* key) { return ini_value(f.instances_Ini_settings, str_editor, RuntimeString(key), -9); }
};

TEST_F(EditorStart, OptionsFlipAndAreStored) {
    struct Case {
        const char* button;
        const char* key;
        InstanceList& object;
        int k;
    };
    // Each row pairs a button with its key in the settings file and with the number that holds the
    // same value in memory.
    for (const Case& c : {Case{"editor_settings_advanced", "special", f.instances_Data_editor_2, 17},
                          Case{"editor_settings_mod", "mode", f.instances_Data_editor_2, 18},
                          Case{"editor_settings_tips", "tips", f.instances_Data_editor_4, 10},
                          Case{"editor_settings_slide", "slide", f.instances_Data_editor_4, 16},
                          Case{"editor_settings_music", "musictype", f.instances_Data_general_5, 12}}) {
        // From 0, two presses must give 1 and then 0, both in the file and in memory.
        set_num(c.object, c.k, 0);
        for (int expected : {1, 0}) {
            press_fresh("editor_start_settings", c.button);
            EXPECT_EQ(setting(c.key), expected) << c.button;
            EXPECT_EQ(num(c.object, c.k), expected) << c.button;
            // The selection shown is the value plus one: 2 after switching on and 1 after
            // switching off.
            EXPECT_EQ(times_called("makeselection(table {string , string " + std::string(c.button) + "}, integer " +
                                   std::to_string(expected + 1) + ")"),
                      1)
                << c.button;
        }
    }
}

TEST_F(EditorStart, ReturnFromTheSettingsPlacesTheCursorByEdition) {
    set_num(f.instances_Data_editor, 7, 3);  // the first "return" ignores the lock
    // With the default edition string, this return puts the cursor on row 4.
    press("editor_start_settings", "return");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 4);
    // Setting string 5 of Data_general to str_n changes the row that the next return chooses to 3.
    set_str(f.instances_Data_general, 5, str_n);
    press_fresh("editor_start_settings", "return");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 3);
    // This return also sets the lock to 5.
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
}

TEST_F(EditorStart, ATutorialClosesBothMenusAndStartsByName) {
    // The first tutorial closes two menus, changes to tutorial_intro and starts under the name
    // "intro".
    press_fresh("editor_start_settings_help", "editor_tutorial1");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()", "closemenu()", "changemenu(string tutorial_intro)",
                                                      "tutorial_start(string intro)"}));
    // The buttons editor_tutorial2 to editor_tutorial10 each start the tutorial named by the
    // button without its "editor_" prefix.
    for (int n = 2; n <= 10; ++n) {
        const std::string tutorial = "tutorial" + std::to_string(n);
        press_fresh("editor_start_settings_help", "editor_" + tutorial);
        EXPECT_EQ(times_called("tutorial_start(string " + tutorial + ")"), 1) << tutorial;
    }
}

TEST_F(EditorStart, AMarkedButtonReportsToARunningTutorialInsteadOfItsMenu) {
    // Marking the button with str_tutorial in its string 1 is what routes its press to a running
    // tutorial.
    set_str(button("editor_settings_tips"), 1, str_tutorial);
    // With the tutorial running (1 in number 22 of Data_editor_4), only tutorial_buttonpress is
    // called and makeselection is not. With 0, the menu makes its selection as usual.
    for (double running : {1.0, 0.0}) {
        set_num(f.instances_Data_editor_4, 22, running);
        press_fresh("editor_start_settings", "editor_settings_tips");
        EXPECT_EQ(times_called("tutorial_buttonpress(string editor_settings_tips)"), running == 1 ? 1 : 0);
        EXPECT_EQ(times_named("makeselection"), running == 1 ? 0 : 1);
    }
    // Not an instance: the press goes on to the menu.
    set_num(f.instances_Data_editor_4, 22, 1);
    set_num(f.instances_Data_editor, 7, 0);
    h.clear_records();
    // The press is written directly into the menu name (string 2 of Data_editor) and the button
    // name (string 2 of Data_editor_2), without any button instance that could carry the mark.
    set_str(f.instances_Data_editor, 2, RuntimeString("editor_start_settings"));
    set_str(f.instances_Data_editor_2, 2, RuntimeString("editor_settings_tips"));
    set_num(f.instances_Data_editor_2, 7, 0);
    set_num(f.instances_Data_general_4, 11, 0);
    // The button-press loop is run once, directly.
    f.run_loop<Loop::buttonpress>(1);
    EXPECT_EQ(times_named("tutorial_buttonpress"), 0);
    EXPECT_EQ(times_named("makeselection"), 1);
}

TEST_F(EditorStart, TheDefaultWorldOpensAtTheStoredPage) {
    set_num(f.instances_Data_editor_3, 3, 2);
    // The cursor starts away from row 0 in both numbers 1 and 2 of Data_editor_2, so the resets to
    // 0 checked below come from the presses.
    set_menu_cursor(1, 3);
    // The world as the scripts read it when they set it up.
    h.answer("worldinit", {"(function() seen = mmf.newObject(" + lua_number(fixed_value(f.instances_Data_general.newest)) +
                                 ").strings[2] end)()"});
    press_fresh("editor_start", "editor_start_level");
    // worldinit runs first, and then the level list opens on the stored page 2.
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"worldinit()", "changemenu(string level, integer 2)"}));
    EXPECT_EQ(str(f.instances_Data_general, 1), str_levels);
    EXPECT_EQ(h.results("seen"), std::vector<std::string>{"string levels"});
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
    set_menu_cursor(1, 3);
    press_fresh("editor_start", "editor_start_world");
    // The world list opens on page 0.
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string world, integer 0)"});
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
}

TEST_F(EditorStart, TheStartMenuLeadsToTheTitleTheSettingsAndTheLevelCodeMenus) {
    struct Case {
        const char* button;
        std::vector<std::string> calls;
        const char* opener;  // string 9 of Data_editor_3, for the level-code menus' way back
        bool selector_placed;
    };
    // The settings row opens a submenu and records no opener. The two level-code rows record
    // editor_start as the opener. The selector is shown in all three rows but placed at 169, -158
    // only for the first two.
    const Case cases[] = {
        {"editor_start_settings", {"submenu(string editor_start_settings)"}, "", true},
        {"customlevels_play_get", {"changemenu(string playlevels_getmenu)"}, "editor_start", true},
        {"editor_start_getlist", {"submenu(string playlevels_getlist)"}, "editor_start", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The opener, the page and the selector are reset for each row, so each check reflects
        // only that row's press.
        set_str(f.instances_Data_editor_3, 9, empty_string);
        set_num(f.instances_Data_editor_3, 3, 2);
        show_selector(false);
        press_fresh("editor_start", c.button);
        EXPECT_EQ(menu_calls(), c.calls);
        EXPECT_EQ(str(f.instances_Data_editor_3, 9), c.opener);
        FrameObject* selector = f.instances_Intro_selector.newest;
        EXPECT_TRUE(selector->flags & object_visible);
        if (c.selector_placed) {
            EXPECT_EQ(position_x(selector), 169);
            EXPECT_EQ(position_y(selector), -158);
        }
    }
    // The page is set to 2 at the start of every row, so only the last row's press, the code list,
    // can have left it at 0.
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 0) << "the code list opens at its first page";

    // The title group starts at 1 and number 2 of Data_general at 5. Return changes the number to
    // 4, clears the title group, puts the cursor on row 1 and targets "editor".
    f.group_title = 1;
    set_num(f.instances_Data_general, 2, 5);
    set_num(f.instances_Data_editor, 7, 3);  // "return" ignores the lock
    h.clear_records();
    press("editor_start", "return");
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(f.instances_Data_general, 2), 4);
    EXPECT_EQ(f.group_title, 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 1);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "editor");
}

TEST_F(EditorStart, DefaultPadRewritesTheEditorsBindings) {
    // The copy binding is first set to "b15", so the press must visibly rewrite it.
    ini_set_string(f.instances_Ini_settings, str_gamepad_editor, str_copy, RuntimeString("b15"));
    press_fresh("editor_start_settings", "editor_settings_defaultpad");
    EXPECT_TRUE(handled());
    // The default pad binding rewrites copy in the editor's gamepad section to "b1".
    EXPECT_EQ(ini_string(f.instances_Ini_settings, str_gamepad_editor, str_copy), "b1");
}

TEST_F(EditorStart, TheHotkeyReferenceOpensOnItsFirstPageAndKeepsTheInputKind) {
    set_str(f.instances_Data_general_5, 2, str_keyboard);
    // The help submenu is opened while the keyboard is the stored input kind.
    press_fresh("editor_start_settings", "editor_settings_help");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string editor_start_settings_help)"});

    set_num(f.instances_Data_editor_3, 3, 3);
    // The hotkey reference opens with the stored kind, "keyboard", and resets the page from 3 to
    // 0.
    press_fresh("editor_start_settings_help", "editor_settings_hotkeys");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string editor_hotkeys, string keyboard)"});
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 0);

    // The gamepad button reopens the reference for the gamepad and stores that kind in string 2 of
    // Data_general_5.
    press_fresh("editor_hotkeys", "gamepad");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string editor_hotkeys, string gamepad)"});
    EXPECT_EQ(str(f.instances_Data_general_5, 2), "gamepad") << "kept for the next opening";
    struct Case {
        const char* button;
        double page;
    };
    // The page buttons set pages 1, 2, 3 and 0, and each reopens the reference with the kind
    // chosen last, still the gamepad.
    for (const Case& c : {Case{"currobjlist", 1}, Case{"levellist", 2}, Case{"misc", 3}, Case{"editor", 0}}) {
        press_fresh("editor_hotkeys", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.page) << c.button;
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string editor_hotkeys, string gamepad)"});
    }
    press_fresh("editor_hotkeys", "keyboard");
    EXPECT_EQ(str(f.instances_Data_general_5, 2), "keyboard");

    for (const char* menu : {"editor_hotkeys", "editor_start_settings_help"}) {
        // Both returns only close, and each moves the cursor from row 9 to row 1.
        set_num(f.instances_Data_editor_2, 2, 9);
        press_fresh(menu, "return");
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"}) << menu;
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), 1) << menu;
    }
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "editor_settings_help");
}

}  // namespace
