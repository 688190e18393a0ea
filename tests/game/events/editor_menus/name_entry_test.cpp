// The end of the name entry: a typed name confirmed with Return goes through "sanitizetext" to the
// loops that apply it; Escape drops it; level codes from outside the start menu and save-slot
// names leave the editor.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"
#include "objects/text_input.h"
#include "objects/text_input_overlay.h"

namespace {

class NameEntry : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        // "closemenu" leaves the entry's menu as the game's scripts do, through the editor data
        // object's menu string; the later end events of the tick then see the entry closed.
        char fixed[32];
        std::snprintf(fixed, sizeof fixed, "%.17g", fixed_value(f.instances_Data_editor.newest));
        h.answer("closemenu", {std::string("(function() mmf.newObject(") + fixed + ").strings[3] = 'editor' end)()"});
        h.tick();
        h.clear_records();
    }
    void TearDown() override {
        text_input = TextInputState{};
        InterfaceTest::TearDown();
    }
    // The entry opened for the naming code from the menu, the text typed and the key pressed.
    void enter(double code, const RuntimeString& from, const char* typed, SDL_Keycode end) {
        set_str(f.instances_Data_editor, 2, str_name);
        set_num(f.instances_Data_editor, 3, code);
        set_str(f.instances_Data_editor_3, 9, from);
        start_text_input(RuntimeString());
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, typed, sizeof event.text.text - 1);
        on_text_input_event(event);
        event = SDL_Event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = end;
        on_text_input_event(event);
        h.tick();
    }
};

TEST_F(NameEntry, ReturnHandsTheSanitizedNameToTheLoops) {
    h.answer("sanitizetext", {"'my level'"});
    enter(3, str_editor, "my level!", SDLK_RETURN);
    ASSERT_EQ(calls_of({"sanitizetext", "closemenu"}), (std::vector<std::string>{"sanitizetext", "closemenu"}));
    EXPECT_EQ(h.calls[0].name == "sanitizetext" ? h.calls[0].args : h.calls[1].args,
              (std::vector<std::string>{"string my level!", "integer 3"}));
    EXPECT_EQ(h.pass_count("loop_name"), 1);
    EXPECT_EQ(h.pass_count("loop_name2"), 1);
    EXPECT_EQ(h.pass_count("loop_name_afterwards"), 1);
    EXPECT_EQ(str(f.instances_Data_editor, 0), "") << "emptied after the loops read it";
    // Set to 10, then lowered by both countdowns of the tick: the editor's and the one off the
    // editor screen (game state 0 here).
    EXPECT_EQ(num(f.instances_Data_editor, 7), 8);
    EXPECT_FALSE(is_shown(f.instances_Editor_tileplacer.newest));
    EXPECT_EQ(f.group_editor, 1);
}

TEST_F(NameEntry, ANewWorldGetsItsFolderBeforeTheNamingCodeIsUsedUp) {
    // "name" makes the folder and names the world; "name2", after it, ends the naming code.
    h.answer("sanitizetext", {"'Hills'"});
    h.answer("findfreeworldslot", {"4"});
    enter(1, str_editor, "Hills!", SDLK_RETURN);
    EXPECT_TRUE(std::filesystem::is_directory("Data/Worlds/4world/Sprites"));
    EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_name), "Hills");
    EXPECT_EQ(num(f.instances_Data_editor, 3), 0);
}

TEST_F(NameEntry, WhereEachEndLeadsTo) {
    struct Case {
        double code;
        const RuntimeString& from;
        SDL_Keycode end;
        bool stays_in_editor;
        double cooldown;
    };
    set_num(f.instances_Data_general_5, 25, 30);
    const Case cases[] = {
        {12, str_editor_start, SDLK_ESCAPE, true, 5},  {12, str_editor, SDLK_ESCAPE, false, 5},
        {15, str_editor, SDLK_ESCAPE, false, 5},       {3, str_editor, SDLK_ESCAPE, true, 5},
        {12, str_editor_start, SDLK_RETURN, true, 30}, {12, str_editor, SDLK_RETURN, false, 30},
        {15, str_editor, SDLK_RETURN, false, 5},      {3, str_editor_start, SDLK_RETURN, true, 10},
    };
    for (const Case& c : cases) {
        f.group_editor = 1;
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        enter(c.code, c.from, "abc", c.end);
        SCOPED_TRACE(testing::Message() << c.code << " from " << c.from.view() << " key " << c.end);
        EXPECT_EQ(f.group_editor == 1, c.stays_in_editor);
        // Lowered in the same tick by the countdown off the editor screen, and by the editor's
        // while the entry stays in the editor.
        EXPECT_EQ(num(f.instances_Data_editor, 7), c.cooldown - (c.stays_in_editor ? 2 : 1));
        EXPECT_EQ(calls_of({"closemenu"}).size(), 1u);
        EXPECT_EQ(calls_of({"sanitizetext"}).size(), c.end == SDLK_RETURN ? 1u : 0u);
    }
}

TEST_F(NameEntry, AReturnOutsideTheEntryDoesNothing) {
    set_str(f.instances_Data_editor, 2, str_editor);
    set_num(f.instances_Data_editor, 3, 3);
    start_text_input(RuntimeString());
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_RETURN;
    on_text_input_event(event);
    h.tick();
    EXPECT_TRUE(calls_of({"sanitizetext", "closemenu"}).empty());
}

}  // namespace
