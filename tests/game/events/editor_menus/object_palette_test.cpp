// The object palette: adding the clicked object (closing the palette, or with Left Ctrl keeping
// it open), the controller's pick that skips disabled objects, the search entry that knows its
// naming code when it opens, and the undo by Ctrl+Z, the button and the controller.
#include <SDL.h>

#include <string>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"

namespace {

// Each test starts in the editor group with the palette as the current menu, and the scripts'
// "editor_currobjlist_add" answers with three values; "'baba'" and "'extra'" reappear in the level
// placer's string 0 and in Data_editor_4's string 2.
class ObjectPalette : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        set_str(f.instances_Data_editor, 2, str_objlist);
        h.answer("editor_currobjlist_add", {"1", "'baba'", "'extra'"});
    }
    // The button's string 0 names its object; the tests mark a click by setting its number 14 and
    // disable it with number 12.
    FrameObject* palette_button(const char* object) {
        FrameObject* o = make("Editor_objlistbutton");
        set_str(o, 0, RuntimeString(object));
        return o;
    }
    // The held key goes down first and comes up last, so both are down during the single tick; a
    // held value of 0 adds no second key.
    void tick_with(int key, int held = 0) {
        if (held) h.press_key(held);
        h.press_key(key);
        h.tick();
        h.release_key(key);
        if (held) h.release_key(held);
    }
    // Only the first recorded call of that name is read, and an empty list means no such call, so
    // phases clear the records before the call they check.
    std::vector<std::string> args_of(const std::string& name) const {
        for (const RecordedCall& c : h.calls)
            if (c.name == name) return c.args;
        return {};
    }
};

// The first click closes the palette and returns to the list; the second click, with Left Ctrl
// down, keeps the palette and asks for its own update instead.
TEST_F(ObjectPalette, AClickedObjectIsAddedAndTheMenuClosesUnlessCtrlIsHeld) {
    palette_button("rock");
    FrameObject* baba = palette_button("baba");
    set_num(baba, 14, 1);
    h.tick();
    EXPECT_EQ(args_of("editor_currobjlist_add"), (std::vector<std::string>{"string baba"}));
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), "baba");
    EXPECT_EQ(str(f.instances_Data_editor, 9), "baba");
    EXPECT_EQ(str(f.instances_Data_editor_4, 2), "extra");
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1) << "unsaved changes";
    EXPECT_EQ(calls_of({"closemenu", "changemenu"}), (std::vector<std::string>{"closemenu", "changemenu"}));
    EXPECT_EQ(args_of("changemenu"), (std::vector<std::string>{"string currobjlist_update"}));
    EXPECT_EQ(h.pass_count("loop_updatecursor"), 1);
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 10) << "the list's cursor column";

    h.clear_records();
    // Unsaved changes, the menu lock and Data_editor_2's number 7 are reset, so the second click
    // starts from the same state as the first.
    set_num(f.instances_Data_editor_3, 15, 0);
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_editor_2, 7, 0);
    // Page 2 of the palette; the reopening at the end carries it back as "integer 2".
    set_num(f.instances_Data_editor_3, 3, 2);
    set_num(baba, 14, 1);  // the mark of the next click
    tick_with(SDLK_a, SDLK_LCTRL);
    EXPECT_TRUE(calls_of({"closemenu"}).empty()) << "Ctrl keeps the palette open";
    EXPECT_EQ(args_of("changemenu"), (std::vector<std::string>{"string objlist_update"}));
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1) << "unsaved changes";
    h.clear_records();
    // The scripts' "changemenu" is stood in for by setting the update menu by hand, so the next
    // tick reopens the palette.
    set_str(f.instances_Data_editor, 2, str_objlist_update);
    h.tick();
    EXPECT_EQ(args_of("changemenu"), (std::vector<std::string>{"string objlist", "integer 2"})) << "back on its page";
}

// The controller's pick names its object through Data_editor_2's string 2 and is raised with
// controller numbers 2 and 13; the first tick finds only a disabled "keke".
TEST_F(ObjectPalette, TheControllerPicksByNameAndSkipsDisabledObjects) {
    set_num(palette_button("keke"), 12, 1);
    set_str(f.instances_Data_editor_2, 2, RuntimeString("keke"));
    set_num(f.instances_Data_controls_editor, 2, 1);
    set_num(f.instances_Data_controls_editor, 13, 1);
    h.tick();
    EXPECT_TRUE(calls_of({"editor_currobjlist_add"}).empty()) << "a disabled object is never added";

    // A second, enabled "keke" lets the same pick succeed, so the disabled one was skipped rather
    // than the name being unknown.
    palette_button("keke");
    set_num(f.instances_Data_controls_editor, 2, 1);
    set_num(f.instances_Data_controls_editor, 13, 1);
    h.tick();
    EXPECT_EQ(args_of("editor_currobjlist_add"), (std::vector<std::string>{"string keke"}));
}

// The search entry is opened with its naming code already set, so that the entry's own start
// sees what it names.
TEST_F(ObjectPalette, TheSearchEntryKnowsItIsAPaletteSearchWhenItOpens) {
    set_str(f.instances_Data_editor_2, 3, RuntimeString("fl"));
    set_num(f.instances_Data_editor, 7, 3);
    set_num(f.instances_Data_controls_editor_3, 10, 1);
    h.tick();
    EXPECT_TRUE(calls_of({"getnamegivingtitle"}).empty()) << "not while the menu is locked";
    // With the lock run out, the same control opens the search: the naming code 7 is passed to the
    // scripts and kept in Data_editor's number 3.
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_controls_editor_3, 10, 1);
    h.tick();
    EXPECT_EQ(args_of("getnamegivingtitle"), (std::vector<std::string>{"integer 7"}));
    EXPECT_EQ(num(f.instances_Data_editor, 3), 7);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 4) << "set to 5, then counted down later in the tick";
}

TEST_F(ObjectPalette, TabGoesBackToTheLevelsListSlidingFromTheLeft) {
    // Tab resets Data_editor_4's number 2 from 2 to 0 and moves the menu cursor from (3, 2) back
    // to the first button at (0, 0).
    set_num(f.instances_Data_editor_4, 2, 2);
    set_menu_cursor(3, 2);
    tick_with(SDLK_TAB);
    EXPECT_EQ(calls_of({"closemenu", "changemenu"}), (std::vector<std::string>{"closemenu", "changemenu"}));
    EXPECT_EQ(args_of("changemenu"), (std::vector<std::string>{"string currobjlist_update"}));
    EXPECT_EQ(num(f.instances_Data_editor_4, 2), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
}

// The controller's close on the tag filter opened from the level's list rebuilds the lists.
TEST_F(ObjectPalette, TheTagFilterOpenedFromTheListRebuildsItOnTheControllersClose) {
    // Data_editor_2's number 11 marks the tag filter as opened from the list; with it, the close
    // builds the objects before it changes menu.
    set_str(f.instances_Data_editor, 2, str_objlist_tags);
    set_num(f.instances_Data_editor_2, 11, 1);
    set_num(f.instances_Data_controls_editor_3, 11, 1);
    h.tick();
    EXPECT_EQ(calls_of({"editor_objects_build", "closemenu", "changemenu"}),
              (std::vector<std::string>{"editor_objects_build", "closemenu", "changemenu"}));
    EXPECT_EQ(args_of("editor_objects_build"), (std::vector<std::string>{"nil", "table {}"}));
    EXPECT_EQ(args_of("changemenu"), (std::vector<std::string>{"string currobjlist_update"}));
}

// The view number flips from 0 to 1 and the list's object part is asked to redraw.
TEST_F(ObjectPalette, TheControllerSwitchesTheListsView) {
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(f.instances_Data_editor_2, 12, 1);
    set_num(f.instances_Data_editor_2, 10, 0);
    set_num(f.instances_Data_controls_editor_2, 6, 1);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_2, 10), 1);
    EXPECT_EQ(args_of("submenu"), (std::vector<std::string>{"string currobjlist_update_objects"}));
}

// A lock of 3 holds back both the undo button and the controller's undo; Ctrl+Z in the next tick
// acts regardless and restarts the lock.
TEST_F(ObjectPalette, CtrlZUndoesDuringTheCooldownTheOthersWait) {
    set_str(f.instances_Data_editor, 2, str_editor);
    FrameObject* undo = make("Editor_editorbutton");
    set_str(undo, 0, str_undo);
    set_num(undo, 14, 1);
    set_num(f.instances_Data_editor, 7, 3);
    set_num(f.instances_Data_controls_editor, 19, 1);
    h.tick();
    EXPECT_TRUE(calls_of({"doundo_editor"}).empty()) << "the button and the controller wait for the cooldown";

    tick_with(SDLK_z, SDLK_LCTRL);
    EXPECT_EQ(calls_of({"doundo_editor"}).size(), 1u);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 14) << "set to 15, then counted down later in the tick";
}

// Each action is run directly as its own event group, with its needed state set just before it,
// and its sound must be drawn from the shared generator.
TEST_F(ObjectPalette, AddAndUndoSoundsDrawFromTheSharedGenerator) {
    FrameObject* clicked = palette_button("baba");
    set_num(clicked, 14, 1);
    expect_shared_variant([&] { f.editor_objlist_add_close(); }, "editor_add_short", 10);

    set_num(clicked, 14, 0);
    palette_button("keke");
    set_str(f.instances_Data_editor, 2, str_objlist);
    set_str(f.instances_Data_editor_2, 2, RuntimeString("keke"));
    set_num(f.instances_Data_controls_editor_3, 12, 1);
    set_num(f.instances_Data_editor, 7, 0);
    expect_shared_variant([&] { f.editor_objlist_add_stay(); }, "editor_add_short", 10);

    set_str(f.instances_Data_editor, 2, str_editor);
    set_num(f.instances_Data_controls_editor, 19, 1);
    set_num(f.instances_Data_editor, 7, 0);
    expect_shared_variant([&] { f.editor_undo(); }, "undo", 5);
}

}  // namespace
