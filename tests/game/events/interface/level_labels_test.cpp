// Level number labels: made once per icon, kept by their icon, removed when no icon claims them,
// shown and coloured by the level's state and the screen mode; the icons' looks by state.
#include <vector>

#include "game/events/interface_test.h"

namespace {

using LevelLabels = InterfaceTest;

// A label as the label pass leaves it.
FrameObject* label_of(FrameObject* icon, double state, double glyph_direction = 0) {
    FrameObject* label = create_instance_by_name(RuntimeString("Editor_levelnum"), 0, 0, 0);
    set_num(label, 0, fixed_value(icon));
    set_num(label, 2, glyph_direction);
    set_num(label, 4, state);
    return label;
}

TEST_F(LevelLabels, EveryIconWithoutALabelGetsOneAndLabelsOfGoneIconsGo) {
    FrameObject* icon = make("level");
    FrameObject* other = make("level");
    set_flag(other, 10, true);  // has its label
    auto labels_of = [&](FrameObject* o) {
        std::vector<FrameObject*> out;
        for (const SelectionSlot& s : f.instances_Editor_levelnum.slots)
            if (s.instance && !destroyed(s.instance) && num(s.instance, 0) == fixed_value(o)) out.push_back(s.instance);
        return out;
    };
    h.tick();
    ASSERT_EQ(labels_of(icon).size(), 1u);
    EXPECT_TRUE(flag(icon, 10));
    EXPECT_TRUE(labels_of(other).empty()) << "it has its label";
    icon->set_position(70, 80);
    h.tick();
    FrameObject* label = labels_of(icon)[0];
    EXPECT_EQ((std::vector<int>{position_x(label), position_y(label)}), (std::vector<int>{70, 80})) << "it follows";
    EXPECT_EQ(labels_of(icon).size(), 1u) << "made once";

    // A label whose icon is gone is destroyed; one of no icon (0 or -1) or with flag 1 is left.
    set_flag(icon, 10, true);
    FrameObject* orphan = label_of(make("Letter"), 2);
    FrameObject* loose = label_of(icon, 2);
    set_num(loose, 0, -1);
    FrameObject* pinned = label_of(make("Letter"), 2);
    set_flag(pinned, 1, true);
    h.tick();
    EXPECT_TRUE(destroyed(orphan));
    EXPECT_FALSE(destroyed(loose));
    EXPECT_FALSE(destroyed(pinned));
    EXPECT_EQ(num(loose, 3), 0) << "never marked";
}

// Every tick each label goes to the icon its number 0 names, whatever became of the other labels
// and icons: a label destroyed and its place in the list taken, an icon removed and its storage
// taken by a new icon, a label pointed at another icon (as a script may do).
TEST_F(LevelLabels, EachLabelFollowsTheIconItNamesThroughRemovalsAndReuse) {
    std::vector<FrameObject*> icons;
    auto add_icon = [&] {
        icons.push_back(make("level"));
        set_num(icons.back(), 12, double(icons.size()));
        return icons.back();
    };
    auto labels_of = [&](FrameObject* icon) {
        std::vector<FrameObject*> out;
        for (size_t i = 1; i < f.instances_Editor_levelnum.slots.size(); ++i)
            if (FrameObject* label = f.instances_Editor_levelnum.slots[i].instance;
                !destroyed(label) && frame_instance(num(label, 0)) == icon)
                out.push_back(label);
        return out;
    };
    int round = 0;
    // Moves every icon to a place of its own, ticks, and checks that each has `counts` labels on it.
    auto check = [&](const std::vector<size_t>& counts) {
        ++round;
        for (size_t i = 0; i < icons.size(); ++i)
            if (icons[i]) icons[i]->set_position(int32_t(30 * i + round), int32_t(7 * round));
        h.tick();
        for (size_t i = 0; i < icons.size(); ++i) {
            if (!icons[i]) continue;
            std::vector<FrameObject*> labels = labels_of(icons[i]);
            EXPECT_EQ(labels.size(), counts[i]) << "icon " << i << ", round " << round;
            for (FrameObject* label : labels) {
                EXPECT_EQ(position_x(label), position_x(icons[i])) << "icon " << i << ", round " << round;
                EXPECT_EQ(position_y(label), position_y(icons[i])) << "icon " << i << ", round " << round;
                EXPECT_EQ(num(label, 1), num(icons[i], 12)) << "icon " << i << ", round " << round;
            }
        }
    };
    for (int i = 0; i < 4; ++i) add_icon();
    h.tick();  // each icon gets its label
    check({1, 1, 1, 1});

    labels_of(icons[1])[0]->destroy();  // its icon keeps flag 10: it gets no other
    h.tick();
    add_icon();  // its label takes the last place of the list
    check({1, 0, 1, 1, 1});

    FrameObject* removed = icons[2];
    removed->destroy();  // its label goes in the next tick, as no icon claims it
    icons[2] = nullptr;
    h.tick();
    EXPECT_EQ(add_icon(), removed) << "the new icon is built where the removed one was";
    check({1, 0, 0, 1, 1, 1});

    set_num(labels_of(icons[0])[0], 0, fixed_value(icons[3]));
    check({0, 0, 0, 2, 1, 1});
}

TEST_F(LevelLabels, StateAndModeDecideColourVisibilityAndTheIconsLook) {
    paint_palette(12, 3, 0x00AA00);
    paint_palette(0, 3, 0x0000BB);
    struct Case {
        double mode, state, glyph_direction;
        bool shown;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 3, 0, true, 0x00AA00},                               // custom colour from the palette cell (12, 3)
        {0, 2, 0, true, 0x0000BB},                               // standard colour
        {0, 1, 0, false, 0xFFFFFF},                              // not yet open on the map
        {0, 3, -2, false, 0x00AA00},                             // no label
        {5, 1, 0, true, 0xFFFFFF},                               // the editor shows every label
        {5, 2, -2, false, 0x0000BB}, {3, 1, 0, true, 0xFFFFFF},  // other modes leave visibility alone
    };
    for (const Case& c : cases) {
        set_num(f.instances_Data_general, 2, c.mode);
        // The icon and its label agree, as the label passes keep them.
        FrameObject* icon = make("level");
        set_num(icon, 11, c.state);
        set_num(icon, 13, c.glyph_direction);
        set_flag(icon, 10, true);
        icon->set_direction(c.state == 3 ? 0 : 16, false);  // the look it has to leave
        FrameObject* label = label_of(icon, c.state, c.glyph_direction);
        set_num(label, 5, 12.7);
        set_num(label, 6, 3.2);
        h.tick();
        EXPECT_EQ(is_shown(label), c.shown) << c.mode << " " << c.state << " " << c.glyph_direction;
        EXPECT_EQ(label->colour & 0xFFFFFF, c.colour) << c.mode << " " << c.state;
        EXPECT_EQ(icon->get_direction(), c.state == 3 ? 16 : 0);
    }
}

}  // namespace
