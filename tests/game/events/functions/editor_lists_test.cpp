// Script functions of the editor's object lists and placing tools, called from scripts: list
// buttons found and renamed, the current-object selector, the back panel, the placer, markers,
// pack icons and picture banks.
#include "game/events/script_function_test.h"

namespace {

class EditorListFunctions : public ScriptFunctionTest {
protected:
    // The entry text goes in string 0, and the two numbers go in 6 and 7, which the selector
    // copies into numbers 20 and 21 of Data_editor_3.
    FrameObject* list_button(const char* entry, double a = 0, double b = 0) {
        FrameObject* o = make("Editor_objlistbutton");
        set_str(o, 0, RuntimeString(entry));
        set_num(o, 6, a);
        set_num(o, 7, b);
        return o;
    }
    // String 2 of Data_editor_4 holds the name the selector looks for; it is cleared when a button
    // is found and kept when none is.
    void want(const char* name) { set_str(f.instances_Data_editor_4, 2, RuntimeString(name)); }
    // Number 22 of Data_editor_3 holds the found button as a fixed value; a value of 0 gives
    // nullptr.
    FrameObject* found() { return object_from_fixed(num(f.instances_Data_editor_3, 22)); }
    void forget_found() {
        set_num(f.instances_Data_editor_3, 22, 0);
        set_str(f.instances_Data_editor_3, 6, empty_string);
    }
};

TEST_F(EditorListFunctions, ListButtonsAreFoundByTheirEntry) {
    FrameObject* older = list_button("1,baba");
    FrameObject* newer = list_button("1,baba");
    list_button("2,keke");
    // The expected handle is taken from how the harness prints the newer button, after dropping
    // the seven characters of "number "; an exact entry yields that handle followed by 0, while a
    // partial entry, an empty text or a number yields only 0.
    const std::pair<std::string, Strings> cases[] = {
        {"MF_getobjbuttonid('1,baba')", {"number " + h.results(arg(newer))[0].substr(7), "integer 0"}},
        {"MF_getobjbuttonid('baba')", {"integer 0"}},
        {"MF_getobjbuttonid('')", {"integer 0"}},
        {"MF_getobjbuttonid(3)", {"integer 0"}},
    };
    for (const auto& [call, results] : cases) EXPECT_EQ(h.results(call), results) << call;
    // The two buttons with the same entry are different objects, so the first row proves that it
    // is the newer one that gets returned.
    EXPECT_NE(older, newer);
}

TEST_F(EditorListFunctions, TheSelectorFindsTheEntryOfTheWantedName) {
    // The selector searches only while string 2 of Data_editor names the "currobjlist" menu.
    set_str(f.instances_Data_editor, 2, RuntimeString("currobjlist"));
    FrameObject* baba = list_button("1,baba", 3, 4);
    FrameObject* keke = list_button("2,text_keke", 5, 6);
    FrameObject* rock = list_button("3,rock,extra", 7, 8);
    list_button("4");  // no comma: never found by its own text
    struct Case {
        const char* wanted;
        FrameObject* found;
    };
    // The name is matched against the field after the first comma, and later fields are ignored. A
    // leading "text_" on either the wanted name or the entry does not prevent a match, so "keke"
    // and "text_keke" both find "2,text_keke". "text_" alone and an entry without a comma are
    // never found.
    const Case cases[] = {{"baba", baba}, {"text_baba", baba}, {"keke", keke}, {"text_keke", keke},
                          {"rock", rock}, {"4", nullptr},      {"text_", nullptr}};
    for (const Case& c : cases) {
        forget_found();
        want(c.wanted);
        h.run_script("MF_positioncurrobjselector()");
        EXPECT_EQ(found(), c.found) << c.wanted;
        if (!c.found) {
            EXPECT_EQ(str(f.instances_Data_editor_4, 2), c.wanted);
            continue;
        }
        // On a hit the wanted name is cleared, string 6 takes the whole entry, and numbers 20 and
        // 21 take the button's numbers 6 and 7, for example 3 and 4 for baba.
        EXPECT_EQ(str(f.instances_Data_editor_4, 2), "") << c.wanted;
        EXPECT_EQ(str(f.instances_Data_editor_3, 6), str(c.found, 0));
        EXPECT_EQ(num(f.instances_Data_editor_3, 20), num(c.found, 6));
        EXPECT_EQ(num(f.instances_Data_editor_3, 21), num(c.found, 7));
    }
    // Of two entries of the name the newest is found; on another menu nothing is looked for.
    FrameObject* second = list_button("9,baba");
    forget_found();
    want("baba");
    h.run_script("MF_positioncurrobjselector()");
    EXPECT_EQ(found(), second);
    set_str(f.instances_Data_editor, 2, RuntimeString("editor"));
    forget_found();
    want("baba");
    h.run_script("MF_positioncurrobjselector()");
    EXPECT_EQ(found(), nullptr);
    EXPECT_EQ(str(f.instances_Data_editor_4, 2), "baba");
}

TEST_F(EditorListFunctions, EntriesAreRenamedKeepingTheirFirstAndThirdFields) {
    struct Case {
        const char* entry;
        const char* renamed;
    };
    // Only the second field is compared, and it must match exactly. The result always has three
    // fields: "a,old" gains an empty third field, and "a,old,b,c" loses its fourth. With
    // "a,,old,b" the "old" in the third place is found and the empty field is dropped.
    const Case cases[] = {{"a,old,b", "a,new,b"}, {"a,old", "a,new,"}, {"a,old,b,c", "a,new,b"},
                          {"a,other,b", "a,other,b"}, {"old", "old"}, {"a,,old,b", "a,new,b"}};
    std::vector<FrameObject*> buttons;
    for (const Case& c : cases) buttons.push_back(list_button(c.entry));
    h.run_script("MF_updateobjlistname_byname('old', 'new')");
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(str(buttons[i], 0), cases[i].renamed) << cases[i].entry;

    FrameObject* one = list_button("7,whatever,x,y");
    // The named button is renamed regardless of what its second field holds, and it is cut to
    // three fields in the same way.
    h.run_script("MF_updateobjlistname_hack(" + arg(one) + ", 'wall')");
    EXPECT_EQ(str(one, 0), "7,wall,x");
    // A stale handle, 0 and nil each leave the button as it was.
    for (const std::string& value : {lua_number(stale_value()), std::string("0"), std::string("nil")})
        h.run_script("MF_updateobjlistname_hack(" + value + ", 'rock')");
    EXPECT_EQ(str(one, 0), "7,wall,x");
}

TEST_F(EditorListFunctions, BackPanelsAnchorPlacerAndMarkers) {
    // The coordinates are truncated toward zero, so 120.9 gives 120 and -30.5 gives -30, and they
    // are also kept in numbers 5 and 6. The third argument, 2, puts the panel on layer index 1.
    Strings r = h.results("MF_currobjlist_back(120.9, -30.5, 2)");
    FrameObject* panel = f.instances_Editor_objlistbuttonback.newest;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(object_from_fixed(std::stod(r[0].substr(7))), panel);
    EXPECT_EQ(position_x(panel), 120);
    EXPECT_EQ(position_y(panel), -30);
    EXPECT_EQ(num(panel, 5), 120);
    EXPECT_EQ(num(panel, 6), -30);
    EXPECT_EQ(panel->layer, &f.layers[1]);
    // One panel is made directly, so the delete is shown to remove every panel, not just those the
    // function created.
    make("Editor_objlistbuttonback");
    h.run_script("MF_currobjlist_backdel()");
    each_instance(f.instances_Editor_objlistbuttonback, [](FrameObject* o) { EXPECT_TRUE(destroyed(o)); });

    // The top-left anchor truncates like the panel does (10.7 and -3.2 give 10 and -3), while the
    // placer keeps 4 and 5.5 unchanged in numbers 3 and 4.
    h.run_script("MF_setobjlisttopleft(10.7, -3.2) MF_showtileplacer(1) MF_movetileplacer(4, 5.5)");
    EXPECT_EQ(position_x(f.instances_Game_objlisttopleft.newest), 10);
    EXPECT_EQ(position_y(f.instances_Game_objlisttopleft.newest), -3);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 19), 1);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 3), 4);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 4), 5.5);

    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_sprite, 2, 1);
    set_num(f.instances_Data_general_2, 12, 1);
    f.instances_Game_topleft.newest->set_position(100, 50);
    // The position is the top-left corner plus 24 times the grid value plus 12. For (2, 1) that
    // gives 100 + 48 + 12 = 160 and 50 + 24 + 12 = 86; for (-1, 0.5) it gives 88 and 74.
    const std::tuple<const char*, int, int> markers[] = {
        {"MF_editormarker(0, 0)", 112, 62}, {"MF_editormarker(2, 1)", 160, 86}, {"MF_editormarker(-1, 0.5)", 88, 74}};
    for (const auto& [call, x, y] : markers) {
        h.run_script(call);
        auto* marker = static_cast<Active*>(f.instances_Editor_line_indicator.newest);
        EXPECT_EQ(position_x(marker), x) << call;
        EXPECT_EQ(position_y(marker), y) << call;
        // The top byte of the colour, its alpha, is expected to be 105, and the marker is forced
        // to the animation nearest to 1.
        EXPECT_EQ(marker->colour >> 24, 105u) << call;
        EXPECT_EQ(marker->forced_animation, marker->nearest_animation(1)) << call;
    }
    // The last marker keeps its grid arguments unrounded in numbers 3 and 4.
    EXPECT_EQ(num(f.instances_Editor_line_indicator, 3), -1);
    EXPECT_EQ(num(f.instances_Editor_line_indicator, 4), 0.5);
}

TEST_F(EditorListFunctions, PackIconsAndPictureBanks) {
    FrameObject* icon = make("object013");
    write_png("Data/Worlds/pack/Sprites/icon.png", 9, 1, 0xFF00FF00u);
    // The 9-by-1 picture is loaded into frame 1 of animation 0 and direction 31.
    h.run_script("MF_loadpackicon(" + arg(icon) + ", 'pack', 'icon', 1)");
    EXPECT_EQ(frame_width(icon, 0, 31, 1), 9);
    Image* kept = frame_image(icon, 0, 31, 0);
    std::string log = logged([&] {
        // These worlds, the climbing icon name and the stale handle each leave frame 0 unchanged;
        // the log shows the paths that were refused, spelled as they were built.
        for (const char* world : {"'../../../pack'", "''", "'a\\\\b'"})
            h.run_script("MF_loadpackicon(" + arg(icon) + ", " + world + ", 'icon', 0)");
        h.run_script("MF_loadpackicon(" + arg(icon) + ", 'pack', '../../../../../icon', 0)");
        h.run_script("MF_loadpackicon(" + lua_number(stale_value()) + ", 'pack', 'icon', 0)");
    });
    EXPECT_EQ(frame_image(icon, 0, 31, 0), kept);
    EXPECT_TRUE(has(log, "Refused the file name \"./Data\\Worlds\\../../../pack\\Sprites\\icon.png\"")) << log;
    EXPECT_TRUE(has(log, "Refused the file name \"./Data\\Worlds\\pack\\Sprites\\../../../../../icon.png\"")) << log;

    // The direction is truncated and wrapped into 0 to 31: 33 gives 1, 7.9 gives 7 and -1 gives
    // 31.
    const std::pair<std::string, int> banks[] = {{"33", 1}, {"7.9", 7}, {"-1", 31}};
    for (const auto& [direction, expected] : banks) {
        h.run_script("MF_setbank(" + arg(icon) + ", " + direction + ")");
        EXPECT_EQ(icon->direction, expected) << direction;
    }
    // Handles 0 and nil set nothing, so the direction stays at the 31 from the last row.
    h.run_script("MF_setbank(0, 3) MF_setbank(nil, 3)");
    EXPECT_EQ(icon->direction, 31);
}

}  // namespace
