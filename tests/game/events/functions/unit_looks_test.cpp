// Script functions that change how objects look, called from scripts with typical and bad
// arguments: tints from a palette of known colours and the colour record they keep, animation,
// frame and speed, and showing and hiding by instance or by name.
#include <optional>

#include "game/events/script_function_test.h"

namespace {

// Covers script functions that tint objects from TestPalette and keep the chosen cell as text in
// string 9, that set animation, frame and speed, and that show or hide objects by instance or by
// name. Scripts run through h, with h.define naming instances as globals, and the tests read
// colour, frame and the visible flag back from the objects. The cases of each test run in order on
// the same objects, so a case may rely on what the one before left. The top byte of colour stays
// out of every tint.
class UnitLooks : public PaletteTest {};

TEST_F(UnitLooks, TintsComeFromThePaletteAndTheRecordRemembersTheCell) {
    FrameObject* u = make("object000");
    FrameObject* vision = make("object000");
    // Number 0 set to 4 makes this object the vision object that keeps no record.
    set_num(vision, 0, 4);
    // The tint calls below must leave this record as it is.
    set_str(vision, 9, RuntimeString("kept"));
    h.define("u", arg(u));
    h.define("v", arg(vision));
    const uint32_t white = 0xFFFFFF;
    auto c = TestPalette::colour;
    struct Case {
        const char* call;
        const char* record;  // string variable 9 of u afterwards
        uint32_t tint;
    };
    // The record keeps the arguments as written while the cell is truncated: 2.5 stays "2.5" but
    // tints as cell 2. From a string, a missing second part counts as 0, a third part is dropped,
    // and non-numbers count as 0. MF_setdepthcolour lowers each byte by the depth and leaves the
    // record alone. A depth of 255 gives 0, and a negative depth raises each byte, which wraps
    // within it as in 128 + 200. NaN depth gives 0.
    const Case cases[] = {
        {"MF_setcolour(u, 3, 1)", "3,1", c(3, 1)},
        {"MF_setcolour(u, 2.5, 1)", "2.5,1", c(2, 1)},
        {"MF_setcolour(u, '5', '6')", "5,6", c(5, 6)},
        {"MF_setcolour(u, 99, 0)", "99,0", 0},  // outside the palette: black
        {"MF_setcolour(u, -1, 0)", "-1,0", 0},
        {"MF_setcolour(u, 1e300, 0/0)", nullptr, 0},
        {"MF_setcolourfromstring(u, '4')", "4", c(4, 0)},
        {"MF_setcolourfromstring(u, '1,2,3')", "1,2,3", c(1, 2)},
        {"MF_setcolourfromstring(u, 'x,y')", "x,y", c(0, 0)},
        {"MF_setcolourfromstring(u, 7)", "7", c(7, 0)},
        {"MF_defaultcolour(u)", "", white},
        {"MF_setcolourfromstring(u, '2,3') MF_defaultcolour(0)", "2,3", c(2, 3)},
        {"MF_setcolour(u, 6, 6) MF_updatelevelcolour(u)", "6,6", c(6, 6)},
        {"MF_setcolour(u, 6, 6) MF_updatelevelcolour(nil)", "6,6", c(6, 6)},
        {"MF_defaultcolour(u) MF_updatelevelcolour(u)", "", c(0, 0)},
        {"MF_setcolour(u, 3, 1) MF_setdepthcolour(u, 3, 1, 0)", "3,1", c(3, 1)},
        {"MF_setdepthcolour(u, 3, 1, 255)", "3,1", 0},
        {"MF_setdepthcolour(u, 3, 1, 2)", "3,1", c(3, 1) - 0x020202},
        {"MF_setdepthcolour(u, 7, 7, 0x71)", "3,1", 0x0F0100},  // (113, 114, 128) lowered by 113
        {"MF_setdepthcolour(u, 0, 0, -200)", "3,1", (1 + 200) | (2 + 200) << 8 | ((128 + 200) & 0xFF) << 16},
        {"MF_setdepthcolour(u, 0, 0, 0/0)", "3,1", 0},
        {"MF_setdepthcolour(u, 0, 0, 0) MF_setdepthcolour(0, 0, 0, 50)", "3,1", c(0, 0)},
    };
    // The alpha byte set here must survive every call, as checked after each case.
    u->colour = 0x40000000;
    for (const Case& k : cases) {
        h.run_script(k.call);
        // A null record means that case's record is not checked.
        if (k.record) {
            EXPECT_EQ(str(u, 9).view(), k.record) << k.call;
        }
        EXPECT_EQ(tint(u), k.tint) << k.call;
        EXPECT_EQ(u->colour >> 24, 0x40u) << "the alpha byte stays: " << k.call;
    }
    for (const char* call : {"MF_setcolour(v, 3, 1)", "MF_setcolourfromstring(v, '2,2')", "MF_defaultcolour(v)"}) {
        h.run_script(call);
        EXPECT_EQ(str(vision, 9).view(), "kept") << "a vision object keeps no record: " << call;
    }
    // The last call, MF_defaultcolour(v), still set the white tint.
    EXPECT_EQ(tint(vision), white) << "but is tinted";
    for (const char* call : {"MF_setcolourfromstring(u)", "MF_setcolourfromstring(u, {})"})
        EXPECT_NE(h.results(call)[0].find("string expected"), std::string::npos) << call;
    // A stale value names no object, so none of the three calls may change u.
    h.define("stale", lua_number(stale_value()));
    uint32_t before = u->colour;
    h.run_script("MF_setcolour(stale, 1, 1) MF_setcolourfromstring(stale, '1,1') MF_defaultcolour(stale)");
    EXPECT_EQ(u->colour, before);
}

TEST_F(UnitLooks, EveryLevelIsTintedByItsPass) {
    FrameObject* a = make("level");
    FrameObject* b = make("level");
    set_str(a, 9, RuntimeString("3,1"));
    set_str(b, 9, RuntimeString("2,4"));
    // Each level object is tinted from the cell named in its own string 9.
    h.run_script("MF_updatelevelcolours()");
    EXPECT_EQ(tint(a), TestPalette::colour(3, 1));
    EXPECT_EQ(tint(b), TestPalette::colour(2, 4));
}

TEST_F(UnitLooks, AnimationFrameAndSpeed) {
    auto* u = static_cast<Active*>(make("object000"));  // animations 0 and 1, 3 frames each
    h.define("u", arg(u));
    h.define("list", arg(f.instances_levellist.newest));
    h.run_script("MF_setanim(u, 1)");
    EXPECT_EQ(u->current_animation, 1);
    // Out-of-range indices, the levellist object and 0 must not move u outside its two animations.
    h.run_script("MF_setanim(u, 200) MF_setanim(u, -7) MF_setanim(list, 1) MF_setanim(0, 1)");
    EXPECT_GE(u->current_animation, 0);
    EXPECT_LE(u->current_animation, 1);
    h.run_script("MF_setanimspeed(u, 250) MF_setanimspeed(u, -3) MF_setanimspeed(list, 5)");
    // 2.7 is truncated to frame 2. forced_frame stays -1, so the animation plays on from there.
    h.run_script("MF_setanim(u, 0) MF_animframe(u, 2.7)");
    EXPECT_EQ(u->get_frame(), 2);
    EXPECT_EQ(u->forced_frame, -1) << "plays on from the frame";
    h.run_script("MF_animframe(u, 50)");
    EXPECT_EQ(u->get_frame(), 2) << "the last frame there is";
    // MF_animframe acts only while group_ingame is set, and MF_setanim works either way.
    f.group_ingame = 0;
    h.run_script("MF_animframe(u, 0)");
    EXPECT_EQ(u->get_frame(), 2) << "in game only";
    h.run_script("MF_setanim(u, 1)");
    EXPECT_EQ(u->current_animation, 1) << "the others are not";
}

TEST_F(UnitLooks, ShownAndHiddenByInstanceOrByName) {
    FrameObject* button = make("Editor_editorbutton");     // an interface element
    FrameObject* back = make("Editor_objlistbuttonback");  // also of the special group
    FrameObject* other = make("Editor_editorbutton");
    FrameObject* letter = make("Letter");  // of the special group
    for (FrameObject* o : {button, back, letter}) set_str(o, 1, RuntimeString("menu"));
    set_str(other, 1, RuntimeString("elsewhere"));
    h.define("letter", arg(letter));
    auto visible = [](FrameObject* o) { return bool(o->flags & object_visible); };
    struct Case {
        const char* call;
        bool button, back, other, letter;
    };
    // The cases build on each other. MF_visible shows the named objects only for exactly 1, and 0,
    // 2 and 0.5 all hide them; it leaves the letter alone. MF_specialvisible_string acts on the
    // special group, back and letter, and leaves the button. A name or instance that matches
    // nothing changes nothing.
    const Case cases[] = {
        {"MF_visible('menu', 0)", false, false, true, true},
        {"MF_visible('menu', 2)", false, false, true, true},
        {"MF_visible('menu', 0.5)", false, false, true, true},
        {"MF_visible('menu', 1)", true, true, true, true},
        {"MF_specialvisible_string('menu', 0)", true, false, true, false},
        {"MF_specialvisible_string('menu', 3)", true, false, true, false},
        {"MF_specialvisible(letter, 1)", true, false, true, true},
        {"MF_specialvisible(letter, -1)", true, false, true, true},
        {"MF_specialvisible(letter, 0)", true, false, true, false},
        {"MF_specialvisible(0, 1)", true, false, true, false},
        {"MF_visible('nothing', 0)", true, false, true, false},
    };
    for (const Case& c : cases) {
        h.run_script(c.call);
        EXPECT_EQ((std::vector<bool>{visible(button), visible(back), visible(other), visible(letter)}),
                  (std::vector<bool>{c.button, c.back, c.other, c.letter}))
            << c.call;
    }
    // A nil or table name gives a "string expected" error.
    for (const char* call : {"MF_visible(nil, 1)", "MF_specialvisible_string({}, 1)"})
        EXPECT_NE(h.results(call)[0].find("string expected"), std::string::npos) << call;
}

}  // namespace
