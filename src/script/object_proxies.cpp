// Object proxies: the tables through which scripts read and write an instance, its variables
// block and (for sprites) its animation. Every proxy closes over its instance and checks on each
// access that the instance still lives, so a proxy kept past its instance's end reads nil and
// writes nothing instead of touching freed storage.
#include <cmath>
#include <cstring>
#include <string_view>

#include "objects/active.h"
#include "runtime/fixed_value.h"
#include "frame/frame.h"
#include "frame/frame_object.h"
#include "script/lua_callbacks.h"
#include "script/lua_host.h"

using namespace std::literals;

namespace {

enum ProxyRef { object_ref = 0, values_ref = 1, strings_ref = 2, flags_ref = 3 };
constexpr int value_count = 26;
constexpr int string_count = 10;

// The instance a proxy closure stands for, or null when it no longer lives.
FrameObject* proxy_instance(lua_State* L) {
    auto* instance = static_cast<FrameObject*>(lua_touserdata(L, lua_upvalueindex(1)));
    return is_live_instance(instance) ? instance : nullptr;
}

// The variables block of a proxy's instance, or null (the instance has ended, or has no block).
ObjectVariables* proxy_variables(lua_State* L) {
    FrameObject* instance = proxy_instance(L);
    return instance ? instance->variables : nullptr;
}

void push_whole_or_float(lua_State* L, double value) {
    if (is_int32_value(value))
        lua_pushinteger(L, int32_t(value));
    else
        lua_pushnumber(L, value);
}

// --- variables-block proxies

int flags_index(lua_State* L) {
    check_script_proxy(L);
    lua_Integer k = luaL_checkinteger(L, 2);
    ObjectVariables* variables = proxy_variables(L);
    lua_pushboolean(L, variables && ((variables->flags >> (k & 31)) & 1));
    return 1;
}

int flags_newindex(lua_State* L) {
    check_script_proxy(L);
    lua_Integer k = luaL_checkinteger(L, 2);
    if (ObjectVariables* variables = proxy_variables(L)) {
        uint32_t bit = 1u << (k & 31);
        if (lua_toboolean(L, 3))
            variables->flags |= bit;
        else
            variables->flags &= ~bit;
    }
    return 0;
}

int values_index(lua_State* L) {
    check_script_proxy(L);
    lua_Integer k = luaL_checkinteger(L, 2);
    ObjectVariables* variables = proxy_variables(L);
    if (variables && k >= 1 && k <= value_count)
        push_whole_or_float(L, variables->values[k - 1]);
    else
        lua_pushinteger(L, 0);
    return 1;
}

int values_newindex(lua_State* L) {
    check_script_proxy(L);
    lua_Integer k = luaL_checkinteger(L, 2);
    ObjectVariables* variables = proxy_variables(L);
    if (variables && k >= 1 && k <= value_count) variables->values[k - 1] = lua_tonumberx(L, 3, nullptr);
    return 0;
}

int strings_index(lua_State* L) {
    check_script_proxy(L);
    lua_Integer k = luaL_checkinteger(L, 2);
    ObjectVariables* variables = proxy_variables(L);
    if (variables && k >= 1 && k <= string_count) {
        const RuntimeString& s = variables->strings[k - 1];
        lua_pushlstring(L, s.data(), s.size());
    } else {
        lua_pushliteral(L, "");
    }
    return 1;
}

int strings_newindex(lua_State* L) {
    check_script_proxy(L);
    lua_Integer k = luaL_checkinteger(L, 2);
    size_t length = 0;
    const char* text = luaL_checklstring(L, 3, &length);
    ObjectVariables* variables = proxy_variables(L);
    if (variables && k >= 1 && k <= string_count) variables->strings[k - 1] = std::string_view(text, length);
    return 0;
}

// --- the object proxy

int move_instance_to_front(lua_State* L) {
    if (FrameObject* instance = proxy_instance(L)) move_to_front(instance);
    return 0;
}

// The animation keys act on a sprite; on any other instance they read nil and writes are
// dropped (after the same argument checks).
bool push_active_key(lua_State* L, Active* active, std::string_view key) {
    if (!active) return false;
    if (key == "scaleX"sv)
        lua_pushnumber(L, active->x_scale);
    else if (key == "scaleY"sv)
        lua_pushnumber(L, active->y_scale);
    else if (key == "animFrame"sv)
        lua_pushnumber(L, active->get_frame());
    else
        return false;
    return true;
}

bool set_active_key(lua_State* L, Active* active, std::string_view key) {
    if (key == "animSet"sv || key == "animFrame"sv) {
        int32_t n = int32_t(luaL_checkinteger(L, 3));
        if (active && key == "animSet"sv) active->force_animation(n);
        if (active && key == "animFrame"sv) active->force_frame(n);
        return true;
    }
    float value = float(lua_tonumberx(L, 3, nullptr));
    if (key == "scale"sv) {
        if (active) active->set_scale(value, false);
    } else if (key == "scaleX"sv) {
        if (active) active->set_x_scale(value, false);
    } else if (key == "scaleY"sv) {
        if (active) active->set_y_scale(value, false);
    } else {
        return false;
    }
    return true;
}

// The key of a proxy access. Only a string can name one of the keys; reading it does not turn a
// number key into a string, which a stored field must keep.
std::string_view proxy_key(lua_State* L) {
    size_t length = 0;
    const char* text = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &length) : nullptr;
    return text ? std::string_view(text, length) : std::string_view();
}

int object_index(lua_State* L) {
    check_script_proxy(L);
    FrameObject* instance = proxy_instance(L);
    std::string_view key = proxy_key(L);
    if (!instance || key.empty()) return 0;
    // The position as stored, in frame coordinates: a sprite's own get_x gives its action point.
    if (key == "x"sv) {
        lua_pushinteger(L, instance->FrameObject::get_x());
    } else if (key == "y"sv) {
        lua_pushinteger(L, instance->FrameObject::get_y());
    } else if (key == "yTop"sv) {
        lua_pushinteger(L, instance->get_box_edge(1));
    } else if (key == "yBottom"sv) {
        lua_pushinteger(L, instance->get_box_edge(3));
    } else if (key == "direction"sv) {
        lua_pushinteger(L, instance->get_direction());
    } else if (key == "visible"sv) {
        constexpr uint32_t shown = object_visible | object_layer_visible;
        lua_pushboolean(L, (instance->flags & shown) == shown);
    } else if (key == "className"sv) {
        const RuntimeString* name = instance->get_name();
        if (name)
            lua_pushlstring(L, name->data(), name->size());
        else
            lua_pushliteral(L, "");
    } else if (key == "fixed"sv) {
        lua_pushnumber(L, object_to_fixed(instance));
    } else if (key == "moveToFront"sv) {
        lua_pushlightuserdata(L, instance);
        lua_pushcclosure(L, move_instance_to_front, 1);
    } else if (key == "flags"sv) {
        push_script_proxy(flags_index, flags_newindex, instance, &instance->lua_refs[flags_ref]);
    } else if (key == "values"sv) {
        push_script_proxy(values_index, values_newindex, instance, &instance->lua_refs[values_ref]);
    } else if (key == "strings"sv) {
        push_script_proxy(strings_index, strings_newindex, instance, &instance->lua_refs[strings_ref]);
    } else if (!push_active_key(L, dynamic_cast<Active*>(instance), key)) {
        return 0;
    }
    return 1;
}

int32_t plus_half_truncated(double value) { return truncate_to_int32(value + 0.5); }

int object_newindex(lua_State* L) {
    check_script_proxy(L);
    std::string_view key = proxy_key(L);
    FrameObject* instance = proxy_instance(L);
    if (key == "layer"sv) {
        lua_Integer layer = luaL_checkinteger(L, 3);
        if (instance) instance->set_layer(int32_t(layer - 1));
        return 0;
    }
    if (!instance) return 0;
    if (key == "x"sv) {
        instance->set_x(plus_half_truncated(lua_tonumberx(L, 3, nullptr)));
    } else if (key == "y"sv) {
        instance->set_y(plus_half_truncated(lua_tonumberx(L, 3, nullptr)));
    } else if (key == "visible"sv) {
        instance->set_visible(lua_toboolean(L, 3));
    } else if (key == "direction"sv) {
        instance->set_direction(truncate_to_int32(std::floor(lua_tonumberx(L, 3, nullptr) + 0.5)), true);
    } else if (key == "angle"sv) {
        instance->set_angle(float(lua_tonumberx(L, 3, nullptr)), false);
    } else if (!set_active_key(L, dynamic_cast<Active*>(instance), key)) {
        lua_settop(L, 3);
        lua_rawset(L, 1);  // any other key is the script's own field of the proxy
    }
    return 0;
}

}  // namespace

int script_new_object(lua_State* L) {
    FrameObject* instance = fixed_to_object(lua_tonumberx(L, 1, nullptr));
    if (!instance) {
        lua_pushnil(L);
        return 1;
    }
    return push_script_proxy(object_index, object_newindex, instance, &instance->lua_refs[object_ref]);
}
