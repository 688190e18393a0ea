// Keyboard and controller navigation of the menus: the scripts name the button at the cursor,
// a press runs "buttonpress" for it, the direction controls (as the input bindings record them)
// move the cursor through the grid and step sliders, a turned page slides into place, and the
// selector sits at the cursor's button.
#include <SDL.h>

#include "../screens/screen_fixture.h"
#include "objects/data_objects.h"

namespace {

// Navigation is on (number 5 of Data_general_2), the press cooldown in number 14 of Data_general
// is clear and the current menu is "settings". The scripts answer that "play" is at the cursor of
// a 3 x 4 grid and that "menusetx" gives column 1.
class MenuGrid : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general_2, 5, 1);  // navigation on
        set_num(f.instances_Data_general, 14, 0);
        set_str(f.instances_Data_editor, 2, RuntimeString("settings"));
        at_cursor("play", 3, 4);
        h.answer("menusetx", {"1"});
    }
    // What the scripts answer for the cursor: the button's name and the grid's size.
    void at_cursor(const std::string& button, int columns, int rows, const std::string& kind = "") {
        // The answer fields land in Data_editor_2: the name in string 2, columns in number 3, rows
        // in number 4. The fourth and fifth values, 5 and -2, are the offsets the selector adds to
        // its position; the fifth is also kept in number 6. The last field is the selector's kind.
        h.answer("menu_position", {"'" + button + "'", std::to_string(columns), std::to_string(rows), "5", "-2",
                                   "'" + kind + "'"});
    }
    // The new button's string 0 holds its name, which is matched against the name the scripts give
    // for the cursor.
    FrameObject* button_named(InstanceList& list, const char* name, int x = 100, int y = 100) {
        FrameObject* o = make(list, x, y);
        set_str(o, 0, RuntimeString(name));
        return o;
    }
    // A tick with a direction held: x and y as the bindings record them (-1, 0, 1), for the events
    // before the per-tick clear; and a bound direction key held, which the bindings record again
    // late in the tick and which keeps the dispatcher's tail from cutting the repeat short.
    void hold(double x, double y) {
        // Numbers 18 and 19 of Data_controls carry the direction for the events that run before
        // the bindings' per-tick clear.
        set_num(f.instances_Data_controls, 18, x);
        set_num(f.instances_Data_controls, 19, y);
        // Each binding row gets its key code written as text so the bindings recognise the key
        // held below.
        const int keys[4] = {SDLK_RIGHT, SDLK_UP, SDLK_LEFT, SDLK_DOWN};  // keyboard rows 0-3
        const bool want[4] = {x > 0, y < 0, x < 0, y > 0};
        auto* controls = static_cast<ArrayObject*>(f.instances_Array.newest);
        for (int row = 0; row < 4; ++row) {
            controls->set(RuntimeString(std::to_string(keys[row])), 0, row, 0);
            // Keys are pressed or released only when their wanted state changes, so a direction
            // held over several calls stays down and its repeat timing carries on.
            if (want[row] != held_[row]) want[row] ? h.press_key(keys[row]) : h.release_key(keys[row]);
            held_[row] = want[row];
        }
        h.tick();
    }
    // Tracks which of the four direction keys are down between calls to hold.
    bool held_[4] = {};
    // The cursor's column and row are numbers 1 and 2 of Data_editor_2.
    double column() { return num(f.instances_Data_editor_2, 1); }
    double row() { return num(f.instances_Data_editor_2, 2); }
};

TEST_F(MenuGrid, ASelectPressRunsTheButtonPressLoopForTheButtonAtTheCursor) {
    FrameObject* play = button_named(f.instances_Editor_editorbutton, "play");
    h.tick();
    // With nothing pressed, the scripts are asked with the menu name, zero moves and "release";
    // their answer fills the name and the row count of 4.
    EXPECT_EQ(times_called("menu_position(string settings, integer 0, integer 0, string release)"), 1);
    EXPECT_EQ(str(f.instances_Data_editor_2, 2), "play");
    EXPECT_EQ(num(f.instances_Data_editor_2, 4), 4);

    // Number 8 of Data_controls is the select press. It stores the pressed button as a fixed value
    // in number 11 of Data_general_4, sets the cooldown to 5 and puts number 2 of
    // Data_controls_editor, the controller flag, to 1.
    set_num(f.instances_Data_controls, 8, 1);
    h.tick();
    EXPECT_EQ(object_from_fixed(num(f.instances_Data_general_4, 11)), play);
    EXPECT_EQ(times_named("buttonclicked"), 1) << "the loop ran once";
    EXPECT_EQ(num(f.instances_Data_general, 14), 5);
    EXPECT_EQ(num(f.instances_Data_controls_editor, 2), 1);

    // A second press on the very next tick falls inside the cooldown. After three quiet ticks a
    // press is taken again.
    set_num(f.instances_Data_controls, 8, 1);
    h.tick();
    EXPECT_EQ(times_named("buttonclicked"), 1) << "not again within the press cooldown";
    h.tick(3);
    set_num(f.instances_Data_controls, 8, 1);
    h.tick();
    EXPECT_EQ(times_named("buttonclicked"), 2);
}

TEST_F(MenuGrid, APressNeedsAShownButtonThatTakesPresses) {
    FrameObject* play = button_named(f.instances_Editor_editorbutton, "play");
    // The first case is hidden but enabled; the second is shown but disabled through number 12.
    // Neither lets the press run the loop.
    for (auto [visible, disabled] : {std::pair{false, 0}, std::pair{true, 1}}) {
        play->set_visible(visible);
        set_num(play, 12, disabled);
        set_num(f.instances_Data_controls, 8, 1);
        h.tick();
    }
    EXPECT_EQ(times_named("buttonclicked"), 0);
}

TEST_F(MenuGrid, BackPressesTheMenusBackButtonWhereverTheCursorIs) {
    button_named(f.instances_Editor_editorbutton, "play");
    FrameObject* back = button_named(f.instances_Editor_editorbutton, "return", 300, 300);
    // String 4 of Data_editor_3 names the menu's back button. The back control (number 5 of
    // Data_controls) presses it and moves the cursor's name to it, though the cursor was on
    // "play".
    set_str(f.instances_Data_editor_3, 4, str_return);
    set_num(f.instances_Data_controls, 5, 1);
    h.tick();
    EXPECT_EQ(object_from_fixed(num(f.instances_Data_general_4, 11)), back);
    EXPECT_EQ(str(f.instances_Data_editor_2, 2), "return");
}

TEST_F(MenuGrid, PageAndRemoveSearchControlsPressTheirButtons) {
    set_str(f.instances_Data_editor, 2, RuntimeString("playlevels_single"));
    // An empty name in a 1 x 1 grid keeps the cursor off every button below, so only the control
    // itself can press them.
    at_cursor("", 1, 1);
    struct Case {
        InstanceList& controls;
        int k;
        const char* button;
    };
    for (const Case& c : {Case{f.instances_Data_controls_editor, 22, "scroll_right"},
                          Case{f.instances_Data_controls_editor, 23, "scroll_left"},
                          Case{f.instances_Data_controls_editor_2, 12, "scroll_right2"},
                          Case{f.instances_Data_controls_editor_2, 13, "scroll_left2"},
                          Case{f.instances_Data_controls_editor_3, 13, "removesearch"}}) {
        FrameObject* o = button_named(f.instances_Editor_editorbutton, c.button);
        // The cooldown is cleared for each case so every control gets its press.
        set_num(f.instances_Data_general, 14, 0);
        // The remove-search press clears the menu lock for its button's event.
        set_num(f.instances_Data_editor, 7, std::string(c.button) == "removesearch" ? 3 : 0);
        h.clear_records();
        // The flag is raised for one tick and dropped again so the press does not repeat.
        set_num(c.controls, c.k, 1);
        h.tick();
        set_num(c.controls, c.k, 0);
        EXPECT_EQ(object_from_fixed(num(f.instances_Data_general_4, 11)), o) << c.button;
        EXPECT_EQ(times_named("changemenu"), 1) << c.button << ": its event acted";
        // Removing the button and letting six ticks pass keeps this case's press from reaching the
        // next case's button.
        o->destroy();
        h.tick(6);
    }
}

TEST_F(MenuGrid, TheTutorialAsksItsOwnFunctionForTheButtonAtTheCursor) {
    // Number 22 of Data_editor_4 marks the tutorial. Its strings 3 and 4 become the first two
    // arguments of tutomenu_position, whose answer has no kind field.
    set_num(f.instances_Data_editor_4, 22, 1);
    set_str(f.instances_Data_editor_4, 3, RuntimeString("tuto"));
    set_str(f.instances_Data_editor_4, 4, RuntimeString("step"));
    h.answer("tutomenu_position", {"'next'", "2", "3", "7", "-4"});
    h.tick();
    EXPECT_EQ(times_named("menu_position"), 0);
    EXPECT_EQ(times_called("tutomenu_position(string tuto, string step, integer 0, integer 0, string release)"), 1);
    EXPECT_EQ(str(f.instances_Data_editor_2, 2), "next");
    EXPECT_EQ(num(f.instances_Data_editor_2, 3), 2);
    EXPECT_EQ(num(f.instances_Data_editor_2, 6), -4);
    // With navigation off, no function is asked at all.
    set_num(f.instances_Data_general_2, 5, 0);
    h.clear_records();
    h.tick();
    EXPECT_EQ(times_named("tutomenu_position"), 0) << "not without the navigation";
}

TEST_F(MenuGrid, TheCursorWrapsAtTheGridsEdges) {
    h.answer("menusetx", {"2"});
    struct Case {
        int columns, rows;
        double x, y;
        double column, row;
        int menusetx;
    };
    // A row's move takes the column that the scripts' "menusetx" gives.
    for (const Case& c : {Case{3, 4, 0, -1, 2, 3, 1}, Case{3, 4, 0, 1, 2, 1, 1}, Case{3, 4, -1, 0, 0, 0, 0},
                          Case{3, 4, 1, 0, 2, 0, 0}, Case{3, 1, 0, -1, 1, 0, 0}, Case{1, 4, 1, 0, 1, 0, 0}}) {
        h.clear_records();
        at_cursor("play", c.columns, c.rows);
        set_num(f.instances_Data_editor_2, 1, 1);
        set_num(f.instances_Data_editor_2, 2, 0);
        set_num(f.instances_Data_general_2, 21, 0);
        hold(c.x, c.y);
        EXPECT_EQ(column(), c.column) << c.columns << "x" << c.rows << " " << c.x << "," << c.y;
        EXPECT_EQ(row(), c.row) << c.columns << "x" << c.rows << " " << c.x << "," << c.y;
        EXPECT_EQ(times_named("menusetx"), c.menusetx) << c.columns << "x" << c.rows;
    }
}

TEST_F(MenuGrid, AHeldDirectionRepeatsEveryTenTicksAndFasterOnThePalette) {
    std::vector<int> steps;
    for (int tick = 0; tick < 25; ++tick) {
        double before = row();
        hold(0, 1);
        if (row() != before) steps.push_back(tick);
    }
    // The first step comes on the tick the direction is pressed, then one step every ten ticks.
    EXPECT_EQ(steps, (std::vector<int>{0, 10, 20}));

    // A palette button anywhere in the menu quickens the repeat.
    button_named(f.instances_Editor_objlistbutton, "play");
    steps.clear();
    // Releasing and resting ten ticks starts the repeat fresh.
    hold(0, 0);
    h.tick(10);
    for (int tick = 0; tick < 30; ++tick) {
        double before = row();
        hold(0, 1);
        if (row() != before) steps.push_back(tick);
    }
    // The gaps between steps are 7, 6, 5, 4, 3 and 3: each repeat comes one tick sooner, down to
    // every three ticks.
    EXPECT_EQ(steps, (std::vector<int>{0, 7, 13, 18, 22, 25, 28}));

    f.instances_Editor_objlistbutton.newest->destroy();
    at_cursor("other", 3, 4);
    hold(0, 0);
    h.tick();
    // Number 25 of Data_editor holds the quickening, which is back at 0 once the palette button is
    // gone.
    EXPECT_EQ(num(f.instances_Data_editor, 25), 0) << "off the palette the repeat is no longer quickened";
}

TEST_F(MenuGrid, LeftAndRightStepTheSliderAtTheCursor) {
    at_cursor("music", 1, 3);
    FrameObject* music = button_named(f.instances_Editor_slider, "music");
    // Number 5 is the slider's value and number 7 the top of its range.
    set_num(music, 5, 50);
    set_num(music, 7, 100);  // its range: 0 to 100
    hold(1, 0);
    EXPECT_EQ(num(music, 5), 51) << "one step, however many slider rows the tick runs";
    EXPECT_EQ(num(f.instances_Data_general, 14), 1) << "counted down before the next tick's step";
    set_num(f.instances_Data_general, 14, 0);
    hold(-1, 0);
    EXPECT_EQ(num(music, 5), 50);
}

TEST_F(MenuGrid, ATurnedPageSlidesIntoPlaceAndSnapsInTheFifteenthTick) {
    FrameObject* play = button_named(f.instances_Editor_editorbutton, "play");
    // Numbers 17 and 18 are the button's home position, from which the slide offsets it.
    set_num(play, 17, 100);
    set_num(play, 18, 40);
    for (int from : {854, -854}) {  // from the right and from the left
        set_num(f.instances_Data_editor_2, 24, from);
        std::vector<int32_t> xs;
        int snapped = 0;
        for (int tick = 1; tick <= 16 && !snapped; ++tick) {
            h.tick();
            xs.push_back(position_x(play));
            if (num(f.instances_Data_editor_2, 24) == 0) snapped = tick;
        }
        // Number 24 of Data_editor_2 is the horizontal slide offset, kept at 0.65 of itself each
        // tick. 854 x 0.65 = 555.1, and the button lands at 100 + 555 with the fraction dropped.
        EXPECT_EQ(xs[0], 100 + (from > 0 ? 555 : -555)) << "854 x 0.65 = 555.1";
        EXPECT_EQ(position_y(play), 40);
        EXPECT_EQ(snapped, 15) << from;
        EXPECT_EQ(xs[14], 100) << "loop \"fixpos\" puts it at its place in the snapping tick";
        EXPECT_EQ(f.loop(Loop::fixpos).index, 1);  // the snapping tick runs loop "fixpos" once
    }

    // A page's slide (mode 2) ends in the plain mode.
    set_num(f.instances_Data_editor_4, 2, 2);
    set_num(f.instances_Data_editor_2, 24, 2);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), 0);
    EXPECT_EQ(num(f.instances_Data_editor_4, 2), 0);
}

TEST_F(MenuGrid, TheMenusObjectsFollowTheSlideByModeAndSlidingOffCancelsIt) {
    FrameObject* play = button_named(f.instances_Editor_editorbutton, "play");
    set_num(play, 17, 100);
    set_num(play, 18, 40);
    auto text = [&](double hidden, double page_mark) {
        FrameObject* o = make(f.instances_Hud_customtext);
        set_num(o, 14, 10);
        set_num(o, 15, 20);
        // Number 2 hides the text from the slide and number 16 marks it for a page's slide;
        // numbers 14 and 15 are its home.
        set_num(o, 2, hidden);
        set_num(o, 16, page_mark);
        return o;
    };
    FrameObject* shown_text = text(0, 0);
    FrameObject* hidden_text = text(1, 0);
    FrameObject* page_text = text(0, 1);
    FrameObject* counter = make(f.instances_Editor_counter, 0, 0);
    // The counter's home is numbers 5 and 6, so it follows to 50 + 312.
    set_num(counter, 5, 30);
    set_num(counter, 6, 50);
    set_num(f.instances_Data_editor_2, 25, 480);  // from below
    h.tick();
    EXPECT_EQ(position_y(play), 40 + 312) << "480 x 0.65 = 312";
    EXPECT_EQ(position_x(play), 100);
    EXPECT_EQ(position_y(counter), 50 + 312);
    // The texts' own upkeep places them later in the tick: their slide rows alone.
    f.menugrid_slide_follow_customtexts();
    EXPECT_EQ(position_y(shown_text), 20 + 312);
    EXPECT_EQ(position_y(hidden_text), 20) << "a hidden text stays at its place";
    EXPECT_EQ(position_y(page_text), 20 + 312);

    // A page's slide (mode 2) moves only the texts marked for it.
    set_num(f.instances_Data_editor_4, 2, 2);
    // In mode 2 the page text goes from its home 20 by the new offset 100 to 120. The unmarked
    // text keeps the 332 it already had.
    set_num(f.instances_Data_editor_2, 25, 100);
    f.menugrid_slide_follow_customtexts_m2();
    EXPECT_EQ(position_y(page_text), 120);
    EXPECT_EQ(position_y(shown_text), 20 + 312);

    // Each kind of widget follows from its own base numbers (j, j + 1), in its slide mode only.
    struct Row {
        InstanceList* list;
        int j;
        std::function<void()> follow;
        double mode;
    };
    const Row rows[] = {
        {&f.instances_Editor_ebutton_icon, 4, [&] { f.menugrid_slide_follow_ebutton_icons(); }, 0},
        {&f.instances_Editor_slider, 17, [&] { f.menugrid_slide_follow_sliders(); }, 0},
        {&f.instances_Editor_number, 5, [&] { f.menugrid_slide_follow_numbers(); }, 0},
        {&f.instances_Tutorial_arrow_base, 23, [&] { f.menugrid_slide_follow_tutorial_arrows(); }, 0},
        {&f.instances_Editor_colourselector, 2, [&] { f.menugrid_slide_follow_colourselectors(); }, 0},
        {&f.instances_Hud_completionicon, 3, [&] { f.menugrid_slide_follow_completion(); }, 0},
        {&f.instances_Hud_completionicon, 3, [&] { f.menugrid_slide_follow_completion_m2(); }, 2},
        {&f.instances_Letter, 5, [&] { f.menugrid_slide_follow_letters(); }, 0},
        {&f.instances_Letter, 5, [&] { f.menugrid_slide_follow_letters_m2(); }, 2},
        {&f.instances_Editor_objlistbutton, 17, [&] { f.menugrid_slide_follow_objlist_m1(); }, 1},
        {&f.instances_Editor_editorbutton, 17, [&] { f.menugrid_slide_follow_flagged_m2(); }, 2},
        {&f.instances_Editor_levelsizeframe, 3, [&] { f.menugrid_slide_follow_levelsize(); }, 0},
        {&f.instances_Editor_objlistbuttonback, 5, [&] { f.menugrid_slide_follow_levelsize(); }, 0},
    };
    // With offsets (100, 50), a widget based at (7, 9) lands at (107, 59).
    set_num(f.instances_Data_editor_2, 24, 100);
    set_num(f.instances_Data_editor_2, 25, 50);
    for (const Row& r : rows) {
        FrameObject* o = make(*r.list);
        set_num(o, r.j, 7);
        set_num(o, r.j + 1, 9);
        // Number 7 and flag 20 are set on every widget, though only the letters' and the editor
        // buttons' rows depend on them.
        set_num(o, 7, 1);  // a letter marked for a page's slide
        set_flag(o, 20, true);  // a button with a custom text
        // The wrong mode comes first and must leave the widget at (0, 0); its own mode must then
        // move it.
        for (double mode : {r.mode + 1, r.mode}) {
            set_num(f.instances_Data_editor_4, 2, mode);
            o->set_position(0, 0);
            r.follow();
            const bool follows = mode == r.mode;
            EXPECT_EQ(position_x(o), follows ? 107 : 0) << r.j << " in mode " << mode;
            EXPECT_EQ(position_y(o), follows ? 59 : 0) << r.j << " in mode " << mode;
        }
        destroy_all(*r.list);
    }
    // Hidden widgets, the hovered name's letters and buttons without a custom text stay.
    set_num(f.instances_Data_editor_4, 2, 0);
    // A hidden slider and a letter naming str_editorname stay put. In mode 2, a button without
    // flag 20 also stays put.
    FrameObject* hidden_slider = make(f.instances_Editor_slider);
    hidden_slider->set_visible(false);
    FrameObject* name_letter = make(f.instances_Letter);
    set_str(name_letter, 0, str_editorname);
    f.menugrid_slide_follow_sliders();
    f.menugrid_slide_follow_letters();
    EXPECT_EQ(position_x(hidden_slider), 0);
    EXPECT_EQ(position_x(name_letter), 0);
    set_num(f.instances_Data_editor_4, 2, 2);
    FrameObject* plain_button = make(f.instances_Editor_editorbutton);
    set_num(plain_button, 17, 7);
    f.menugrid_slide_follow_flagged_m2();
    EXPECT_EQ(position_x(plain_button), 0);

    // Number 16 of Data_editor_4 means sliding off. One tick cancels both offsets and returns the
    // mode to 0.
    set_num(f.instances_Data_editor_4, 16, 1);  // sliding off
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 25), 0);
    EXPECT_EQ(num(f.instances_Data_editor_4, 2), 0);
}

TEST_F(MenuGrid, TheSelectorSitsAtTheCursorsButtonAndHidesWithoutOne) {
    FrameObject* play = button_named(f.instances_Editor_editorbutton, "play", 200, 120);
    give_picture(play, 50, 20);
    set_num(f.instances_Data_general, 9, 24);
    FrameObject* selector = f.instances_Intro_selector.newest;
    h.tick();
    EXPECT_TRUE(selector->flags & object_visible);
    // The picture's left edge is 200, the cell size is 24 and the answer's offset is 5: 200 - 14.4
    // + 5 = 190.6, which gives 190. The y offset -2 gives 118.
    EXPECT_EQ(position_x(selector), int32_t(200 - 0.6 * 24 + 5)) << "left edge - 0.6 cells + the offset";
    EXPECT_EQ(position_y(selector), 120 - 2);
    EXPECT_EQ(selector->direction, 0);

    // Each kind of marker has its look, sits at the button's hot spot and comes to the front.
    for (auto [kind, look] : {std::pair{"cursor", 1}, {"longcursor", 3}, {"bigcursor", 2}}) {
        FrameObject* cover = make(f.instances_Editor_background, 0, 0);  // made after: drawn over it
        at_cursor("play", 3, 4, kind);
        h.tick();
        EXPECT_EQ(selector->direction, look) << kind;
        EXPECT_EQ(position_x(selector), 205) << kind;
        EXPECT_GT(selector->depth, cover->depth) << kind << " in front";
    }

    // With the controller the current-object list has a look of its own; the settings keep theirs.
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.tick();
    EXPECT_EQ(selector->direction, 2);
    FrameObject* list_selector = f.instances_Editor_currobjlist_selector.newest;
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    // In the current-object list, searching gives the selector look 2 and the list selector 0; not
    // searching gives 5 and 1.
    for (double searching : {1, 0}) {  // number 23 of Data_editor_3
        set_num(f.instances_Data_editor_3, 23, searching);
        list_selector->set_direction(0, true);
        h.tick();
        EXPECT_EQ(selector->direction, searching ? 2 : 5) << searching;
        EXPECT_EQ(list_selector->direction, searching ? 0 : 1) << searching;
    }
    set_str(f.instances_Data_editor, 2, RuntimeString("settings"));
    set_num(f.instances_Data_controls_editor, 2, 0);

    // An automatic press holds the selector where it is for one tick.
    set_num(selector, 1, 1);
    play->set_x(300);
    h.tick();
    EXPECT_EQ(position_x(selector), 205);
    h.tick();
    EXPECT_EQ(position_x(selector), 305);
    play->set_x(200);
    h.tick();

    // A hidden button hides the selector, which stays at its last position.
    play->set_visible(false);
    h.tick();
    EXPECT_FALSE(selector->flags & object_visible);
    EXPECT_EQ(position_x(selector), 205) << "hidden where it was";

    selector->set_direction(2, true);
    set_num(f.instances_Data_general_2, 5, 0);
    h.tick();
    EXPECT_EQ(selector->direction, 0) << "navigation off: the plain look";

    // The touch edition's plain marker stands 4 pixels further left and shows only while global
    // value 1 is above 1 or with a controller.
    set_num(f.instances_Data_general_2, 5, 1);
    play->set_visible(true);
    at_cursor("play", 3, 4);
    // In edition "m" the plain marker is 4 pixels further left, 186.6 truncated to 186.
    set_str(f.instances_Data_general, 5, str_m);
    for (int value : {2, 1}) {
        global_values[1] = value;
        h.tick();
        EXPECT_EQ(position_x(selector), int32_t(200 - 0.6 * 24 + 5 - 4)) << value;
        EXPECT_EQ(bool(selector->flags & object_visible), value > 1) << value;
    }
    // A pad button press connects a controller, which shows the marker while global value 1 is 1.
    h.press_pad_button(1);
    h.release_pad_button(1);
    h.tick();
    EXPECT_TRUE(selector->flags & object_visible) << "a controller is connected";
    // Global value 1 is reset so it does not reach later tests.
    global_values[1] = 0;
}

}  // namespace
