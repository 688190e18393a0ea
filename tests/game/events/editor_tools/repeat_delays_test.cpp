// The auto-repeat delays of the editor's controller cursors: with a cursor that steps whenever its
// channel is idle or due and then arms the next stage, the steps fall faster and faster, down to
// every 3 ticks in the map view and every 5 elsewhere.
#include "game/events/editor_tools/editor_tools_test.h"

#include <algorithm>
#include <cmath>

namespace {

using RepeatDelays = EditorToolTest;

TEST_F(RepeatDelays, StepsComeFasterDownToTheFastestStageOfTheMenu) {
    struct Case {
        const char* menu;
        int stage_value;  // number of the channel's stage in Data_editor_4
        int stick;        // the first stick's direction of the channel in Data_controls_editor
        std::vector<int> expected;
    } cases[] = {
        {"editor", 13, 6, {0, 14, 24, 29, 32, 35, 38}},
        {"currobjlist", 15, 7, {0, 14, 24, 29, 34, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        set_str(f.instances_Data_editor, 2, RuntimeString(c.menu));
        for (int k = 12; k <= 15; ++k) set_num(f.instances_Data_editor_4, k, 0);
        std::vector<int> steps;
        for (int tick = 0; tick <= 40; ++tick) {
            double stage = num(f.instances_Data_editor_4, c.stage_value);
            if (stage <= 0) {  // the cursor steps, as the stepping events before these rows do
                steps.push_back(tick);
                set_num(f.instances_Data_editor_4, c.stage_value, std::fabs(std::min(-1.0, stage)));
            }
            set_num(f.instances_Data_controls_editor, c.stick, 1);  // held: a stick at rest stops the repeat
            h.tick();
        }
        EXPECT_EQ(steps, c.expected);
        EXPECT_EQ(num(f.instances_Data_editor_4, 28 - c.stage_value), 0) << "the other channel stays idle";
    }
    // Outside the editor's group the delays stand still.
    f.group_editor = 0;
    set_num(f.instances_Data_editor_4, 13, 1);
    set_num(f.instances_Data_editor_4, 12, 0);
    f.editor_repeat_x_load_1();
    EXPECT_EQ(num(f.instances_Data_editor_4, 12), 0);
}

}  // namespace
