// A click of the place control on a map cell, by tool and current object: a unit under the cursor
// removed (no object, or the erase tool) or changed into the current object, a level icon placed
// with left Shift; each edit acts once per cell and leaves an undo step pending.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

class TilePlacing : public EditorToolTest {
protected:
    FrameObject* unit = nullptr;

    void SetUp() override {
        EditorToolTest::SetUp();
        unit = place("object001", 3, 4, 1, 2, 5, 6);
        set_num(f.instances_Data_editor, 8, 1);  // the unit's layer is the current one
        set_num(f.instances_Data_editor, 9, 2);  // the placing direction
    }
    // One tick with the control held (as the binding events report it: number 1 of
    // Data_controls_editor_2 held, number 0 pressed) on the cell, making the editor's sound or none.
    void click_on(int x, int y, int control, const char* sound) {
        cursor_at(x, y);
        h.tick();
        set_num(f.instances_Editor_tileplacer, 6, 0);
        h.clear_records();
        set_num(f.instances_Data_controls_editor_2, control, 1);
        if (sound) {
            expect_shared_variant([&] { h.tick(); }, sound, 5);
        } else {
            const uint32_t before = shared_random_state;
            h.tick();
            EXPECT_EQ(shared_random_state, before) << "silent";
        }
    }
};

TEST_F(TilePlacing, APressActsOnTheCellByToolAndCurrentObject) {
    const std::string held = number_arg(unit);
    struct Case {
        double tool;
        const char* object;
        double brush;  // number 1 of Data_editor: 1 while level icons are placed
        int key;       // held with the control, or 0
        int control;
        int x, y;
        const char* call;
        std::string args;
        const char* sound;
        double pending;  // an undo step left pending (the fill commits its own)
        double changed;  // the level's unsaved mark
    };
    const std::string wall_at_6_2 = "string wall, integer 6, integer 2, integer 1, integer 2";
    const Case cases[] = {
        {0, "", 0, 0, 1, 3, 4, "removetile", held + ", integer 3, integer 4", "editor_bup", 1, 1},
        {6, "wall", 0, 0, 1, 3, 4, "removetile", held + ", integer 3, integer 4", "editor_bup", 1, 1},
        {0, "wall", 0, 0, 1, 3, 4, "changetile", "string wall, integer 3, integer 4, integer 1, integer 2, " + held,
         "editor_bip", 1, 1},
        {0, "wall", 0, 0, 1, 6, 2, "placetile", wall_at_6_2, "editor_bip", 1, 1},
        {0, "level", 1, SDLK_LSHIFT, 1, 6, 2, "placetile",
         "string level, integer 6, integer 2, integer 1, integer 2, nil, nil, boolean true", nullptr, 1, 1},
        {5, "wall", 0, 0, 0, 6, 2, "flood_fill", wall_at_6_2, nullptr, 0, 1},
        // Left Ctrl keeps the press for the unit drag.
        {0, "wall", 0, SDLK_LCTRL, 1, 3, 4, "changetile", "<not called>", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " with tool " + std::to_string(int(c.tool)) + " and '" + c.object + "'");
        set_num(f.instances_Data_editor_2, 13, c.tool);
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString(c.object));
        set_num(f.instances_Data_editor, 1, c.brush);
        set_num(f.instances_Data_editor_3, 15, 0);
        set_num(f.instances_Data_editor_3, 18, 0);
        for (InstanceList* picker : {&f.instances_Editor_palettepicker, &f.instances_Editor_palettepicker_2}) {
            set_num(*picker, 3, 7);
            set_num(*picker, 4, 7);
        }
        if (c.key) h.press_key(c.key);
        click_on(c.x, c.y, c.control, c.sound);
        std::string args;
        for (const std::string& a : args_of(c.call)) args += (args.empty() ? "" : ", ") + a;
        EXPECT_EQ(args, c.args);
        EXPECT_EQ(num(f.instances_Data_editor_3, 18), c.pending);
        EXPECT_EQ(num(f.instances_Data_editor_3, 15), c.changed);
        // A changed unit's colour is chosen again.
        const double picked = std::string(c.call) == "changetile" && c.changed ? -1 : 7;
        for (InstanceList* picker : {&f.instances_Editor_palettepicker, &f.instances_Editor_palettepicker_2}) {
            EXPECT_EQ(num(*picker, 3), picked);
            EXPECT_EQ(num(*picker, 4), picked);
        }
        if (c.control == 1) {
            h.tick();  // still held on the same cell
            EXPECT_EQ(h.call_count(c.call), c.changed) << "once per cell";
        }
        if (c.key) h.release_key(c.key);
        set_num(f.instances_Data_controls_editor_2, c.control, 0);
    }
}

}  // namespace
