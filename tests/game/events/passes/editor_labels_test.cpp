// The editor's label and attachment passes, run as their starting events run them: the texts of
// control icons and editor buttons on the text object, the pieces that follow a button, custom
// texts placed with their button, the object-list lookup and the tag reset.
#include <optional>

#include "game/constants/string_constants.h"
#include "game/events/in_game_test.h"
#include "game/events/test_palette.h"
#include "objects/keki_object.h"
#include "objects/keki_text.h"

namespace {

// The fixture sets the font once, so texts are measured, and clears the shared text command queue
// before and after each test so that commands never carry between tests.
class EditorLabels : public InGameTest<> {
protected:
    // Kept optional so the palette is built only after the base SetUp has prepared f.
    std::optional<TestPalette> palette;
    void SetUp() override {
        InGameTest<>::SetUp();
        palette.emplace(f);
        KekiObject::set_font(RuntimeString("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        text_service.commands.clear();
    }
    void TearDown() override { text_service.commands.clear(); }
    // Runs the pass for this one instance.
    void run_on(FrameObject* o, FrameObject*& slot, void (Frames::*pass)()) {
        InstanceList& list = f.instance_lists[o->type_id];
        select_only(list, o);
        run_pass(list, slot, pass);
    }
    // queued renders each queued text as "text@size:x,y;" and appends " not centred" to texts that
    // are not centred, so a whole pass's output compares as one string.
    static std::string queued() {
        std::string text;
        for (const TextCommand& c : text_service.commands)
            text += std::string(c.text.view()) + "@" + std::to_string(c.size) + ":" + std::to_string(c.x) + "," +
                    std::to_string(c.y) + (c.centred ? "" : " not centred") + ";";
        return text;
    }
};

TEST_F(EditorLabels, AControlIconQueuesOneOfItsTextsBesideItself) {
    FrameObject* icon = make("ControlIcon", 100, 50);
    set_num(f.instances_Data_sprite, 8, 10);
    const int label_width = KekiObject::get_text_width(RuntimeString("Label"), 14);
    const int a_width = KekiObject::get_text_width(RuntimeString("A"), 14);
    ASSERT_GT(label_width, a_width) << "texts are measured with the font";
    // A text beside the icon is centred half its width plus 7.5 away. For example, width 40 on
    // side 0 gives int(100 + 20 + 7.5) = 127.
    auto right = [](int w) { return std::to_string(int(100 + w * 0.5 + 7.5)); };
    auto left = [](int w) { return std::to_string(int(100 - w * 0.5 - 7.5)); };
    struct Case {
        double side;
        const char* menu;
        double second, third;  // Data_controls_editor_2 number 23, Data_editor_4 number 21
        const char *s4, *s5, *s6;
        std::string expected;
    };
    // Number 10 picks the side: 0 right, 1 above (y 40), 2 left, 3 below (y 60). Any other value,
    // 0.5 included, queues nothing. Size 14 holds in every case.
    const Case cases[] = {
        {0, "editor", 0, 0, "Label", "A", "B", "Label@14:" + right(label_width) + ",50;"},
        {1, "editor", 0, 0, "Label", "A", "B", "Label@14:100,40;"},
        {2, "editor", 0, 0, "Label", "A", "B", "Label@14:" + left(label_width) + ",50;"},
        {3, "editor", 0, 0, "Label", "A", "B", "Label@14:100,60;"},
        {4, "editor", 0, 0, "Label", "A", "B", ""},
        {0.5, "editor", 0, 0, "Label", "A", "B", ""},
        {-1, "editor", 0, 0, "Label", "A", "B", ""},
        {0, "editor", 1, 0, "Label", "A", "B", "A@14:" + right(a_width) + ",50;"},
        {0, "editor", 1, 0, "Label", "", "", "Label@14:" + right(label_width) + ",50;"},
        {0, "editor", 1, 0, "Label", "", "B", ""},
        {3, "editor", 0, 1, "Label", "A", "B", "B@14:100,60;"},
        {3, "editor", 1, 1, "Label", "A", "", ""},
        {3, "currobjlist", 1, 1, "Label", "A", "B", "Label@14:100,60;"},
        {1, "editor", 0, 0, "", "", "", "@14:100,40;"},
    };
    for (const Case& c : cases) {
        set_num(icon, 10, c.side);
        set_str(f.instances_Data_editor, 2, RuntimeString(c.menu));
        set_num(f.instances_Data_controls_editor_2, 23, c.second);
        set_num(f.instances_Data_editor_4, 21, c.third);
        set_str(icon, 4, RuntimeString(c.s4)), set_str(icon, 5, RuntimeString(c.s5)),
            set_str(icon, 6, RuntimeString(c.s6));
        text_service.commands.clear();
        run_on(icon, f.control_icon_labels_slot, &Frames::control_icon_labels);
        EXPECT_EQ(queued(), c.expected) << c.side << " " << c.menu << " " << c.second << " " << c.third << " '" << c.s4
                                        << "' '" << c.s5 << "' '" << c.s6 << "'";
    }
}

// A text scale of 0.5 in Data_general_5 number 9 gives size 22. The text is centred at the
// button's x, one pixel above its y.
TEST_F(EditorLabels, AnEditorButtonQueuesItsTextSizedByTheTextScale) {
    FrameObject* button = make("Editor_editorbutton", 40, 60);
    set_str(button, 4, RuntimeString("Go"));
    set_num(f.instances_Data_general_5, 9, 0.5);
    run_on(button, f.editor_button_texts_slot, &Frames::editor_button_texts);
    EXPECT_EQ(queued(), "Go@22:40,59;");
}

TEST_F(EditorLabels, AButtonsPiecesFollowItsPlaceColourDirectionAndState) {
    set_num(f.instances_Data_sprite, 8, 10);
    FrameObject* button = make("Editor_editorbutton", 100, 100);
    FrameObject* other = make("Editor_editorbutton", 300, 300);
    button->set_colour(0x123456);
    button->set_direction(5, false);
    set_num(button, 16, 1);
    set_flag(button, 18, true);
    auto piece_of = [&](const char* type, FrameObject* owner, double h1, double v1, double h2, double v2) {
        FrameObject* piece = make(type, 7, 7);
        // An owner of 12345.0 refers to no object, so that piece belongs to no button.
        set_num(piece, 0, owner ? fixed_value(owner) : 12345.0);
        set_num(piece, 1, h1), set_num(piece, 2, v1), set_num(piece, 3, h2), set_num(piece, 4, v2);
        return piece;
    };
    FrameObject* corner = piece_of("Editor_button_ul_edge", button, -1, -1, 2, 4);
    FrameObject* foreign = piece_of("Editor_button_ul_edge", other, -1, -1, 2, 4);
    FrameObject* forged = piece_of("Editor_button_u_edge", nullptr, 1, 1, 1, 1);
    FrameObject* side = piece_of("Editor_button_s_edge", button, 0, 0, 0, 0);
    // The direction is forwarded to the piece's current animation object (it owns the taker).
    struct DirectionTaker : AnimationObject {
        int32_t direction = -1;
        void set_direction(int32_t value, bool) override { direction = value; }
    };
    auto* taker = new DirectionTaker;
    corner->current_animation_object = taker;
    run_on(button, f.editor_button_attachments_slot, &Frames::editor_button_attachments);

    EXPECT_EQ((std::vector<int>{position_x(corner), position_y(corner)}), (std::vector<int>{90, 80}));
    EXPECT_EQ(corner->colour & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(corner->get_direction(), 5);
    EXPECT_EQ(taker->direction, 5);
    // The pieces of another button and the ownerless piece keep their x of 7.
    for (FrameObject* untouched : {foreign, forged}) EXPECT_EQ(position_x(untouched), 7);
    EXPECT_EQ((std::vector<int>{position_x(side), position_y(side)}), (std::vector<int>{100, 100}));
    // A side piece gets the button's position, palette cell (0, 3) instead of the button's colour,
    // number 15 set to 1, and number 2 at 1 while the button's flag 18 is set.
    EXPECT_EQ(side->colour & 0xFFFFFF, TestPalette::colour(0, 3)) << "a side piece takes the palette's (0, 3)";
    EXPECT_EQ(num(side, 15), 1);
    EXPECT_EQ(num(side, 2), 1);
    EXPECT_TRUE(side->flags & object_visible);

    // Clearing flag 18 sets the side piece's number 2 to 0. Hiding the button then sets it back to
    // 1 and hides the piece.
    set_flag(button, 18, false);
    run_on(button, f.editor_button_attachments_slot, &Frames::editor_button_attachments);
    EXPECT_EQ(num(side, 2), 0);
    button->set_visible(false);
    run_on(button, f.editor_button_attachments_slot, &Frames::editor_button_attachments);
    EXPECT_EQ(num(side, 2), 1);
    EXPECT_FALSE(side->flags & object_visible) << "hidden with its button";
}

TEST_F(EditorLabels, ACustomTextIsPlacedWithItsButtonAtTheSlideOffset) {
    // Data_editor_2 numbers 24 and 25 are the slide offset (200, 10).
    set_num(f.instances_Data_editor_2, 24, 200), set_num(f.instances_Data_editor_2, 25, 10);
    FrameObject* button = make("Editor_editorbutton");
    // The button is placed at the offset plus its numbers 17 and 18, truncated: 200 + 5 and int(10
    // + 6.9) give 205, 16.
    set_num(button, 17, 5), set_num(button, 18, 6.9);
    auto owned = [&](const char* type, FrameObject* owner, int dx_var, double dx, double dy) {
        FrameObject* o = make(type, 1, 1);
        set_num(o, 0, fixed_value(owner));
        set_num(o, dx_var, dx), set_num(o, dx_var + 1, dy);
        return o;
    };
    // Letters and custom texts are placed at the slide offset plus their own numbers, letters by
    // numbers 5 and 6 and texts by 14 and 15. The letter lands at 201, 12 and the text at 203, 14.
    FrameObject* letter = owned("Letter", button, 5, 1, 2);
    FrameObject* hidden_letter = owned("Letter", button, 5, 1, 2);
    hidden_letter->set_visible(false);
    FrameObject* text = owned("Hud_customtext", button, 14, 3, 4);
    FrameObject* switched_off = owned("Hud_customtext", button, 14, 3, 4);
    set_num(switched_off, 2, 1);
    FrameObject* strangers = owned("Letter", f.instances_Data_general.newest, 5, 1, 2);
    run_on(button, f.custom_text_placement_slot, &Frames::custom_text_placement);
    auto at = [](FrameObject* o) { return std::vector<int>{position_x(o), position_y(o)}; };
    EXPECT_EQ(at(button), (std::vector<int>{205, 16}));
    EXPECT_EQ(at(letter), (std::vector<int>{201, 12}));
    EXPECT_EQ(at(text), (std::vector<int>{203, 14}));
    // A hidden letter, a custom text with number 2 set, and a letter owned by a non-button object
    // all stay at 1, 1.
    for (FrameObject* o : {hidden_letter, switched_off, strangers}) EXPECT_EQ(at(o), (std::vector<int>{1, 1}));
}

TEST_F(EditorLabels, TheObjectListLookupAndTheTagResetActInTheEditor) {
    // The lookup copies numbers 6 and 7 of each list button whose string 4 equals the placer's
    // string 0 into Data_editor_3 numbers 20 and 21.
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("object007"));
    FrameObject* older = make("Editor_objlistbutton");
    FrameObject* newer = make("Editor_objlistbutton");
    FrameObject* other = make("Editor_objlistbutton");
    set_str(older, 4, RuntimeString("object007")), set_num(older, 6, 3), set_num(older, 7, 4);
    set_str(newer, 4, RuntimeString("object007")), set_num(newer, 6, 5), set_num(newer, 7, 6);
    set_str(other, 4, RuntimeString("object008")), set_num(other, 6, 9), set_num(other, 7, 9);
    set_num(f.instances_Data_editor_3, 20, -1);
    run_pass_over_all(f.instances_Editor_objlistbutton, f.objlist_button_lookup_slot, &Frames::objlist_button_lookup);
    EXPECT_EQ(num(f.instances_Data_editor_3, 20), -1) << "editor group only";
    f.group_editor = 1;
    run_pass_over_all(f.instances_Editor_objlistbutton, f.objlist_button_lookup_slot, &Frames::objlist_button_lookup);
    // Both older and newer match. The older is visited last, so its 3 and 4 remain.
    EXPECT_EQ(num(f.instances_Data_editor_3, 20), 3) << "the oldest match is visited last";
    EXPECT_EQ(num(f.instances_Data_editor_3, 21), 4);
    // With no button matching, the -1 is left unchanged.
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("none"));
    set_num(f.instances_Data_editor_3, 20, -1);
    run_pass_over_all(f.instances_Editor_objlistbutton, f.objlist_button_lookup_slot, &Frames::objlist_button_lookup);
    EXPECT_EQ(num(f.instances_Data_editor_3, 20), -1);

    // In the editor group the tag reset clears number 16 and calls "updatebuttoncolour" once, with
    // the button and integer 0.
    FrameObject* tag = make("Editor_editorbutton");
    set_num(tag, 16, 1);
    h.clear_records();
    run_on(tag, f.foreach_tag_clear_slot, &Frames::foreach_tag_clear);
    EXPECT_EQ(num(tag, 16), 0);
    ASSERT_EQ(h.calls.size(), 1u);
    EXPECT_EQ(h.calls[0].name, "updatebuttoncolour");
    EXPECT_EQ(h.calls[0].args.size(), 2u);
    EXPECT_EQ(h.calls[0].args[1], "integer 0");
    // The first argument's text after its 7-character prefix parses back to the tag's fixed value,
    // which identifies the button.
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[0].args[0].substr(7))), tag);
    // Outside the editor group the tag is kept and no call is made.
    f.group_editor = 0;
    set_num(tag, 16, 1);
    run_on(tag, f.foreach_tag_clear_slot, &Frames::foreach_tag_clear);
    EXPECT_EQ(num(tag, 16), 1);
}

}  // namespace
