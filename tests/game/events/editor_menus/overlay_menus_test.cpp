// The menus over the map view: the quick, settings and pause menus open and close by their keys,
// controller commands and buttons, hand the screen between the map's cursor and the menu cursor,
// and Backspace leaves for the level list or first asks about unsaved changes.
#include "game/events/editor_tools/editor_tools_test.h"
#include "support/temp_folder.h"

namespace {

class OverlayMenus : public EditorToolTest {
protected:
    // A fresh game folder: the frame reads ./Data from it and saves the level data there.
    TempFolder game;
    InFolder inside{game.path()};

    void SetUp() override {
        EditorToolTest::SetUp();
        set_num(f.instances_Data_general, 9, 24);
        h.move_mouse(600, 450);
        h.tick();
        h.clear_records();
    }
    FrameObject* cursor() { return f.instances_Editor_tileplacer.newest; }
    FrameObject* background() { return f.instances_Pausemenu_background.newest; }
    FrameObject* menu_cursor() { return f.instances_Intro_selector.newest; }
    FrameObject* list_marker() { return f.instances_Editor_currobjlist_selector.newest; }
    std::string_view menu() { return str(f.instances_Data_editor, 2).view(); }
    Strings args_of_all(const std::string& name) const {
        Strings out;
        for (const RecordedCall& c : h.calls)
            if (c.name == name) out.push_back(c.args.empty() ? "" : c.args[0]);
        return out;
    }
};

enum class Trigger { pad_quick, f1, escape, pad_pause_close };

// Open by the trigger on the map view, stay open through the lock, close by the other trigger:
// where each menu leaves the map cursor. The scripts' "submenu" and "closemenu" change the menu.
TEST_F(OverlayMenus, EachMenuOpensOverTheMapAndGivesItBack) {
    const std::string menu_string = "mmf.newObject(" + arg(f.instances_Data_editor.newest) + ").strings[3]";
    h.define("submenu", "function(name) " + menu_string + " = name end");
    h.define("closemenu", "function() " + menu_string + " = 'editor' end");
    struct Case {
        const char* what;
        Trigger open, close;
        const RuntimeString& menu;
        bool tile_from_mouse;  // else from numbers 3 and 4 of the cursor
        bool cursor_parked;    // at (170, -146)
        bool hides_list_marker;
    };
    const Case cases[] = {
        {"quick menu", Trigger::pad_quick, Trigger::pad_quick, str_editorquickmenu, false, true, false},
        {"settings menu", Trigger::f1, Trigger::pad_quick, str_editorsettingsmenu, true, true, true},
        {"pause menu", Trigger::escape, Trigger::escape, str_editormenu, true, false, true},
        {"pause menu by controller", Trigger::escape, Trigger::pad_pause_close, str_editormenu, true, false, true},
    };
    auto fire = [&](Trigger t) {
        switch (t) {
            case Trigger::pad_quick: set_num(f.instances_Data_controls_editor, 21, 1); break;
            case Trigger::pad_pause_close: set_num(f.instances_Data_controls_editor, 20, 1); break;
            case Trigger::f1: h.press_key(SDLK_F1); break;
            case Trigger::escape: h.press_key(SDLK_ESCAPE); break;
        }
        h.tick();
        h.release_key(SDLK_F1);
        h.release_key(SDLK_ESCAPE);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(menu(), "editor");
        set_num(f.instances_Data_editor, 7, 0);
        cursor()->set_visible(true);
        cursor()->set_position(400, 300);
        background()->set_visible(false);
        list_marker()->set_visible(true);
        set_menu_cursor(3, 3);
        set_num(f.instances_Data_editor_2, 25, 0);
        set_num(f.instances_Editor_tileplacer, 21, 0);
        fire(c.open);
        ASSERT_EQ(menu(), c.menu.view());
        EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.open == Trigger::pad_quick ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_editor_2, 25) > 0, c.open == Trigger::f1) << "the settings slide in from below";
        EXPECT_TRUE(is_shown(background()));
        EXPECT_EQ(position_x(background()), 0);
        EXPECT_FALSE(cursor()->flags & object_visible);
        EXPECT_TRUE(menu_cursor()->flags & object_visible);
        if (c.hides_list_marker) {
            EXPECT_FALSE(list_marker()->flags & object_visible);
        }
        EXPECT_EQ(num(f.instances_Data_editor, 7), 5);

        set_num(f.instances_Editor_tileplacer, 3, 7);  // the tile the quick menu goes back to
        set_num(f.instances_Editor_tileplacer, 4, 2);
        set_num(f.instances_Editor_tileplacer, 6, 0);
        h.move_mouse(300, 100);  // cell (4, 10) of the map at (188, -160)
        fire(c.close);
        EXPECT_EQ(menu(), c.menu.view()) << "not while the menu lock runs";
        h.tick(4);
        ASSERT_EQ(num(f.instances_Data_editor, 7), 0);
        fire(c.close);
        ASSERT_EQ(menu(), "editor");
        EXPECT_EQ(num(f.instances_Editor_tileplacer, 1), c.tile_from_mouse ? 4 : 7);
        EXPECT_EQ(num(f.instances_Editor_tileplacer, 2), c.tile_from_mouse ? 10 : 2);
        EXPECT_EQ(num(f.instances_Editor_tileplacer, 6), 1);
        EXPECT_EQ(num(f.instances_Editor_tileplacer, 21), 1) << "the cursor acts again at once";
        EXPECT_TRUE(cursor()->flags & object_visible);
        // Hidden by the menu, the map cursor waits at x 171 until it is placed on the map again.
        EXPECT_EQ(position_x(cursor()), c.cursor_parked ? 170 : 171);
        EXPECT_FALSE(background()->flags & object_visible);
        EXPECT_FALSE(menu_cursor()->flags & object_visible);
        if (c.hides_list_marker) {
            EXPECT_TRUE(list_marker()->flags & object_visible);
        }
        EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
        h.move_mouse(600, 450);
    }
}

// The menu buttons open their menus in the tutorial and during the menu lock; the keys wait.
TEST_F(OverlayMenus, TheButtonsActWhereTheKeysWait) {
    set_num(f.instances_Data_editor_4, 22, 1);
    set_num(f.instances_Data_editor, 7, 3);
    h.press_key(SDLK_ESCAPE);
    h.tick();
    h.release_key(SDLK_ESCAPE);
    EXPECT_EQ(h.call_count("submenu"), 0);

    FrameObject* pause = make("Editor_editorbutton");
    set_str(pause, 0, str_menu);
    set_num(pause, 14, 1);
    set_num(f.instances_Data_editor, 7, 3);
    h.tick();
    EXPECT_EQ(args_of_all("submenu"), Strings{"string editormenu"});
}

TEST_F(OverlayMenus, BackspaceLeavesForTheLevelListOrAsksFirst) {
    set_num(f.instances_Data_editor_3, 15, 1);
    set_menu_cursor(2, 2);
    h.press_key(SDLK_BACKSPACE);
    h.tick();
    h.release_key(SDLK_BACKSPACE);
    EXPECT_EQ(args_of_all("submenu"), (Strings{"string editormenu", "string unsaved_confirm"}));
    EXPECT_EQ(h.pass_count("loop_returntolevellist"), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
    set_menu_cursor(2, 2);

    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_editor_3, 15, 0);
    h.clear_records();
    h.press_key(SDLK_BACKSPACE);
    h.tick();
    h.release_key(SDLK_BACKSPACE);
    EXPECT_EQ(args_of_all("submenu").at(0), "string editor_return");
    EXPECT_EQ(h.pass_count("loop_returntolevellist"), 1);
    EXPECT_TRUE(menu_cursor()->flags & object_visible);
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
}

}  // namespace
