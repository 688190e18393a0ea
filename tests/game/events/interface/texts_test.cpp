// Button labels and custom texts: which are queued, which are muted by the tutorial, and how a
// custom text takes its place and moves.
#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"

namespace {

using Texts = InterfaceTest;

// The label is string 4, flag 19 marks it, and visibility is set last. Of the three labelled
// buttons, the one that is not shown is never queued.
TEST_F(Texts, LabelsOfShownButtonsAreQueuedByTheSwitchOrTheirFlag) {
    auto labelled = [&](bool flagged, bool shown) {
        FrameObject* o = make("Editor_editorbutton");
        set_str(o, 4, RuntimeString("label"));
        set_flag(o, 19, flagged);
        o->set_visible(shown);
        return o;
    };
    labelled(false, true);
    labelled(true, true);
    labelled(true, false);
    make("Editor_editorbutton");  // no label
    // The result is thrown away, so the next call holds only what the following tick queued.
    queued_texts();
    h.tick();
    EXPECT_EQ(queued_texts(), Strings{"label"}) << "flag 19 alone";
    set_num(f.instances_Data_general_4, 22, 1);
    h.tick();
    EXPECT_EQ(queued_texts(), (Strings{"label", "label", "label"})) << "the switch, and the flagged one again";
}

TEST_F(Texts, TheTutorialMutesPlainTextsOfOthersForGood) {
    // Words go in string 0, the group in string 1, and the kind in number 0.
    auto text = [&](const char* words, const RuntimeString& group, double kind) {
        FrameObject* o = make("Hud_customtext");
        set_str(o, 0, RuntimeString(words));
        set_str(o, 1, group);
        set_num(o, 0, kind);
        return o;
    };
    FrameObject* plain = text("hello", RuntimeString("menu"), 0);
    FrameObject* tutorial = text("press", str_tutorial, 0);
    FrameObject* special = text("title", RuntimeString("menu"), 2);  // (kind 1 leaves with the pause menu)
    text("", RuntimeString("menu"), 2);  // never drawn
    queued_texts();
    h.tick();
    // The texts are queued in the reverse of the order they were made in.
    EXPECT_EQ(queued_texts(), (Strings{"title", "press", "hello"}));
    // Number 22 of Data_editor_4 mutes only the plain "menu" text, by setting its number 2 to 1.
    // The tutorial's text and the kind-2 text keep 0.
    set_num(f.instances_Data_editor_4, 22, 1);
    h.tick();
    EXPECT_EQ(num(plain, 2), 1);
    EXPECT_EQ(num(tutorial, 2), 0);
    EXPECT_EQ(num(special, 2), 0);
    EXPECT_EQ(queued_texts(), (Strings{"title", "press"}));
    set_num(f.instances_Data_editor_4, 22, 0);
    h.tick();
    EXPECT_EQ(num(plain, 2), 1) << "muted for good";
    // Number 14 of Data_general_5 set: the tutorial mutes nothing more.
    set_num(f.instances_Data_editor_4, 22, 1);
    set_num(f.instances_Data_general_5, 14, 1);
    FrameObject* later = text("later", RuntimeString("menu"), 0);
    h.tick();
    EXPECT_EQ(num(later, 2), 0);
}

// Numbers 9 and 10 are the step per tick, divided by five. Steps of 3 and -2 move "here" 0.6 and
// -0.4 from (50, 60), to 50.6 and 59.6, and the position is then read as 50 and 59. After four
// more ticks it is at (53, 58).
TEST_F(Texts, CustomTextsStartWhereTheyAreOrAtTheirStartAndMoveByAFifth) {
    FrameObject* here = make("Hud_customtext", 50, 60);
    set_num(here, 9, 3);
    set_num(here, 10, -2);
    FrameObject* given = make("Hud_customtext", 300, 300);
    set_num(given, 15, 5);  // start (0, 5): one value is enough
    FrameObject* given_x = make("Hud_customtext", 300, 300);
    // With only number 14 set, given_x starts at (7, 0). Its step of 5 moves it 1 a tick, so it
    // reads 8 after one tick and 12 after five.
    set_num(given_x, 14, 7);  // start (7, 0)
    set_num(given_x, 9, 5);
    h.tick();
    EXPECT_EQ(num(here, 7), 50.6);
    EXPECT_EQ(num(here, 8), 59.6);
    EXPECT_EQ(position_x(here), 50);
    EXPECT_EQ(position_y(here), 59);
    EXPECT_EQ(position_x(given), 0);
    EXPECT_EQ(position_y(given), 5);
    EXPECT_EQ(position_x(given_x), 8);
    EXPECT_EQ(position_y(given_x), 0);
    h.tick(4);
    EXPECT_NEAR(num(here, 7), 53, 1e-9);
    EXPECT_NEAR(num(here, 8), 58, 1e-9);
    EXPECT_EQ(position_x(given_x), 12) << "placed at its start once, then moved on";
}

}  // namespace
