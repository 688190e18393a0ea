#pragma once
// The starting point of the tests of the world map's events: a running level (the in-game group
// on, game mode 0, the in-game menu) in a fresh game folder, with the moves those tests make: make
// instances, write a save file into the save folder and open it in Ini_save as a save slot is
// opened, and read back the script calls of a tick.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"
#include "game/frame/state.h"
#include "platform/folders.h"

using Strings = std::vector<std::string>;

class MapTest : public RunningLevelTest {
protected:
    Frames& f = h.frame();

    // The start leaves an input cooldown that nothing here counts down: an idle map has none.
    void SetUp() override {
        RunningLevelTest::SetUp();
        set_num(f.instances_Data_general, 14, 0);
    }

    // A new instance of the named type at (x, y) on the layer.
    FrameObject* make(const char* type, int32_t x = 0, int32_t y = 0, int32_t layer = 0) {
        FrameObject* o = create_instance_by_name(RuntimeString(type), x, y, layer);
        EXPECT_NE(o, nullptr) << type;
        return o;
    }
    // The newest instance of a list the frame's set-up makes (created here when it has none).
    FrameObject* single(InstanceList& list, const char* type) { return list.newest ? list.newest : make(type); }

    // Writes the save slot file (INI text) and opens it in Ini_save.
    void open_save(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(save_folder_path());
        std::ofstream(save_folder_path() + "/" + name, std::ios::binary) << text;
        ini_load(f.instances_Ini_save, get_save_folder() + RuntimeString("\\" + name));
    }
    // An item of a save file on disk once the INI files waiting for their deferred save are saved.
    std::string saved(const std::string& name, const std::string& group, const std::string& item) {
        flush_pending_ini_files();
        return ini_on_disk(save_folder_path() + "/" + name, group, item);
    }

    // One tick; the script calls it made, as text.
    Strings tick_calls(int n = 1) {
        h.clear_records();
        h.tick(n);
        Strings texts;
        for (const RecordedCall& c : h.calls) texts.push_back(c.text());
        return texts;
    }
    // The calls of a tick to the named function.
    Strings tick_calls_to(const std::string& function) {
        Strings texts;
        for (const std::string& t : tick_calls())
            if (t.compare(0, function.size() + 1, function + "(") == 0) texts.push_back(t);
        return texts;
    }
    // An instance as the recorded argument of a call ("number <its fixed value>").
    static std::string fixed(FrameObject* o) {
        std::ostringstream text;
        text.precision(17);
        text << "number " << fixed_value(o);
        return text.str();
    }

    void set_world(const char* world, const char* level) {
        set_str(f.instances_Data_general, 1, RuntimeString(world));
        set_str(f.instances_Data_general, 2, RuntimeString(level));
    }
    static bool destroyed(const FrameObject* o) { return o->flags & (object_destroyed | object_disappearing); }
};
