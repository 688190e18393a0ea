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

    // From the editor the values the test play reads are written first, and the level is saved
    // before the swap loads it.
    static_cast<INI*>(f.instances_Ini_settings.newest)->set_value(str_settings, str_debug, 1);
    auto press_f3 = [&] {
        set_num(f.instances_Data_general, 2, 5);
        set_str(f.instances_Data_editor, 2, str_editor);
        set_num(f.instances_Data_general, 14, 0);
        h.clear_records();
        h.press_key(SDLK_F3);
        h.tick();
        h.release_key(SDLK_F3);
    };
    set_num(f.instances_Data_editor_3, 14, 0);
    set_num(f.instances_Data_editor_3, 9, 2);
    press_f3();
    EXPECT_EQ(num(f.instances_Data_editor_3, 14), 1);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);
    auto tempsave = std::find(h.loop_passes.begin(), h.loop_passes.end(), int32_t(Loop::tempsave));
    EXPECT_NE(std::find(tempsave, h.loop_passes.end(), int32_t(Loop::swapeditor)), h.loop_passes.end());

    // Nothing swaps while a level intro runs or a block value that lasts the tick is set.
    for (auto [list, k] : {std::pair{&f.instances_Data_general, 18}, {&f.instances_Data_general_3, 18},
                           {&f.instances_Data_editor_4, 22}}) {
        set_num(*list, k, 1);
        press_f3();
        set_num(*list, k, 0);
        EXPECT_EQ(h.pass_count("loop_swapeditor"), 0) << k;
    }
}

}  // namespace
