// A name entry starting in the editor removes the old level texts of the kind in use (the letters
// or the custom texts), asks the scripts for its title and options and starts the text input on
// the prepared text; the lists' search entries open it for their purposes.
#include <SDL.h>

#include "game/events/in_game_test.h"
#include "game/frame/state.h"
#include "objects/display_objects.h"
#include "objects/text_input.h"
#include "platform/key_names.h"

namespace {

using NameEntryStart = InGameTest<>;

// Data_general_4 number 22 picks the kind. At 0, only letters with text 0 "leveltext" go; at 1,
// only custom texts with text 1 "leveltext" go. A letter tagged InGame stays in both cases.
TEST_F(NameEntryStart, TheOldLevelTextsOfTheKindInUseGo) {
    f.group_ingame = 0;
    f.group_editor = 1;
    for (double kind : {0, 1}) {
        SCOPED_TRACE(kind);
        FrameObject* letter = make("Letter");
        FrameObject* custom_text = make("Hud_customtext");
        FrameObject* hint = make("Letter");
        set_str(letter, 0, str_leveltext);
        set_str(custom_text, 1, str_leveltext);
        set_str(hint, 0, str_InGame);
        set_num(f.instances_Data_general_4, 22, kind);
        f.givename_remove_level_letters();
        f.givename_remove_level_custom_texts();
        EXPECT_EQ(bool(letter->flags & object_destroyed), kind == 0);
        EXPECT_EQ(bool(custom_text->flags & object_destroyed), kind == 1);
        EXPECT_FALSE(hint->flags & object_destroyed);
        h.tick();
    }
    // The same letter and kind 0 as above, but with the editor group off, so the removal must not
    // run.
    FrameObject* letter = make("Letter");
    set_str(letter, 0, str_leveltext);
    set_num(f.instances_Data_general_4, 22, 0);
    f.group_editor = 0;
    f.givename_remove_level_letters();
    EXPECT_FALSE(letter->flags & object_destroyed) << "outside the editor";
}

// Fixture for opening the entry: editor group on and in-game group off. The scripts answer
// getnamegivingtitle with the title 'Name it' and the option 'upper'.
class NameEntryOpening : public InGameTest<> {
protected:
    // The text input is shared state. It is closed here and again in TearDown, which also stops
    // SDL's text input, so each test starts with no entry open.
    void SetUp() override {
        InGameTest<>::SetUp();
        f.group_ingame = 0;
        f.group_editor = 1;
        h.answer("getnamegivingtitle", {"'Name it'", "'upper'"});
        text_input.active = false;  // an entry that an earlier test left open
    }
    void TearDown() override {
        text_input.active = false;
        SDL_StopTextInput();
        InGameTest<>::TearDown();
    }
    // The newest Editor_naming viewed as an EditObject. It can be null, which the test asserts
    // against before use.
    EditObject* naming() { return static_cast<EditObject*>(f.instances_Editor_naming.newest); }
    // Renders each recorded call as text, in order, so the exact sequence can be compared.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const RecordedCall& c : h.calls) out.push_back(c.text());
        return out;
    }
};

// The naming field's "ab" becomes the entry's start text. Purpose 4 in Data_editor number 3 is
// passed to getnamegivingtitle. The 'upper' option turns the text into "AB" and is kept in
// Data_editor_3 text 7. The field is then emptied.
TEST_F(NameEntryOpening, TheEntryStartsOnThePreparedTextWithTheScriptsTitleAndOptions) {
    ASSERT_NE(naming(), nullptr);
    naming()->set_text(RuntimeString("ab"));
    set_num(f.instances_Data_editor, 3, 4);
    f.last_key = SDLK_F4;
    h.clear_records();
    f.run_loop<Loop::givename>(1);
    EXPECT_EQ(calls(), (Strings{"getnamegivingtitle(integer 4)", "submenu(string name)"}));
    EXPECT_TRUE(text_input.active);
    EXPECT_EQ(text_input.shown_title, "Name it");
    EXPECT_EQ(text_input.entered, "AB") << "started with the options";
    EXPECT_TRUE(text_input.prepared_text.empty());
    EXPECT_EQ(str(f.instances_Data_editor_3, 7), "upper");
    EXPECT_TRUE(naming()->get_text().empty());
    EXPECT_EQ(f.instances_Editor_tileplacer.newest->layer, &f.layers[2]);
    // The name of the last key, F4, is stored in Data_controls text 0.
    EXPECT_EQ(str(f.instances_Data_controls, 0), key_name(SDLK_F4));
}

// Each list opens the entry for its own purpose, from its own search text; the shared-level lists
// switch the editor group on for it.
TEST_F(NameEntryOpening, AListAskingForASearchOpensTheEntryForItsPurpose) {
    // Each case gives a menu, the purpose expected in Data_editor number 3, and the search text
    // the entry starts from. Only currobjlist reads Data_editor_4 text 5 ("obj"); every other case
    // reads Data_editor_2 text 3 ("lvl").
    struct Case {
        const char* menu;
        double purpose;
        const char* text;
    } cases[] = {{"playlevels_single", 21, "lvl"}, {"playlevels_pack", 20, "lvl"}, {"level", 13, "lvl"},
                 {"spriteselect", 14, "lvl"},      {"currobjlist", 7, "obj"},     {"objlist", 7, "lvl"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // Purposes 20 and 21 start with the editor group off, so the check below shows that the
        // loop switches it on.
        f.group_editor = c.purpose >= 20 ? 0 : 1;
        FrameObject* preview = make("Editor_preview_icon", 50, 50);
        preview->set_visible(true);
        FrameObject* thumbnail = make("Editor_thumbnail_active");
        set_str(f.instances_Data_editor, 2, RuntimeString(c.menu));
        set_str(f.instances_Data_editor_2, 3, RuntimeString("lvl"));
        set_str(f.instances_Data_editor_4, 5, RuntimeString("obj"));
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_2, 7, 0);
        // Data_vars number 12 at 1 is the scripts' ask; the next test shows that 0 opens nothing.
        set_num(f.instances_Data_vars, 12, 1);
        text_input.active = false;
        h.clear_records();
        f.run_loop<Loop::testforsearch>(1);
        EXPECT_EQ(f.group_editor, 1);
        EXPECT_EQ(calls().at(0), "getnamegivingtitle(integer " + std::to_string(int(c.purpose)) + ")")
            << "the purpose is set before the entry starts";
        EXPECT_EQ(h.call_count("getnamegivingtitle"), 1) << "one entry per search";
        EXPECT_EQ(text_input.entered, RuntimeString(c.text).view() == "obj" ? "OBJ" : "LVL");
        EXPECT_EQ(num(f.instances_Data_editor, 3), c.purpose);
        // After the search, Data_editor number 7 reads 5 and Data_editor_2 number 7 reads 1.
        EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
        EXPECT_EQ(num(f.instances_Data_editor_2, 7), 1);
        // For purpose 7 the preview is hidden. The objlist menu also moves the preview to x -12
        // and hides the thumbnail.
        const bool object_list = c.purpose == 7;
        EXPECT_EQ(bool(preview->flags & object_visible), !object_list);
        if (std::string(c.menu) == "objlist") {
            EXPECT_EQ(position_x(preview), -12);
        }
        EXPECT_EQ(bool(thumbnail->flags & object_visible), std::string(c.menu) != "objlist");
        // Both are destroyed and a tick is run, so the next case's checks see only the objects it
        // makes itself.
        preview->destroy();
        thumbnail->destroy();
        h.tick();
    }
}

// No call is made when Data_vars 12 is 0, or when Data_editor 7 is 3. Data_editor 13 at 1 blocks
// currobjlist, and the level list needs the editor group on.
TEST_F(NameEntryOpening, NoSearchWithoutTheScriptsAskOrWhileLocked) {
    set_str(f.instances_Data_editor, 2, str_level);
    for (auto [asked, lock] : {std::pair{0.0, 0.0}, std::pair{1.0, 3.0}}) {
        set_num(f.instances_Data_vars, 12, asked);
        set_num(f.instances_Data_editor, 7, lock);
        h.clear_records();
        f.run_loop<Loop::testforsearch>(1);
        EXPECT_TRUE(h.calls.empty());
    }
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_vars, 12, 1);
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(f.instances_Data_editor, 13, 1);
    f.run_loop<Loop::testforsearch>(1);
    EXPECT_TRUE(h.calls.empty()) << "not while an object is held";
    set_num(f.instances_Data_editor, 13, 0);
    set_str(f.instances_Data_editor, 2, str_level);
    f.group_editor = 0;
    f.run_loop<Loop::testforsearch>(1);
    EXPECT_TRUE(h.calls.empty()) << "the editor's lists need the editor group";
}

}  // namespace
