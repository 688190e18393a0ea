// The delays between the repeated steps of the editor's controller-driven cursors. Each of two
// channels (horizontal: counter 12 and stage 13 of Data_editor_4; vertical: 14 and 15) runs stages
// 1 to 4 of ever shorter delays in units of U (number 5 of Data_controls_editor): 3U, 2U, U and
// floor(0.75 U). A cursor steps when the stage is 0 or negative and then arms the next stage; here
// a stage's delay is loaded, counted down, and made due (the stage turned negative) at 1. Outside
// the map view the fastest stage is 3. One routine over a table of rows, ten per channel.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"

namespace {

enum class Step : uint8_t { load, count, due };
enum class InMap : uint8_t { any, no, yes };

struct RepeatRow {
    Step step;
    double stage;  // the stage the row tests (load, due)
    double due;    // the negative stage a due row sets
    InMap in_map;
};

constexpr RepeatRow repeat_rows[] = {
    {Step::load, 1, 0, InMap::any},  {Step::load, 2, 0, InMap::any},   {Step::load, 3, 0, InMap::any},
    {Step::load, 4, 0, InMap::any},  {Step::count, 0, 0, InMap::any},  {Step::due, 1, -2, InMap::any},
    {Step::due, 2, -3, InMap::any},  {Step::due, 3, -3, InMap::no},    {Step::due, 3, -4, InMap::yes},
    {Step::due, 4, -4, InMap::yes},
};

double stage_delay(double stage) {
    double unit = num(frames.instances_Data_controls_editor, 5);
    if (stage == 1) return unit * 3;
    if (stage == 2) return unit * 2;
    if (stage == 3) return unit;
    return std::floor(unit * 0.75);
}

void run_repeat_row(editor_tools::RepeatChannel channel, int row_index) {
    Frames& f = frames;
    if (!f.group_editor) return;
    const RepeatRow& row = repeat_rows[row_index];
    FrameObject* data = newest(f.instances_Data_editor_4);
    double counter = num(data, channel.counter), stage = num(data, channel.stage);
    switch (row.step) {
        case Step::load:
            if (stage == row.stage && counter == 0) set_num(data, channel.counter, stage_delay(row.stage));
            break;
        case Step::count:
            if (counter > 0) set_num(data, channel.counter, counter - 1);
            break;
        case Step::due:
            if (stage != row.stage || counter != 1) break;
            if (row.in_map != InMap::any && menu_is(str_editor) != (row.in_map == InMap::yes)) break;
            set_num(data, channel.stage, row.due);
            break;
    }
}

}  // namespace

void Frames::editor_repeat_x_load_1() { run_repeat_row(editor_tools::horizontal_repeat, 0); }
void Frames::editor_repeat_x_load_2() { run_repeat_row(editor_tools::horizontal_repeat, 1); }
void Frames::editor_repeat_x_load_3() { run_repeat_row(editor_tools::horizontal_repeat, 2); }
void Frames::editor_repeat_x_load_4() { run_repeat_row(editor_tools::horizontal_repeat, 3); }
void Frames::editor_repeat_x_count() { run_repeat_row(editor_tools::horizontal_repeat, 4); }
void Frames::editor_repeat_x_due_1() { run_repeat_row(editor_tools::horizontal_repeat, 5); }
void Frames::editor_repeat_x_due_2() { run_repeat_row(editor_tools::horizontal_repeat, 6); }
void Frames::editor_repeat_x_due_3_menu() { run_repeat_row(editor_tools::horizontal_repeat, 7); }
void Frames::editor_repeat_x_due_3_map() { run_repeat_row(editor_tools::horizontal_repeat, 8); }
void Frames::editor_repeat_x_due_4() { run_repeat_row(editor_tools::horizontal_repeat, 9); }
void Frames::editor_repeat_y_load_1() { run_repeat_row(editor_tools::vertical_repeat, 0); }
void Frames::editor_repeat_y_load_2() { run_repeat_row(editor_tools::vertical_repeat, 1); }
void Frames::editor_repeat_y_load_3() { run_repeat_row(editor_tools::vertical_repeat, 2); }
void Frames::editor_repeat_y_load_4() { run_repeat_row(editor_tools::vertical_repeat, 3); }
void Frames::editor_repeat_y_count() { run_repeat_row(editor_tools::vertical_repeat, 4); }
void Frames::editor_repeat_y_due_1() { run_repeat_row(editor_tools::vertical_repeat, 5); }
void Frames::editor_repeat_y_due_2() { run_repeat_row(editor_tools::vertical_repeat, 6); }
void Frames::editor_repeat_y_due_3_menu() { run_repeat_row(editor_tools::vertical_repeat, 7); }
void Frames::editor_repeat_y_due_3_map() { run_repeat_row(editor_tools::vertical_repeat, 8); }
void Frames::editor_repeat_y_due_4() { run_repeat_row(editor_tools::vertical_repeat, 9); }
