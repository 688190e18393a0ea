// The tick's late hiding: state-2 objects while a selection exists and the cursor is off the map,
// and the current-object list's direction buttons in controller mode.
#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"

namespace {

using LateVisibility = InterfaceTest;

// Only the three buttons given an icon are expected hidden, along with their edge frame and icon;
// left gets no icon and must stay shown, so the icon is a condition and not just the menu and
// controller setting.
TEST_F(LateVisibility, DirectionButtonsGiveWayToTheControllerOnlyWithFrameAndIcon) {
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(f.instances_Data_controls_editor, 2, 1);
    // Each button's edge frame points back at it by holding the button's fixed value in its number
    // 0; the icon made in the loop is linked to its button the same way.
    auto direction_button = [&](const RuntimeString& name) {
        FrameObject* o = make("Editor_editorbutton");
        set_str(o, 0, name);
        set_num(make("Editor_button_s_edge"), 0, fixed_value(o));
        return o;
    };
    FrameObject* left = direction_button(str_dir_left);
    for (const RuntimeString* name : {&str_dir_right, &str_dir_up, &str_dir_down}) {
        FrameObject* button = direction_button(*name);
        FrameObject* frame = f.instances_Editor_button_s_edge.newest;
        FrameObject* icon = make("Editor_ebutton_icon");
        set_num(icon, 0, fixed_value(button));
        h.tick();
        EXPECT_FALSE(is_shown(button)) << name->view();
        EXPECT_EQ(num(button, 12), 1) << name->view();
        EXPECT_FALSE(is_shown(frame)) << name->view();
        EXPECT_FALSE(is_shown(icon)) << name->view();
    }
    EXPECT_TRUE(is_shown(left)) << "a button without an icon stays";
}

// The object stays shown with no selection, and with a selection while the cursor row is 0; only a
// selection together with row -1 hides it, so both conditions are needed.
TEST_F(LateVisibility, StateTwoObjectsHideWhileASelectionHasNoCursorCell) {
    set_str(f.instances_Data_editor, 2, str_editor);
    FrameObject* placed = make("object001");
    set_num(placed, 0, 2);
    set_num(f.instances_Editor_tileplacer, 3, 4);
    set_num(f.instances_Editor_tileplacer, 4, -1);
    h.tick();
    EXPECT_TRUE(is_shown(placed)) << "no selection";
    set_num(f.instances_Data_editor_4, 21, 1);
    set_num(f.instances_Editor_tileplacer, 4, 0);
    h.tick();
    EXPECT_TRUE(is_shown(placed)) << "row 0 is on the map";
    set_num(f.instances_Editor_tileplacer, 4, -1);
    h.tick();
    EXPECT_FALSE(is_shown(placed));
}

}  // namespace
