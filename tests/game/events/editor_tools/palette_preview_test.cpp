// The palette preview: the colour selectors show the palette pointed at, from the folder the
// scripts name for its root; a choice of no known root leaves them hidden.
#include "game/events/editor_tools/editor_tools_test.h"
#include "game/events/test_palette.h"
#include "support/temp_folder.h"

namespace {

using PalettePreview = EditorToolTest;

TEST_F(PalettePreview, TheSelectorsShowThePaletteOfTheChosenRoot) {
    FrameObject* a = make("Editor_colourselector");
    FrameObject* b = make("Editor_colourselector");
    h.answer("getpath", {"'Data\\\\Worlds\\\\w\\\\'"});
    TempFolder game;
    InFolder inside(game.path());
    write_png(game.path() + "/Data/Worlds/w/Palettes/mine.png", 5, 3, 0xFF0000FFu);
    struct Case {
        const char* choice;
        const char* root;  // the argument "getpath" gets, or "" when none is asked
    } cases[] = {{"mine.png,0", "integer 0"}, {"default.png,1", "integer 1"}, {"odd.png,2", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        for (FrameObject* o : {a, b}) {
            o->set_visible(true);
            set_str(o, 0, RuntimeString("before"));
        }
        comma_parser()->set_source(RuntimeString(c.choice));
        h.clear_records();
        f.run_loop<Loop::palettepreview>(1);
        const bool shown = *c.root != 0;
        EXPECT_EQ(h.call_count("getpath"), shown ? 2 : 0) << "once for each selector";
        if (shown) {
            EXPECT_EQ(args_of("getpath"), (Strings{c.root}));
        }
        const std::string name = std::string(c.choice).substr(0, std::string(c.choice).find(','));
        for (FrameObject* o : {a, b}) {
            EXPECT_EQ(bool(o->flags & object_visible), shown);
            EXPECT_EQ(str(o, 0), RuntimeString(shown ? name : "before"));
        }
        if (name == "mine.png") {  // the one palette written: the selectors' first picture is it
            Image* shown_image = sprite_of(a)->animations->animations[0]->directions[0]->frames[0];
            ASSERT_NE(shown_image, nullptr);
            EXPECT_EQ(std::vector<int>({shown_image->width, shown_image->height}), std::vector<int>({5, 3}));
        }
    }
    // Outside the editor's group the loop leaves them as they are.
    f.group_editor = 0;
    a->set_visible(true);
    comma_parser()->set_source(RuntimeString("mine.png,0"));
    f.run_loop<Loop::palettepreview>(1);
    EXPECT_TRUE(a->flags & object_visible);
    EXPECT_EQ(str(a, 0), RuntimeString("before"));
}

}  // namespace
