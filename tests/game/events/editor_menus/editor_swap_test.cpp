// F3 between the editor and the play-test: from the editor the level is saved to the temporary
// files first; a level started outside the editor swaps only with the debug setting on.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"
#include "objects/ini.h"

namespace {

using EditorSwap = InterfaceTest;

TEST_F(EditorSwap, F3SwapsWhereItMay) {
    struct Case {
        double state;  // Data_general value 2: 0 playing, 5 editing
        const RuntimeString& menu;
        double started_from_editor;  // Data_editor value 14
        int debug;
        double cooldown;
        int swaps, tempsaves;
    };
    const Case cases[] = {
        {5, str_editor, 0, 0, 0, 1, 1},    {5, str_currobjlist, 0, 0, 0, 0, 0}, {0, str_editor, 1, 0, 0, 1, 0},
        {0, str_editor, 0, 0, 0, 0, 0},    {0, str_editor, 0, 1, 0, 1, 0},      {0, str_editor, 2, 1, 0, 1, 0},
        {5, str_editor, 0, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.menu.view() << " " << c.started_from_editor << " "
                                        << c.debug << " " << c.cooldown);
        static_cast<INI*>(f.instances_Ini_settings.newest)->set_value(str_settings, str_debug, c.debug);
        set_num(f.instances_Data_general, 2, c.state);
        set_str(f.instances_Data_editor, 2, c.menu);
        set_num(f.instances_Data_editor, 14, c.started_from_editor);
        set_num(f.instances_Data_general, 14, c.cooldown);
        h.clear_records();
        h.press_key(SDLK_F3);
        h.tick();
        h.release_key(SDLK_F3);
        EXPECT_EQ(h.pass_count("loop_swapeditor"), c.swaps);
        EXPECT_EQ(h.pass_count("loop_tempsave"), c.tempsaves);
    }
}

}  // namespace
