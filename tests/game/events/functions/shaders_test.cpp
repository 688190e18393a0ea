// A unit's render effect by name and its named parameters.
#include "../in_game_test.h"

#include "game/frame/state.h"

namespace {

using Shaders = InGameTest<>;

TEST_F(Shaders, EffectNamesMatchExactly) {
    FrameObject* unit = make("object004");
    struct Case {
        const char* name;
        int32_t effect;
    };
    for (const Case& c : {Case{"add", 32}, Case{"ADD", 32}, Case{"subtract", 20}, Case{"glow", 20},
                          Case{"monochrome", 1}, Case{"none", 0}}) {
        h.run_script("MF_setshader(" + arg(unit) + ", '" + c.name + "')");
        EXPECT_EQ(unit->effect, c.effect) << c.name;
    }
    h.run_script("MF_setshader(" + lua_number(stale_value()) + ", 'add')");  // names nothing
}

TEST_F(Shaders, ParametersAreStoredInGameOnlyAndBoundedByTheBlock) {
    FrameObject* unit = make("object004");
    f.group_ingame = 0;
    h.run_script("MF_setshadervar(" + arg(unit) + ", 'w1', 2)");
    EXPECT_EQ(unit->effect_parameters, nullptr);
    f.group_ingame = 1;
    // Names of 1 to 40 letters: their keys all differ (names like "p12" and "p21" share one).
    h.run_script("for i = 1, 40 do MF_setshadervar(" + arg(unit) + ", string.rep('a', i), i) end");
    ASSERT_NE(unit->effect_parameters, nullptr);
    EXPECT_EQ(unit->effect_parameters->entries[31].value, 32);
    h.run_script("MF_setshadervar(" + lua_number(stale_value()) + ", 'w1', 2)");
}

}  // namespace
