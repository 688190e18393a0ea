// A level's object change lists, its icon pictures and its converted levels.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"
#include "game/objects/object_types.h"
#include "objects/data_objects.h"
#include "render/image.h"

namespace {

class ObjectChangesTest : public LevelTest {
protected:
    void open(const std::string& stem, const std::vector<LevelItem>& items) {
        write_data(world_path(stem, ".ld"), items);
        ini_load(f.instances_Ini_levels, RuntimeString(world_path(stem, ".ld")));
    }
    StringParser* parser() { return static_cast<StringParser*>(f.instances_String_Parser_comma.newest); }
};

// Each case writes a fresh level and counts the "addchange" calls: the names of one list are
// announced once per list. Where changed_count exceeds the lists given, the last list repeats.
// With "object001,object002", a count of 2 and an empty changed2, that gives 2 x 2 = 4 calls. With
// changed "object001", changed2 "object002" and a count of 3, it gives object001, object002,
// object002.
TEST_F(ObjectChangesTest, EachNameOfEachListIsAnnouncedOnce) {
    struct Case {
        const char* name;
        std::vector<LevelItem> tiles;
        size_t announced;
        const char* last_image;
        // Left empty, the order of the calls is not checked.
        std::string order = "";  // the objects announced, when it matters
    };
    const Case cases[] = {
        {"one list", {{"tiles", "changed", "object001,object002"}, {"tiles", "changed_count", "1"}}, 2, "two"},
        {"no count", {{"tiles", "changed", "object001,object002"}}, 2, "two"},
        {"empty second list repeats the first",
         {{"tiles", "changed", "object001,object002"}, {"tiles", "changed_count", "2"}, {"tiles", "changed2", ""}}, 4,
         "two"},
        {"third list empty",
         {{"tiles", "changed", "object001"}, {"tiles", "changed2", "object002"}, {"tiles", "changed_count", "3"}}, 3,
         "two", "object001 object002 object002 "},
        {"unknown names are skipped", {{"tiles", "changed", "object001,nothing_of_that_name"}}, 1, ""},
        {"no changes", {}, 0, ""},
    };
    // Gives each case its own level file stem: changes0, changes1 and so on.
    int n = 0;
    for (const Case& c : cases) {
        std::vector<LevelItem> items = c.tiles;
        // Every case adds the same two icon images and short list, so last_image is the image of
        // the last announced object, or "" when none is announced.
        items.push_back({"tiles", "object001_image", "one"});
        items.push_back({"tiles", "object002_image", "two"});
        items.push_back({"tiles", "changed_short", "short"});
        open("changes" + std::to_string(n++), items);
        // Clears the calls recorded while the level loaded, so only this loop's calls are counted.
        h.calls.clear();
        // Editor string 6 starts empty here, so reading "short" afterwards shows that the loop
        // wrote it.
        set_str(f.instances_Data_editor, 6, empty_string);
        f.run_loop<Loop::changes>(1);
        EXPECT_EQ(calls_of("addchange").size(), c.announced) << c.name;
        if (!c.order.empty()) {
            std::string order;
            // The first argument starts with a 7-character prefix before the fixed value;
            // substr(7) drops it, and object_from_fixed turns the number back into the announced
            // object.
            for (const RecordedCall& call : h.calls)
                if (call.name == "addchange")
                    order += object_from_fixed(std::stod(call.args[0].substr(7)))->get_name()->str() + " ";
            EXPECT_EQ(order, c.order) << c.name;
        }
        // The handler runs once after any announcement, and not at all when nothing was announced.
        EXPECT_EQ(calls_of("handleobjectchanges").size(), c.announced ? 1u : 0u) << c.name;
        EXPECT_EQ(str(f.instances_Data_editor, 7), c.last_image) << c.name;
        // The short list is what the scripts and the editor's next save see.
        EXPECT_EQ(str(f.instances_Data_editor, 6), "short") << c.name;
        EXPECT_EQ(parser()->source, "short") << c.name;
        // The temporary objects wait for the destroy queue; the icon's helper goes too.
        for (FrameObject* o : all(f.instances_object001)) EXPECT_TRUE(o->flags & object_destroyed) << c.name;
        for (FrameObject* o : all(f.instances_Editor_levelnum)) EXPECT_TRUE(o->flags & object_destroyed) << c.name;
        // Emptying the queue keeps this case's objects out of the next case's checks.
        f.process_destroy_queue();
    }
}

// Each icon row's root chooses a folder: "0" is the world's Sprites folder and "1" is the game's.
// The file is looked up there with ".png" added. Rows 0 to 2 point at missing files, so each one
// logs a load failure that shows the path it tried.
TEST_F(ObjectChangesTest, IconPicturesComeFromTheGameOrTheWorld) {
    open("icons", {{"icons", "0root", "0"}, {"icons", "0file", "a"}, {"icons", "1root", "1"},
                   {"icons", "1file", "b"}, {"icons", "2root", "2"}, {"icons", "2file", "c"},
                   {"icons", "4root", "0"}, {"icons", "4file", "..\\..\\..\\..\\..\\x"}});
    set_num(f.instances_Data_general_2, 20, 5);
    // A 3 x 3 white picture written as the game's icon.png; a slot whose width is 3 shows that
    // this default was used.
    write_png("./Data\\Sprites\\icon.png", 3, 3, [](int, int) { return 0xFFFFFFFFu; });
    std::string log = logged([&] { f.run_loop<Loop::changes>(1); });
    // Row 2's root is neither: it keeps the folder of the row before; row 3 has no file.
    for (const char* path : {".\\Data\\Worlds\\fixture\\Sprites\\a.png", ".\\Data\\Sprites\\b.png",
                             ".\\Data\\Sprites\\c.png"})
        EXPECT_NE(log.find(std::string("Could not load image ") + path), std::string::npos) << path;
    // Row 4's name climbs out of the world folder, so it is refused before loading, and the whole
    // joined path is logged.
    EXPECT_NE(log.find("Refused the file name \"./Data\\Worlds\\fixture\\Sprites\\..\\..\\..\\..\\..\\x.png\""),
              std::string::npos)
        << log;
    // Row 3 names no file: its slot (frame 3 of direction 31) shows the default icon.
    Image* slot = object_type(147).animations->animations[0]->directions[31]->frames[3];
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->width, 3);
    // Only rows 0 to 2 are saved, each as its index, file and root; the row without a file and the
    // refused row are not.
    EXPECT_EQ(calls_of("savechange"),
              (std::vector<std::string>{"savechange(string Editor_levelnum, table {integer 0, string a, string 0})",
                                        "savechange(string Editor_levelnum, table {integer 1, string b, string 1})",
                                        "savechange(string Editor_levelnum, table {integer 2, string c, string 2})"}));
    // Editor string 8 keeps the world's sprite folder, relative to Data.
    EXPECT_EQ(str(f.instances_Data_editor, 8), "Worlds\\fixture\\Sprites");
}

// The group name joins the world "fixture" and the level in general string 2. It has three rows:
// "A,B,C", "D" and "A,E". The first run has no level unit, so each row hands on only its first
// name with an empty table. The second run adds a unit named "A": rows that begin with A also hand
// on their other names, while row "D" stays empty.
TEST_F(ObjectChangesTest, AConversionRowListsItsLevelsWhenTheLevelHasTheConvertedUnit) {
    RuntimeString group("fixture_7level_convert");
    ini_set_value(f.instances_Ini_save, group, str_converts, 3);
    ini_set_string(f.instances_Ini_save, group, RuntimeString("0"), RuntimeString("A,B,C"));
    ini_set_string(f.instances_Ini_save, group, RuntimeString("1"), RuntimeString("D"));
    ini_set_string(f.instances_Ini_save, group, RuntimeString("2"), RuntimeString("A,E"));
    set_str(f.instances_Data_general, 2, RuntimeString("7level"));
    f.run_loop<Loop::handleconvertedlevels>(1);
    FrameObject* unit = create_instance(f.instances_level, 0, 0, 0);
    set_str(unit, 3, RuntimeString("A"));
    f.run_loop<Loop::handleconvertedlevels>(1);
    EXPECT_EQ(calls_of("handleconvertedlevels"),
              (std::vector<std::string>{"handleconvertedlevels(string A, table {})", "handleconvertedlevels(string D, table {})",
                                        "handleconvertedlevels(string A, table {})",
                                        "handleconvertedlevels(string A, table {string B, string C})",
                                        "handleconvertedlevels(string D, table {})",
                                        "handleconvertedlevels(string A, table {string E})"}));
    // Outside the game nothing is handed on.
    f.group_ingame = 0;
    f.run_loop<Loop::handleconvertedlevels>(1);
    // Still 6 calls, from the two runs before.
    EXPECT_EQ(calls_of("handleconvertedlevels").size(), 6u);
}

}  // namespace
