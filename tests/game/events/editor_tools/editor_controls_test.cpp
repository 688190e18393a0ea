// The editor's per-tick controls around its files: save requests and the delayed save (the data
// file, the map and the picture of the screen reach the disk together, so a kill during a save
// leaves the level whole, and a save that fails is not reported as one), the map layer and brush
// choice, and the return to the level list with its size.
#include "../level_fixture.h"

#include <poll.h>
#include <stb/stb_image.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "game/constants/string_constants.h"
#include "game/frame/level_saving.h"
#include "objects/ini.h"
#include "objects/ini_format.h"
#include "objects/tile_map.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "platform/window_state.h"
#include "render/asset_package.h"
#include "render/draw_state.h"
#include "render/renderer.h"
#include "frame/frame_drawing.h"
#include "support/asset_package_writer.h"
#include "support/shader_assembly.h"

namespace {

namespace fs = std::filesystem;

class EditorControlsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        f.group_ingame = 0;
        f.group_editor = 1;
        set_num(f.instances_Data_general, 2, 5);
        set_str(f.instances_Data_editor, 2, str_editor);
        set_str(f.instances_Data_editor, 3, RuntimeString("1level"));
        set_str(f.instances_Data_general, 2, RuntimeString("1level"));
        room(6, 5);
    }
    bool saved() { return fs::exists(os_path_as_written(normalize_path(world_path("1level", ".l")).view())); }
    FrameObject* button(const char* name) {
        FrameObject* b = create_instance(f.instances_Editor_editorbutton, 0, 0, 1);
        set_str(b, 0, RuntimeString(name));
        set_num(b, 14, 1);
        return b;
    }
};

TEST_F(EditorControlsTest, TheSaveButtonSavesOnceAndLocksInput) {
    set_num(f.instances_Data_editor, 7, 3);
    button("save");
    f.editor_save_request();
    EXPECT_FALSE(saved());  // the input lock holds it back

    set_num(f.instances_Data_editor, 7, 0);
    f.editor_save_request();
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    finish_level_save();  // the next update's start: no frame was drawn for the picture
    EXPECT_TRUE(saved());
    EXPECT_EQ(h.call_count("timedmessage"), 1);
    EXPECT_EQ(calls_of("langtext"), std::vector<std::string>{"langtext(string editor_saved, boolean true)"});
}

TEST_F(EditorControlsTest, ADelayedSaveRunsOnceWhenItsCountdownStepsToOne) {
    struct Case {
        double start;
        int saves;
    };
    for (const Case& c : {Case{3, 1}, Case{1, 0}}) {
        h.calls.clear();
        set_num(f.instances_Data_editor_3, 24, c.start);
        for (int tick = 0; tick < 4; ++tick) {
            f.editor_save_countdown();
            f.editor_delayed_save();
            finish_level_save();
        }
        EXPECT_EQ(h.call_count("timedmessage"), c.saves) << c.start;
    }
}

TEST_F(EditorControlsTest, LayersStepAroundAndStayOnTheMap) {
    // Two layers: the next control from layer 1 reaches 2 and is put back to 1 in the same tick.
    map()->delete_all_layers();
    map()->add_layer(6, 5);
    map()->add_layer(6, 5);
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_editor, 8, 1);
    set_num(f.instances_Data_controls_editor, 24, 1);
    f.editor_layer_next();
    f.editor_layer_clamp();
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1);
    EXPECT_EQ(num(f.instances_Data_editor_3, 9), 1);
    EXPECT_EQ(h.call_count("makeselection"), 2);
    // The third layer's button does nothing on such a map.
    button("layer3");
    f.editor_layer_select_3();
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1);

    // Three layers: the previous control from layer 0 selects layer 2.
    room(6, 5);
    set_num(f.instances_Data_editor, 8, 0);
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_controls_editor, 24, 0);
    set_num(f.instances_Data_controls_editor, 25, 1);
    set_num(f.instances_Data_editor, 1, 3);  // the path brush goes back to tiles
    set_num(f.instances_Editor_tileplacer, 6, 1);
    f.editor_layer_previous();
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);
    EXPECT_EQ(num(f.instances_Data_editor_3, 9), 2);
    EXPECT_EQ(num(f.instances_Data_editor, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 6), 0) << "the cell may be placed on again";

    // The level brush leaves the tile layers until it is dropped.
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(f.instances_Data_editor, 7, 0);
    button("brush_level");
    f.editor_brush_select_level();
    EXPECT_EQ(num(f.instances_Data_editor, 8), 3);
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), "level");
    set_str(f.instances_Data_editor, 2, str_editor);
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("object001"));
    f.editor_brush_drop_level();
    EXPECT_EQ(num(f.instances_Data_editor, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);
}

TEST_F(EditorControlsTest, TheLevelListTakesItsSizeFromTheCounters) {
    struct Case {
        std::vector<std::pair<const char*, double>> counters;
        int w, h;
    };
    const Case cases[] = {{{}, 35, 20}, {{{"levelw", 20}, {"levelh", 12}}, 22, 14}};
    for (const Case& c : cases) {
        for (const auto& [name, shown] : c.counters) {
            FrameObject* counter = create_instance(f.instances_Editor_counter, 0, 0, 1);
            set_str(counter, 0, RuntimeString(name));
            set_num(counter, 0, shown);
        }
        f.run_loop<Loop::returntolevellist>(1);
        EXPECT_EQ(map()->get_layer_width(2), c.w);
        EXPECT_EQ(map()->get_layer_height(2), c.h);
        EXPECT_EQ(num(f.instances_Data_editor_4, 0), -1);
    }
}

// Leaving a level for the level list resets the editor around it, step by step.
TEST_F(EditorControlsTest, ReturningToTheLevelListResetsTheEditor) {
    set_str(f.instances_Data_general_2, 7, RuntimeString("Data\\Worlds\\w\\Music\\"));
    set_num(f.instances_Data_colours, 3, 1);
    set_num(f.instances_Data_editor_3, 14, 1);
    set_num(f.instances_Data_editor_3, 3, 4);
    set_num(f.instances_Data_editor_3, 9, 1);
    set_num(f.instances_Data_editor, 1, 2);
    set_num(f.instances_Data_editor, 8, 3);
    set_num(f.instances_Data_editor_4, 0, 7);
    set_num(f.instances_Data_general, 10, 6);
    set_num(f.instances_Data_general, 12, 5);
    FrameObject* selector = create_instance(f.instances_Editor_selector, 50, 50, 1);
    set_num(selector, 3, 2);
    set_num(selector, 4, 3);
    FrameObject* label = create_instance(f.instances_Editor_levelnum, 0, 0, 1);
    FrameObject* number = create_instance(f.instances_Editor_number, 0, 0, 1);
    FrameObject* cursor = f.instances_Editor_tileplacer.newest;
    cursor->set_visible(true);
    FrameObject* cover = f.instances_Pausemenu_background.newest;
    cover->set_visible(true);
    f.group_editor = 0;
    f.run_loop<Loop::returntolevellist>(1);
    EXPECT_EQ(num(f.instances_Data_colours, 3), 1) << "only in the editor";
    f.group_editor = 1;
    // The mouse left of the map's origin: a negative cell.
    set_num(f.instances_Data_general, 9, 24);
    f.instances_Game_topleft.newest->set_position(188, -160);
    h.move_mouse(150 - f.camera_x, 10 - f.camera_y);
    h.clear_records();
    f.run_loop<Loop::returntolevellist>(1);
    EXPECT_EQ(str(f.instances_Data_general_2, 7), RuntimeString("Data\\Music\\"));
    EXPECT_EQ(num(f.instances_Data_colours, 3), 0);
    EXPECT_EQ(num(f.instances_Data_editor_3, 14), 0);
    EXPECT_EQ(str(f.instances_Data_editor_3, 8), RuntimeString("1level")) << "the level left";
    EXPECT_EQ(h.pass_count("loop_clear"), 1);
    EXPECT_EQ(h.pass_count("loop_bordercover"), 2) << "the size change's, then its own";
    std::vector<std::string> calls;
    for (const RecordedCall& c : h.calls)
        if (c.name == "clearunits" || c.name == "clearobjlist" || c.name == "closemenu" || c.name == "changemenu")
            calls.push_back(c.text());
    EXPECT_EQ(calls, (std::vector<std::string>{"clearunits()", "clearobjlist()", "closemenu()",
                                               "changemenu(string level, integer 4)"}));
    EXPECT_EQ((std::vector<double>{num(selector, 3), num(selector, 4)}), (std::vector<double>{-1, -1}));
    EXPECT_EQ((std::vector<int>{position_x(selector), position_y(selector)}), (std::vector<int>{9, -117}));
    EXPECT_FALSE(cover->flags & object_visible);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    EXPECT_EQ((std::vector<double>{num(cursor, 1), num(cursor, 2), num(cursor, 6)}), (std::vector<double>{-2, 7, 1}));
    EXPECT_FALSE(cursor->flags & object_visible);
    EXPECT_TRUE(label->flags & object_destroyed);
    EXPECT_TRUE(number->flags & object_destroyed);
    EXPECT_EQ(num(f.instances_Data_editor, 1), 0) << "the normal brush";
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1) << "the last tile layer";
    EXPECT_EQ(num(f.instances_Data_editor_4, 0), -1);
    EXPECT_EQ((std::vector<double>{num(f.instances_Data_general, 10), num(f.instances_Data_general, 12)}),
              (std::vector<double>{35, 20})) << "the level list's size";
}

class LevelSaveTest : public EditorControlsTest {
protected:
    // Gives the edited level save number n: its name, the tile of cell (0, 0) of layer 0 and the
    // frame's background colour, which a picture of the screen shows.
    void mark(int n) {
        set_str(f.instances_Data_general, 3, string_from_int(n));
        map()->select_layer(0);
        map()->set_tile(0, 0, n % 200, n / 200);
        f.background_colour = 0xFF000000u | uint32_t(n);
    }

    // The program's default shader program, in a package of ours, for drawing the level's picture.
    void write_shader_package() {
        AssetPackageWriter package;
        package.set_shader(14, assemble_shader(passthrough_vertex_shader()),
                           assemble_shader(default_pixel_shader, {{ShaderSymbolSpec::sampler2d, "$texture", 0}}));
        ASSERT_TRUE(package.write(dir.path() + "/Assets.dat"));
    }
    // A window of its own with that package (the one the frame's start opens has none), the frame's
    // layers hidden so that a drawn frame is its background.
    void open_window() {
        shutdown_platform();
        set_assets_file_path(dir.path() + "/Assets.dat");
        init_platform();
        set_fullscreen(false);
        for (Layer& layer : f.layers) layer.visible = false;
    }
    void close_window() {
        shutdown_platform();
        set_assets_file_path(asset_package_path);
        for (Layer& layer : f.layers) layer.visible = true;
    }
    // A frame drawn as the main loop draws one after an update; a requested capture ends it.
    void draw() {
        begin_frame();
        int width = 0, height = 0;
        get_render_target_size(width, height);
        draw_scale = std::max(float(height) / 480.0f, float(width) / 854.0f);
        draw_frame(&f);
        draw_scale = 1;
        present_frame();
    }

    // The save number that the level's picture shows (-1: none).
    static int picture_on_disk() {
        const std::string path = os_path_as_written(normalize_path(world_path("1level", ".png")).view());
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
        if (!pixels) return -1;
        const int n = pixels[0] | pixels[1] << 8 | pixels[2] << 16;
        stbi_image_free(pixels);
        return n;
    }

    // The save numbers of the data file and of the map, read as the game reads them (-1: none).
    static std::pair<int, int> numbers_on_disk() {
        std::pair<int, int> numbers{-1, -1};
        RuntimeString text;
        if (read_whole_file(world_path("1level", ".ld"), text, true)) {
            IniContents contents;
            parse_ini_into(text, contents);
            const IniGroup* general = contents.find("general");
            const RuntimeString* name = general ? general->find("name") : nullptr;
            if (name) numbers.first = string_to_int(*name);
        }
        TileMap file(0, 0, 2);
        if (file.load(RuntimeString(world_path("1level", ".l"))) && file.get_layer_count() > 0)
            numbers.second = file.get_tile_x(0, 0, 0) + 200 * file.get_tile_y(0, 0, 0);
        return numbers;
    }
};

// The probe: a child process with a window saves the level again and again through the editor's
// save loop, and after each save draws a frame (whose capture is the level's picture) and runs the
// start of the next update and the deferred INI saves as the main loop does; it reports each save
// on a pipe once drawn, and is killed at a random moment after its first. Every kill must leave the
// data file, the map and the picture of one save.
TEST_F(LevelSaveTest, KillsDuringRepeatedSavesLeaveTheLevelWhole) {
    // The window that the frame's start opened cannot be used across a fork: each child opens
    // its own, and here, without one, the first save is written at once.
    write_shader_package();
    close_window();
    mark(0);
    f.run_loop<Loop::handlefullsave>(1);
    flush_pending_ini_files();
    ASSERT_EQ(numbers_on_disk(), std::make_pair(0, 0));

    std::mt19937 random(43);
    for (int kill = 1; kill <= 20; ++kill) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(reports[0]);
            log_enabled = false;  // the log's writer thread is not in this process
            try {
                open_window();
                if (!device) _exit(1);
                for (int n = kill * 1000;; ++n) {
                    mark(n);
                    f.run_loop<Loop::handlefullsave>(1);
                    draw();
                    if (write(reports[1], &n, sizeof n) != sizeof n) _exit(1);
                    finish_level_save();
                    for (int update = 0; update < 5; ++update) save_pending_ini_files();
                }
            } catch (...) {
            }
            _exit(1);
        }
        close(reports[1]);
        // After the child's first save, a pause that reaches into its next save.
        pollfd ready{reports[0], POLLIN, 0};
        int report = -1;
        bool saved = poll(&ready, 1, 60000) == 1 && read(reports[0], &report, sizeof report) == sizeof report;
        if (saved) usleep(std::uniform_int_distribution<useconds_t>(0, 60000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(reports[0]);
        ASSERT_TRUE(saved) << "the saving child made no save (kill " << kill << ")";

        auto [data, tiles] = numbers_on_disk();
        EXPECT_EQ(data, tiles) << "kill " << kill;
        EXPECT_EQ(picture_on_disk(), data) << "kill " << kill;
        EXPECT_GE(data, kill * 1000) << "kill " << kill;
    }
}

// With a window, a save's files wait for the frame drawn after its update and are written with
// its picture; when no frame is drawn they go alone at the start of the next update, saying so.
// Either way "saved" shows only once they are on disk, and files that cannot be written leave the
// level unsaved.
TEST_F(LevelSaveTest, ASaveWaitsForItsPictureAndShowsOnlyOnceWritten) {
    const std::string blocker = os_path_as_written(normalize_path(world_path("1level", ".l") + ".tmp").view());
    struct Closing {
        std::function<void()> close;
        ~Closing() { close(); }
    } closing{[&] {
        fs::remove(blocker);
        close_window();
    }};
    write_shader_package();
    open_window();
    ASSERT_NE(device, nullptr);
    struct Case {
        const char* name;
        bool drawn, blocked;
        std::pair<int, int> pair;
        int picture;
    };
    const Case cases[] = {
        {"drawn", true, false, {1, 1}, 1},
        {"not drawn", false, false, {2, 2}, 1},
        {"cannot be written", true, true, {2, 2}, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        h.calls.clear();
        if (c.blocked) fs::create_directories(blocker);
        const auto before = numbers_on_disk();
        const int picture_before = picture_on_disk();
        mark(++n);
        set_num(f.instances_Data_editor, 7, 0);
        button("save");  // a tick takes the press away
        f.editor_save_request();
        EXPECT_EQ(numbers_on_disk(), before) << c.name;
        if (c.drawn) draw();
        EXPECT_EQ(h.call_count("timedmessage"), 0) << c.name;
        const std::string log = logged([&] { h.tick(); });

        EXPECT_EQ(numbers_on_disk(), c.pair) << c.name;
        EXPECT_EQ(picture_on_disk(), c.picture) << c.name << " (before: " << picture_before << ")";
        EXPECT_EQ(h.call_count("timedmessage"), c.blocked ? 0 : 1) << c.name;
        EXPECT_EQ(num(f.instances_Data_editor_3, 15), c.blocked ? 1 : 0) << c.name;
        EXPECT_EQ(log.find("Level picture not made") != std::string::npos, !c.drawn || c.blocked) << c.name << ":\n"
                                                                                                   << log;
    }
}

// A save whose files cannot be written (here the map's temporary file cannot be made) says
// nothing of a save, leaves the level unsaved and its files as they were, and is logged once; the
// deferred INI saves do not write the data file alone afterwards. The next save that can write
// writes both.
TEST_F(LevelSaveTest, ASaveThatCannotBeWrittenLeavesTheLevelUnsaved) {
    button("save");
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"save button", [&] { f.editor_save_request(); }},
        {"delayed save",
         [&] {
             set_num(f.instances_Data_editor_3, 24, 2);
             f.editor_save_countdown();
             f.editor_delayed_save();
         }},
    };
    const std::string blocker = os_path_as_written(normalize_path(world_path("1level", ".l") + ".tmp").view());
    int n = 0;
    for (const auto& [name, request] : requests) {
        mark(++n);
        request();
        finish_level_save();  // the next update's start: no frame was drawn for the picture
        flush_pending_ini_files();
        ASSERT_EQ(numbers_on_disk(), std::make_pair(n, n)) << name;

        h.calls.clear();
        mark(++n);
        set_num(f.instances_Data_editor_3, 15, 1);
        set_num(f.instances_Data_editor, 7, 0);
        fs::create_directory(blocker);
        std::string log = logged([&] {
            request();
            finish_level_save();
            for (int update = 0; update < 45; ++update) save_pending_ini_files();
        });
        EXPECT_EQ(h.call_count("timedmessage"), 0) << name;
        EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1) << name;
        EXPECT_EQ(numbers_on_disk(), std::make_pair(n - 1, n - 1)) << name;
        size_t first = log.find("Could not save");
        EXPECT_TRUE(first != std::string::npos && log.find("Could not save", first + 1) == std::string::npos)
            << name << ":\n" << log;

        fs::remove(blocker);
        set_num(f.instances_Data_editor, 7, 0);
        request();
        finish_level_save();
        EXPECT_EQ(h.call_count("timedmessage"), 1) << name;
        EXPECT_EQ(num(f.instances_Data_editor_3, 15), 0) << name;
        EXPECT_EQ(numbers_on_disk(), std::make_pair(n, n)) << name;
        set_num(f.instances_Data_editor, 7, 0);
    }
}

}  // namespace
