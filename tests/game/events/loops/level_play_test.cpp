// Playing a level end to end: a level of the fixture world loaded through the real loops, the
// bound keys sending their commands to a script that answers as the game's scripts do, the turn,
// undo and restart calling the scripts' functions in order, and a win kept in the save slot's file.
#include <SDL.h>

#include <algorithm>

#include "../events_fixture.h"
#include "../level_fixture.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/ini.h"

namespace {

class LevelPlay : public LevelTest {
protected:
    void SetUp() override {
        forget_saved_state();
        LevelTest::SetUp();
        write_map(world_path("2level", ".l"), 4, 4, {{0, 1, 1, 1, 0}});  // one object001
        write_data(world_path("2level", ".ld"), {{"general", "name", "Second"}, {"general", "leveltype", "0"}});
        set_str(f.instances_Data_general, 4, RuntimeString("1level"));  // its map
        set_num(f.instances_Data_general_2, 22, 0);                       // save slot 0
        open_save_file(slot_save_file_name());
        start_level("2level");
        // The in-game menu, nothing holding input up, and the keys of the controls array: right
        // (row 0), undo (row 9), restart (row 10).
        set_str(f.instances_Data_editor, 2, str_ingame);
        set_num(f.instances_Data_general, 2, 0);
        for (auto [row, key] : {std::pair{0, SDLK_RIGHT}, {9, SDLK_u}, {10, SDLK_r}})
            static_cast<ArrayObject*>(f.instances_Array.newest)
                ->set(RuntimeString(std::to_string(key)), 0, row, 0);
        // The game's scripts answer a move with a turn and a restart with an immediate one.
        h.define("command",
                 "function(c) if c == 'right' then MF_update() elseif c == 'restart' then MF_restart(1) end end");
        h.tick(2);
        h.clear_records();
    }
    // Presses the key for one tick and gives the names of the calls it made.
    std::vector<std::string> press(int key) {
        h.clear_records();
        h.press_key(key);
        h.tick();
        h.release_key(key);
        h.tick(2);
        std::vector<std::string> names;
        for (const RecordedCall& c : h.calls)
            if (c.name != "backparticles_update" && c.name != "effects" && c.name != "unitcoloureffect" &&
                c.name != "do_mod_hook")
                names.push_back(c.name);
        return names;
    }
    // Whether `wanted` appears in `names` in this order (other calls between).
    static bool in_order(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
        auto at = names.begin();
        for (const std::string& w : wanted) {
            at = std::find(at, names.end(), w);
            if (at == names.end()) return false;
            ++at;
        }
        return true;
    }
};

TEST_F(LevelPlay, KeysRunTheTurnUndoAndRestartAndAWinIsSavedInTheSlot) {
    ASSERT_FALSE(all(f.instances_object001).empty()) << "the fixture level's unit";

    // The recording script sees the turn that the defined "command" started.
    const std::vector<std::string> move = press(SDLK_RIGHT);
    EXPECT_TRUE(in_order(move, {"doupdate", "smallclear", "setunitmap", "code", "block", "findplayer", "newundo",
                                "animate", "cleanup"}))
        << ::testing::PrintToString(move);
    EXPECT_EQ(num(f.instances_Data_general, 0), 0) << "the turn is over";

    const std::vector<std::string> undo = press(SDLK_u);
    EXPECT_TRUE(in_order(undo, {"dolog", "undo", "doupdate", "code", "cleanup"})) << ::testing::PrintToString(undo);
    EXPECT_EQ(std::count(undo.begin(), undo.end(), "newundo"), 0) << "an undo records no undo step";

    const std::vector<std::string> restart = press(SDLK_r);
    EXPECT_TRUE(in_order(restart, {"dotransition"})) << ::testing::PrintToString(restart);

    h.answer("uplevel", {"'1level'"});
    h.run_script("MF_win()");
    flush_pending_ini_files();  // what the program does at its end
    const std::string slot = save_folder_path() + "/0ke.ki";
    EXPECT_EQ(ini_on_disk(slot, "fixture", "2level"), "3")
        << "in memory " << ini_value(f.instances_Ini_save, RuntimeString("fixture"), RuntimeString("2level"))
        << ", mode " << num(f.instances_Data_editor, 14) << ", state " << num(f.instances_Data_general, 2) << ", "
        << num(f.instances_Data_general, 20);
    EXPECT_EQ(ini_on_disk(slot, "fixture_prize", "1level"), "1");
    EXPECT_EQ(ini_on_disk(slot, "fixture_prize", "total"), "1");
    EXPECT_EQ(str(f.instances_Data_general_2, 0).str(), "1level") << "where the player goes next";
}

}  // namespace
