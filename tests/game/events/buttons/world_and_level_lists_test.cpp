// The editor's world and level lists: opening a world, the level-click modes, a level press
// found by instance, and the level list's page bounds.
#include "button_fixture.h"

namespace {

namespace fs = std::filesystem;

class WorldAndLevelLists : public EditorButtonTest {
protected:
    double mode() const { return num(f.instances_Data_editor, 1); }
    // A level button named by both the tile placer and the press.
    FrameObject* level_button(const char* file) {
        FrameObject* o = make(f.instances_Editor_levelbutton);
        set_str(o, 0, RuntimeString(file));
        set_str(o, 2, RuntimeString(std::string(file) + " title"));
        return o;
    }
    void press_level(FrameObject* named_by_placer, FrameObject* pressed) {
        if (!exists(f.instances_Editor_tileplacer)) make(f.instances_Editor_tileplacer);
        set_num(f.instances_Editor_tileplacer, 5, fixed_value(named_by_placer));
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        set_str(f.instances_Data_editor, 2, str_level);
        set_str(f.instances_Data_editor_2, 2, RuntimeString("1level"));
        set_num(f.instances_Data_editor_2, 7, 0);
        set_num(f.instances_Data_general_4, 11, fixed_value(pressed));
        f.run_loop<Loop::buttonpress>(1);
    }
};

TEST_F(WorldAndLevelLists, ChoiceModesPassThroughZero) {
    struct Case {
        const char* button;
        double from, to;
        std::vector<int> selections;
    };
    for (const Case& c : {Case{"setstart", 2, 1, {1, 2}}, Case{"setstart", 0, 1, {2}}, Case{"setstart", 1, 0, {1}},
                          Case{"setmap", 1, 2, {1, 3}}, Case{"setmap", 0, 2, {3}}, Case{"setmap", 2, 0, {1}}}) {
        set_num(f.instances_Data_editor, 1, c.from);
        press_fresh("level", c.button);
        EXPECT_EQ(mode(), c.to) << c.button << " from " << c.from;
        std::vector<std::string> expected;
        for (int s : c.selections)
            expected.push_back("makeselection(table {string , string setstart, string setmap}, integer " +
                               std::to_string(s) + ")");
        EXPECT_EQ(menu_calls(), expected) << c.button << " from " << c.from;
    }
}

TEST_F(WorldAndLevelLists, ALevelPressActsByModeOnlyOnTheNamedButton) {
    FrameObject* one = level_button("1level");
    FrameObject* two = level_button("2level");
    press_level(two, one);
    EXPECT_FALSE(handled());

    set_num(f.instances_Data_editor, 1, 1);
    press_level(one, one);
    EXPECT_EQ(str(f.instances_Editor_startselector, 0), RuntimeString("1level"));
    EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_firstlevel), RuntimeString("1level"));
    EXPECT_EQ(mode(), 0);

    set_num(f.instances_Data_editor, 1, 2);
    press_level(two, two);
    EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_start), RuntimeString("2level"));

    set_num(f.instances_Data_general, 9, 0);
    press_level(one, one);
    EXPECT_EQ(str(f.instances_Data_general, 2), RuntimeString("1level"));
    EXPECT_EQ(str(f.instances_Data_general, 3), RuntimeString("1level title"));
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 1), 0);
    // The level opens in the editor: the open loop's own calls come first, the editor's menu last.
    EXPECT_EQ(times_named("changemenu"), 1);
    ASSERT_FALSE(menu_calls().empty());
    EXPECT_EQ(menu_calls().back(), "changemenu(string editor)");
}

TEST_F(WorldAndLevelLists, LevelPagesStopAtZeroAndTheLastPage) {
    struct Case {
        const char* button;
        double from, to;
    };
    set_num(f.instances_Data_editor_3, 17, 6);
    for (const Case& c : {Case{"scroll_left", 0, 0}, Case{"scroll_left2", 3, 0}, Case{"scroll_right", 9, 10},
                          Case{"scroll_right2", 4, 6}}) {
        set_num(f.instances_Data_editor_3, 3, c.from);
        press_fresh("level", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.to) << c.button;
        EXPECT_EQ(times_called("changemenu(string level, integer " + std::to_string(int(c.to)) + ")"), 1);
    }
}

TEST_F(WorldAndLevelLists, AWorldOpensItsOwnDataOnly) {
    fs::create_directories("Data/Worlds/mine");
    std::ofstream("Data/Worlds/mine/world_data.txt") << "[general]\nauthor=me\n";
    press_fresh("world", "mine");
    EXPECT_EQ(str(f.instances_Data_general, 1), RuntimeString("mine"));
    EXPECT_EQ(str(f.instances_Data_editor_2, 8), RuntimeString("me"));
    EXPECT_EQ(times_called("worldinit()"), 1);
    press_fresh("world", "../../../mine");  // out of the game's folder
    EXPECT_TRUE(handled());
    EXPECT_EQ(str(f.instances_Data_general, 1), RuntimeString("mine"));
    EXPECT_EQ(times_called("worldinit()"), 0);
}

}  // namespace
