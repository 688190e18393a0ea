// Unlocking on the world map: the script calls of each unlock state, the unlock effect's hold on
// the map objects, the map-clear text, and paths and gates opening from the progress of a save
// file.
#include <algorithm>

#include "game/events/ingame/map_test.h"

namespace {

class MapUnlock : public MapTest {
protected:
    // A map object standing for `id`; its map state from the save file, as the level loader sets it.
    FrameObject* map_object(const char* type, const char* id, int x = 0, int y = 0) {
        // The state is read from the open save by the object's id. So objects made after open_save
        // take their saved progress, for example -2 for "bridge".
        FrameObject* o = make(type, x, y);
        set_str(o, 3, RuntimeString(id));
        set_num(o, 11, world_save_value(str(o, 3)));
        return o;
    }
    void set_unlock(double state, double timer) {
        // Slot 17 of Data_general_2 is the unlock state and slot 18 is its timer.
        set_num(f.instances_Data_general_2, 17, state);
        set_num(f.instances_Data_general_2, 18, timer);
    }
};

TEST_F(MapUnlock, EachUnlockStateCallsItsScript) {
    // The scripts get the Data_general_2 instance itself as their argument, recorded through
    // fixed().
    std::string state = fixed(f.instances_Data_general_2.newest);
    struct Case {
        double state;
        Strings calls;
    };
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {2, {"unlockeffect(" + state + ")"}},
        {3, {"unlockeffect(" + state + ")"}},
        {4, {"mapunlock(" + state + ")"}},
        {6, {"mapunlock(" + state + ")"}},
        {7, {"gateunlock(" + state + ")"}},
    };
    // A timer of 200 is past both the hold end at 70 and the map-clear moment at 150 tested below.
    // Only calls containing "unlock" are compared.
    set_num(f.instances_Data_general_2, 18, 200);  // past the unlock effect's moments
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        set_num(f.instances_Data_general_2, 17, c.state);
        Strings calls;
        for (const std::string& t : tick_calls())
            if (t.find("unlock") != std::string::npos) calls.push_back(t);
        EXPECT_EQ(calls, c.calls);
    }
    // Slot 19 of Data_general_2 set to 1 stands for a cleared map.
    set_num(f.instances_Data_general_2, 19, 1);
    EXPECT_EQ(tick_calls_to("hidecursor"), Strings{"hidecursor()"}) << "a cleared map hides the cursor";
}

TEST_F(MapUnlock, TheUnlockEffectHoldsTheObjectsOpeningThenOpensThem) {
    set_world("lake", "map");
    set_str(f.instances_Data_general_2, 0, RuntimeString("3level"));
    FrameObject* level = map_object("level", "3level");
    FrameObject* path = map_object("path", "3level");
    FrameObject* other = map_object("level", "4level");
    // Objects whose id matches general_2 slot 0, here 3level, are pushed back to state 2 at timers
    // 0 and 69, even after each round resets them to 1. The object with id 4level keeps its 1.
    for (double timer : {0.0, 69.0}) {
        SCOPED_TRACE(timer);
        set_unlock(2, timer);
        for (FrameObject* o : {level, path, other}) set_num(o, 11, 1);
        h.tick();
        EXPECT_EQ(num(level, 11), 2);
        EXPECT_EQ(num(path, 11), 2);
        EXPECT_EQ(num(other, 11), 1);
        EXPECT_NE(level->get_direction(), 16);
    }
    // At timer 70 the matching level and path go to state 3, and the level turns to direction 16.
    // At timer 71 the objects are no longer touched.
    set_unlock(2, 70);
    h.tick();
    EXPECT_EQ(num(level, 11), 3);
    EXPECT_EQ(num(path, 11), 3);
    EXPECT_EQ(level->get_direction(), 16);
    EXPECT_NE(other->get_direction(), 16);
    set_unlock(2, 71);
    set_num(level, 11, 1);
    h.tick();
    EXPECT_EQ(num(level, 11), 1) << "left alone afterwards";
}

TEST_F(MapUnlock, ADueMapClearIsAnnouncedOnceAtTimer150) {
    // Slot 9 of Data_general_4 marks the map clear as due. Timer 149 is too early, and at 150 slot
    // 19 still blocks it.
    set_num(f.instances_Data_general_4, 9, 1);
    set_unlock(2, 149);
    h.tick();
    EXPECT_EQ(f.instances_Victorytext.instance_count(), 0);
    set_unlock(2, 150);
    set_num(f.instances_Data_general_2, 19, 1);
    h.tick();
    EXPECT_EQ(f.instances_Victorytext.instance_count(), 0) << "the map-clear check already fired";
    set_num(f.instances_Data_general_2, 19, 0);
    set_str(f.instances_Data_general, 7, RuntimeString("fi"));  // the frame's start chose English
    h.clear_records();
    h.tick();
    ASSERT_EQ(f.instances_Victorytext.instance_count(), 1);
    ASSERT_EQ(f.instances_Victorytext_back.instance_count(), 1);
    FrameObject* text = f.instances_Victorytext.newest;
    FrameObject* back = f.instances_Victorytext_back.newest;
    // The frame is 854 wide, so x is 854 / 2 = 427. The back plate sits 4 pixels below the text at
    // 244.
    EXPECT_EQ((Strings{std::to_string(position_x(text)), std::to_string(position_y(text))}), (Strings{"427", "240"}));
    EXPECT_EQ((Strings{std::to_string(position_x(back)), std::to_string(position_y(back))}), (Strings{"427", "244"}));
    EXPECT_EQ(text->get_direction(), 2);
    EXPECT_EQ(back->get_direction(), 2);
    EXPECT_EQ(text->layer->index, 1);
    // Showing the text resets the due flag to 0. That is why the next tick at timer 150 adds no
    // second text.
    EXPECT_EQ(num(f.instances_Data_general_4, 9), 0);
    EXPECT_EQ(h.call_count("displaybigtext"), 1);  // loop "checkvictorytexthide", outside English
    h.tick();
    EXPECT_EQ(f.instances_Victorytext.instance_count(), 1) << "once";
}

// The progress of a save slot: "road" opened, the gate "bridge" closed (-2), the gate "ferry" open.
TEST_F(MapUnlock, PathsAndGatesOpenFromTheProgressOfTheSaveFile) {
    // The save ends lines with \r\n. 1level is at 3 and road is open at 1, bridge is a closed gate
    // at -2, and ferry is at 2.
    open_save("0ke.ki", "[lake]\r\n1level=3\r\nroad=1\r\nbridge=-2\r\nferry=2\r\n");
    set_world("lake", "map");
    set_num(f.instances_Data_editor_2, 9, 1);  // the cursor stands on something
    map_object("level", "1level");
    FrameObject* road = map_object("path", "road");
    FrameObject* bridge = map_object("path", "bridge", 120, 48);
    FrameObject* ferry = map_object("path", "ferry", 144, 48);
    // Slot 13 is set to 1 on both gates. Slots 3 and 4 hold 5,2 and 6,2, which come back as the
    // arguments of gateindicatorcheck.
    set_num(bridge, 13, 1), set_num(bridge, 3, 5), set_num(bridge, 4, 2);
    set_num(ferry, 13, 1), set_num(ferry, 3, 6), set_num(ferry, 4, 2);
    ASSERT_EQ(num(bridge, 11), -2);
    ASSERT_EQ(num(road, 11), 1);

    // The first tick reveals paths for the Data_general_3 instance and calls getgates. It also
    // moves the unlock state to 7.
    Strings calls = tick_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "revealpaths(" + fixed(f.instances_Data_general_3.newest) + ")"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "getgates()"), calls.end());
    EXPECT_EQ(num(f.instances_Data_general_2, 17), 7) << "the gate unlock";
    // While state 7 lasts, no indicator check runs. The next tick calls gateunlock instead.
    EXPECT_TRUE(tick_calls_to("gateindicatorcheck").empty()) << "not while a gate unlocks";
    EXPECT_EQ(tick_calls_to("gateunlock"), Strings{"gateunlock(" + fixed(f.instances_Data_general_2.newest) + ")"});

    // The gate script opens the bridge and ends the unlock: both gates get their indicators.
    set_num(bridge, 11, 2);
    set_num(f.instances_Data_general_2, 17, 0);
    calls = tick_calls();
    // With the unlock ended, getgates is not called again. Each gate gets exactly one indicator
    // check.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getgates()"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "gateindicatorcheck(integer 5, integer 2)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "gateindicatorcheck(integer 6, integer 2)"), 1);
}

TEST_F(MapUnlock, NoGateCheckUnlessTheMapIsIdle) {
    // Neither a path in state -1 nor one in state 0 is a closed gate or an opened path.
    set_num(make("path"), 11, -1);
    set_num(make("path"), 11, 0);
    Strings calls = tick_calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getgates()"), 0);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("revealpaths", 0) == 0; }));
    // A path at -2 is a closed gate, so an idle map would call getgates. Each case below must hold
    // that call back and leave the unlock state at 0.
    FrameObject* gate = make("path");
    set_num(gate, 11, -2);
    struct Case {
        const char* what;
        InstanceList* list;
        int k;
        double value;
        int held;  // a control held meanwhile, -1 none
    };
    const Case cases[] = {
        {"input cooldown", &f.instances_Data_general, 14, 1, -1},
        // input taken until confirm is let go; the idle and negative resets wait for that
        {"confirm held", &f.instances_Data_general, 3, -1, 9},
        {"screen transition", &f.instances_Data_general_3, 18, 1, -1},
        {"unlock timer", &f.instances_Data_general_2, 18, 1, -1},
        {"a menu mode", &f.instances_Data_general, 2, 1, -1},
    };
    // Each case restores its value, and any held control, before the next, so only one blocker
    // acts at a time. The final idle tick must then call getgates.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.held >= 0) set_num(f.instances_Data_controls, c.held, 1);
        set_num(*c.list, c.k, c.value);
        EXPECT_TRUE(tick_calls_to("getgates").empty());
        EXPECT_EQ(num(f.instances_Data_general_2, 17), 0);
        set_num(*c.list, c.k, 0);
        if (c.held >= 0) set_num(f.instances_Data_controls, c.held, 0);
    }
    EXPECT_EQ(tick_calls_to("getgates"), Strings{"getgates()"});
}

TEST_F(MapUnlock, UnderTheMenuBackgroundTheGateIconsGoBehindInOrder) {
    FrameObject* count = make("Hud_gaterequirement", 0, 0, 1);
    FrameObject* kind = make("Hud_gatereqtype", 0, 0, 1);
    FrameObject* badge = make("Hud_gateindicator", 0, 0, 1);
    // A kind of 3.7 gives direction 3, dropping the fraction.
    set_num(kind, 0, 3.7);
    h.tick();
    EXPECT_EQ(kind->get_direction(), 3);
    EXPECT_LT(count->depth, badge->depth) << "no background, no moves";
    // Once the pause menu background is visible, the depths are reordered to badge, then kind,
    // then count.
    single(f.instances_Pausemenu_background, "Pausemenu_background")->set_visible(true);
    h.tick();
    EXPECT_LT(badge->depth, kind->depth);
    EXPECT_LT(kind->depth, count->depth);
}

}  // namespace
