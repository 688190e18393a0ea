// Hostile file names through every family of entry points: script functions, menu buttons, names
// read from level data, settings and the upload. The game folder lies in a temporary folder beside
// canary files, the save folder beside canaries of its own, and links inside the roots point to
// folders outside; inotify watches the folders outside and must see nothing there opened, made,
// changed or removed.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"
#include "game/frame/state.h"
#include "online/download.h"
#include "online/level_requests.h"
#include "online/level_upload.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "platform/outside_name.h"

namespace {

namespace fs = std::filesystem;

// Events in folders outside the roots. A canary folder beside a root counts everything done to
// its entries but the root itself and the links' target, which has a watch of its own; its own
// listing is left out, because finding a path's spelling reads the folders above a root. A link's
// target counts every change (reads through a link the game's own folder holds are allowed).
class OutsideWatch {
public:
    OutsideWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OutsideWatch() { close(fd_); }
    void beside_root(const std::string& folder, const std::string& root, const std::string& link_target) {
        add(folder, IN_OPEN | changes, {root, link_target});
    }
    void target(const std::string& folder) { add(folder, IN_OPEN | changes, {}); }
    void link_target(const std::string& folder) { add(folder, changes, {}); }

    // What happened since the last call, one "folder/name" line per event.
    std::vector<std::string> take() {
        std::vector<std::string> seen;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                p += sizeof(inotify_event) + event->len;
                const Watch& w = watches_[event->wd];
                std::string name = event->len ? event->name : "";
                if (!w.left_out.empty() && (name.empty() || w.left_out.count(name))) continue;
                seen.push_back(w.folder + "/" + name);
            }
        }
        return seen;
    }

private:
    static constexpr uint32_t changes = IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
    struct Watch {
        std::string folder;
        std::set<std::string> left_out;  // entries (and the folder's own listing) not counted
    };
    void add(const std::string& folder, uint32_t mask, std::set<std::string> left_out) {
        int wd = inotify_add_watch(fd_, folder.c_str(), mask);
        ASSERT_GE(wd, 0) << folder;
        watches_[wd] = {folder, std::move(left_out)};
    }
    int fd_;
    std::map<int, Watch> watches_;
};

void write(const fs::path& file, const std::string& text = "[g]\nk=canary\n") {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A string as a Lua literal, every byte that could end or escape it written as a decimal escape.
std::string lua_text(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') out += char(c);
        else out += "\\" + std::to_string(c / 100) + std::to_string(c / 10 % 10) + std::to_string(c % 10);
    }
    return out + "\"";
}

class HostileNames : public ::testing::Test {
public:  // the families' entries reach in
    TempFolder outer;
    fs::path game = fs::path(outer.path()) / "game";
    bool made = fs::create_directories(game / "Data/Worlds/w");
    InFolder inside{game.string()};
    struct Fresh {
        Fresh() { forget_saved_state(); }
    } fresh;
    FrameHarness h;
    Frames& f = h.frame();
    fs::path saves = save_folder_path();
    fs::path beside_saves = saves.parent_path();
    OutsideWatch watch;

    void SetUp() override {
        h.tick();
        h.clear_records();
        destroy_all(f.instances_Intro_gamejam);
        f.group_title = f.group_ingame = f.group_editor = 0;
        // The canaries: every file a family's hostile name could reach, beside both roots.
        for (const fs::path& folder : {fs::path(outer.path()), beside_saves, fs::path(outer.path()) / "cworld"})
            for (const char* ending : {"", ".ld", ".l", ".png", ".ogg", ".txt", "_1.png", "_0_1.png"})
                write(folder / (std::string("canary") + ending));
        write(fs::path(outer.path()) / "cworld/world_data.txt");
        write(game / "Data/Worlds/w/1level.ld");
        // Links from inside the roots to folders outside: the play logs, the download folder, a
        // folder of the save folder.
        fs::create_directories(fs::path(outer.path()) / "outside");
        fs::create_directories(beside_saves / "outside");
        fs::create_directory_symlink(fs::path(outer.path()) / "outside", game / "Logs");
        fs::create_directory_symlink(fs::path(outer.path()) / "outside", game / "temp");
        fs::create_directory_symlink(beside_saves / "outside", saves / "Linked");

        watch.beside_root(outer.path(), "game", "outside");
        watch.beside_root(beside_saves.string(), saves.filename().string(), "outside");
        watch.target(outer.path() + "/cworld");
        watch.link_target(outer.path() + "/outside");
        watch.link_target((beside_saves / "outside").string());
    }
    void TearDown() override {
        std::error_code ignored;
        for (const char* name : {"canary", "canary.ld", "canary.l", "canary.png", "canary.ogg", "canary.txt",
                                 "canary_1.png", "canary_0_1.png", "outside"})
            fs::remove_all(beside_saves / name, ignored);
        fs::remove(saves / "Linked", ignored);  // the save folder serves the program's other tests
    }

    void script(const std::string& code) { h.run_script(code); }
    // A script call whose first argument is a fresh sprite: call + "(" + the sprite + rest.
    void on_sprite(const std::string& call, const std::string& rest) {
        FrameObject* o = create_instance(f.instances_Editor_thumbnail_active, 0, 0, 1);
        script(call + "(" + lua_number(fixed_value(o)) + rest);
    }
    // Level data changed and every INI object's pending save written.
    void change_level_data() {
        ini_set_string(f.instances_Ini_levels, str_general, str_name, RuntimeString("changed"));
        flush_pending_ini_files();
    }
    void press(const std::string& menu, const std::string& button) {
        FrameObject* o = create_instance(f.instances_Editor_editorbutton, 0, 0, 1);
        set_str(o, 0, RuntimeString(button));
        set_num(f.instances_Data_editor, 7, 0);
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        set_num(f.instances_Data_general_4, 11, fixed_value(o));
        set_str(f.instances_Data_editor_2, 2, RuntimeString(button));
        set_num(f.instances_Data_editor_2, 7, 0);
        f.run_loop<Loop::buttonpress>(1);
        o->destroy();
    }
    void editor_press(const std::string& menu, const std::string& button) {
        f.group_editor = 1;
        press(menu, button);
    }
    // The theme question's "no" reopens the level's data, which the next change saves.
    void theme_not_saved(const std::string& world, const std::string& level) {
        ini_load(f.instances_Ini_levels, RuntimeString("./Data\\Worlds\\w\\1level.ld"));
        world_and_level(world, level);
        editor_press("themesave_confirm", "no");
        change_level_data();
    }
    void world_and_level(const std::string& world, const std::string& level) {
        set_str(f.instances_Data_general, 1, RuntimeString(std::string_view(world)));
        set_str(f.instances_Data_general, 2, RuntimeString(std::string_view(level)));
    }
};

// A family of entry points: how deep below the root its name is joined, what its name aims at
// outside (a canary file, or the world folder "cworld" that holds canaries), and the entry itself.
struct Family {
    const char* name;
    int depth;
    const char* target;
    std::function<void(HostileNames&, const std::string&)> enter;
};

// Names that climb out of a join `depth` folders below the root to the canary beside it, in
// every spelling, and names that only look like it.
std::vector<std::string> hostile_names(int depth, const std::string& outer, const std::string& target) {
    std::string up, back;
    for (int i = 0; i <= depth; ++i) up += "../", back += "..\\";
    return {up + target, back + target, "a/" + up + "../" + target, outer + "/" + target,
            up + target + std::string(1, '\0') + "x"};
}

TEST_F(HostileNames, NothingOutsideTheRootsIsReadOrWritten) {
    const Family families[] = {
        // Script functions
        {"MF_setfile level", 0, "canary", [](HostileNames& t, const std::string& n) {
             t.script("MF_setfile('level', " + lua_text(n) + ") MF_store('level', 'g', 'k', 'v')");
             flush_pending_ini_files();
         }},
        {"MF_setfile save", 0, "canary", [](HostileNames& t, const std::string& n) {
             t.script("MF_setfile('save', " + lua_text(n) + ") MF_store('save', 'g', 'k', 'v')");
             flush_pending_ini_files();
         }},
        {"MF_setfile lang", 2, "canary", [](HostileNames& t, const std::string& n) {
             t.script("MF_setfile('lang', " + lua_text(n) + ")");
         }},
        {"MF_savelist", 1, "canary", [](HostileNames& t, const std::string& n) {
             t.script("MF_addtolist('x') MF_savelist(" + lua_text(n) + ")");
         }},
        {"MF_findfile", 0, "canary", [](HostileNames& t, const std::string& n) {
             t.script("MF_findfile(" + lua_text(n) + ")");
         }},
        {"MF_loadtilemap", 0, "canary", [](HostileNames& t, const std::string& n) { t.script("MF_loadtilemap(" + lua_text(n) + ")"); }},
        {"MF_loadframe", 2, "canary", [](HostileNames& t, const std::string& n) {
             t.on_sprite("MF_loadframe", ", " + lua_text(n) + ", 0, 0, 0)");
         }},
        {"MF_loadpalette", 0, "canary", [](HostileNames& t, const std::string& n) {
             t.script("MF_loadpalette(" + lua_text(n) + ", '')");
         }},
        {"MF_loadcolourselector", 0, "canary", [](HostileNames& t, const std::string& n) {
             t.on_sprite("MF_loadcolourselector", ", " + lua_text(n) + ")");
         }},
        {"MF_playmusic", 2, "canary", [](HostileNames& t, const std::string& n) {
             t.script("MF_playmusic(" + lua_text(n) + ", 0, 2, 1)");
         }},
        {"MF_loadsound_root", 1, "canary", [](HostileNames& t, const std::string& n) {
             t.script("MF_loadsound_root(" + lua_text(n) + ")");
         }},
        {"MF_thumbnail_loadimage", 0, "canary", [](HostileNames& t, const std::string& n) {
             t.on_sprite("MF_thumbnail_loadimage", ", 0, 0, " + lua_text(n) + ")");
         }},
        {"MF_loadsprite", 2, "canary", [](HostileNames& t, const std::string& n) {
             t.on_sprite("MF_loadsprite", ", " + lua_text(n) + ", 0, 0)");
         }},
        {"MF_savelog", 1, "canary", [](HostileNames& t, const std::string& n) {
             set_str(t.f.instances_Data_log, 0, RuntimeString(std::string_view(n)));
             t.f.group_ingame = 1;
             t.script("MF_savelog()");
             t.f.group_ingame = 0;
         }},
        // Menu buttons
        {"themesave no", 3, "canary", [](HostileNames& t, const std::string& n) { t.theme_not_saved("w", n); }},
        {"themesave no, world", 2, "cworld", [](HostileNames& t, const std::string& n) { t.theme_not_saved(n, "canary"); }},
        {"themedelete yes", 4, "canary", [](HostileNames& t, const std::string& n) {
             t.world_and_level("w", "1level");
             set_str(t.f.instances_Data_vars, 0, RuntimeString(std::string_view(n)));
             set_num(t.f.instances_Data_vars, 1, 0);
             t.editor_press("themedelete_confirm", "yes");
         }},
        {"deleteconfirm yes", 3, "canary", [](HostileNames& t, const std::string& n) {
             t.world_and_level("w", "1level");
             set_str(t.f.instances_Data_editor, 3, RuntimeString(std::string_view(n)));
             set_num(t.f.instances_Data_editor_2, 11, 0);
             t.editor_press("deleteconfirm", "yes");
         }},
        {"language button", 4, "canary", [](HostileNames& t, const std::string& n) { t.press("languages", "lang_" + n); }},
        {"world button", 2, "cworld", [](HostileNames& t, const std::string& n) { t.editor_press("world", n); }},
        // Names read from level data
        {"palette row", 2, "canary", [](HostileNames& t, const std::string& n) {
             t.h.answer("getpath", {"'Data\\\\'"});
             ini_set_string(t.f.instances_Ini_levels, str_general, str_palette, RuntimeString(std::string_view(n)));
             set_num(t.f.instances_Data_colours, 1, 0);
             set_str(t.f.instances_Data_colours, 0, RuntimeString("mine.png"));
             t.f.group_ingame = 1;
             t.f.load_palette_picture();
             t.f.group_ingame = 0;
         }},
        {"contrast palette row", 2, "canary", [](HostileNames& t, const std::string& n) {
             set_str(t.f.instances_Data_colours, 3, RuntimeString(std::string_view(n)));
             set_num(t.f.instances_Data_colours, 1, 1);
             set_num(t.f.instances_Data_colours, 2, 0);
             t.f.contrast_on_load();
         }},
        // Settings
        {"settings language", 4, "canary", [](HostileNames& t, const std::string& n) {
             ini_set_string(t.f.instances_Ini_settings, str_settings, str_lang, RuntimeString(std::string_view(n)));
             t.f.start_chosen_language();
         }},
        {"settings replay log", 1, "canary", [](HostileNames& t, const std::string& n) {
             ini_set_string(t.f.instances_Ini_settings, str_log, str_file, RuntimeString(std::string_view(n)));
             t.f.startplayback_setup();
         }},
        {"settings play log id", 1, "canary", [](HostileNames& t, const std::string& n) {
             ini_set_string(t.f.instances_Ini_settings, str_logging, str_id, RuntimeString(std::string_view(n)));
             ini_set_value(t.f.instances_Ini_settings, str_logging, str_active, 1);
             t.f.start_logging_active();
             save_play_log();
         }},
        // The upload packs the level's two files
        {"upload", 3, "canary", [](HostileNames& t, const std::string& n) {
             t.world_and_level("w", n);
             t.f.group_editor = 1;
             set_str(t.f.instances_Data_editor, 2, str_upload_do);
             set_num(t.f.instances_Data_editor_3, 10, 0);
             t.f.upload_send();
             for (int i = 0; i < 600 && num(t.f.instances_Data_editor_3, 10) == 1; ++i) t.h.tick();
             t.f.group_editor = 0;
         }},
    };
    h.level_requests = [](LevelRequest* r) {
        if (r->kind != upload_level_kind) return r->fail("networkerror");
        DownloadParams params;
        build_upload_body(*static_cast<UploadLevelRequest*>(r), params);  // reads the two files
        r->fail("networkerror");
    };
    for (const Family& family : families) {
        for (const std::string& name : hostile_names(family.depth, outer.path(), family.target)) {
            family.enter(*this, name);
            EXPECT_EQ(watch.take(), std::vector<std::string>{}) << family.name << ": " << name;
        }
    }
    // Through the links: names inside the roots whose folder is a link to one outside.
    script("MF_setfile('level', 'Data/Temp/x.ld') MF_store('level', 'g', 'k', 'v')");
    script("MF_setfile('save', 'Linked/x.txt') MF_store('save', 'g', 'k', 'v')");
    flush_pending_ini_files();
    script("MF_addtolist('x') MF_savelist('Temp/x.txt')");
    set_str(f.instances_Data_log, 0, RuntimeString("x"));
    save_play_log();
    EXPECT_EQ(watch.take(), std::vector<std::string>{}) << "through the links";
    // Whatever a worker did late.
    h.tick(2);
    EXPECT_EQ(watch.take(), std::vector<std::string>{});
}

}  // namespace
