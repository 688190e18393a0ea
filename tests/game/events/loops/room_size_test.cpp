// Fitting the room into the play area: scale, offsets, grid lines, border covers, the editor's
// level size and the menu widgets that follow the menu's offset.
#include "../level_fixture.h"

#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "objects/active.h"
#include "objects/tile_map.h"

namespace {

// Fixture for the room-size loops, built on LevelTest with one helper for the border covers.
class RoomSizeTest : public LevelTest {
protected:
    // Returns the list's instances in the order all() gives and writes each one's index into
    // number 0, so sides[0] and sides[1] can be told apart after the loop runs.
    std::vector<FrameObject*> covers(InstanceList& list) {
        std::vector<FrameObject*> out = all(list);
        for (size_t i = 0; i < out.size(); ++i) set_num(out[i], 0, double(i));  // numbered as the start does
        return out;
    }
};

// Each case sets the room size, the zoom setting (number 10 of Data_general_4) and the edition
// string (string 5 of Data_general), then runs roomsize once and checks the scale, the offsets and
// the room's centre.
TEST_F(RoomSizeTest, TheScaleFollowsTheZoomSettingTheSizeAndTheEdition) {
    struct Case {
        int w, h, zoom;
        const char* edition;
        double scale;
    };
    // For the case {20, 10, 0, "release", 1.5} the room is 20 * 24 = 480 pixels wide and the scale
    // is 1.5, so it is drawn 720 wide.
    const Case cases[] = {
        {20, 10, 2, "release", 1.75}, {20, 20, 0, "release", 1},      {20, 10, 0, "release", 1.5},
        {20, 10, 1, "release", 1},
        {33, 18, 2, "release", 35.0 / 33}, {33, 18, 0, "release", 1},  {5, 21, 0, "release", 0.96},
        {5, 21, 2, "release", 0.96},  {35, 18, 2, "m", 1.22},          {36, 18, 2, "m", 35.0 / 36},
        {10, 16, 0, "release", 1},  // the height limits the stepped scale
        {40, 10, 0, "release", 0.875}, {8, 38, 1, "release", 0.496316},
    };
    for (const Case& c : cases) {
        room(c.w, c.h);
        set_num(f.instances_Data_general_4, 10, c.zoom);
        set_str(f.instances_Data_general, 5, RuntimeString(c.edition));
        f.run_loop<Loop::roomsize>(1);
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " zoom " + std::to_string(c.zoom);
        EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 2), c.scale) << what;
        // Number 3 of Data_sprite is 0 when the zoom setting is 2 and 2 for zoom 0 or 1.
        EXPECT_EQ(num(f.instances_Data_sprite, 3), c.zoom == 2 ? 0 : 2) << what;
        // The horizontal offset centres the scaled room in the 854-pixel frame: for 20x10 at 1.5
        // it is (854 - 720) * 0.5 = 67, and for 20x10 at 1.75 it is (854 - 840) * 0.5 = 7.
        double ox = (854 - c.w * 24 * c.scale) * 0.5;
        EXPECT_DOUBLE_EQ(num(f.instances_Data_general_2, 15), ox) << what;
        // The top-left marker takes the offset truncated to an integer: for 5x21 at 0.96 the
        // offset is (854 - 115.2) * 0.5 = 369.4, and the marker stands at 369.
        EXPECT_EQ(position_x(newest(f.instances_Game_topleft)), int32_t(ox)) << what;
        // The centre of the room, in pixels from its corner and in cells.
        EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 4), c.w * 24 * 0.5 * c.scale) << what;
        EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 5), c.h * 24 * 0.5 * c.scale) << what;
        EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 6), c.w * 0.5) << what;
        EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 7), c.h * 0.5) << what;
    }
    // These checks run once, after the last case. The pause background is stretched by 854 / 480
    // horizontally and left at 1 vertically.
    auto* pause = static_cast<Active*>(f.instances_Pausemenu_background.newest);
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(pause->x_scale, float(854 / 480.0)) << "the pause background covers the frame";
    EXPECT_FLOAT_EQ(pause->y_scale, 1.0f);
    // Over the thirteen runs, specialroomscale is called five times.
    EXPECT_EQ(calls_of("specialroomscale").size(), 5u);
    // The last call carries 24, the cell size used in the offsets above, and the size of the last
    // case, 8 by 38.
    EXPECT_EQ(calls_of("updateroomsize").back(), "updateroomsize(integer 24, integer 8, integer 38)");
}

// With no layers the loop logs the missing layer 0 and leaves a width of 0 in number 10 of
// Data_general and a scale of 0.1.
TEST_F(RoomSizeTest, AMapWithoutLayersIsARoomOfNothing) {
    map()->delete_all_layers();
    std::string log = logged([&] { f.run_loop<Loop::roomsize>(1); });
    EXPECT_NE(log.find("Room size: the tile map has no layer 0"), std::string::npos);
    EXPECT_EQ(num(f.instances_Data_general, 10), 0);
    EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 2), 0.1);
}

TEST_F(RoomSizeTest, GridLinesStandInsideTheBorderOrAcrossTheRoom) {
    // The start's lines are destroyed so that only the lines this loop makes are counted.
    for (InstanceList* lines : {&f.instances_Grid_vertical, &f.instances_Grid_horizontal})
        each_instance(*lines, [](FrameObject* o) { o->destroy(); });  // those of the start
    // This flushes the queued destroys before the loop runs, so the destroyed lines are gone from
    // the lists that all() reads below.
    f.process_destroy_queue();
    room(10, 8);
    set_num(f.instances_Data_general_4, 10, 1);  // stepped, at most 1: scale 1
    f.run_loop<Loop::roomsize>(1);
    std::vector<FrameObject*> vertical = all(f.instances_Grid_vertical), horizontal = all(f.instances_Grid_horizontal);
    // In the default style, a 10x8 room at scale 1 gets 10 - 3 = 7 vertical and 8 - 3 = 5
    // horizontal inner lines. The first vertical line stands two cells in (ox + 48) and one cell
    // down (oy + 24), and it spans 8 - 2 = 6 rows.
    ASSERT_EQ(vertical.size(), 7u);
    ASSERT_EQ(horizontal.size(), 5u);
    int32_t ox = position_x(newest(f.instances_Game_topleft)), oy = position_y(newest(f.instances_Game_topleft));
    EXPECT_EQ(position_x(vertical[0]), ox + 48);
    EXPECT_EQ(position_y(vertical[0]), oy + 24);
    EXPECT_FLOAT_EQ(static_cast<Active*>(vertical[0])->y_scale, 6.0f);
    // The seventh vertical line stands at column 8, so the inner lines run from column 2 to column
    // 8.
    EXPECT_EQ(position_x(vertical[6]), ox + 8 * 24);
    // Horizontal lines span 10 - 2 = 8 columns, inside the one-cell border.
    EXPECT_FLOAT_EQ(static_cast<Active*>(horizontal[0])->x_scale, 8.0f);

    // Another style: a line at every column and row, across the whole room; the old ones stay
    // and are marked.
    set_num(f.instances_Data_general_2, 8, 1);
    // With style 1 (number 8 of Data_general_2) one line is added per column and row, starting at
    // the room's corner and spanning the whole room: 10 vertical lines of height 8 and 8
    // horizontal lines of width 10.
    f.run_loop<Loop::roomsize>(1);
    EXPECT_EQ(all(f.instances_Grid_vertical).size(), 7u + 10u);
    EXPECT_EQ(all(f.instances_Grid_horizontal).size(), 5u + 8u);
    FrameObject* last = all(f.instances_Grid_vertical).back();
    EXPECT_EQ(position_x(last), ox + 9 * 24);
    EXPECT_EQ(position_y(last), oy);
    EXPECT_FLOAT_EQ(static_cast<Active*>(last)->y_scale, 8.0f);
    FrameObject* last_row = all(f.instances_Grid_horizontal).back();
    EXPECT_EQ(position_y(last_row), oy + 7 * 24);
    EXPECT_FLOAT_EQ(static_cast<Active*>(last_row)->x_scale, 10.0f);
    // A line left over from the first run has 1 in its number 0.
    EXPECT_EQ(num(vertical[0], 0), 1);


    // Rooms of three cells or less have no inner lines.
    set_num(f.instances_Data_general_2, 8, 0);
    // Style 0 in a 3x3 room adds nothing, and the 17 earlier lines are not removed.
    room(3, 3);
    f.run_loop<Loop::roomsize>(1);
    EXPECT_EQ(all(f.instances_Grid_vertical).size(), 7u + 10u);

    // Lines count against the level objects of the update: at the limit no more are made.
    set_num(f.instances_Data_general_2, 8, 1);
    // Only four level objects are left in this update before max_level_objects, so of the 18 lines
    // style 1 would make, four are created and the rest are logged.
    f.level_objects = {max_level_objects - 4, f.loop_count + 1};
    std::string log = logged([&] { f.run_loop<Loop::roomsize>(1); });
    EXPECT_EQ(all(f.instances_Grid_vertical).size() + all(f.instances_Grid_horizontal).size(), 7u + 10u + 5u + 8u + 4u);
    EXPECT_NE(log.find("more than 65536 grid lines"), std::string::npos) << log;
}

TEST_F(RoomSizeTest, BorderCoversHideWhatIsBesideTheRoom) {
    std::vector<FrameObject*> sides = covers(f.instances_Game_bordercover);
    std::vector<FrameObject*> ends = covers(f.instances_Game_bordercover_2);
    ASSERT_EQ(sides.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    room(10, 8);
    set_num(f.instances_Data_general_4, 10, 1);
    // The 10x8 room at scale 1 is 240 by 192 pixels, which leaves (854 - 240) / 2 = 307 on each
    // side and (480 - 192) / 2 = 144 above and below.
    f.run_loop<Loop::roomsize>(1);
    // Margins 307 and 144: left and right cover 307 / 120 wide, top and bottom 144 / 24 high.
    EXPECT_FLOAT_EQ(static_cast<Active*>(sides[0])->x_scale, float(307.0 / 120));
    // The top cover is 144 / 24 = 6 cells high.
    EXPECT_FLOAT_EQ(static_cast<Active*>(ends[0])->y_scale, 6.0f);
    // The right cover starts at the room's right edge, 240 + 307 = 547.
    EXPECT_EQ(position_x(sides[1]), 240 + 307);
    EXPECT_EQ(position_y(sides[1]), 0);
    // The bottom cover starts below the room, 192 + 144 = 336.
    EXPECT_EQ(position_y(ends[1]), 192 + 144);
    EXPECT_FLOAT_EQ(static_cast<Active*>(ends[1])->y_scale, float(144 + 1.0 / 6));
    for (FrameObject* o : {sides[0], sides[1], ends[0], ends[1]}) EXPECT_TRUE(o->flags & object_visible);

    // A room wider and higher than the frame (21 rows are drawn at 0.96): no covers, the
    // smallest cover scale.
    room(40, 21);
    // At 0.96 a 40x21 room is 921.6 by 483.84 pixels, larger than 854 by 480 both ways. All four
    // covers are hidden and shrink to 1/30 and 1/6.
    f.run_loop<Loop::roomsize>(1);
    for (FrameObject* o : {sides[0], sides[1], ends[0], ends[1]}) EXPECT_FALSE(o->flags & object_visible);
    EXPECT_FLOAT_EQ(static_cast<Active*>(sides[0])->x_scale, float(1.0 / 30));
    EXPECT_FLOAT_EQ(static_cast<Active*>(ends[1])->y_scale, float(1.0 / 6));

    // 37 columns at 0.96 leave less than a pixel beside the room: no side covers either.
    room(37, 21);
    // 37 * 24 * 0.96 = 852.48 leaves 1.52 pixels, or 0.76 per side, so the offset truncates to 0.
    f.run_loop<Loop::roomsize>(1);
    ASSERT_EQ(position_x(newest(f.instances_Game_topleft)), 0);
    for (FrameObject* o : {sides[0], sides[1]}) EXPECT_FALSE(o->flags & object_visible);
}

// The new size is read from numbers 10 (width) and 12 (height) of Data_general.
TEST_F(RoomSizeTest, TheEditorsLevelSizeResizesTheLayersWithinWhatAMapMayHold) {
    room(5, 4);
    map()->select_layer(0);
    map()->set_tile(1, 1, 2, 3);
    set_num(f.instances_Data_general, 10, 7);
    set_num(f.instances_Data_general, 12, 6);
    // With group_editor at 0 the loop leaves the layers at the room's 5 columns.
    f.run_loop<Loop::changelevelsize>(1);  // outside the editor: nothing
    EXPECT_EQ(map()->get_layer_width(0), 5);

    f.group_editor = 1;
    f.run_loop<Loop::changelevelsize>(1);
    // A resize in the editor records one undo step first.
    EXPECT_EQ(calls_of("setundo_editor").size(), 1u);
    // The resize also leaves the clearedges loop's index at 1.
    EXPECT_EQ(f.loop(Loop::clearedges).index, 1);
    // All three layers take the new 7x6 size, and the new far corner cell (6, 5) of each holds 3
    // in its data.
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(map()->get_layer_width(layer), 7);
        EXPECT_EQ(map()->get_layer_height(layer), 6);
        EXPECT_EQ(map()->get_data(layer, 6, 5), 3);
    }
    // The tile set at (1, 1) before the resize is kept and reads back as 2003.
    EXPECT_EQ(map()->get_tile(0, 1, 1), 2003);
    // Number 10 is read again from the map after the resize.
    EXPECT_EQ(num(f.instances_Data_general, 10), 7);  // measured again
    EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 6), 3.5) << "the room fitted again";

    // Too many cells, or few cells on too long a side.
    for (double too_large : {100000.0, 5000.0}) {
        set_num(f.instances_Data_general, 10, too_large);
        // 100000 by 100000 is too many cells, and 5000 by 1 has few cells but too long a side.
        set_num(f.instances_Data_general, 12, too_large == 5000 ? 1 : too_large);
        std::string log = logged([&] { f.run_loop<Loop::changelevelsize>(1); });
        EXPECT_NE(log.find("is larger than a map may be"), std::string::npos) << too_large;
        // A refused size leaves the layers at the 7 columns of the earlier resize.
        EXPECT_EQ(map()->get_layer_width(0), 7) << too_large;
    }
}

// The menu's offset is (100, 50), from numbers 24 and 25 of Data_editor_2. Each widget's position
// becomes that offset plus its own, but only for the widgets of the shown page (number 2 of
// Data_editor_4).
TEST_F(RoomSizeTest, MenuWidgetsFollowTheMenuByPage) {
    set_num(f.instances_Data_editor_2, 24, 100);
    set_num(f.instances_Data_editor_2, 25, 50);
    FrameObject* slider = create_instance(f.instances_Editor_slider, 0, 0, 1);
    set_num(slider, 17, 3);
    set_num(slider, 18, 4);
    FrameObject* button = create_instance(f.instances_Editor_objlistbutton, 0, 0, 1);
    set_num(button, 17, 5);
    set_num(button, 18, 6);
    FrameObject* size_frame = create_instance(f.instances_Editor_levelsizeframe, 0, 0, 1);
    set_num(size_frame, 3, 7);
    set_num(size_frame, 4, 8);
    // A widget whose numbers j and k hold its offset (x, y) from the menu.
    auto widget = [&](InstanceList& list, int j, double x, double y) {
        FrameObject* o = create_instance(list, 0, 0, 1);
        set_num(o, j, x);
        set_num(o, j + 1, y);
        return o;
    };
    FrameObject* icon = widget(f.instances_Editor_ebutton_icon, 4, 1, 2);
    FrameObject* colours = widget(f.instances_Editor_colourselector, 2, 9, 10);
    FrameObject* completion = widget(f.instances_Hud_completionicon, 3, 11, 12);
    FrameObject* letter = widget(f.instances_Letter, 5, 13, 14);
    FrameObject* name_letter = widget(f.instances_Letter, 5, 13, 14);
    set_str(name_letter, 0, str_editorname);  // the hovered name is placed by its own event
    FrameObject* marked = widget(f.instances_Letter, 5, 15, 16);
    set_num(marked, 7, 1);
    FrameObject* text_button = widget(f.instances_Editor_editorbutton, 17, 19, 20);
    FrameObject* flagged_button = widget(f.instances_Editor_editorbutton, 17, 19, 20);
    set_flag(flagged_button, 20, true);
    FrameObject* text = widget(f.instances_Hud_customtext, 14, 21, 22);
    FrameObject* page_text = widget(f.instances_Hud_customtext, 14, 21, 22);
    set_num(page_text, 16, 1);
    FrameObject* counter = widget(f.instances_Editor_counter, 5, 23, 24);
    FrameObject* button_back = widget(f.instances_Editor_objlistbuttonback, 5, 25, 26);
    // Number 16 of Data_editor_4 set to 1 marks the page as sliding in.
    set_num(f.instances_Data_editor_4, 16, 1);  // while the page slides in nothing follows
    set_num(f.instances_Data_editor_4, 2, 1);
    f.run_loop<Loop::fixpos>(1);
    EXPECT_EQ(position_x(button), 0);
    set_num(f.instances_Data_editor_4, 16, 0);
    // On page 1 only the object-list button follows, at (100 + 5, 50 + 6). Every other widget
    // stays at 0.
    f.run_loop<Loop::fixpos>(1);
    EXPECT_EQ(position_x(slider), 0);
    EXPECT_EQ(position_x(icon), 0);
    EXPECT_EQ(position_x(completion), 0);
    EXPECT_EQ(position_x(size_frame), 0);
    EXPECT_EQ(position_x(button), 105);
    EXPECT_EQ(position_y(button), 56);
    set_num(f.instances_Data_editor_4, 2, 0);
    // On page 0 the slider, size frame, icon, colour selector, unmarked letter, custom text,
    // counter and list-button back follow: for example, the icon at (100 + 1, 50 + 2). The letter
    // holding str_editorname does not move.
    f.run_loop<Loop::fixpos>(1);
    EXPECT_EQ(position_x(slider), 103);
    EXPECT_EQ(position_y(slider), 54);
    EXPECT_EQ(position_x(size_frame), 107);
    EXPECT_EQ(position_y(size_frame), 58);
    EXPECT_EQ(position_x(icon), 101);
    EXPECT_EQ(position_y(icon), 52);
    EXPECT_EQ(position_x(colours), 109);
    EXPECT_EQ(position_y(colours), 60);
    EXPECT_EQ(position_x(letter), 113);
    EXPECT_NE(position_x(name_letter), 113);
    EXPECT_EQ(position_x(text), 121);
    EXPECT_EQ(position_x(counter), 123);
    EXPECT_EQ(position_x(button_back), 125);
    // On page 2 the completion icons, the marked letters and the buttons with custom texts follow.
    for (FrameObject* o : {completion, letter, marked, text_button, flagged_button, text, page_text}) o->set_position(0, 0);
    // On page 2 only the marked ones follow: the letter with number 7 at 1, the button with flag
    // 20 and the text with number 16 at 1. Their unmarked twins stay at 0.
    set_num(f.instances_Data_editor_4, 2, 2);
    f.run_loop<Loop::fixpos>(1);
    EXPECT_EQ(position_x(completion), 111);
    EXPECT_EQ(position_y(completion), 62);
    EXPECT_EQ(position_x(marked), 115);
    EXPECT_EQ(position_x(letter), 0);
    EXPECT_EQ(position_x(flagged_button), 119);
    EXPECT_EQ(position_x(text_button), 0);
    EXPECT_EQ(position_x(page_text), 121);
    EXPECT_EQ(position_x(text), 0);
}

TEST_F(RoomSizeTest, ObjectPositionsResetAndScrollAreasReachTheScripts) {
    FrameObject* icon = create_instance(f.instances_level, 0, 0, 0);
    f.run_loop<Loop::resetobjectpos>(1);
    // resetobjectpos sets number 21 of the level icon to 7.
    EXPECT_EQ(num(icon, 21), 7);
    f.run_loop<Loop::scrollarea>(1);
    // With no shown menu button, scrollarea gets an empty table.
    EXPECT_EQ(calls_of("scrollarea"), std::vector<std::string>{"scrollarea(table {})"});
}

TEST_F(RoomSizeTest, EachShownMenuButtonIsReportedOnce) {
    FrameObject* button = create_instance(f.instances_Editor_editorbutton, 0, 0, 1);
    FrameObject* icon = create_instance(f.instances_ControlIcon, 0, 0, 1);
    FrameObject* hidden = create_instance(f.instances_Editor_letterbutton, 0, 0, 1);
    FrameObject* reported = create_instance(f.instances_Editor_slider, 0, 0, 1);
    FrameObject* no_button = create_instance(f.instances_Letter, 0, 0, 1);
    hidden->set_visible(false);
    // Flag 8 marks a button as already reported, so the slider is left out even though it is
    // visible.
    set_flag(reported, 8, true);
    for (FrameObject* o : {button, icon, reported, no_button}) o->set_visible(true);
    h.clear_records();
    // Two passes run. The first reports the visible button and control icon (two table entries, so
    // one comma) and sets their flag 8. The second finds nothing new and passes an empty table.
    f.run_loop<Loop::scrollarea>(2);
    std::vector<std::string> calls = calls_of("scrollarea");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::count(calls[0].begin(), calls[0].end(), ','), 1) << "two buttons: " << calls[0];
    EXPECT_EQ(calls[1], "scrollarea(table {})");
    EXPECT_TRUE(flag(button, 8) && flag(icon, 8));
    // The hidden letter button and the Letter are never flagged: one is not visible, and the other
    // is not among the buttons reported.
    EXPECT_FALSE(flag(hidden, 8) || flag(no_button, 8));
}

}  // namespace
