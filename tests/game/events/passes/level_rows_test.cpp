// The level data file's rows: loaded into level icons and special objects, written back by the
// row passes of the editor's save.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"
#include "objects/ini.h"

namespace {

struct IconRow {
    std::string name, file, colour, clearcolour;
    int x, y, z, state, number, style, dir;
};

const IconRow icon_rows[] = {
    {"First", "2level", "1,2", "3,4", 1, 2, 3, 1, 7, 0, 0},
    {"Second", "3level", "0,0", "", 4, 1, 0, 2, 8, 1, 3},
    {"Third", "4level", "2,3", "1,1", 2, 5, 1, 0, 9, 2, -1},
};

std::string icon_text(int i, const IconRow& r) {
    std::string n = std::to_string(i);
    return n + "name=" + r.name + "\n" + n + "file=" + r.file + "\n" + n + "colour=" + r.colour + "\n" + n +
           "clearcolour=" + r.clearcolour + "\n" + n + "X=" + std::to_string(r.x) + "\n" + n +
           "Y=" + std::to_string(r.y) + "\n" + n + "Z=" + std::to_string(r.z) + "\n" + n +
           "state=" + std::to_string(r.state) + "\n" + n + "number=" + std::to_string(r.number) + "\n" + n +
           "style=" + std::to_string(r.style) + "\n" + n + "dir=" + std::to_string(r.dir) + "\n";
}

class LevelRowsTest : public LevelTest {
protected:
    // The map with its three icon rows and two special rows, each child named as its row.
    void write_map_level() {
        std::vector<LevelItem> items{{"general", "levels", "3"}, {"general", "specials", "2"},
                                     {"general", "leveltype", "1"}, {"general", "levelz", "20"},
                                     {"specials", "0X", "1"}, {"specials", "0Y", "2"}, {"specials", "0Z", "4"},
                                     {"specials", "0data", "sign,hello"}, {"specials", "1X", "3"},
                                     {"specials", "1Y", "0"}, {"specials", "1Z", "4"}, {"specials", "1data", "level"}};
        for (int i = 0; i < 3; ++i) {
            const IconRow& r = icon_rows[i];
            std::string n = std::to_string(i);
            for (const LevelItem& item : std::vector<LevelItem>{
                     {"levels", n + "name", r.name}, {"levels", n + "file", r.file}, {"levels", n + "colour", r.colour},
                     {"levels", n + "clearcolour", r.clearcolour}, {"levels", n + "X", std::to_string(r.x)},
                     {"levels", n + "Y", std::to_string(r.y)}, {"levels", n + "Z", std::to_string(r.z)},
                     {"levels", n + "state", std::to_string(r.state)},
                     {"levels", n + "number", std::to_string(r.number)},
                     {"levels", n + "style", std::to_string(r.style)}, {"levels", n + "dir", std::to_string(r.dir)}})
                items.push_back(item);
            write_data(world_path(r.file, ".ld"), {{"general", "name", r.name}});
        }
        write_map(world_path("map", ".l"), 6, 6, {});
        write_data(world_path("map", ".ld"), items);
    }
    // Points the level data object at a new file, writes the rows into it and saves it.
    std::string save_rows(const std::string& stem, const std::vector<LevelItem>& before = {}) {
        RuntimeString path(world_path(stem, ".ld"));
        write_data(path.str(), before);
        ini_load(f.instances_Ini_levels, path);
        f.save_level_object_rows();
        newest_ini(f.instances_Ini_levels)->save(path, true);
        return read_file_text("Data/Worlds/fixture/" + stem + ".ld");
    }
};

TEST_F(LevelRowsTest, ALoadedMapSavesItsRowsBackNewestFirst) {
    write_map_level();
    start_level("map");
    ASSERT_EQ(all(f.instances_level).size(), 3u);
    // The editor's side: special objects from the rows, a path as the editor makes one.
    f.group_ingame = 0;
    f.group_editor = 1;
    ini_load(f.instances_Ini_levels, RuntimeString(world_path("map", ".ld")));
    h.run_script("MF_loop('loadspecials', 2)");
    FrameObject* path = create_instance(f.instances_path, 0, 0, 0);
    set_str(path, 5, RuntimeString("baba"));
    set_str(path, 6, RuntimeString("key"));
    const double path_numbers[][2] = {{3, 7.9}, {4, -0.5}, {8, 2}, {5, -1}, {12, 3}, {13, 1}, {15, 5.5}};
    for (const auto& n : path_numbers) set_num(path, int(n[0]), n[1]);

    std::string text = save_rows("saved");
    // Each row's fields in the writer's order; numbers as truncated integers; the instance made
    // last is row 0, so the rows come back in the opposite order.
    std::string expected = "[levels]\n" + icon_text(0, icon_rows[2]) + icon_text(1, icon_rows[1]) +
                           icon_text(2, icon_rows[0]) + "\n[paths]\n0object=baba\n0unlock=key\n0X=7\n0Y=0\n0Z=2\n"
                           "0dir=-1\n0style=3\n0gate=1\n0requirement=5\n\n[specials]\n0X=3\n0Y=0\n0Z=4\n0data=level\n"
                           "1X=1\n1Y=2\n1Z=4\n1data=sign,hello\n\n";
    EXPECT_EQ(text, expected);

    // Loading the saved rows and saving them again gives the first order back.
    ini_set_string(f.instances_Ini_levels, str_general, str_levels, RuntimeString("3"));
    ini_set_string(f.instances_Ini_levels, str_general, str_leveltype, RuntimeString("1"));
    newest_ini(f.instances_Ini_levels)->save(RuntimeString(world_path("saved", ".ld")), true);
    INI::clear_cache(RuntimeString(world_path("saved", ".ld")));
    write_map(world_path("saved", ".l"), 6, 6, {});
    f.group_editor = 0;
    f.group_ingame = 1;
    for (FrameObject* o : all(f.instances_level)) o->destroy();
    f.process_destroy_queue();
    start_level("saved");
    f.group_ingame = 0;
    f.group_editor = 1;
    std::string again = save_rows("saved_again");
    EXPECT_EQ(again.substr(0, again.find("\n\n")),
              "[levels]\n" + icon_text(0, icon_rows[0]) + icon_text(1, icon_rows[1]) +
                  icon_text(2, icon_rows[2]).substr(0, icon_text(2, icon_rows[2]).size() - 1));
}

TEST_F(LevelRowsTest, RowsBeyondTheCountStayAndAbsentTypesWriteNothing) {
    f.group_editor = 1;
    FrameObject* icon = create_instance(f.instances_level, 0, 0, 0);
    set_str(icon, 4, RuntimeString("only"));
    std::string text = save_rows("shorter", {{"levels", "4name", "left from before"}});
    EXPECT_NE(text.find("4name=left from before"), std::string::npos);
    EXPECT_NE(text.find("0name=only"), std::string::npos);
    EXPECT_EQ(text.find("[paths]"), std::string::npos);
    EXPECT_EQ(text.find("[specials]"), std::string::npos);

    // Outside the editor the passes write nothing.
    f.group_editor = 0;
    EXPECT_EQ(save_rows("outside").find("[levels]"), std::string::npos);
}

}  // namespace
