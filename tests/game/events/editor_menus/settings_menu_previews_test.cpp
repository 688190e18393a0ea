// The level settings menus: the palette chooser previews the palette at the cursor or under the
// mouse, the size chooser frames the chosen size, and the slider and number field are mirrored.
#include "game/events/editor_tools/editor_tools_test.h"
#include "objects/active.h"

namespace {

class SettingsMenuPreviews : public EditorToolTest {
protected:
    FrameObject* named(const char* type, int k, const char* name) {
        FrameObject* o = make(type);
        set_str(o, k, RuntimeString(name));
        return o;
    }
    const RuntimeString& previewed() {
        return static_cast<StringParser*>(f.instances_String_Parser_comma.newest)->source;
    }
};

TEST_F(SettingsMenuPreviews, ThePaletteAtTheCursorOrUnderTheMouseIsPreviewed) {
    menu(str_paletteload);
    // A palette choice is "file,root"; the loop gives each selector the file's name and image.
    FrameObject* swatches[] = {named("Editor_colourselector", 0, "default"), named("Editor_colourselector", 0, "dusk"),
                               named("Editor_colourselector", 0, "return")};
    set_str(f.instances_Data_editor_2, 2, RuntimeString("dusk,1"));
    h.move_mouse(5, 470);
    h.clear_records();
    h.tick();
    EXPECT_EQ(previewed(), "dusk,1");
    EXPECT_EQ(args_of("getpath"), (Strings{"integer 1"})) << "the loop ran once, for the cursor's palette";
    EXPECT_EQ(h.call_count("getpath"), 3) << "once for each selector";
    for (FrameObject* s : swatches) {
        EXPECT_TRUE(s->flags & object_visible);
        EXPECT_EQ(str(s, 0), RuntimeString("dusk"));
    }

    // The hovered palette wins, even though the cursor names another.
    FrameObject* hovered = button("Editor_editorbutton", 400, 200);
    set_str(hovered, 0, RuntimeString("default,0"));
    h.move_mouse(405, 205);
    h.tick();
    EXPECT_EQ(previewed(), "default,0") << "the loop shows the hovered palette";
    for (FrameObject* s : swatches) EXPECT_EQ(str(s, 0), RuntimeString("default"));

    // Neither previews while the menu lock runs, nor for the "return" button.
    h.clear_records();
    set_num(f.instances_Data_editor, 7, 3);
    h.tick();
    set_num(f.instances_Data_editor, 7, 0);
    set_str(hovered, 0, str_return);
    set_str(f.instances_Data_editor_2, 2, str_return);
    h.tick();
    EXPECT_EQ(h.call_count("getpath"), 0);
    EXPECT_EQ(previewed(), "default,0");

    // Nor for a hidden palette button under the mouse.
    set_str(hovered, 0, RuntimeString("dusk,1"));
    hovered->set_visible(false);
    h.tick();
    EXPECT_EQ(previewed(), "default,0");
}

TEST_F(SettingsMenuPreviews, TheSizeFrameSpansTheLevelAndItsBorderAtEightPixelsATile) {
    menu(str_levelsize);
    set_num(named("Editor_counter", 0, "levelw"), 0, 0);
    set_num(named("Editor_counter", 0, "levelh"), 0, 5);
    make("Editor_levelsizeframe", 100, 50);
    FrameObject* top = make("Editor_levelsize_w");
    FrameObject* bottom = make("Editor_levelsize_w");
    set_num(bottom, 0, 1);
    FrameObject* left = make("Editor_levelsize_h");
    FrameObject* right = make("Editor_levelsize_h");
    set_num(right, 0, 1);
    h.tick();
    struct Expect {
        FrameObject* bar;
        int32_t x, y;
    };
    // Width 0: (0 + 2) x 8 = 16 pixels, scale 18 / 3; height 5: 56 pixels, scale 58 / 3.
    for (const Expect& e : {Expect{top, 100, 50}, Expect{bottom, 100, 106}, Expect{left, 100, 50}, Expect{right, 116, 50}}) {
        EXPECT_EQ(position_x(e.bar), e.x);
        EXPECT_EQ(position_y(e.bar), e.y);
    }
    for (FrameObject* bar : {top, bottom}) EXPECT_FLOAT_EQ(static_cast<Active*>(bar)->x_scale, 6.0f);
    for (FrameObject* bar : {left, right}) EXPECT_FLOAT_EQ(static_cast<Active*>(bar)->y_scale, float(58.0 / 3));

    menu(str_editor);
    set_num(f.instances_Editor_counter.newest, 0, 9);
    h.tick();
    EXPECT_EQ(position_y(bottom), 106) << "only while the menu is open";
}

TEST_F(SettingsMenuPreviews, TheAutoDelaySliderAndTheMapSetUpNumberAreMirroredInTheirMenus) {
    FrameObject* slider = named("Editor_slider", 0, "autodelay");
    set_num(named("Editor_slider", 0, "volume"), 5, 2);
    FrameObject* number = named("Editor_number", 1, "MapSetup");
    set_num(slider, 5, 7);
    set_num(number, 1, 3);
    menu(str_editorsettingsmenu);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_5, 17), 7);
    EXPECT_EQ(num(f.instances_Data_editor, 18), 0);

    menu(str_mapsetup);
    set_num(slider, 5, 9);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor, 18), 3);
    EXPECT_EQ(num(f.instances_Data_general_5, 17), 7) << "the slider's last value stays";
}

}  // namespace
