// The body of the loop "buttonpress": every menu-button event of the game in table order, behind
// the test they share. A row acts only while its group is on, the current menu (string 2 of
// Data_editor) and the pressed button (string 2 of Data_editor_2) are its own, and no event has
// handled the press yet (number 7 of Data_editor_2 is 0); its event tests the rest and acts.
// The group is tested at every row, so an event that switches a group off stops the rows after it.
#include "game/frame/frames.h"

void run_buttonpress_rows(Frames& f) {
    for (int32_t i = 0; i < button_event_row_count; ++i) {
        const ButtonEventRow& row = button_event_rows[i];
        if (!(row.flags & button_bare)) {
            if (row.group && !(f.*row.group)) continue;
            if (row.menu) {
                bool same = string_equals(&str(f.instances_Data_editor, 2), row.menu);
                if (same == bool(row.flags & button_menu_negated)) continue;
            }
            if (row.button && !string_equals(&str(f.instances_Data_editor_2, 2), row.button)) continue;
            if (num(f.instances_Data_editor_2, 7) != 0) continue;
        }
        frame_row(row.row);
        (f.*row.event)();
    }
}
