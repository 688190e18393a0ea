// A sprite picked in the editor's sprite chooser: the world's picture loaded into the marked
// level-number icons only (a name leaving the game's folder loads nothing), or the object being
// edited given the sprite and the animation type the scripts derive from it.
#include "game/events/script_function_test.h"

#include "game/constants/string_constants.h"

namespace {

// The editor group is on and the in-game group off. "mine" in string 1 of Data_general is the
// world whose Sprites folder the pictures are written to.
class SpriteReturn : public ScriptFunctionTest {
protected:
    void SetUp() override {
        ScriptFunctionTest::SetUp();
        f.group_ingame = 0;
        f.group_editor = 1;
        set_str(f.instances_Data_general, 1, RuntimeString("mine"));
    }
};

TEST_F(SpriteReturn, APickedIconLoadsIntoTheMarkedIconsOnly) {
    write_png("Data/Worlds/mine/Sprites/star.png", 6, 4, 0xFF00FF00u);
    set_str(f.instances_Data_editor, 2, str_iconselect);
    FrameObject* marked = make("Editor_levelnum");
    FrameObject* other = make("Editor_levelnum");
    // Flag 1 marks an icon. Only marked icons take the picture, and the unmarked one stays hidden.
    set_flag(marked, 1, true);
    for (FrameObject* o : {marked, other}) o->set_visible(false);
    set_num(f.instances_Data_editor, 19, 2);
    set_num(f.instances_Data_vars, 10, 0);  // from the world's sprites
    set_str(f.instances_Data_vars, 0, RuntimeString("star"));
    // Nothing without a marked icon, nor outside the icon chooser.
    set_flag(marked, 1, false);
    set_str(f.instances_Data_vars, 1, RuntimeString("before"));
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_EQ(str(f.instances_Data_vars, 1), "before");
    set_flag(marked, 1, true);
    // In the object editor the marked icon is not loaded and stays hidden.
    set_str(f.instances_Data_editor, 2, str_objectedit);
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_FALSE(marked->flags & object_visible);
    set_str(f.instances_Data_editor, 2, str_iconselect);
    f.run_loop<Loop::spritereturn>(1);
    // The icon's frame now has the 6-pixel width of star.png.
    EXPECT_EQ(frame_width(marked, 0, 31, 2), 6) << "the icons' picture";
    EXPECT_TRUE(marked->flags & object_visible);
    EXPECT_FALSE(other->flags & object_visible);
    EXPECT_EQ(str(f.instances_Data_vars, 1), "\\Worlds\\mine") << "where the icon's picture is found again";
    EXPECT_EQ(h.call_count("savechange"), 2) << "told for the picture and for its reload";
    set_num(f.instances_Data_vars, 10, 1);  // the game's shared sprites: found again without a world
    f.run_loop<Loop::spritereturn>(1);
    // A shared sprite needs no world folder, so the path is emptied.
    EXPECT_EQ(str(f.instances_Data_vars, 1), "");
    set_num(f.instances_Data_vars, 10, 0);

    // Both names reach ./escape.png: four levels up lead to the current folder, and five up then
    // back down by its name do too. Only the name that leaves the game's folder on the way is
    // refused, so the 6-wide picture stays.
    write_png("./escape.png", 8, 4, 0xFF00FF00u);
    const std::string game = std::filesystem::current_path().filename().string();
    set_str(f.instances_Data_vars, 0, RuntimeString("..\\..\\..\\..\\..\\" + game + "\\escape"));
    // The loop's log is captured, so the refusal message can be checked.
    std::string log = logged([&] { f.run_loop<Loop::spritereturn>(1); });
    EXPECT_EQ(frame_width(marked, 0, 31, 2), 6) << "a name leaving the game's folder loads nothing";
    EXPECT_TRUE(has(log, "Refused the file name")) << log;
    set_str(f.instances_Data_vars, 0, RuntimeString("..\\..\\..\\..\\escape"));
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_EQ(frame_width(marked, 0, 31, 2), 8) << "one that stays inside loads";
}

TEST_F(SpriteReturn, AnEditedObjectTakesTheSpriteAndTheScriptsAnimationType) {
    set_str(f.instances_Data_editor, 2, str_objectedit);
    // A hidden number widget of the object editor, which the loop shows.
    FrameObject* widget = make("Editor_number");
    set_str(widget, 0, str_objectedit);
    widget->set_visible(false);
    FrameObject* unit = make("object001");
    // String 2, "rock", becomes the first argument of setobjectanimtype_fromsprite.
    set_str(unit, 2, RuntimeString("rock"));
    // Direction 8 is reset to 0 by the loop.
    unit->set_direction(8, true);
    set_num(f.instances_Data_editor, 12, fixed_value(unit));
    set_str(f.instances_Data_vars, 0, RuntimeString("tree.png"));
    set_num(f.instances_Data_vars, 10, 1);  // a shared sprite
    // The script's answer of 3 becomes number 2 of the unit.
    h.answer("setobjectanimtype_fromsprite", {"3"});
    // The savechange stub records its arguments and whether dochanges had run yet. Together with
    // the dochanges stub, this shows the save comes before the change.
    h.define("savechange", "function(type, changes, unit) saved = {type, changes[2], changes[8]} "
                           "if not rawget(_G, 'changes_made') then saved_first_time = true end end");
    h.define("dochanges", "function(unit) changes_made = true end");
    set_num(f.instances_Data_vars, 2, 7);
    // Not outside the object editor, nor without the object.
    set_str(f.instances_Data_editor, 2, str_iconselect);
    f.run_loop<Loop::spritereturn>(1);
    set_str(f.instances_Data_editor, 2, str_objectedit);
    set_num(f.instances_Data_editor, 12, 0);
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_EQ(h.results("rawget(_G, 'changes_made')"), Strings{"nil"});
    set_num(f.instances_Data_editor, 12, fixed_value(unit));
    h.clear_records();
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_EQ(h.results("table.unpack(saved)"), (Strings{"string object001", "string tree", "boolean true"}))
        << "the sprite's name without its extension, shared";
    // The unit's handle as the scripts see it, to match the last argument of
    // setobjectanimtype_fromsprite.
    const std::string handle = h.results(arg(unit)).at(0);
    std::vector<std::string> told;
    // Collects, in call order, only the calls whose order is checked below.
    for (const RecordedCall& c : h.calls)
        if (c.name == "dochanges" || c.name == "dospritechanges" || c.name == "HACK_updatethumbnailsprite" ||
            c.name == "setobjectanimtype_fromsprite")
            told.push_back(c.text());
    EXPECT_EQ(h.results("rawget(_G, 'changes_made'), rawget(_G, 'saved_first_time')"),
              (Strings{"boolean true", "boolean true"}))
        << "the change is saved, then made";
    EXPECT_EQ(told, (std::vector<std::string>{ "dospritechanges(string object001, boolean true)",
                                              "HACK_updatethumbnailsprite(string object001, string tree.png, boolean true)",
                                              "setobjectanimtype_fromsprite(string rock, string tree, string object001, " +
                                                  handle + ")"}));
    EXPECT_EQ(num(unit, 2), 3) << "the animation type the scripts derived";
    // Number 2 of Data_vars, set to 7 above, is cleared, and string 8 of Data_editor_4 becomes
    // "sprite".
    EXPECT_EQ(num(f.instances_Data_vars, 2), 0);
    EXPECT_EQ(unit->get_direction(), 0);
    EXPECT_TRUE(widget->flags & object_visible);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "sprite");
}

}  // namespace
