// The map layer that the editor draws on follows the chosen layer, and none while the level or the
// special brush is chosen.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

class LayersAndBrushes : public EditorToolTest {};

// A level icon or special object stands on the brush's own layer (3 or 4), off the tile layers:
// turning it under its brush must leave every tile layer's direction bytes alone.
TEST_F(LayersAndBrushes, TurningAnObjectUnderTheLevelOrSpecialBrushWritesNoTileLayer) {
    struct Case {
        const char* type;
        const RuntimeString& kind;
        int brush, layer, x;
    };
    const Case cases[] = {{"level", str_level, 1, 3, 3}, {"specialobject", str_specialobject, 4, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FrameObject* icon = place(c.type, c.x, 4, c.layer);
        set_str(icon, 2, c.kind);
        // Tile layer 1 was the last one drawn on.
        set_num(f.instances_Data_editor, 8, 1);
        h.tick();
        set_num(f.instances_Data_editor, 1, c.brush);
        set_num(f.instances_Data_editor, 8, c.layer);
        set_str(f.instances_Editor_levelplacer, 0, c.kind);
        cursor_at(c.x, 4);
        h.tick();
        std::vector<uint8_t> before = map_planes();
        h.press_key(SDLK_DOWN);
        h.tick();
        h.release_key(SDLK_DOWN);
        EXPECT_EQ(num(icon, 5), 3) << "the object turned";
        EXPECT_EQ(map_planes(), before);
        icon->destroy();
        h.tick();
    }
}

}  // namespace
