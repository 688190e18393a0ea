#pragma once
// A running frame for the menu-button events: set up, the intro gone, no event group on, and
// presses made as the press-detection events make them (the pressed Editor_editorbutton held
// as a fixed value, its name as the pressed button, the press not yet handled), each running
// one pass of the loop "buttonpress".
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../screens/screen_fixture.h"
#include "game/events/events_fixture.h"
#include "platform/folders.h"

class ButtonTest : public ScreenTest {
protected:
    // The menu's button instance of that name (made when there is none).
    FrameObject* button(const std::string& name) {
        RuntimeString wanted(name);
        for (size_t i = 1; i < f.instances_Editor_editorbutton.slots.size(); ++i) {
            FrameObject* o = f.instances_Editor_editorbutton.slots[i].instance;
            if (o && str(o, 0) == wanted && !(o->flags & object_destroyed)) return o;
        }
        FrameObject* o = make(f.instances_Editor_editorbutton);
        set_str(o, 0, wanted);
        return o;
    }

    // One press of the button on the menu (the menu lock and cooldown as the test left them).
    void press(const std::string& menu, const std::string& name) {
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        press_on_current_menu(name);
    }
    void press_on_current_menu(const std::string& name) {
        set_num(f.instances_Data_general_4, 11, fixed_value(button(name)));
        set_str(f.instances_Data_editor_2, 2, RuntimeString(name));
        set_num(f.instances_Data_editor_2, 7, 0);
        f.run_loop<Loop::buttonpress>(1);
    }

    // An instance as the recording script describes it as an argument.
    static std::string fixed_arg(FrameObject* o) {
        std::ostringstream text;
        text.precision(17);
        text << "number " << fixed_value(o);
        return text.str();
    }
    // The recorded calls but the "buttonclicked" that ends every pass.
    std::vector<std::string> menu_calls() const {
        std::vector<std::string> out;
        for (const RecordedCall& c : h.calls)
            if (c.name != "buttonclicked") out.push_back(c.text());
        return out;
    }
    // A save file written anew (its cached contents dropped), and one as the game left it.
    void write_save(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(save_folder_path());
        std::ofstream(save_folder_path() + "/" + name, std::ios::binary) << text;
        clear_ini_cache(get_save_folder() + RuntimeString("\\" + name));
    }
    std::string saved(const std::string& name) {
        flush_pending_ini_files();
        return read_file_text(save_folder_path() + "/" + name);
    }
    bool handled() const { return num(f.instances_Data_editor_2, 7) == 1; }
    std::string save_path() const { return std::string(newest_ini(f.instances_Ini_save)->path.view()); }
    static bool ends_with(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};

// The editor's menus: the editor group on, and each press a fresh one (the menu lock off, the
// records cleared).
class EditorButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        f.group_editor = 1;
    }
    void press_fresh(const std::string& menu, const std::string& button) {
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        press(menu, button);
    }
    // A fresh press of a button instance of any type (a sprite or level button, say).
    void press_fresh(const std::string& menu, FrameObject* pressed) {
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        set_str(f.instances_Data_editor_2, 2, str(pressed, 0));
        set_num(f.instances_Data_editor_2, 7, 0);
        set_num(f.instances_Data_general_4, 11, fixed_value(pressed));
        f.run_loop<Loop::buttonpress>(1);
    }
};
