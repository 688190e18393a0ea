// Script functions of the palette, the screen furniture's colours, the background images and the
// menu background, called from scripts with typical and bad arguments.
#include <optional>

#include "game/events/script_function_test.h"
#include "render/image_files.h"
#include "script/script_collection.h"
#include "support/temp_folder.h"

namespace {

// Keeps frame 0 of direction 0 of animation 0 of a type as it was: the records are the type's,
// for the whole process.
class KeepFirstFrame {
public:
    // The constructor binds a reference to the type's slot for frame 0 and saves the pointer held
    // there. The destructor writes that pointer back, so a picture loaded by one test does not
    // stay on the type for later tests in the same process.
    explicit KeepFirstFrame(FrameObject* o)
        : slot_(static_cast<Active*>(o)->animations->animations[0]->directions[0]->frames[0]), saved_(slot_) {}
    ~KeepFirstFrame() { slot_ = saved_; }

private:
    Image*& slot_;
    Image* saved_;
};

// The tests run inside a temporary folder, so the PNG files they write last only for one test.
class PaletteFiles : public InGameTest<InTempFolder> {
protected:
    static std::string shown_file(FrameObject* o) {
        const Image* image = static_cast<Active*>(o)->frame_image;
        return image && (image->flags & image_file) ? std::string(static_cast<const ExternalImage*>(image)->path.view())
                                                    : "<none>";
    }
};

TEST_F(PaletteFiles, APaletteIsLoadedAndNamed) {
    auto* colours = static_cast<Active*>(f.instances_Data_colours.newest);
    KeepFirstFrame keep(colours);
    // The palette's picture keeps its pixels, as the game's own palette picture does.
    uint16_t saved_flags = colours->frame_image->flags;
    colours->frame_image->flags |= image_keep_pixels;
    // The 4 by 3 image is filled with one colour. palette_colour(3, 2) reads that colour without
    // its alpha, while x = 4 falls outside the image and reads 0.
    write_png("Data/Palettes/palette_test.png", 4, 3, 0xFF332211u);
    // This number 0 comes back as the second value of MF_getpalettedata.
    set_num(colours, 0, 2);
    h.run_script("MF_loadpalette('Data/Palettes/', 'palette_test.png')");
    // The stored path gains a "." prefix and uses backslashes.
    EXPECT_EQ(shown_file(colours), ".\\Data\\Palettes\\palette_test.png");
    EXPECT_EQ(palette_colour(3, 2), 0x332211u);
    EXPECT_EQ(palette_colour(4, 0), 0u);
    EXPECT_EQ(h.results("MF_getpalettedata()"), (Strings{"string palette_test.png", "integer 2"}));
    // The name is the file name with ".png" removed.
    EXPECT_EQ(h.results("MF_getpalettename()"), Strings{"string palette_test"});

    // A file that does not load leaves the palette; the names change all the same.
    h.run_script("MF_loadpalette('Data/Palettes/', 'abc')");
    // The failed load keeps the old pixels, but string 1 takes the new folder.
    EXPECT_EQ(palette_colour(3, 2), 0x332211u);
    EXPECT_EQ(str(colours, 1).view(), "Data/Palettes/");
    // Each of these names, none of which ends in ".png", yields an empty palette name, while
    // "x.png" yields "x".
    for (const char* name : {"abc", "abcd", ""}) {
        set_str(colours, 0, RuntimeString(name));
        EXPECT_EQ(h.results("MF_getpalettename()"), Strings{"string "}) << name;
    }
    set_str(colours, 0, RuntimeString("x.png"));
    EXPECT_EQ(h.results("MF_getpalettename()"), Strings{"string x"});
    // A missing file argument raises a script error whose text contains "string expected".
    EXPECT_NE(h.results("MF_loadpalette('Data/')")[0].find("string expected"), std::string::npos);
    colours->frame_image->flags = saved_flags;
}

TEST_F(PaletteFiles, AColourSelectorShowsItsPicture) {
    FrameObject* selector = make("Editor_colourselector");
    KeepFirstFrame keep(selector);
    write_png("Data/selector_test.png", 6, 6, 0xFF0000FFu);
    h.define("s", arg(selector));
    h.define("list", arg(f.instances_levellist.newest));
    // Neither 0 nor a list object is a colour selector, so both calls leave the selector showing
    // no file.
    h.run_script(
        "MF_loadcolourselector(0, 'Data/selector_test.png') MF_loadcolourselector(list, 'Data/selector_test.png')");
    EXPECT_EQ(shown_file(selector), "<none>");
    h.run_script("MF_loadcolourselector(s, 'Data/selector_test.png')");
    EXPECT_EQ(shown_file(selector), ".\\Data\\selector_test.png");
    // The loaded picture's hot spot sits at x = 0.
    EXPECT_EQ(static_cast<Active*>(selector)->frame_image->hot_spot_x, 0);
}

class BackgroundFunctions : public PaletteTest {};

TEST_F(BackgroundFunctions, TheBackgroundColourIsStoredInGameOnly) {
    auto colour = [this] {
        return std::vector<double>{num(f.instances_Data_sprite, 9), num(f.instances_Data_sprite, 10),
                                   num(f.instances_Data_sprite, 11)};
    };
    h.run_script("MF_backcolour(3, 1.9)");
    // Numbers 9 to 11 of Data_sprite hold the three stored components.
    EXPECT_EQ(colour(), (std::vector<double>{49, 18, 128}));
    h.run_script("MF_backcolour_dim(7, 7)");
    // The dim variant stores a quarter of the first two components and leaves the third unscaled.
    EXPECT_EQ(colour(), (std::vector<double>{113 * 0.25, 114 * 0.25, 32}));
    h.run_script("MF_backcolour(99, 0)");
    // With 99 and 0 as arguments, all three components are stored as 0.
    EXPECT_EQ(colour(), (std::vector<double>{0, 0, 0}));
    f.group_ingame = 0;
    // Outside the in-game group, neither call changes the stored colour.
    h.run_script("MF_backcolour(3, 1) MF_backcolour_dim(3, 1)");
    EXPECT_EQ(colour(), (std::vector<double>{0, 0, 0}));
}

TEST_F(BackgroundFunctions, TheScreenFurnitureTakesItsColoursAgain) {
    // The stub records every name it is asked for through asked(). It returns a palette cell for
    // the names it knows and 'x', nil for any other name.
    h.define("getuicolour", R"(function(name)
        asked(name)
        local cells = {background = {1, 1}, edge = {2, 1}, menu_background = {3, 1}, backparticles = {4, 1},
                       editorui = {5, 1}, toggle_on = {6, 1}, red = {7, 1}}
        local cell = cells[name] or {'x', nil}
        return cell[1], cell[2]
    end)");
    auto c = TestPalette::colour;
    FrameObject* edge = make("edge");
    FrameObject* frame = make("Editor_levelsizeframe");
    FrameObject* width = make("Editor_levelsize_w");
    FrameObject* effect = make("Background_effect");
    FrameObject* grid = make("Grid_horizontal");
    // An existing title object is reused if there is one. Its flag 1 is set so the test can see
    // the colour pass clear it.
    FrameObject* title = f.qualifier_4.lists[0]->newest ? f.qualifier_4.lists[0]->newest : make("Title_l");
    set_flag(title, 1, true);
    FrameObject* continue_box = make("Continue_box");
    struct Element {
        const char* type;
        const char* spec;
        double toggle;
        uint32_t colour;
        FrameObject* made = nullptr;
    };
    // Expected results: an empty spec takes the editorui cell, a colour name takes its own cell,
    // and "x,y" names a cell directly, with a third number ignored. Toggle 1 takes toggle_on, but
    // a level button ignores the toggle. An unknown name gives cell 0,0.
    Element elements[] = {
        {"Editor_editorbutton", "", 0, c(5, 1)},    {"Editor_editorbutton", "red", 0, c(7, 1)},
        {"Editor_editorbutton", "2,3", 0, c(2, 3)}, {"Editor_editorbutton", "2,3,4", 0, c(2, 3)},
        {"Editor_editorbutton", "2,3", 1, c(6, 1)}, {"Editor_levelbutton", "", 1, c(5, 1)},  // no toggle
        {"ControlIcon", "unknown", 0, c(0, 0)},
    };
    for (Element& e : elements) {
        e.made = make(e.type);
        set_str(e.made, 3, RuntimeString(e.spec));
        set_num(e.made, 16, e.toggle);
    }
    // Number 0 set to 2 together with number 14 of Data_editor = 1 makes this the only unit in the
    // updateunitcolour calls.
    FrameObject* requesting = make("object000");
    set_num(requesting, 0, 2);
    set_num(f.instances_Data_editor, 14, 1);
    FrameObject* particles[] = {make("Level_particle"), make("Level_particle")};
    // A particle's string 9 holds an "x,y" palette cell, which becomes its tint.
    set_str(particles[0], 9, RuntimeString("4,2"));
    set_str(particles[1], 9, RuntimeString("1,3"));
    h.clear_records();
    h.run_script("MF_setbackcolour()");

    std::vector<std::string> asked;
    std::vector<FrameObject*> updated;  // the units whose colour the scripts are asked to update
    for (const RecordedCall& call : h.calls) {
        if (call.name == "asked") asked.push_back(call.args[0]);
        if (call.name == "updateunitcolour")
            updated.push_back(object_from_fixed(std::stod(call.args[0].substr(call.args[0].find(' ') + 1))));
    }
    ASSERT_GE(asked.size(), 5u);
    EXPECT_EQ(
        Strings(asked.begin(), asked.begin() + 5),
        (Strings{"string background", "string edge", "string menu_background", "string edge", "string backparticles"}));
    // The background colour also gains a full alpha byte.
    EXPECT_EQ(f.background_colour, c(1, 1) | 0xFF000000u);
    EXPECT_EQ(tint(edge), c(2, 1));
    EXPECT_EQ(tint(f.instances_Pausemenu_background.newest), c(3, 1));
    EXPECT_EQ(tint(f.instances_Game_bordercover.newest), c(3, 1));
    EXPECT_EQ(tint(f.instances_Game_bordercover_2.newest), c(3, 1));
    EXPECT_EQ(tint(frame), c(2, 1));
    EXPECT_EQ(tint(width), c(2, 2));
    EXPECT_EQ(num(f.instances_Data_general_2, 14), double(c(4, 1)));
    EXPECT_EQ(tint(effect), c(4, 1));
    EXPECT_EQ(tint(grid), c(1, 2));
    EXPECT_FALSE(flag(title, 1)) << "title objects are coloured again by their pass";
    for (const Element& e : elements) EXPECT_EQ(tint(e.made), e.colour) << e.type << " '" << e.spec << "' " << e.toggle;
    EXPECT_EQ(tint(f.instances_Editor_levelplacer.newest), c(0, 3));
    EXPECT_EQ(tint(continue_box), c(3, 2));
    EXPECT_EQ(updated, std::vector<FrameObject*>{requesting});
    EXPECT_EQ(tint(particles[0]), c(4, 2));
    EXPECT_EQ(tint(particles[1]), c(1, 3));
}

TEST_F(BackgroundFunctions, BackgroundImagesMoveAndReload) {
    FrameObject* a = make("Background_image");
    FrameObject* b = make("Background_image");
    h.run_script("MF_backimagepos(10, 20)");
    // Both numbers 3 and 4 of every background image become 10 after MF_backimagepos(10, 20).
    for (FrameObject* o : {a, b}) EXPECT_EQ((std::pair{num(o, 3), num(o, 4)}), (std::pair{10.0, 10.0}));
    // MF_movebackimage adds 2.5 to both numbers, and the non-numeric 'x' changes nothing.
    h.run_script("MF_movebackimage(2.5) MF_movebackimage('x')");
    for (FrameObject* o : {a, b}) EXPECT_EQ((std::pair{num(o, 3), num(o, 4)}), (std::pair{12.5, 12.5}));

    struct Case {
        const char* world;  // string variable 1 of Data_general; 8 is "w"
        const char* names;
        int passes;
        bool destroyed;
    };
    // In the same world, "a,b,c" makes three pictures and an empty list makes none. In another
    // world, the existing image is destroyed.
    const Case cases[] = {{"w", "a,b,c", 3, false}, {"w", "", 0, false}, {"other", "a", 1, true}};
    for (const Case& c : cases) {
        FrameObject* image = make("Background_image");
        set_str(f.instances_Data_general, 1, RuntimeString(c.world));
        set_str(f.instances_Data_general, 8, RuntimeString("w"));
        // The loop starts stopped at {0, 7}, and each load must leave it running at 1.
        f.loop(Loop::loadcustomimages) = {0, 7};
        // Each pass makes a picture, which it marks with number 0.
        each_instance(f.instances_Background_image, [](FrameObject* o) { set_num(o, 0, 0); });
        h.run_script(std::string("MF_loadbackimage('") + c.names + "')");
        EXPECT_EQ(destroyed(image), c.destroyed) << c.names;
        EXPECT_EQ(str(f.instances_Data_ending, 0).view(), c.names);
        EXPECT_EQ(f.loop(Loop::loadcustomimages).running, 1) << c.names;
        int made = 0;
        // Slot 0 is skipped. A picture counts as made when its number 0 is 1.
        for (size_t i = 1; i < f.instances_Background_image.slots.size(); ++i)
            if (FrameObject* o = f.instances_Background_image.slots[i].instance) made += num(o, 0) == 1;
        EXPECT_EQ(made, c.passes) << c.names;
    }
}

// A picture is an instance, far larger than its name: a list whose pictures the scripts' memory
// limit leaves no room for gets the script "not enough memory" and changes nothing; below the
// limit every picture is made.
TEST_F(BackgroundFunctions, PicturesPastTheScriptsMemoryLimitAreRefused) {
    FrameObject* image = make("Background_image");
    set_num(image, 0, 0);
    set_str(f.instances_Data_general, 1, RuntimeString("other"));
    set_str(f.instances_Data_general, 8, RuntimeString("w"));
    set_str(f.instances_Data_ending, 0, RuntimeString("before"));
    h.run_script("collectgarbage()");
    // LUA_GCCOUNT gives the scripts' current use in KiB, so the limit becomes current use plus 16
    // MiB, in bytes. The old limit is kept and restored at the end.
    const size_t previous = set_script_memory_limit(size_t(lua_gc(script_state, LUA_GCCOUNT, 0) + 16 * 1024) * 1024);
    // The 100,000 names exceed the limit, so the pcall returns false with the memory error and
    // nothing is destroyed.
    EXPECT_EQ(h.results("pcall(MF_loadbackimage, string.rep('a,', 1e5))"),
              (Strings{"boolean false", "string not enough memory"}));
    EXPECT_FALSE(destroyed(image));
    EXPECT_TRUE(str(f.instances_Data_ending, 0).view() == "before");  // (no dump of the long list)
    EXPECT_EQ(instance_count(f.instances_Background_image), 1);

    // 1000 names fit within the limit. Because the world differs, the old image is destroyed, and
    // every name gets its own picture.
    h.run_script("MF_loadbackimage(string.rep('a,', 1000))");
    set_script_memory_limit(previous);
    EXPECT_TRUE(destroyed(image));
    int made = 0;
    each_instance(f.instances_Background_image, [&](FrameObject* o) { made += num(o, 0) == 1; });
    EXPECT_EQ(made, 1000);
}

TEST_F(BackgroundFunctions, TheMenuBackgroundShowsDimmedOrHides) {
    FrameObject* back = f.instances_Pausemenu_background.newest;
    FrameObject* thumbnail = make("Editor_thumbnail_active");
    // The object000 made here sits in front, so the thumbnail is last on its layer only after a
    // tutorial background call brings it forward.
    make("object000");  // in front of the thumbnail on layer 0
    set_num(f.instances_Data_editor_4, 22, 1);
    auto state = [&] {
        return std::vector<double>{double(back->flags & object_visible ? 1 : 0), double(back->colour >> 24),
                                   num(back, 0), double(position_x(back)), num(f.instances_Data_general_5, 14)};
    };
    // x is moved to 30 first, so the expected x of 0 shows that a call placed the background.
    back->set_position(30, 30);
    set_num(back, 0, 0);
    struct Case {
        const char* call;
        std::vector<double> state;  // shown, alpha, number 0, x, Data_general_5 number 14
    };
    // The table is traced in order. MF_tutorialbackground(0, 5) hides the background and sets
    // number 0 to 58 and the Data_general_5 value to 5. Arguments 2 and 0.5 hide it, while true
    // shows it. (1, 6) lowers the alpha to 135 and sets number 0 to 120, and (3, 7) changes
    // nothing. The fade call stores 0.25 in number 0.
    const Case cases[] = {
        {"MF_menubackground(1)", {1, 197, 0, 0, 0}},
        {"MF_tutorialbackground(0, 5)", {0, 197, 58, 0, 5}},
        {"MF_menubackground(1)", {1, 197, 58, 0, 5}},
        {"MF_menubackground(0)", {0, 197, 58, 0, 5}},
        {"MF_menubackground(2)", {0, 197, 58, 0, 5}},
        {"MF_menubackground(0.5)", {0, 197, 58, 0, 5}},
        {"MF_menubackground(true)", {1, 197, 58, 0, 5}},
        {"MF_tutorialbackground(1, 6)", {1, 135, 120, 0, 6}},
        {"MF_tutorialbackground(3, 7)", {1, 135, 120, 0, 6}},
        {"MF_tutorialbackgroundfade(0.25)", {1, 135, 0.25, 0, 6}},
    };
    for (const Case& c : cases) {
        h.run_script(c.call);
        EXPECT_EQ(state(), c.state) << c.call;
    }
    EXPECT_EQ(back->layer->last(), back) << "the tutorial background comes to the front";
    EXPECT_EQ(thumbnail->layer->last(), thumbnail) << "and the active thumbnail to the front of its own layer";
}

}  // namespace
