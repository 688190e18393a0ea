// The hotbar queue: a picked object enters the first free slot and pushes the others on past fixed
// slots; an object already in a slot changes nothing; choosing a slot takes its object in hand.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

// Ten buttons in a row, each with one hidden thumbnail. Slot i holds the name "o<i>" and has
// number 3 equal to i, so a moved object can be traced by both its name and its number.
class HotbarQueue : public EditorToolTest {
protected:
    std::vector<FrameObject*> buttons, thumbnails;
    void SetUp() override {
        EditorToolTest::SetUp();
        for (int slot = 0; slot < 10; ++slot) {
            // Buttons sit 30 pixels apart from x 300 at y 18. Value 1 of a button and of a
            // thumbnail is its slot, which is all that pairs a picture with its button, since the
            // thumbnails get no position.
            FrameObject* b = make("Editor_hotbarbutton", 300 + 30 * slot, 18);
            set_num(b, 1, slot);
            set_str(b, 0, RuntimeString("o" + std::to_string(slot)));
            set_num(b, 3, slot);
            buttons.push_back(b);
            FrameObject* t = make("Editor_thumbnail_hotbar");
            set_num(t, 1, slot);
            t->set_visible(false);
            thumbnails.push_back(t);
        }
    }
    // The level placer's string 0 is the object's name and its value 3 is the number that travels
    // with it into a slot. The default of 7 is what the first test finds in buttons[0].
    void in_hand(const char* name, double x = 7) {
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString(name));
        set_num(f.instances_Editor_levelplacer, 3, x);
    }
    std::vector<std::string> slots() const {
        std::vector<std::string> out;
        for (FrameObject* b : buttons) out.emplace_back(str(b, 0).view());
        return out;
    }
};

// Trace with slot 2 fixed: rock enters slot 0, o0 moves to 1, o1 skips the fixed slot 2 and lands
// in 3, o2 stays in 2, o3 to o8 each move up one, and o9 has no free slot left and drops out.
TEST_F(HotbarQueue, ANewObjectEntersFirstAndTheOthersMovePastFixedSlots) {
    set_num(buttons[2], 2, 1);  // fixed
    in_hand("rock");
    // The call counts below then hold only what this one loop pass made.
    h.clear_records();
    f.run_loop<Loop::hotbar_updateslot>(1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"rock", "o0", "o2", "o1", "o3", "o4", "o5", "o6", "o7", "o8"}));
    EXPECT_EQ(num(buttons[0], 3), 7) << "the object's numbers move with it";
    EXPECT_EQ(num(buttons[3], 3), 1);
    EXPECT_EQ(str(f.instances_Data_editor_4, 0), "o9") << "the last free slot's object drops out";
    EXPECT_EQ(str(thumbnails[3], 0), "o1");
    EXPECT_TRUE(thumbnails[3]->flags & object_visible);
    EXPECT_FALSE(thumbnails[2]->flags & object_visible) << "a fixed slot's picture is left alone";
    // Nine calls, one for each of the ten slots except the fixed slot 2.
    ASSERT_EQ(h.call_count("hotbar_updatethumbnail"), 9);
    // The first call is for the entering object: its name, thumbnail 0 and slot 0.
    EXPECT_EQ(args_of("hotbar_updatethumbnail"), (Strings{"string rock", number_arg(thumbnails[0]), "integer 0"}));

    // Picking afterwards selects slot 0, where the new object went.
    f.run_loop<Loop::hotbar_pickselected>(1);
    EXPECT_EQ(num(f.instances_Data_editor_4, 0), 0);
}

TEST_F(HotbarQueue, AnObjectAlreadyInASlotChangesNothing) {
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        // The bool converts to 0 or 1, so slot 3 is checked both free and fixed.
        set_num(buttons[3], 2, fixed);
        in_hand("o3");
        h.clear_records();
        f.run_loop<Loop::hotbar_updateslot>(1);
        f.run_loop<Loop::hotbar_pickselected>(1);
        EXPECT_EQ(slots()[0], "o0");
        // With an object already queued, value 1 ends at 1 and picking selects its slot 3 instead
        // of slot 0.
        EXPECT_EQ(num(f.instances_Data_editor_4, 1), 1);
        EXPECT_EQ(num(f.instances_Data_editor_4, 0), 3);
        EXPECT_EQ(h.call_count("hotbar_updatethumbnail"), 0);
    }
    in_hand("rock");
    f.run_loop<Loop::hotbar_updateslot>(1);
    EXPECT_EQ(slots()[0], "rock") << "the next new object enters again";
}

// With every slot fixed, nothing moves, and the object in hand is left in Data_editor_4 as if it
// had dropped out.
TEST_F(HotbarQueue, AllSlotsFixedOrNoPicturesLeaveTheQueueAsItIs) {
    for (FrameObject* b : buttons) set_num(b, 2, 1);
    in_hand("rock");
    f.run_loop<Loop::hotbar_updateslot>(1);
    EXPECT_EQ(slots()[0], "o0");
    EXPECT_EQ(str(f.instances_Data_editor_4, 0), "rock");

    for (FrameObject* b : buttons) set_num(b, 2, 0);
    thumbnails[0]->destroy();
    h.tick();
    h.clear_records();
    f.run_loop<Loop::hotbar_updateslot>(1);
    // Slot 0 has no picture, so it keeps o0 and rock goes to slot 1. The nine remaining pictures
    // give nine calls.
    EXPECT_EQ(slots()[0], "o0") << "a slot without a picture is passed by";
    EXPECT_EQ(slots()[1], "rock");
    EXPECT_EQ(h.call_count("hotbar_updatethumbnail"), 9);
}

// The custom queue starts from what the caller carries, not from the object in hand.
TEST_F(HotbarQueue, TheCustomQueueCarriesWhatTheCallerPutThere) {
    // The placer holds o5, but the queue takes "tree" from Data_editor_4, with its value 1 set to
    // 1 as the regular queue leaves it.
    in_hand("o5");
    set_str(f.instances_Data_editor_4, 0, RuntimeString("tree"));
    set_num(f.instances_Data_editor_4, 1, 1);
    f.run_loop<Loop::hotbar_updateslot_custom>(1);
    EXPECT_EQ(slots()[0], "tree");
    EXPECT_EQ(slots()[1], "o0");
}

// Choosing slot 4 in the map view takes o4 in hand. Slot -1 or another menu keeps rock. In every
// case the select tool (value 13 of Data_editor_2 equal to 4) is left for 0 and makeselection ends
// with "integer 1".
TEST_F(HotbarQueue, ChoosingASlotTakesItsObjectAndLeavesTheSelectTool) {
    struct Case {
        double slot;
        const char* menu;
        const char* in_hand;
    } cases[] = {{4, "editor", "o4"}, {-1, "editor", "rock"}, {4, "objlist", "rock"}};
    make("Editor_preview_icon");  // the cursor's picture, which follows the object in hand
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        in_hand("rock");
        set_str(f.instances_Data_editor, 2, RuntimeString(c.menu));
        set_num(f.instances_Data_editor_4, 0, c.slot);
        set_num(f.instances_Data_editor_2, 13, 4);
        h.clear_records();
        f.run_loop<Loop::hotbar_updatetile>(1);
        EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), RuntimeString(c.in_hand));
        // The cursor picture is redrawn only when the object in hand changed.
        EXPECT_EQ(h.call_count("updatecursorthumbnail"), c.in_hand == std::string("o4") ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_editor_2, 13), 0);
        EXPECT_EQ(args_of("makeselection").back(), "integer 1");
    }
    // Tool 2 is not the select tool, so nothing changes.
    set_num(f.instances_Data_editor_2, 13, 2);
    h.clear_records();
    f.run_loop<Loop::hotbar_updatetile>(1);
    EXPECT_EQ(num(f.instances_Data_editor_2, 13), 2) << "other tools stay";
    EXPECT_EQ(h.call_count("makeselection"), 0);
}

}  // namespace
