// The editor's object list and its tag filter: adding an entry, the pages, switching and clearing
// tags, and rebuilding the lists for the chosen tags.
#include "button_fixture.h"

namespace {

// Each test presses a button on objlist, currobjlist or objlist_tags, then checks numbered values,
// the ordered script calls and handled(). tag_button makes a button carrying the
// EditorObjectList_tags string, with number 16 as its on state, which the tag tests read back.
// h.answer stubs a script's return values where a press uses them. Resetting an f.loop record lets
// a test count how often that loop runs during one press.
class ObjectListButtons : public EditorButtonTest {
protected:
    // Number 16 holds the tag's state: 1 on, 0 off.
    FrameObject* tag_button(const char* record, double on) {
        FrameObject* o = button(record);
        set_str(o, 1, str_EditorObjectList_tags);
        set_num(o, 16, on);
        return o;
    }
};

// With number 12 at 1 the entry is refused, and the script is never called. With 0, the stubbed
// answers are spread out: rock goes into the level placer's string 0 and string 9 of Data_editor,
// 12 goes into string 2 of Data_editor_4, and the 3 x 2 selection in number 19 is cleared.
TEST_F(ObjectListButtons, AnEnabledEntryIsAddedToTheLevelsList) {
    FrameObject* entry = make(f.instances_Editor_objlistbutton);
    set_str(entry, 0, RuntimeString("3,rock,12"));
    make(f.instances_Editor_levelplacer);
    h.answer("editor_currobjlist_add", {"1", "'rock'", "'12'"});

    set_num(entry, 12, 1);
    press_fresh("objlist", entry);
    EXPECT_FALSE(handled());
    EXPECT_EQ(times_named("editor_currobjlist_add"), 0);

    set_num(entry, 12, 0);
    set_num(f.instances_Data_editor_4, 19, 3);  // a selection of 3 x 2 cells
    set_num(f.instances_Data_editor_4, 20, 2);
    press_fresh("objlist", entry);
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(f.instances_Data_editor_4, 19), 0) << "the selection is dropped";
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"editor_currobjlist_add(string 3,rock,12)", "closemenu()",
                                                      "changemenu(string currobjlist_update)"}));
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), RuntimeString("rock"));
    EXPECT_EQ(str(f.instances_Data_editor, 9), RuntimeString("rock"));
    EXPECT_EQ(str(f.instances_Data_editor_4, 2), RuntimeString("12"));
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1);
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 10);
}

// return clears number 2 of Data_editor_4 and both cursor numbers (1 and 2 of Data_editor_2), and
// sets number 24 to -854.
TEST_F(ObjectListButtons, ReturnSlidesBackToTheLevelsList) {
    set_num(f.instances_Data_editor_4, 2, 2);
    set_menu_cursor(2, 3);
    press_fresh("objlist", "return");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()", "changemenu(string currobjlist_update)"}));
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), -854);
    EXPECT_EQ(num(f.instances_Data_editor_4, 2), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
    EXPECT_TRUE(handled());
}

// Number 17 of Data_editor_3 is 5. At page 0 both left buttons leave the press open, scroll_left2
// from 2 stops at 0, and scroll_right from 9 reaches 10. scroll_right2 from 4 stays at 4, yet
// still acts and changes the menu to page 4.
TEST_F(ObjectListButtons, PagesStopAtTheFirstPageAndBeforeTheBound) {
    struct Case {
        const char* button;
        double from, to;
        bool acts;
    };
    set_num(f.instances_Data_editor_3, 17, 5);
    for (const Case& c : {Case{"scroll_left", 0, 0, false}, Case{"scroll_left2", 0, 0, false},
                          Case{"scroll_left2", 2, 0, true}, Case{"scroll_left", 2, 1, true},
                          Case{"scroll_right", 9, 10, true}, Case{"scroll_right2", 2, 4, true},
                          Case{"scroll_right2", 4, 4, true}}) {
        set_num(f.instances_Data_editor_3, 3, c.from);
        press_fresh("objlist", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.to) << c.button << " from " << c.from;
        EXPECT_EQ(handled(), c.acts) << c.button << " from " << c.from;
        EXPECT_EQ(times_called("changemenu(string objlist, integer " + std::to_string(int(c.to)) + ")"),
                  c.acts ? 1 : 0);
    }
}

// Pressing a turns it on and recolours it with 1. cleartags then turns off both a and the
// already-on b, with one recolour each.
TEST_F(ObjectListButtons, TagsSwitchAndClear) {
    FrameObject* a = tag_button("t,A", 0);
    press_fresh("objlist_tags", a);
    EXPECT_EQ(num(a, 16), 1);
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"updatebuttoncolour(" + fixed_arg(a) + ", integer 1)"});

    FrameObject* b = tag_button("t,B", 1);
    button("return");
    press_fresh("objlist_tags", "cleartags");
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(a, 16), 0);
    EXPECT_EQ(num(b, 16), 0);
    EXPECT_EQ(times_named("updatebuttoncolour"), 2);
}

TEST_F(ObjectListButtons, ClearTagsWithoutTagButtonsDoesNothing) {
    button("return");
    press_fresh("objlist_tags", "cleartags");
    EXPECT_FALSE(handled());
    EXPECT_EQ(menu_calls(), std::vector<std::string>{});
}

// Number 11 of Data_editor_2 tells which list opened the tags. With 0, the return rebuilds
// objlist_update and resets the page in number 3 of Data_editor_3 from 3 to 0; with 1, it rebuilds
// currobjlist_update and keeps page 3. With no tag buttons, the build gets nil and an empty table.
TEST_F(ObjectListButtons, ReturnRebuildsTheListsItCameFrom) {
    struct Case {
        double from;
        const char* update;
        double page;
    };
    for (const Case& c : {Case{0, "objlist_update", 0}, Case{1, "currobjlist_update", 3}}) {
        set_num(f.instances_Data_editor_2, 11, c.from);
        set_num(f.instances_Data_editor_3, 3, 3);
        f.loop(Loop::objlist_tags_get) = {0, 0};
        press_fresh("objlist_tags", "return");
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"editor_objects_build(nil, table {})", "closemenu()",
                                                          std::string("changemenu(string ") + c.update + ")"}));
        EXPECT_EQ(f.loop(Loop::objlist_tags_get).index, 1);  // the tags were collected once
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.page);
    }
}

// search_edit sets number 3 of Data_editor from 1 to 7. search_remove rebuilds with an empty
// string and nil.
TEST_F(ObjectListButtons, SearchOfBothListsStartsTheNameEntryAndRemovingItRebuilds) {
    for (const char* menu : {"objlist", "currobjlist"}) {
        set_num(f.instances_Data_editor, 3, 1);
        press_fresh(menu, "search_edit");
        EXPECT_EQ(times_called("getnamegivingtitle(integer 7)"), 1) << menu;  // opened as a search
        EXPECT_EQ(num(f.instances_Data_editor, 3), 7) << menu;
        press_fresh(menu, "search_remove");
        EXPECT_EQ(times_called("editor_objects_build(string , nil)"), 1) << menu;
    }
}

}  // namespace
