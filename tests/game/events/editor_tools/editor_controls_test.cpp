// The editor's per-tick controls around its files: save requests and the delayed save, the map
// layer and brush choice, and the return to the level list with its size.
#include "../level_fixture.h"

#include <filesystem>

#include "game/constants/string_constants.h"
#include "objects/tile_map.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

class EditorControlsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        f.group_ingame = 0;
        f.group_editor = 1;
        set_num(f.instances_Data_general, 2, 5);
        set_str(f.instances_Data_editor, 2, str_editor);
        set_str(f.instances_Data_editor, 3, RuntimeString("1level"));
        set_str(f.instances_Data_general, 2, RuntimeString("1level"));
        room(6, 5);
    }
    bool saved() { return fs::exists(os_path_as_written(normalize_path(world_path("1level", ".l")).view())); }
    FrameObject* button(const char* name) {
        FrameObject* b = create_instance(f.instances_Editor_editorbutton, 0, 0, 1);
        set_str(b, 0, RuntimeString(name));
        set_num(b, 14, 1);
        return b;
    }
};

TEST_F(EditorControlsTest, TheSaveButtonSavesOnceAndLocksInput) {
    set_num(f.instances_Data_editor, 7, 3);
    button("save");
    f.editor_save_request();
    EXPECT_FALSE(saved());  // the input lock holds it back

    set_num(f.instances_Data_editor, 7, 0);
    f.editor_save_request();
    EXPECT_TRUE(saved());
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    EXPECT_EQ(h.call_count("timedmessage"), 1);
    EXPECT_EQ(calls_of("langtext"), std::vector<std::string>{"langtext(string editor_saved, boolean true)"});
}

TEST_F(EditorControlsTest, ADelayedSaveRunsOnceWhenItsCountdownStepsToOne) {
    struct Case {
        double start;
        int saves;
    };
    for (const Case& c : {Case{3, 1}, Case{1, 0}}) {
        h.calls.clear();
        set_num(f.instances_Data_editor_3, 24, c.start);
        for (int tick = 0; tick < 4; ++tick) {
            f.editor_save_countdown();
            f.editor_delayed_save();
        }
        EXPECT_EQ(h.call_count("timedmessage"), c.saves) << c.start;
    }
}

TEST_F(EditorControlsTest, LayersStepAroundAndStayOnTheMap) {
    // Two layers: the next control from layer 1 reaches 2 and is put back to 1 in the same tick.
    map()->delete_all_layers();
    map()->add_layer(6, 5);
    map()->add_layer(6, 5);
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_editor, 8, 1);
    set_num(f.instances_Data_controls_editor, 24, 1);
    f.editor_layer_next();
    f.editor_layer_clamp();
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1);
    EXPECT_EQ(num(f.instances_Data_editor_3, 9), 1);
    EXPECT_EQ(h.call_count("makeselection"), 2);
    // The third layer's button does nothing on such a map.
    button("layer3");
    f.editor_layer_select_3();
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1);

    // Three layers: the previous control from layer 0 selects layer 2.
    room(6, 5);
    set_num(f.instances_Data_editor, 8, 0);
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_controls_editor, 24, 0);
    set_num(f.instances_Data_controls_editor, 25, 1);
    f.editor_layer_previous();
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);

    // The level brush leaves the tile layers until it is dropped.
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(f.instances_Data_editor, 7, 0);
    button("brush_level");
    f.editor_brush_select_level();
    EXPECT_EQ(num(f.instances_Data_editor, 8), 3);
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), "level");
    set_str(f.instances_Data_editor, 2, str_editor);
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("object001"));
    f.editor_brush_drop_level();
    EXPECT_EQ(num(f.instances_Data_editor, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);
}

TEST_F(EditorControlsTest, TheLevelListTakesItsSizeFromTheCounters) {
    struct Case {
        std::vector<std::pair<const char*, double>> counters;
        int w, h;
    };
    const Case cases[] = {{{}, 35, 20}, {{{"levelw", 20}, {"levelh", 12}}, 22, 14}};
    for (const Case& c : cases) {
        for (const auto& [name, shown] : c.counters) {
            FrameObject* counter = create_instance(f.instances_Editor_counter, 0, 0, 1);
            set_str(counter, 0, RuntimeString(name));
            set_num(counter, 0, shown);
        }
        f.run_loop<Loop::returntolevellist>(1);
        EXPECT_EQ(map()->get_layer_width(2), c.w);
        EXPECT_EQ(map()->get_layer_height(2), c.h);
        EXPECT_EQ(num(f.instances_Data_editor_4, 0), -1);
    }
}

}  // namespace
