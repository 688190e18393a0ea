// The frame's set-up: its values, layers, initial instances, qualifiers and the object update's
// walk, on the first update and again after the frame is entered anew.
#include <gtest/gtest.h>

#include <set>

#include "game/objects/object_types.h"
#include "objects/active.h"
#include "support/frame_harness.h"

namespace {

// Counts instances across every list whose layer pointer is the frame's layer at that index. Slot
// 0 of each list is skipped here, as in the other walks of this file.
int count_on_layer(Frames& f, int layer) {
    int n = 0;
    for (InstanceList& list : f.instance_lists) {
        for (size_t i = 1; i < list.slots.size(); ++i) n += list.slots[i].instance->layer == &f.layers[size_t(layer)];
    }
    return n;
}

// The defaulted == compares type, position and layer index together, so two snapshots match only
// when every instance agrees on all four.
struct Placed {
    int type_id, x, y, layer;
    bool operator==(const Placed&) const = default;
};

// The order is list order and then slot order. Equal vectors therefore also mean each list holds
// its instances in the same order.
std::vector<Placed> everything(Frames& f) {
    std::vector<Placed> out;
    for (InstanceList& list : f.instance_lists)
        for (size_t i = 1; i < list.slots.size(); ++i) {
            FrameObject* o = list.slots[i].instance;
            out.push_back({o->type_id, o->get_x(), o->get_y(), o->layer->index});
        }
    return out;
}

// What the set-up leaves before the first start-of-frame event changes it (the background colour,
// the level area's corner, the groups).
struct SetUpValues {
    // The background colour, the Game_topleft corner and the group bytes are read as the set-up
    // left them, before the first start event can change them.
    uint32_t background;
    int32_t corner_x, corner_y;
    uint8_t ingame, erase_debug, erase_release, title, editor;
    // total is the sum of instance_count() over all lists, types is the number of lists with at
    // least one instance, and on_layer is indexed by layer 0 to 2.
    int total, types, on_layer[3];  // instances (the start's events make more: grid lines, ...)
};
// A global, because the hook is a plain function with no state of its own.
SetUpValues at_set_up;

void keep_set_up_values(int32_t row) {
    current_harness()->rows.push_back(row);
    // Only row 0 takes the snapshot, and every other row is only recorded, so the values are those
    // seen at the start dispatcher's first call.
    if (row != 0) return;  // the start dispatcher's first call
    Frames& f = frames;
    at_set_up = {f.background_colour, f.instances_Game_topleft.newest->get_x(), f.instances_Game_topleft.newest->get_y(),
                 f.group_ingame, f.group_erase_debug, f.group_erase_release, f.group_title, f.group_editor,
                 0, 0, {count_on_layer(f, 0), count_on_layer(f, 1), count_on_layer(f, 2)}};
    for (InstanceList& list : f.instance_lists) {
        at_set_up.total += list.instance_count();
        at_set_up.types += list.instance_count() > 0;
    }
}

TEST(FrameSetUp, BuildsTheFrameValuesLayersAndInitialInstances) {
    FrameHarness h;
    frame_row_hook = keep_set_up_values;
    h.tick();
    Frames& f = h.frame();
    EXPECT_EQ(f.width, 854);
    EXPECT_EQ(f.height, 480);
    EXPECT_EQ(f.frame_index, 0);
    EXPECT_EQ(at_set_up.background, 0xFF080808u);
    EXPECT_EQ(f.custom_frame_rate, 50);
    ASSERT_EQ(f.layers.size(), 3u);

    // The per-layer counts add up to the total: 22 + 95 + 10 = 127.
    EXPECT_EQ(at_set_up.total, 127);
    EXPECT_EQ(at_set_up.types, 92);
    EXPECT_EQ(at_set_up.on_layer[0], 22);
    EXPECT_EQ(at_set_up.on_layer[1], 95);
    EXPECT_EQ(at_set_up.on_layer[2], 10);

    // Creation order decides the newest instance of a type.
    EXPECT_EQ(f.instances_Title_background.instance_count(), 16);
    // Title_background has 16 instances, and its newest is the one created last, at (1608, 888).
    EXPECT_EQ(f.instances_Title_background.newest->get_x(), 1608);
    EXPECT_EQ(f.instances_Title_background.newest->get_y(), 888);
    EXPECT_EQ(f.instances_Title_dash.instance_count(), 17);
    EXPECT_EQ(f.instances_Title_dash.newest->get_x(), 432);
    EXPECT_EQ(f.instances_Title_dash.newest->get_y(), 196);
    // The two instances of one type are placed on different layers, 0 and then 1, so a layer is
    // set per instance and not per type.
    EXPECT_EQ(f.instances_Game_bordercover_2.slots[1].instance->layer->index, 0);
    EXPECT_EQ(f.instances_Game_bordercover_2.slots[2].instance->layer->index, 1);
    EXPECT_EQ(at_set_up.corner_x, 188);
    EXPECT_EQ(at_set_up.corner_y, -160);
    EXPECT_EQ(f.instances_Keki_Extension.newest->layer->index, 1);

    EXPECT_TRUE(at_set_up.ingame);
    EXPECT_TRUE(at_set_up.erase_debug);
    EXPECT_FALSE(at_set_up.erase_release);
    EXPECT_FALSE(at_set_up.title);
    EXPECT_FALSE(at_set_up.editor);
    // The update must leave a loop table in place.
    EXPECT_EQ(f.loop_table != nullptr, true);
}

TEST(FrameSetUp, EnteringTheFrameAgainBuildsTheSameAndRegistersNothingTwice) {
    FrameHarness h;
    h.tick();
    std::vector<Placed> first = everything(h.frame());
    // A script that replaces a script function keeps its replacement across the restart.
    h.run_script("saved_debug = MF_debug; MF_debug = 'replaced'");
    // Marks the transition loop as running at index 7 before the restart. The checks below show
    // that entering the frame again resets it to 0, 0.
    h.frame().loop(Loop::transition) = {1, 7};
    // Asking for frame 0 again makes the next tick leave the frame and rebuild it.
    h.frame().pending_frame = 0;
    h.tick();
    EXPECT_EQ(everything(h.frame()), first);
    EXPECT_EQ(h.frame().loop(Loop::transition).running, 0);
    EXPECT_EQ(h.frame().loop(Loop::transition).index, 0);
    h.run_script("assert(MF_debug == 'replaced'); MF_debug = saved_debug; saved_debug = nil");
    // After the restart a loop named "x" must still be found.
    EXPECT_GE(find_named_loop("x", 1), 0);
}

// The array of pointers lets one loop check all sixteen qualifiers against their expected sizes,
// with SCOPED_TRACE naming the failing one.
TEST(FrameSetUp, QualifiersHoldTheirListsInTypeIdOrder) {
    FrameHarness h;
    h.tick();
    Frames& f = h.frame();
    const Qualifier* qualifiers[16] = {&f.qualifier_0,  &f.qualifier_1,  &f.qualifier_2,  &f.qualifier_3,
                                       &f.qualifier_4,  &f.qualifier_5,  &f.qualifier_6,  &f.qualifier_7,
                                       &f.qualifier_8,  &f.qualifier_9,  &f.qualifier_10, &f.qualifier_11,
                                       &f.qualifier_12, &f.qualifier_13, &f.qualifier_14, &f.qualifier_15};
    const int sizes[16] = {172, 177, 178, 42, 32, 20, 21, 23, 8, 68, 162, 9, 3, 17, 5, 2};
    for (int q = 0; q < 16; ++q) {
        SCOPED_TRACE(q);
        ASSERT_EQ(qualifiers[q]->count, sizes[q]);
        int n = 0;
        // Walks the null-terminated list array. Each pointer must lie strictly after the one
        // before it within instance_lists, which also rules out a list held twice.
        for (InstanceList** l = qualifiers[q]->lists; *l; ++l, ++n) {
            if (n > 0) {
                EXPECT_LT(l[-1] - f.instance_lists, *l - f.instance_lists);
            }
        }
        EXPECT_EQ(n, sizes[q]) << "the array ends with a null right after its last list";
    }
    // The first member of qualifiers 0, 1, 2 and 10 is the type named "object000".
    for (const Qualifier* q : {qualifiers[0], qualifiers[1], qualifiers[2], qualifiers[10]})
        EXPECT_STREQ(object_type(int32_t(q->lists[0] - f.instance_lists)).name->c_str(), "object000");
    EXPECT_EQ(f.qualifier_15.lists[0], &f.instances_ControlIcon);
    EXPECT_EQ(f.qualifier_15.lists[1], &f.instances_Editor_buttons_dpad);

    // Selecting over a qualifier takes the instances of every member type.
    int selected = 0;
    // With a test that always holds, every instance of every member type is selected: 16 + 1 + 1 =
    // 18 visits.
    EXPECT_TRUE(select_where(f.qualifier_12, [](FrameObject*) { return true; }));
    for_selected(f.qualifier_12, [&](FrameObject*, int32_t) { ++selected; });
    EXPECT_EQ(selected, 16 + 1 + 1);  // Title_background, Title_pressanykey, Demo_thanks
}

TEST(FrameSetUp, TheObjectUpdateWalksEveryListButTheDataObjectsOnce) {
    FrameHarness h;
    Frames& f = h.frame();
    // The set holds each list once however often it appears in update_lists, so its size counts
    // the distinct lists walked.
    std::set<InstanceList*> walked(std::begin(f.update_lists), std::end(f.update_lists));
    EXPECT_EQ(walked.size(), 349u);
    EXPECT_EQ(f.update_lists[0], &f.instances_Editor_naming);
    EXPECT_EQ(f.update_lists[347], &f.instances_Keki_Extension);
    EXPECT_EQ(f.update_lists[348], &f.instances_Editor_thumbnail);
    // Lists the walk must never reach, among them instance_lists[0].
    for (InstanceList* never : {&f.instances_Tile_Map, &f.instances_Ini_settings, &f.instances_Array,
                                &f.instances_VersionString, &f.instances_String_Parser_comma, &f.instance_lists[0]})
        EXPECT_EQ(walked.count(never), 0u);
}

TEST(FrameSetUp, ADestroyedInstanceIsNotAnimatedInTheWalk) {
    FrameHarness h;
    h.tick();
    auto* dash = static_cast<Active*>(h.frame().instances_Title_dash.newest);
    auto* other = static_cast<Active*>(h.frame().instances_Title_dash.slots[1].instance);
    // A destroyed newest dash keeps its counter while another dash animates. The flag is cleared
    // afterwards so that the harness's teardown meets the instance as it was.
    dash->flags |= object_destroyed;
    int32_t counter = dash->counter, other_counter = other->counter;
    h.frame().update_objects();
    EXPECT_EQ(dash->counter, counter);
    EXPECT_NE(other->counter, other_counter);
    dash->flags &= ~object_destroyed;
}

}  // namespace
