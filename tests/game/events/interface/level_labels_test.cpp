// Level number labels: made once per icon, kept by their icon, removed when no icon claims them,
// shown and coloured by the level's state and the screen mode; the icons' looks by state.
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
