// Rebinding prompts: the first key or controller press is taken for the action on screen, Escape
// clears a controller binding, and the binding menus' back waits out the rebinding delay.
#include "screen_fixture.h"

#include "objects/data_objects.h"
#include "objects/ini.h"

namespace {

// Fixture for the rebinding prompts; "undo" in Data_vars string 0 is the action being rebound, and
// action_button puts an editor button of that action on screen.
class Rebinding : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general, 14, 0);
        set_str(f.instances_Data_vars, 0, RuntimeString("undo"));
    }
    void action_button() { set_str(make(f.instances_Editor_editorbutton), 0, RuntimeString("undo")); }
};

TEST_F(Rebinding, AKeyInTheKeyboardPromptIsTakenOnlyForAnActionOnScreen) {
    set_str(f.instances_Data_editor, 2, str_change_keyboard);
    h.press_key('z');
    // Without an "undo" button the key is not taken and no menu closes.
    h.tick();
    EXPECT_EQ(times_named("closemenu"), 0);
    action_button();
    set_num(f.instances_Data_editor_2, 7, 1);  // taken even when the press was handled
    h.press_key('z');
    h.tick();
    EXPECT_EQ(times_named("closemenu"), 1);
    // Taking the key closes the prompt and leaves Data_general_2 number 21 at 19 after the tick.
    EXPECT_EQ(num(f.instances_Data_general_2, 21), 20 - 1);
}

TEST_F(Rebinding, AControllerButtonInTheControllerPromptIsTaken) {
    action_button();
    set_str(f.instances_Data_editor, 2, str_change_gamepad);
    set_num(f.instances_Data_general, 18, 1);  // not while a transition runs
    h.press_pad_button(2);
    h.tick();
    // Released before the next press, so that press is new and not a held button.
    h.release_pad_button(2);
    h.tick();
    EXPECT_EQ(times_named("closemenu"), 0);
    set_num(f.instances_Data_general, 18, 0);
    h.press_pad_button(2);
    h.tick();
    EXPECT_EQ(times_named("closemenu"), 1);
    EXPECT_EQ(num(f.instances_Data_general_2, 21), 20 - 1);
    h.tick();
    EXPECT_EQ(times_named("closemenu"), 1) << "a held button is no new press";
}

TEST_F(Rebinding, EscapeClearsAControllerBindingWithFocusOnly) {
    action_button();
    set_str(f.instances_Data_editor, 2, str_change_gamepad);
    newest_ini(f.instances_Ini_settings)->set_string(str_gamepad, RuntimeString("undo"), RuntimeString("3"));
    // getcontrolid answers 1 and 4, the place of the binding in the array.
    h.answer("getcontrolid", {"1", "4"});
    // The binding as the icons read it when they are refreshed.
    h.answer("updatecontrolicons", {"(function() seen = MF_getkey(1, 4) end)()"});
    // Escape without window focus does nothing, and getcontrolid is not asked.
    h.set_focus(false);
    h.press_key(27);
    h.tick();
    EXPECT_EQ(times_named("getcontrolid"), 0);
    h.set_focus(true);
    h.press_key(27);
    h.tick();
    // With focus, the settings' gamepad entry for "undo" and array cell (1, 4, 0) both become
    // "-1".
    EXPECT_EQ(newest_ini(f.instances_Ini_settings)->get_string(str_gamepad, RuntimeString("undo")), "-1");
    EXPECT_EQ(static_cast<ArrayObject*>(f.instances_Array.newest)->get(1, 4, 0), "-1");
    std::vector<std::string> names = h.call_names();
    // Calls come in this order: the control id is asked, the icons are refreshed, then the menu
    // closes; the icons' script reads "-1", so the binding is cleared before the refresh.
    EXPECT_EQ(names, (std::vector<std::string>{"getcontrolid", "updatecontrolicons", "closemenu"}));
    EXPECT_EQ(h.calls[0].text(), "getcontrolid(string gamepad, string undo)");
    EXPECT_EQ(h.results("seen"), std::vector<std::string>{"string -1"});
}

TEST_F(Rebinding, BackOutOfABindingMenuWaitsForTheRebindingDelay) {
    set_str(f.instances_Data_editor, 2, str_keyboard);
    set_num(f.instances_Data_general_2, 21, 20);
    // While Data_general_2 number 21 is 20, ten ticks of back (Data_controls number 5 at 1) close
    // nothing.
    for (int i = 0; i < 10; ++i) {
        set_num(f.instances_Data_controls, 5, 1);
        h.tick();
    }
    EXPECT_EQ(times_called("closemenu()"), 0);
    set_num(f.instances_Data_general_2, 21, 0);
    set_num(f.instances_Data_controls, 5, 1);
    h.tick();
    EXPECT_EQ(times_called("closemenu()"), 1);
    // Back from the keyboard menu leaves Data_editor_2 number 2 at 3; back from the controls menu
    // leaves 4.
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 3);

    // Out of the controls menu the bindings are read again.
    h.tick(5);
    h.clear_records();
    set_str(f.instances_Data_editor, 2, str_controls);
    set_num(f.instances_Data_controls, 5, 1);
    h.tick();
    EXPECT_EQ(times_called("closemenu()"), 1);
    // getinputcount is called 4 times in the tick that leaves the controls menu.
    EXPECT_EQ(times_named("getinputcount"), 4) << "the controls table is set up again";
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 4);
}

}  // namespace
