#pragma once
// A running frame for the menu-button events: set up, the intro gone, no event group on, and
// presses made as the press-detection events make them (the pressed Editor_editorbutton held
// as a fixed value, its name as the pressed button, the press not yet handled), each running
// one pass of the loop "buttonpress".
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <SDL.h>

#include "../screens/screen_fixture.h"
#include "audio/channels.h"
#include "game/events/events_fixture.h"
#include "objects/text_input.h"
#include "online/level_requests.h"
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
    // A fresh press: the menu lock off, the records cleared.
    void press_fresh(const std::string& menu, const std::string& name) {
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        press(menu, name);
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
    // The sound last started (the test game has no sound data, so every start takes channel 2).
    static std::string sound() {
        int32_t id = game_channels[2].sound_id;
        return id >= 0 && id < int32_t(std::size(sound_names)) ? sound_names[id] : "";
    }
    static void forget_sounds() {
        for (GameChannel& c : game_channels) c.sound_id = -1;
    }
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
    using ButtonTest::press_fresh;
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

// The level-sharing service as the tests see it: each request described as it arrives ("list
// featured 0 ./Data\Temp", "get ABCD-1234"), held until released, then answered with success. A
// test waits for its requests to finish, so that none is left queued for a later test; the worker
// thread shares the record, which lives as long as the harness's hook.
class LevelService {
public:
    explicit LevelService(FrameHarness& h) : record_(std::make_shared<Record>()) {
        h.level_requests = [record = record_](LevelRequest* r) {
            {
                std::lock_guard<std::mutex> lock(record->mutex);
                record->asked.push_back(describe(r));
            }
            while (!record->released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (r->kind == level_list_kind) static_cast<LevelListRequest*>(r)->page_count = 10;
            r->succeed();
            ++record->finished;
        };
    }
    ~LevelService() { release(); }
    std::vector<std::string> asked() {
        std::lock_guard<std::mutex> lock(record_->mutex);
        return record_->asked;
    }
    void release() { record_->released = true; }
    // Waits until the worker has run that many requests (a generous guard: the worker runs on
    // its own thread).
    bool wait_for_finished(int count) {
        for (int i = 0; i < 5000 && record_->finished < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return record_->finished >= count;
    }

private:
    struct Record {
        std::mutex mutex;
        std::vector<std::string> asked;
        std::atomic<bool> released{false};
        std::atomic<int> finished{0};
    };
    std::shared_ptr<Record> record_;

    static std::string describe(LevelRequest* r) {
        if (r->kind == level_list_kind) {
            auto* list = static_cast<LevelListRequest*>(r);
            return "list " + std::string(list->category.view()) + " " + std::to_string(list->page) + " " +
                   std::string(list->folder.view());
        }
        if (r->kind == get_level_kind) return "get " + std::string(static_cast<GetLevelRequest*>(r)->code.view());
        return "kind " + std::to_string(r->kind);
    }
};
