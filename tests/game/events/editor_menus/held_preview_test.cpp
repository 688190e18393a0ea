// The map view's held-object preview, shown only where placing makes sense, and the placed units
// that grow onto their cells or shrink back a tenth per tick.
#include <gtest/gtest.h>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools_test.h"
#include "game/events/interface_test.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

class HeldPreview : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        set_str(f.instances_Data_editor, 2, str_editor);
        set_map_size(10, 8);
        set_num(f.instances_Data_sprite, 2, 2);  // zoom
        set_num(f.instances_Data_sprite, 1, 1);
    }
    Active* unit(double state, float scale) {
        Active* o = static_cast<Active*>(make("object001"));
        set_num(o, 0, state);
        o->set_scale(scale, false);
        return o;
    }
};

TEST_F(HeldPreview, GrowingUnitsReachTheDrawingScaleOnTheirCellAndShrinkingOnesStopAtOne) {
    set_str(f.instances_Data_editor, 2, str_objlist);  // the map view removes state-2 units as selection ghosts
    set_num(f.instances_Data_sprite, 1, 1.5);
    Active* growing = unit(3, 0);
    set_num(growing, 3, 4);
    set_num(growing, 4, 2);
    Active* shrinking = unit(2, 0.5f);
    Active* big = unit(2, 1.5f);
    h.tick();
    EXPECT_NEAR(growing->x_scale, 0.1f, 1e-6);
    EXPECT_EQ(shrinking->x_scale, 1.0f) << "the lower bound at once";
    EXPECT_NEAR(big->x_scale, 1.4f, 1e-6);
    EXPECT_EQ(position_x(growing), 188 + 24 * 4 * 2 + 24);
    EXPECT_EQ(position_y(growing), -160 + 24 * 2 * 2 + 24);
    h.tick(30);
    EXPECT_EQ(growing->x_scale, 3.0f) << "zoom x scale of Data_sprite";
    EXPECT_EQ(growing->y_scale, 3.0f);
    EXPECT_EQ(big->x_scale, 1.0f);
}

// The one icon shows the held object on the cursor unless something says no (icons start hidden).
TEST_F(HeldPreview, TheIconShowsOnlyWhenItCanPlaceSomething) {
    struct Case {
        const char* what;
        int icons;
        const char* held;
        double tool;
        double selection;
        bool cursor_shown;
        bool shown;
    } cases[] = {
        {"placing", 1, "baba", 0, 0, true, true},
        {"line tool", 1, "baba", 1, 0, true, true},
        {"nothing held", 1, "", 0, 0, true, false},
        {"two icons", 2, "baba", 0, 0, true, false},  // left as they were: hidden
        {"select tool", 1, "baba", 4, 0, true, false},
        {"fill tool", 1, "baba", 5, 0, true, false},
        {"erase tool", 1, "baba", 6, 0, true, false},
        {"map selection", 1, "baba", 0, 1, true, false},
        {"cursor hidden", 1, "baba", 0, 0, false, false},
    };
    FrameObject* placer = f.instances_Editor_tileplacer.newest;
    for (const Case& c : cases) {
        destroy_all(f.instances_Editor_preview_icon);
        h.tick();
        std::vector<FrameObject*> icons;
        for (int i = 0; i < c.icons; ++i) {
            icons.push_back(make("Editor_preview_icon", 10, 10));
            set_str(icons.back(), 0, RuntimeString(c.held));
            icons.back()->set_visible(false);
        }
        set_num(f.instances_Data_editor_2, 13, c.tool);
        set_num(f.instances_Data_editor_4, 21, c.selection);
        // The cursor shows over the map and hides when the mouse leaves it.
        if (c.cursor_shown)
            mouse_on_cell(h, 3, 2);
        else
            h.move_mouse(0, 0);
        h.tick();
        for (FrameObject* icon : icons) EXPECT_EQ(is_shown(icon), c.shown) << c.what;
        if (c.shown) {
            EXPECT_EQ(position_x(icons[0]), position_x(placer)) << c.what;
            EXPECT_EQ(position_y(icons[0]), position_y(placer)) << c.what;
            EXPECT_EQ(icons[0]->get_direction(), 1) << c.what;
        }
    }
}

}  // namespace
