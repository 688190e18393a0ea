// The tick's late hiding: state-2 objects while a selection exists and the cursor is off the map,
// and the current-object list's direction buttons in controller mode.
#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"

namespace {

using LateVisibility = InterfaceTest;

TEST_F(LateVisibility, DirectionButtonsGiveWayToTheControllerOnlyWithFrameAndIcon) {
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(f.instances_Data_controls_editor, 2, 1);
    FrameObject* right = make("Editor_editorbutton");
    set_str(right, 0, str_dir_right);
    FrameObject* up = make("Editor_editorbutton");
    set_str(up, 0, str_dir_up);
    for (FrameObject* b : {right, up}) set_num(make("Editor_button_s_edge"), 0, fixed_value(b));
    FrameObject* icon = make("Editor_ebutton_icon");
    set_num(icon, 0, fixed_value(right));
    h.tick();
    EXPECT_FALSE(is_shown(right));
    EXPECT_EQ(num(right, 12), 1);
    EXPECT_FALSE(is_shown(icon));
    EXPECT_TRUE(is_shown(up)) << "a button without an icon stays";
}

TEST_F(LateVisibility, StateTwoObjectsHideWhileASelectionHasNoCursorCell) {
    set_str(f.instances_Data_editor, 2, str_editor);
    FrameObject* placed = make("object001");
    set_num(placed, 0, 2);
    set_num(f.instances_Editor_tileplacer, 3, 4);
    set_num(f.instances_Editor_tileplacer, 4, -1);
    h.tick();
    EXPECT_TRUE(is_shown(placed)) << "no selection";
    set_num(f.instances_Data_editor_4, 21, 1);
    set_num(f.instances_Editor_tileplacer, 4, -1);
    h.tick();
    EXPECT_FALSE(is_shown(placed));
}

}  // namespace
