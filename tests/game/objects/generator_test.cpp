// The object-types generator refuses tables that disagree with each other or with the totals
// they state, so a mistyped row stops the build instead of shifting a count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_code_generator.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Four types: a TileMap, a sprite slot, a title letter and a two-animation effect.
struct Tables {
    // The object-name constants the type table is checked against: a count line, then an id and a
    // quoted name per row. Ids 2 to 5 here must match the type rows, and renaming a type row away
    // from its name here is the "a name the constants lack" case.
    std::string names = "count 4\n2 \"Tile Map\"\n3 \"object000\"\n4 \"Title_h\"\n5 \"effect_x\"\n";
    // The stated totals must agree with the rows. Active 3 plus TileMap 1 gives count 4, and
    // object000 and effect_x are box while Title_h is fine, giving box 2, fine 1. Frame counts are
    // derived too: object000 has 96 from the slot template's 32 directions of 3 frames, and
    // effect_x has 5 from animation 0 (3 frames) plus animation 12 (2 frames).
    std::string types =
        "count 4\n"
        "bases Active 3, INI 0, ListObject 0, StringParser 0, TileMap 1, WindowControl 0, EditObject 0, Text 0, "
        "SurfaceObject 0, ArrayObject 0, SteamObject 0, KekiObject 0\n"
        "collision box 2, fine 1\n"
        "frame-setup types 1, instances 2\n"
        "2 | \"Tile Map\" | TileMap | - | - | - | - | - | frame set-up (2 instances)\n"
        "3 | \"object000\" | Active | sprite-slot | 96 | yes | box | sprite-slot | by name only\n"
        "4 | \"Title_h\" | Active | 1 (0) | 3 | no | fine | S0 = \"intro\"; S1 = \"h\" | by name only\n"
        "5 | \"effect_x\" | Active | 13 (0, 12) | 5 | yes | box | N3 = -2 | by name only\n";
    // The totals trace as follows. Records 35 are 32 template directions for object000, plus 1 for
    // Title_h, plus 2 for effect_x. Standard loops 34 leave out only effect_x's 2-frame, speed-20
    // animation 12. Animations 4 are 1 + 1 + 2.
    std::string animations =
        "records 35\nstandard-loop 34\nanimations 4\n"
        "[4 \"Title_h\"]\n0 | 0 | 3 | 12 | endless | 0 | 3086, ?*2\n"
        "[5 \"effect_x\"]\n0 | 0 | 3 | 12 | endless | 0\n12 | 0 | 2 | 20 | 1 | 0 | ~@effect_x:0:0[0-1]\n";
    // This is the template each sprite-slot type is built from, with its starting settings and one
    // line per sprite-slot type row. object000 is type 3 here, so dropping its line gives the
    // "[3]" refusal.
    std::string slots =
        "template\n0 | 0-31 | 3 | 12 | endless | 0 | 350, 349, 351\n"
        "settings N2 = -1; S0 = \"undefined\"\ncount 1\n\"object000\" 3\n";
    // Lists each of the twelve bases named in the type table's bases line.
    std::string bases =
        "Active | yes\nTileMap | yes\nWindowControl | yes\nListObject | yes\nStringParser | no\nINI | no\n"
        "EditObject | yes\nText | yes\nSurfaceObject | yes\nArrayObject | no\nSteamObject | no\nKekiObject | no\n";
};

// Writes the tables under dir/game; the generator writes into dir/out.
GeneratorCase write(const Tables& t, const fs::path& dir) {
    // The pool files hold the strings the settings may name. "undefined" and "intro" are found
    // there but "h" is not, which is why the generated table is expected to hold initial_str_h.
    fs::path constants = dir / "game/constants/data", objects = dir / "game/objects/data";
    fs::create_directories(constants);
    fs::create_directories(objects);
    std::ofstream(constants / "pool1.txt") << "count 1\n[a]\n\"undefined\"\n";
    std::ofstream(constants / "pool2.txt") << "count 1\n[a]\n\"intro\"\n";
    std::ofstream(constants / "pool3.txt") << "count 0\n";
    std::ofstream(constants / "object_names.txt") << t.names;
    std::ofstream(objects / "object_types.txt") << t.types;
    std::ofstream(objects / "animations.txt") << t.animations;
    std::ofstream(objects / "catalogues.txt") << "# none\n";
    std::ofstream(objects / "sprite_slots.txt") << t.slots;
    std::ofstream(objects / "bases.txt") << t.bases;
    // data is the folder of object tables the generator reads, and out is where the generated
    // sources appear.
    return {objects, dir / "out"};
}

GeneratorRun generate(const Tables& t, const fs::path& dir) {
    GeneratorCase c = write(t, dir);
    return run_game_code_generator("objects", c.data, c.out);
}

// A file that cannot be opened reads as an empty string, so the finds on it fail instead of
// throwing.
std::string read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ObjectsGenerator : public ::testing::Test {
protected:
    // Each test gets a fresh folder.
    TempFolder folder;
    fs::path dir = folder.path();
};

TEST_F(ObjectsGenerator, BuildsConsistentTablesAndNumbersTheUnnamedFramesByItsRule) {
    GeneratorRun run = generate(Tables{}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    // These totals are computed from the rows, and they match the ones the tables state.
    EXPECT_NE(run.output.find("types 4, active 3, sprite slots 1, records 35, standard loops 34, animations 4"),
              std::string::npos)
        << run.output;
    std::string table = read(dir / "out/game/objects/object_type_table.cpp");
    // Title_h: 3086 as named, then 1 and 2; effect_x: 3 4 5, then its animation 12 is 4 3.
    EXPECT_NE(table.find("3086, 1, 2, 3, 4, 5, 4, 3,"), std::string::npos);
    EXPECT_NE(table.find("initial_str_h"), std::string::npos);  // "h" is in no pool file
    std::string create = read(dir / "out/game/objects/object_create_table.cpp");
    // The creation entries are listed in type id order with the name as a trailing comment, and
    // the Tile Map frame set-up type still gets its entry.
    EXPECT_NE(create.find("create_type<2>,  // \"Tile Map\"\n    create_type<3>,"), std::string::npos);
}

TEST_F(ObjectsGenerator, RefusesInconsistentTables) {
    // ASSERT inside the lambda returns only from the lambda, but the failure is still recorded. A
    // case whose text is not found therefore fails instead of running the unchanged tables.
    auto replace = [](std::string& text, const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        // Points to the Tables member to edit, so one case list can change any of the tables.
        std::string Tables::*file;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"a frame count off", &Tables::types, "| 1 (0) | 3 |", "| 1 (0) | 4 |", "records hold 3 frames, the type table says 4"},
        {"an animation slot missing", &Tables::types, "13 (0, 12)", "13 (0)", "records in animations [0, 12]"},
        {"a stated total off", &Tables::animations, "records 35", "records 36", "35 records, the tables state 36"},
        {"an image too many", &Tables::animations, "3086, ?*2", "3086, ?*3", "lists 4 images for 3 frames"},
        {"a reference to nothing", &Tables::animations, "~@effect_x:0:0[0-1]", "@effect_x:1:0", "names no record"},
        {"a name the constants lack", &Tables::types, "\"effect_x\" | Active", "\"effect_y\" | Active",
         "the object names say 'effect_x'"},
        {"a slot row without its line", &Tables::slots, "count 1\n\"object000\" 3\n", "count 0\n",
         "sprite-slot rows without a line in sprite_slots.txt: [3]"},
        {"an unknown setting", &Tables::types, "N3 = -2", "N3 = -2; spinning", "unknown setting 'spinning'"},
    };
    // Each case is written into its own subfolder and all are run in one call. The check below
    // pairs each result with its case by position.
    std::vector<GeneratorCase> runs;
    for (const auto& c : cases) {
        Tables t;
        replace(t.*c.file, c.from, c.to);
        // Calling runs.size() before the push numbers the folders 0, 1, 2 and so on.
        runs.push_back(write(t, dir / std::to_string(runs.size())));
    }
    std::vector<GeneratorRun> results = run_game_code_generator("objects", runs);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NE(results[i].status, 0);
        EXPECT_NE(results[i].output.find(cases[i].message), std::string::npos) << results[i].output;
    }
}

}  // namespace
