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
    // One tick with the place control held (as the binding events report it) on the cell.
    void click_on(int x, int y) {
        cursor_at(x, y);
        h.tick();
        set_num(f.instances_Editor_tileplacer, 6, 0);
        h.clear_records();
        set_num(f.instances_Data_controls_editor_2, 1, 1);
        h.tick();
    }
};

TEST_F(TilePlacing, APressActsOnTheCellByToolAndCurrentObject) {
    const std::string held = number_arg(unit);
    struct Case {
        double tool;
        const char* object;
        double brush;  // number 1 of Data_editor: 1 while level icons are placed
        bool shift;
        int x, y;
        const char* call;
        std::string args;
    };
    const Case cases[] = {
        {0, "", 0, false, 3, 4, "removetile", held + ", integer 3, integer 4"},
        {6, "wall", 0, false, 3, 4, "removetile", held + ", integer 3, integer 4"},
        {0, "wall", 0, false, 3, 4, "changetile", "string wall, integer 3, integer 4, integer 1, integer 2, " + held},
        {0, "level", 1, true, 6, 2, "placetile",
         "string level, integer 6, integer 2, integer 1, integer 2, nil, nil, boolean true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " with tool " + std::to_string(int(c.tool)) + " and '" + c.object + "'");
        set_num(f.instances_Data_editor_2, 13, c.tool);
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString(c.object));
        set_num(f.instances_Data_editor, 1, c.brush);
        set_num(f.instances_Data_editor_3, 18, 0);
        if (c.shift) h.press_key(SDLK_LSHIFT);
        click_on(c.x, c.y);
        if (c.shift) h.release_key(SDLK_LSHIFT);
        std::string args;
        for (const std::string& a : args_of(c.call)) args += (args.empty() ? "" : ", ") + a;
        EXPECT_EQ(args, c.args);
        EXPECT_EQ(h.call_count(c.call), 1) << "once per cell";
        EXPECT_EQ(num(f.instances_Data_editor_3, 18), 1) << "an undo step pending";
    }
}

}  // namespace
