// The menu and editor passes: parts that follow their buttons, the multiple-level selector, and
// the sets of buttons handed to the scripts.
#include <algorithm>

#include "game/events/script_function_test.h"

namespace {

// Test fixture for the menu and editor passes, with helpers that run one pass over a single
// instance and that build parts tied to an owner.
class MenuEditorPasses : public ScriptFunctionTest {
protected:
    // Selects only o within the instance list of its own type, then runs the pass over that list
    // through the slot, so the pass sees o as its one current instance.
    void run(void (Frames::*pass)(), FrameObject*& slot, FrameObject* o) {
        InstanceList& list = f.instance_lists[o->type_id];
        select_only(list, o);
        run_pass(list, slot, pass);
    }
    // Makes the part at x, y and stores the owner's fixed value in its number 0, which is how the
    // passes below find the owner.
    FrameObject* held_by(const char* type, FrameObject* owner, int x = 0, int y = 0) {
        FrameObject* o = make(type, x, y);
        set_num(o, 0, fixed_value(owner));
        return o;
    }
    // Position as a pair, so a whole position can be compared with std::make_pair in one
    // expectation.
    static std::pair<int, int> at(FrameObject* o) { return {position_x(o), position_y(o)}; }
};

// Parts whose number 0 names the button move only while group_editor is 1, each by its own
// offsets. The letter adds numbers 3 and 4, so 100+10, 50-4 gives 110, 46. The custom text adds
// numbers 4 and 5, so 100+3, 50+2.5 is checked as 103, 52. The icon adds nothing and lands on the
// button at 100, 50.
TEST_F(MenuEditorPasses, AnEditorButtonsPartsFollowIt) {
    FrameObject* button = make("Editor_editorbutton", 100, 50);
    FrameObject* letter = held_by("Letter", button);
    set_num(letter, 3, 10);
    set_num(letter, 4, -4);
    FrameObject* text = held_by("Hud_customtext", button);
    set_num(text, 4, 3);
    set_num(text, 5, 2.5);
    FrameObject* icon = held_by("Editor_ebutton_icon", button);
    // Its number 0 is never set, so the pass does not move it and it keeps 1, 1 to the end.
    FrameObject* strange = make("Letter", 1, 1);  // holds nothing
    // With the editor group off, the pass leaves every part at the 0, 0 it was made at.
    f.group_editor = 0;
    run(&Frames::foreach_editor_button_parts, f.foreach_editor_button_parts_slot, button);
    for (FrameObject* part : {letter, text, icon}) EXPECT_EQ(at(part), std::make_pair(0, 0));
    f.group_editor = 1;
    run(&Frames::foreach_editor_button_parts, f.foreach_editor_button_parts_slot, button);
    EXPECT_EQ(at(letter), std::make_pair(110, 46));
    EXPECT_EQ(at(text), std::make_pair(103, 52));
    EXPECT_EQ(at(icon), std::make_pair(100, 50));
    EXPECT_EQ(at(strange), std::make_pair(1, 1));
}

// Hotbar thumbnails match their button by an equal number 1 (4 here, and 5 does not match). Sprite
// thumbnails match by the owner in number 0. Both move only in the editor.
TEST_F(MenuEditorPasses, ThumbnailsFollowTheirButtons) {
    FrameObject* slot_button = make("Editor_hotbarbutton", 60, 400);
    set_num(slot_button, 1, 4);
    FrameObject* picture = make("Editor_thumbnail_hotbar");
    set_num(picture, 1, 4);
    FrameObject* sprite_button = make("Editor_spritebutton", 30, 40);
    FrameObject* sprite_thumbnail = held_by("Editor_thumbnail_sprite", sprite_button);
    f.group_editor = 0;
    run(&Frames::foreach_hotbar_thumbnail, f.foreach_hotbar_thumbnail_slot, slot_button);
    run(&Frames::foreach_sprite_thumbnail, f.foreach_sprite_thumbnail_slot, sprite_thumbnail);
    for (FrameObject* o : {picture, sprite_thumbnail}) EXPECT_EQ(at(o), std::make_pair(0, 0)) << "only in the editor";
    f.group_editor = 1;
    FrameObject* other_picture = make("Editor_thumbnail_hotbar", 5, 5);
    set_num(other_picture, 1, 5);
    run(&Frames::foreach_hotbar_thumbnail, f.foreach_hotbar_thumbnail_slot, slot_button);
    EXPECT_EQ(at(picture), std::make_pair(60, 400));
    EXPECT_EQ(at(other_picture), std::make_pair(5, 5));

    make("Editor_thumbnail_sprite");  // something in front of it
    run(&Frames::foreach_sprite_thumbnail, f.foreach_sprite_thumbnail_slot, sprite_thumbnail);
    EXPECT_EQ(at(sprite_thumbnail), std::make_pair(30, 40));
    // Besides moving, the sprite thumbnail is brought to the top of its layer, ahead of the
    // thumbnail made just before it.
    EXPECT_EQ(sprite_thumbnail->layer->last(), sprite_thumbnail);
    FrameObject* wrong = held_by("Editor_thumbnail_sprite", slot_button, 7, 7);  // not a sprite button
    run(&Frames::foreach_sprite_thumbnail, f.foreach_sprite_thumbnail_slot, wrong);
    EXPECT_EQ(at(wrong), std::make_pair(7, 7));

    // An active thumbnail adds its numbers 1 and 2 to its owner's position: 200+12, 100-6.5 is
    // checked as 212, 93.
    FrameObject* editor_button = make("Editor_editorbutton", 200, 100);
    FrameObject* active = held_by("Editor_thumbnail_active", editor_button);
    set_num(active, 1, 12);
    set_num(active, 2, -6.5);
    run(&Frames::foreach_active_thumbnail, f.foreach_active_thumbnail_slot, active);
    EXPECT_EQ(at(active), std::make_pair(212, 93));
    // A level thumbnail has no offsets and lands exactly on its owner.
    FrameObject* level = held_by("Editor_thumbnail_level", editor_button);
    run(&Frames::foreach_level_thumbnail, f.foreach_level_thumbnail_slot, level);
    EXPECT_EQ(at(level), std::make_pair(200, 100));
    // A level thumbnail owned by a letter, and an active thumbnail with owner value 12345, must
    // both stay at 8, 8.
    FrameObject* on_a_letter = held_by("Editor_thumbnail_level", make("Letter", 50, 50), 8, 8);
    set_num(make("Editor_thumbnail_active", 8, 8), 0, 12345);
    run(&Frames::foreach_level_thumbnail, f.foreach_level_thumbnail_slot, on_a_letter);
    // The newest active thumbnail is the one made just above with owner value 12345.
    run(&Frames::foreach_active_thumbnail, f.foreach_active_thumbnail_slot, f.instances_Editor_thumbnail_active.newest);
    EXPECT_EQ(at(on_a_letter), std::make_pair(8, 8));
    EXPECT_EQ(at(f.instances_Editor_thumbnail_active.newest), std::make_pair(8, 8));
}

// Each side takes the base's position and turns from the base's angle by 45. With number 1 at 0
// this gives 90+45 = 135, and with number 1 at 1 it gives 90-45 = 45. The second case wraps into
// 0..360, so 10-45 becomes 325.
TEST_F(MenuEditorPasses, TutorialArrowSidesTurnFromTheirBase) {
    auto* base = static_cast<Active*>(make("Tutorial_arrow_base", 70, 80));
    base->set_angle(90, false);
    FrameObject* sides[] = {held_by("Tutorial_arrow_side", base), held_by("Tutorial_arrow_side", base)};
    set_num(sides[1], 1, 1);
    // No owner is set, so this side is neither moved nor turned.
    FrameObject* loose = make("Tutorial_arrow_side", 3, 3);
    run(&Frames::foreach_tutorial_arrow, f.foreach_tutorial_arrow_slot, base);
    EXPECT_EQ(at(sides[0]), std::make_pair(70, 80));
    EXPECT_EQ(at(sides[1]), std::make_pair(70, 80));
    EXPECT_FLOAT_EQ(sides[0]->get_angle(), 135);
    EXPECT_FLOAT_EQ(sides[1]->get_angle(), 45);
    EXPECT_EQ(at(loose), std::make_pair(3, 3));
    base->set_angle(10, false);
    run(&Frames::foreach_tutorial_arrow, f.foreach_tutorial_arrow_slot, base);
    EXPECT_FLOAT_EQ(sides[1]->get_angle(), 325);
}

// The selector's number 0 (2) is matched against the first field of each entry's string 0, so
// "2,7" matches and "3,9" does not. On a match the second field (7) goes to Data_vars number 0.
// The selector then stands 12 left of the entry's left box edge, at the entry's y of 120.
TEST_F(MenuEditorPasses, TheSelectorOfAMultipleLevelChoiceStandsBesideItsEntry) {
    FrameObject* selector = f.instances_Intro_selector.newest;
    ASSERT_NE(selector, nullptr);
    set_num(selector, 0, 2);
    set_num(f.instances_Data_general, 9, 20);
    FrameObject* entry = make("Editor_editorbutton", 300, 120);
    set_str(entry, 0, RuntimeString("2,7"));
    FrameObject* other = make("Editor_editorbutton", 300, 160);
    set_str(other, 0, RuntimeString("3,9"));
    set_num(f.instances_Data_vars, 0, -1);
    run(&Frames::foreach_multiple_level_selector, f.foreach_multiple_level_selector_slot, other);
    EXPECT_EQ(num(f.instances_Data_vars, 0), -1);
    run(&Frames::foreach_multiple_level_selector, f.foreach_multiple_level_selector_slot, entry);
    EXPECT_EQ(num(f.instances_Data_vars, 0), 7);
    EXPECT_EQ(position_x(selector), entry->get_box_edge(0) - 12);
    EXPECT_EQ(position_y(selector), 120);
    // With group_ingame off the pass does nothing. Even after the selector's number 0 becomes 3,
    // so that "3,9" would match, Data_vars number 0 stays 7.
    f.group_ingame = 0;
    run(&Frames::foreach_multiple_level_selector, f.foreach_multiple_level_selector_slot, other);
    set_num(selector, 0, 3);
    run(&Frames::foreach_multiple_level_selector, f.foreach_multiple_level_selector_slot, other);
    EXPECT_EQ(num(f.instances_Data_vars, 0), 7);
}

TEST_F(MenuEditorPasses, ButtonsAreHandedToTheScripts) {
    FrameObject* shown[] = {make("Editor_editorbutton"), make("Editor_letterbutton")};
    // The collect pass adds each button to the argument table opened here and sets the button's
    // flag 8. The table goes to scrollarea as its one argument, so two entries give one comma.
    begin_lua_arg_table();
    for (FrameObject* o : shown) run(&Frames::scrollarea_collect, f.scrollarea_collect_slot, o);
    end_lua_arg_table();
    call_script(RuntimeString("scrollarea"));
    ASSERT_EQ(h.calls.back().name, "scrollarea");
    ASSERT_EQ(h.calls.back().args.size(), 1u);
    std::string table = h.calls.back().args[0];
    EXPECT_EQ(std::count(table.begin(), table.end(), ','), 1) << table;
    for (FrameObject* o : shown) EXPECT_TRUE(flag(o, 8));

    FrameObject* icon = make("ControlIcon");
    h.clear_records();
    // rewritecontrolicontext gets the icon's fixed value as its first argument, and substr(7)
    // drops the "number " prefix before it is turned back into an instance.
    run(&Frames::rewrite_control_icon_text, f.rewrite_control_icon_text_slot, icon);
    ASSERT_EQ(h.call_names(), Strings{"rewritecontrolicontext"});
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[0].args[0].substr(7))), icon);

    f.group_editor = 1;
    set_str(f.instances_Data_editor_4, 7, empty_string);
    // Each button's string 0 holds a number, a comma and a tag, and number 16 switches the button
    // on. "2,off" is off and "4" has no tag.
    const std::pair<const char*, double> tags[] = {{"1,b", 1}, {"2,off", 0}, {"3,a", 1}, {"4", 1}};
    std::vector<FrameObject*> buttons;
    for (const auto& [entry, on] : tags) {
        buttons.push_back(make("Editor_editorbutton"));
        set_str(buttons.back(), 0, RuntimeString(entry));
        set_num(buttons.back(), 16, on);
    }
    // Selects every editor button, narrows the selection to the four made here so that other
    // buttons add no tags, and runs the tag pass over them.
    auto collect = [&] {
        select_all(&f.instances_Editor_editorbutton);
        filter(f.instances_Editor_editorbutton, [&](FrameObject* o) { return std::find(buttons.begin(), buttons.end(), o) != buttons.end(); });
        run_pass(f.instances_Editor_editorbutton, f.objlist_tag_collect_slot, &Frames::objlist_tag_collect);
    };
    // Outside the editor the pass leaves Data_editor_4 string 7 empty.
    f.group_editor = 0;
    collect();
    EXPECT_EQ(str(f.instances_Data_editor_4, 7), "") << "only in the editor";
    f.group_editor = 1;
    h.clear_records();
    collect();
    call_script(RuntimeString("collected"));
    // Newest first: "4" adds nothing, then "3,a" gives a, "2,off" is skipped and "1,b" gives b.
    EXPECT_EQ(str(f.instances_Data_editor_4, 7), ",a,b,");  // newest first; "4" has no tag
    ASSERT_EQ(h.calls.size(), 1u);
    EXPECT_EQ(h.calls[0].text(), "collected(string , string a, string b)");
}

}  // namespace
