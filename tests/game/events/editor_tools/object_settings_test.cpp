// Back into the editor from a play-test, and the object-settings menu opened and closed.
#include "../level_fixture.h"
#include "game/events/editor_tools/editor_tools_test.h"

#include "objects/tile_map.h"

namespace {

using ReturnToEditor = LevelTest;

// Writes a level "3level", whose data file names it Three and whose map is 6 by 5, then checks
// that returning from the play-test loads it into the editor.
TEST_F(ReturnToEditor, ThePlayedLevelOpensInTheEditor) {
    write_data(world_path("3level", ".ld"), {{"general", "name", "Three"}});
    write_map(world_path("3level", ".l"), 6, 5, {{0, 1, 1, 1, 0, 2}});
    set_str(f.instances_Data_general, 2, RuntimeString("3level"));
    set_str(f.instances_Data_general, 3, RuntimeString("Three"));
    // Both numbers are given values other than the ones the loop leaves, which are 5 and 0.
    set_num(f.instances_Data_general, 2, 0);
    set_num(f.instances_Data_editor, 1, 3);
    // The selector's number 0 starts at 2 and is reset to 0 by the return.
    FrameObject* selector = create_instance_by_name(RuntimeString("Editor_selector"), 0, 0, 0);
    set_num(selector, 0, 2);
    // The list marker starts hidden and is shown again by the return.
    FrameObject* marker = newest(f.instances_Editor_currobjlist_selector);
    marker->set_visible(false);

    f.run_loop<Loop::returntoeditor>(1);
    EXPECT_EQ(f.group_editor, 1);
    EXPECT_EQ(f.group_ingame, 0);
    EXPECT_EQ(num(f.instances_Data_general, 2), 5);
    EXPECT_EQ(str(f.instances_Data_editor, 1), "fixture");
    EXPECT_EQ(str(f.instances_Data_editor, 3), "3level");
    EXPECT_EQ(str(f.instances_Data_editor, 4), "Three");
    EXPECT_EQ(num(f.instances_Data_editor, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 14), 1);
    ASSERT_EQ(map()->get_layer_count(), 3u) << "the level's map is open";
    EXPECT_EQ(map()->get_layer_width(0), 6);
    // Several menu changes may happen, but the last must open the editor.
    const std::vector<std::string> menus = calls_of("changemenu");
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back(), "changemenu(string editor)");
    EXPECT_EQ(calls_of("clearunits").size(), 1u);
    EXPECT_EQ(num(selector, 0), 0);
    EXPECT_EQ(num(f.instances_Data_general, 14), 5);
    EXPECT_TRUE(marker->flags & object_visible);
}

// Opens with the menu string "objectsettings" and a preview icon, so that cursor refreshes reach
// the scripts.
class ObjectSettings : public EditorToolTest {
protected:
    FrameObject* edited = nullptr;
    std::vector<FrameObject*> pickers;
    FrameObject *menu_number = nullptr, *other_number = nullptr;
    void SetUp() override {
        EditorToolTest::SetUp();
        set_str(f.instances_Data_editor, 2, RuntimeString("objectsettings"));
        make("Editor_preview_icon");  // a cursor refresh tells the scripts
    }
    // The menu open on a unit: the unit shown, two colour pickers and two number displays.
    void open_menu() {
        // Number 12 of Data_editor holds the edited unit's handle, which the close loop reads.
        edited = make("object002");
        set_num(f.instances_Data_editor, 12, fixed_value(edited));
        pickers = {make("Editor_colourselector"), make("Editor_colourselector")};
        menu_number = make("Editor_number");
        // Of the two number displays, the one named for objectsettings is hidden on close, while
        // the one named objectedit is destroyed.
        set_str(menu_number, 0, RuntimeString("objectsettings"));
        other_number = make("Editor_number");
        set_str(other_number, 0, str_objectedit);
        for (FrameObject* o : {menu_number, other_number}) o->set_visible(true);
    }
};

TEST_F(ObjectSettings, OpeningPutsTheCursorAwayAndClosingRemovesTheMenusObjects) {
    FrameObject* placer = f.instances_Editor_tileplacer.newest;
    ASSERT_NE(placer, nullptr);
    ASSERT_NE(f.instances_Editor_currobjlist_selector.newest, nullptr);
    // Entering the menu zeroes number 2 of Data_vars and hides the tile placer and the list
    // marker.
    set_num(f.instances_Data_vars, 2, 4);
    f.run_loop<Loop::enter_objectedit>(1);
    EXPECT_EQ(num(f.instances_Data_vars, 2), 0);
    EXPECT_FALSE(placer->flags & object_visible);
    EXPECT_FALSE(f.instances_Editor_currobjlist_selector.newest->flags & object_visible);

    struct Case {
        const char* in_hand;
        bool unit_gone;
        int cursor_refreshed;
    } cases[] = {{"object002", false, 1}, {"object009", false, 0}, {"object002", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_hand);
        SCOPED_TRACE(c.unit_gone);
        open_menu();
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString(c.in_hand));
        set_str(f.instances_Data_vars, 0, RuntimeString("object002"));
        if (c.unit_gone) {
            // After the tick, the handle in number 12 refers to a destroyed unit.
            edited->destroy();
            h.tick();
        }
        // The placer is hidden and number 7 is zeroed, so a close shows as the placer visible
        // again and number 7 at 5.
        placer->set_visible(false);
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        f.run_loop<Loop::closeobjectsettings>(1);
        EXPECT_EQ(h.call_count("updatecursorthumbnail"), c.cursor_refreshed);
        const bool closed = !c.unit_gone;
        EXPECT_EQ(destroyed(pickers[0]) && destroyed(pickers[1]), closed);
        EXPECT_EQ(destroyed(other_number), closed);
        EXPECT_EQ(bool(menu_number->flags & object_visible), !closed);
        EXPECT_EQ(bool(placer->flags & object_visible), closed);
        EXPECT_EQ(num(f.instances_Data_editor, 7), closed ? 5 : 0);
        if (closed) {
            EXPECT_TRUE(destroyed(edited));
        }
        // A tick between cases clears the destroyed objects before the next open_menu.
        h.tick();
    }
}

}  // namespace
