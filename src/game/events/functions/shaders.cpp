// The render effect (shader) of a unit, chosen by name, and its named parameters.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

struct NamedEffect {
    const RuntimeString& name;
    int32_t id;
};

}  // namespace

// Names compare exactly, case included; any other name leaves the effect as it is.
void Frames::MF_setshader() {
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    const RuntimeString name = get_lua_arg_string(2);
    for (const NamedEffect& effect : {NamedEffect{str_none, 0}, NamedEffect{str_add, 32}, NamedEffect{str_subtract, 20},
                                      NamedEffect{str_monochrome, 1}})
        if (string_equals(&name, &effect.name)) {
            unit->set_effect(effect.id);
            return;
        }
}

// The parameter block holds 32 names; a further name is dropped.
void Frames::MF_setshadervar() {
    if (!group_ingame) return;
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    if (!unit->effect_parameters) unit->effect_parameters = alloc_effect_parameters();
    const RuntimeString name = get_lua_arg_string(2);
    unit->effect_parameters->set(name.data(), name.size(), get_lua_arg_number(3));
}
