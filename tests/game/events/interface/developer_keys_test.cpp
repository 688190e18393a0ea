// The developer keys: the scripts' debug entry points, the debug list, the restore of all settings, the level
// size reset in the editor and the text inspector.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "game/constants/string_constants.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "objects/tile_map.h"
#include "frame/collision.h"
#include "support/frame_harness.h"
#include "support/temp_folder.h"

namespace {

class DeveloperKeys : public InTempFolder {
protected:
    FrameHarness h;
    Frames& f = h.frame();
    // One tick builds the frame, then the records are cleared so call counts start from this
    // point.
    void SetUp() override {
        h.tick();
        h.clear_records();
    }
    // The records are cleared before every tick, so each call_count covers that one tick only.
    // That is why a held B counts 0 on the second tick.
    void tick() {
        h.clear_records();
        h.tick();
    }
    void keys(std::initializer_list<int> codes, bool down = true) {
        for (int code : codes) down ? h.press_key(code) : h.release_key(code);
    }
    void debug_setting(const char* value) {
        static_cast<INI*>(f.instances_Ini_settings.newest)->set_string(str_settings, str_debug, RuntimeString(value));
    }
    ListObject* debug_list() { return static_cast<ListObject*>(f.instances_Debug_list.newest); }
    // Number 21 of Data_general_3 counts the restore request. The test reads 2 right after the
    // keys and 0 once the frame has started again.
    double restore_counter() { return num(f.instances_Data_general_3, 21); }
    // The game mode with its screen's group already on, so that no mode switch loads a level.
    void mode(double m) {
        set_num(f.instances_Data_general, 2, m);
        f.group_title = m == 4;
        f.group_ingame = m == 0;
        f.group_editor = m == 5;
    }
};

// Without number 10 of Data_general_2, Control+B calls nothing. Only B is released afterwards, so
// Control is still down when B is pressed again with the switch on.
TEST_F(DeveloperKeys, TheDebugEntryNeedsTheDeveloperSwitch) {
    keys({SDLK_LCTRL, SDLK_b});
    tick();
    EXPECT_EQ(h.call_count("debugfunction"), 0);
    keys({SDLK_b}, false);
    set_num(f.instances_Data_general_2, 10, 1);
    keys({SDLK_b});
    tick();
    EXPECT_EQ(h.call_count("debugfunction"), 1);
    tick();
    EXPECT_EQ(h.call_count("debugfunction"), 0) << "B held calls once";
}

TEST_F(DeveloperKeys, ControlF2CoversTheScreenRestoresTheSettingsAndRestartsTheFrame) {
    FrameObject* cover = f.instances_Pausemenu_background.newest;
    ASSERT_FALSE(is_shown(cover));
    // F2 first, Control after: no restore.
    keys({SDLK_F2});
    tick();
    keys({SDLK_LCTRL});
    tick();
    EXPECT_EQ(restore_counter(), 0);
    keys({SDLK_LCTRL, SDLK_F2}, false);
    tick();

    keys({SDLK_LCTRL, SDLK_F2});
    tick();
    EXPECT_EQ(restore_counter(), 2);
    EXPECT_TRUE(is_shown(cover));
    EXPECT_EQ(cover->layer->index, 2);
    EXPECT_EQ(cover->get_x(), 0);
    EXPECT_EQ(cover->get_y(), 0);
    // The colour is ARGB: full alpha over black.
    EXPECT_EQ(cover->colour, 0xFF000000u) << "opaque, in the palette's colour (none here: black)";
    EXPECT_EQ(h.call_count("restoredefaults"), 1);
    // The pending frame is set to the current frame, so the frame restarts on the next tick.
    EXPECT_EQ(f.pending_frame, f.frame_index);
    tick();  // the frame starts again
    EXPECT_EQ(restore_counter(), 0);
    EXPECT_FALSE(is_shown(f.instances_Pausemenu_background.newest));
}

TEST_F(DeveloperKeys, ARequestMadeElsewhereCompletesOnTheNextTick) {
    // The counter already stands at 1. The next tick finishes that request with a single
    // restoredefaults and no cover, whatever keys are down.
    set_num(f.instances_Data_general_3, 21, 1);  // the save-slot screen's progress reset
    keys({SDLK_LCTRL, SDLK_F2});
    tick();
    EXPECT_EQ(h.call_count("restoredefaults"), 1);
    EXPECT_FALSE(is_shown(f.instances_Pausemenu_background.newest)) << "the keys add nothing to a running request";
}

TEST_F(DeveloperKeys, ControlIResetsTheEditedLevelTo17By10) {
    auto* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    map->delete_all_layers();
    // Three layers of 30 by 20. Numbers 10 and 12 of Data_general are set to the same size.
    for (int layer = 0; layer < 3; ++layer) map->add_layer(30, 20);
    set_num(f.instances_Data_general, 10, 30);
    set_num(f.instances_Data_general, 12, 20);
    map->select_layer(1);
    map->set_tile(2, 3, 5, 6);
    map->set_tile(16, 3, 5, 6);  // the new size's last column: its edge is cleared before, not after
    map->set_tile(25, 3, 5, 6);
    struct Case {
        double mode;
        const RuntimeString* menu;
        bool developer, control, i;
        bool resets;
    };
    const RuntimeString submenu("editorsettings");
    const Case cases[] = {{0, &str_editor, true, true, true, false},   {5, &submenu, true, true, true, false},
                          {5, &str_editor, false, true, true, false},  {5, &str_editor, true, true, false, false},
                          {5, &str_editor, true, false, true, false},  {5, &str_editor, true, true, true, true}};
    for (const Case& c : cases) {
        mode(c.mode);
        set_num(f.instances_Data_general_2, 10, c.developer);
        // Each case zeroes the loop index first, so 1 afterwards shows that clearedges ran in that
        // tick.
        f.loop(Loop::clearedges).index = 0;
        set_str(f.instances_Data_editor, 2, *c.menu);
        if (c.control) keys({SDLK_LCTRL});
        if (c.i) keys({SDLK_i});
        tick();
        keys({SDLK_LCTRL, SDLK_i}, false);
        EXPECT_EQ(f.loop(Loop::clearedges).index, c.resets ? 1 : 0);  // loop "clearedges" ran
        EXPECT_EQ(h.call_count("updateroomsize"), c.resets ? 1 : 0);         // loop "roomsize" tells the scripts
        tick();
    }
    // After the one reset, both size numbers and every layer are 17 by 10.
    EXPECT_EQ(num(f.instances_Data_general, 10), 17);
    EXPECT_EQ(num(f.instances_Data_general, 12), 10);
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(map->get_layer_width(layer), 17) << layer;
        EXPECT_EQ(map->get_layer_height(layer), 10) << layer;
    }
    EXPECT_EQ(map->get_tile_x(1, 2, 3), 5) << "cells inside the new size are kept";
    EXPECT_EQ(map->get_tile_x(1, 16, 3), 5);
}

TEST_F(DeveloperKeys, VClearsTheDebugListForTheMenuReportOutsidePlay) {
    struct Case {
        const char* debug;
        double mode;
        bool reports;
    };
    // In mode 4 with debug "1", V calls menudebug and empties the list. Debug "0", or an empty
    // setting in the editor, calls nothing and leaves the "old" line.
    const Case cases[] = {{"1", 0, false}, {"1", 4, true}, {"0", 4, false}, {"", 5, false}};
    for (const Case& c : cases) {
        debug_setting(c.debug);
        mode(c.mode);
        debug_list()->clear();
        debug_list()->add_line(RuntimeString("old"));
        keys({SDLK_v});
        tick();
        keys({SDLK_v}, false);
        EXPECT_EQ(h.call_count("menudebug"), c.reports ? 1 : 0)
            << c.debug << " " << c.mode;
        // In play the in-game V lists the rules, emptying the list first.
        bool lists_rules = c.mode == 0 && std::string(c.debug) == "1";
        EXPECT_EQ(h.call_count("listrules"), lists_rules ? 1 : 0);
        // Either call empties the list. Otherwise the single "old" line stays.
        EXPECT_EQ(debug_list()->get_count(), c.reports || lists_rules ? 0 : 1);
        tick();
    }
}

// With the developer switch, Tab (outside the editor) or Backslash (in it) opens the debug list at
// the top left and closes it off the screen again.
TEST_F(DeveloperKeys, TheDebugListOpensAndClosesWithItsKey) {
    ListObject* list = debug_list();
    ASSERT_FALSE(is_shown(list));
    struct Case {
        const char* debug;
        double mode;
        int key;
        bool shown;
    };
    // Tab works in mode 4 and Backslash in mode 5, and both need debug "1". The list is shown
    // after the fourth case, and a Tab in mode 0 then leaves it hidden. The last two cases open
    // and then close it from the editor.
    const Case cases[] = {{"0", 4, SDLK_TAB, false},       {"1", 5, SDLK_TAB, false},
                          {"1", 4, SDLK_BACKSLASH, false}, {"1", 4, SDLK_TAB, true},
                          {"1", 0, SDLK_TAB, false},       {"1", 5, SDLK_BACKSLASH, true},
                          {"1", 5, SDLK_BACKSLASH, false}};
    for (const Case& c : cases) {
        debug_setting(c.debug);
        mode(c.mode);
        bool was_shown = is_shown(list);
        keys({c.key});
        tick();
        keys({c.key}, false);
        EXPECT_EQ(flag(f.instances_Debug_list, 1), c.shown) << c.debug << " " << c.mode << " " << c.key;
        EXPECT_EQ(is_shown(list), c.shown);
        // The position is checked only when the list changes state. Opening puts it at (11, 15),
        // and closing moves it off the left edge to (-219, 12).
        if (c.shown != was_shown) {
            EXPECT_EQ(std::pair(position_x(list), position_y(list)),
                      c.shown ? std::pair(11, 15) : std::pair(-219, 12));
        }
        tick();
    }
}

// Delete empties the debug list and takes the debug marks away, with or without the switch.
TEST_F(DeveloperKeys, DeleteClearsTheDebugListAndMarks) {
    debug_list()->add_line(RuntimeString("old"));
    FrameObject* mark = create_instance(f.instances_Debug_symbol, 0, 0, 1);
    keys({SDLK_DELETE});
    tick();
    EXPECT_EQ(debug_list()->get_count(), 0);
    EXPECT_TRUE(mark->flags & object_destroyed);
}

// Control + Left Shift + S writes the debug list to log_output.txt, in the editor only during its
// tutorial.
TEST_F(DeveloperKeys, ControlShiftSSavesTheDebugList) {
    struct Case {
        const char* debug;
        double mode, tutorial;
        bool shift, saves;
    };
    const Case cases[] = {{"0", 4, 0, true, false}, {"1", 4, 0, false, false}, {"1", 5, 0, true, false},
                          {"1", 5, 1, true, true},  {"1", 4, 0, true, true}};
    for (const Case& c : cases) {
        // The file is removed before each case, so a file left by an earlier case cannot pass a
        // case that should write nothing.
        std::remove("log_output.txt");
        debug_setting(c.debug);
        mode(c.mode);
        set_num(f.instances_Data_editor_4, 22, c.tutorial);
        debug_list()->clear();
        debug_list()->add_line(RuntimeString("first"));
        debug_list()->add_line(RuntimeString("second"));
        keys({SDLK_LCTRL});
        if (c.shift) keys({SDLK_LSHIFT});
        keys({SDLK_s});
        tick();
        keys({SDLK_LCTRL, SDLK_LSHIFT, SDLK_s}, false);
        // Each line is written with a CRLF after it.
        EXPECT_EQ(read_file_text("log_output.txt"), c.saves ? "first\r\nsecond\r\n" : "<missing>")
            << c.debug << " " << c.mode << " " << c.tutorial << " " << c.shift;
        tick();
    }
}

TEST_F(DeveloperKeys, TheInspectorListsTheShownLetterUnderThePointerEveryTick) {
    auto letter = [&](int x, const char* text, bool shown) {
        // Type 46 is used here, with its first string variable as the letter's text.
        FrameObject* o = create_instance(46, x, 100, 1);
        // No image here: a solid 10 x 10 box stands in for the letter's picture.
        o->collision->flags |= shape_box_only;
        o->collision->set_box({x, 100, x + 10, 110});
        set_str(o, 0, RuntimeString(text));
        o->set_visible(shown);
    };
    letter(100, "hidden", false);
    letter(100, "shown", true);
    letter(300, "elsewhere", true);
    h.move_mouse(105, 105);
    // Number 22 of Data_general_3 turns the inspector on.
    set_num(f.instances_Data_general_3, 22, 1);
    tick();
    tick();
    // Two ticks still give two lines, so the list is rebuilt each tick rather than added to. The
    // hidden letter and the one away from the pointer are left out, and "shown" is the second
    // line.
    ASSERT_EQ(debug_list()->get_count(), 2);
    EXPECT_EQ(debug_list()->get_line(1), "shown");
    set_num(f.instances_Data_general_3, 7, 1);  // the promo edition
    tick();
    // With number 7 of Data_general_3 on, the list still holds two lines after another tick.
    EXPECT_EQ(debug_list()->get_count(), 2);
}

}  // namespace
