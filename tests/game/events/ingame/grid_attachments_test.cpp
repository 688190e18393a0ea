// What stays attached to the grid or to a level object: control icons in the middle of their cell
// at the view's zoom, decorations that follow their anchor and go with it, sign texts and blocked
// markers handed to their passes only while play shows them.
#include "game/events/ingame/map_test.h"
#include "objects/active.h"

namespace {

class GridAttachments : public MapTest {
protected:
    FrameObject* corner = nullptr;

    void SetUp() override {
        MapTest::SetUp();
        corner = single(f.instances_Game_topleft, "Game_topleft");
        corner->set_position(100, 50);
        set_num(f.instances_Data_general, 9, 24);
        set_num(f.instances_Data_sprite, 2, 1);
    }
};

TEST_F(GridAttachments, GridIconsSitInTheMiddleOfTheirCellAtTheZoom) {
    struct Case {
        double column, row, zoom;
        int x, y;
    };
    const Case cases[] = {{0, 0, 1, 112, 62}, {1, 2, 2, 172, 170}, {3, 0, 0.5, 142, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.column << "," << c.row << " x" << c.zoom);
        auto* icon = static_cast<Active*>(make("ControlIcon"));
        set_num(icon, 6, 1);
        set_num(icon, 22, c.column), set_num(icon, 23, c.row);
        set_num(f.instances_Data_sprite, 2, c.zoom);
        h.tick();
        EXPECT_EQ(position_x(icon), c.x);
        EXPECT_EQ(position_y(icon), c.y);
        EXPECT_EQ(icon->x_scale, float(c.zoom));
        EXPECT_EQ(num(icon, 0), -1);
        icon->destroy();
    }
    FrameObject* loose = make("ControlIcon", 5, 5);
    h.tick();
    EXPECT_EQ(position_x(loose), 5) << "an icon not on the grid";
}

TEST_F(GridAttachments, DecorationsFollowTheirAnchorAndGoWithIt) {
    FrameObject* unit = make("object000", 200, 120);
    set_num(unit, 0, 1), set_num(unit, 10, 3);  // already placed, and a kind of motion nothing moves
    set_num(unit, 5, 0);                        // facing right: the offset of side 0
    FrameObject* decor = make("Level_decor");
    FrameObject* loose = make("Level_decor");
    set_num(decor, 0, fixed_value(unit));
    set_num(decor, 1, 1);
    set_num(decor, 3, 4), set_num(decor, 4, -6);  // the offset of side 0
    h.tick();
    EXPECT_EQ(position_x(decor), 204);
    EXPECT_EQ(position_y(decor), 114);
    EXPECT_EQ(num(decor, 2), 1);
    EXPECT_FALSE(destroyed(decor));
    EXPECT_TRUE(destroyed(loose)) << "no anchor";
    unit->destroy();
    h.tick();
    EXPECT_TRUE(destroyed(decor)) << "its anchor has gone";
}

TEST_F(GridAttachments, SignTextsAndMarkersAreHandledOnlyDuringPlay) {
    FrameObject* sign = make("object000");
    set_str(sign, 6, RuntimeString("Hello"));
    FrameObject* path = make("path");
    set_str(path, 6, RuntimeString("Nothing"));
    FrameObject* unit = make("object001");
    FrameObject* marker = make("Ingame_blocked");
    FrameObject* idle_marker = make("Ingame_blocked");
    set_num(marker, 1, fixed_value(unit));
    marker->set_visible(false);
    idle_marker->set_visible(false);
    EXPECT_EQ(tick_calls_to("displaysigntext").size(), 1u) << "the sign, not the path";
    EXPECT_TRUE(marker->flags & object_visible);
    EXPECT_FALSE(idle_marker->flags & object_visible);

    set_num(f.instances_Data_general, 20, 1);  // a win is shown
    EXPECT_TRUE(tick_calls_to("displaysigntext").empty());
    set_num(f.instances_Data_general, 20, 0);
    set_str(f.instances_Data_editor, 2, str_main);
    unit->set_visible(false);
    EXPECT_TRUE(tick_calls_to("displaysigntext").empty());
    EXPECT_TRUE(marker->flags & object_visible) << "markers wait for play too";
}

}  // namespace
