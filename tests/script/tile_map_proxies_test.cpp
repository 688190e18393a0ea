/*
 * Tests the Lua proxies of a tile map: TileMap.new(handle) turns an object handle into a map proxy
 * whose integer keys give layer proxies, and whose methods read, write and clear cells of that
 * layer. The fixture builds a map with two layers, 4x3 and 2x2, and binds it as the global tm.
 * Each test drives the proxies through script text and then checks the map's cells directly. The
 * cases cover missing layers, unknown keys, proxies that outlive their map, and methods whose
 * upvalues were replaced.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "objects/tile_map.h"
#include "runtime/fixed_value.h"
#include "script/lua_host.h"
#include "script_fixture.h"
#include "support/runtime_fixture.h"

namespace {

class TileMapProxyTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The map is held in an optional so a test can end it with reset while its proxies still
        // live in the script state.
        map_.emplace(0, 0, 2);
        map_->add_layer(4, 3);
        map_->add_layer(2, 2);
        bind("tm", &*map_);
    }

    // Puts the object in the global handle as the number object_to_fixed gives, then builds a map
    // proxy from it under the given name; handle stays set, so a test can call TileMap.new(handle)
    // again later.
    void bind(const char* name, FrameObject* instance) {
        lua_pushnumber(script_state, object_to_fixed(instance));
        lua_setglobal(script_state, "handle");
        run((std::string(name) + " = TileMap.new(handle)").c_str());
    }

    std::optional<TileMap> map_;
};

TEST_F(TileMapProxyTest, LayersAreCachedProxiesAndMissingOnesDoNothing) {
    // Each layer index gives the same proxy every time, and a layer proxy gives the same method
    // function every time.
    EXPECT_EQ(eval("tm[0] == tm[0] and tm[0] ~= tm[1]"), "true");
    EXPECT_EQ(eval("tm[0].get_x == tm[0].get_x"), "true");
    bind("again", &*map_);
    EXPECT_EQ(eval("again ~= tm and again[1] == tm[1]"), "true");  // the map proxy is never cached

    // Layer 2 was never added (only 0 and 1 exist), so its proxy's methods return no values at
    // all.
    EXPECT_EQ(eval("select('#', tm[2]:get_x(0, 0))"), "0");
    EXPECT_EQ(eval("select('#', tm[-1].anything())"), "0");
    // Writes to a missing layer's proxy or to the map proxy are dropped, not stored as raw fields.
    run("tm[2].x = 1 tm.x = 5");
    EXPECT_EQ(eval("rawget(tm, 'x')"), "nil");
    // A string key on the map proxy is not a layer index, so the lookup raises a number-expected
    // error.
    run("ok, err = pcall(function() return tm.first end)");
    EXPECT_THAT(eval("err"), testing::HasSubstr("number expected"));

    // A TestObject is not a tile map, so TileMap.new answers nil for its handle.
    TestObject* other = TestObject::create(0, 0, 3);
    bind("not_a_map", other);
    EXPECT_EQ(eval("not_a_map"), "nil");
    other->dispose();
}

TEST_F(TileMapProxyTest, MethodsReadAndWriteCells) {
    // Arguments are x, y, tile x, tile y; the writes at x 4 and x -1 fall outside the 4x3 layer.
    run("l = tm[0] l:set(1, 2, 3, 7) l:set(3, 0, 300, -1) l:set(4, 0, 1, 1) l:set(-1, 0, 1, 1)");
    EXPECT_EQ(map_->get_tile(0, 1, 2), 3007);
    // Tile x 300 reads back as 44, its low eight bits (300 - 256), while tile y -1 is kept as -1.
    EXPECT_EQ(map_->get_tile_x(0, 3, 0), 44);
    EXPECT_EQ(map_->get_tile_y(0, 3, 0), -1);
    EXPECT_EQ(eval("l:get_x(1, 2) .. ',' .. l:get_y(1, 2)"), "3,7");
    // An empty cell and cells outside the layer (x -1, y 3) all read 255.
    EXPECT_EQ(eval("l:get_x(-1, 0) .. ',' .. l:get_y(0, 3) .. ',' .. l:get_x(0, 0)"), "255,255,255");
    EXPECT_EQ(eval("l:get_x(1.5, 2)"), "255");  // not a whole number: reads (0, 2), which is empty
    run("l:unset(1, 2)");
    // After unset the whole cell reads -1 again, as before any write.
    EXPECT_EQ(map_->get_tile(0, 1, 2), -1);
}

TEST_F(TileMapProxyTest, UnknownLayerKeysRaiseTheirErrors) {
    run("ok1, err1 = pcall(function() return tm[0].foo end)");
    run("ok2, err2 = pcall(function() tm[0].get_x = 1 end)");
    EXPECT_EQ(eval("err1"), "get: no such attribute foo");
    EXPECT_EQ(eval("err2"), "set: no such attribute get_x");
    // A key that is not a string has no name, so the message shows (null).
    EXPECT_EQ(eval("select(2, pcall(function() return tm[0][true] end))"), "get: no such attribute (null)");
}

TEST_F(TileMapProxyTest, AProxyOfAnEndedMapTouchesNothing) {
    run("l = tm[0] set = l.set");
    // The references are copied before the map ends, since its layer records go with it.
    int32_t refs[5];
    std::copy(std::begin(map_->layers[0].script_refs), std::end(map_->layers[0].script_refs), refs);
    // Slots 0 and 3 must hold real registry references, or the check after the reset would prove
    // nothing.
    EXPECT_GE(refs[0], 0);
    EXPECT_GE(refs[3], 0);
    map_.reset();
    for (int32_t ref : {refs[0], refs[3]}) {  // the registry no longer holds them
        lua_rawgeti(script_state, LUA_REGISTRYINDEX, ref);
        EXPECT_FALSE(lua_istable(script_state, -1) || lua_isfunction(script_state, -1));
        lua_pop(script_state, 1);
    }
    // Both a method fetched earlier and a method call on the old proxy must be ignored.
    run("set(l, 0, 0, 1, 1) l:unset(0, 0)");
    EXPECT_EQ(eval("select('#', l:get_x(0, 0))"), "0");
    // The handle of the ended map no longer names a tile map.
    EXPECT_EQ(eval("TileMap.new(handle)"), "nil");
}

// A method whose upvalues were replaced (as a debugger can) with another thing than one of its
// map's layer records must touch nothing, where it once wrote through whatever it was given.
TEST_F(TileMapProxyTest, MethodsWithReplacedUpvaluesTouchNothing) {
    // This object is not owned by the fixture and is disposed at the end of the test.
    TestObject* other = TestObject::create(0, 0, 3);
    lua_pushnumber(script_state, object_to_fixed(other));
    lua_setglobal(script_state, "other_handle");
    std::optional<TileMap> second;
    second.emplace(0, 0, 2);
    second->add_layer(8, 8);
    // A second map with one 8x8 layer, whose layer record is taken and then freed below.
    bind("tm2", &*second);
    // What scripts are not given: the proxies' metatables and the replacing of upvalues.
    lua_register(script_state, "raw_metatable", [](lua_State* L) { return lua_getmetatable(L, 1); });
    lua_register(script_state, "set_upvalue", [](lua_State* L) {
        // Padding to three arguments makes a missing value nil; lua_setupvalue pops the value it
        // sets.
        lua_settop(L, 3);
        lua_setupvalue(L, 1, int(luaL_checkinteger(L, 2)));
        return 0;
    });
    // up returns the value of upvalue n; rewired gives the layer's set method the given layer
    // record as upvalue 1 and the given owner as upvalue 2.
    run(R"(
        function up(f, n) return select(2, debug.getupvalue(f, n)) end
        map = up(raw_metatable(tm).__index, 1)
        other = up(raw_metatable(mmf.newObject(other_handle)).__index, 1)
        layer0 = up(raw_metatable(tm[0]).__index, 1)
        second_layer = up(raw_metatable(tm2[0]).__index, 1)
        function rewired(layer, owner)
            local f = tm[0].set
            set_upvalue(f, 1, layer)
            set_upvalue(f, 2, owner)
            return f
        end
    )");
    second.reset();  // its layer records are gone: second_layer now names freed memory

    struct Case {
        const char* name;
        const char* layer;
        const char* owner;
    } cases[] = {
        {"the map as its own layer", "map", "map"},
        {"another object as layer and map", "other", "other"},
        {"another object as the map", "layer0", "other"},
        {"an ended map's layer", "second_layer", "map"},
        {"a number as the layer", "42", "map"},
    };
    // In every case, none of the writes may reach the checked cells of layer 0 or layer 1, which
    // stay -1.
    for (const Case& c : cases) {
        run((std::string("f = rewired(") + c.layer + ", " + c.owner + ")").c_str());
        run("f(tm[0], 0, 0, 5, 6) f(tm[0], 1, 0, 5, 6) f(tm[0], 3, 1, 5, 6)");
        EXPECT_EQ(map_->get_tile(0, 0, 0), -1) << c.name;
        EXPECT_EQ(map_->get_tile(0, 1, 0), -1) << c.name;
        EXPECT_EQ(map_->get_tile(1, 1, 0), -1) << c.name;
    }

    // Any record of the map itself is honoured.
    run("f = rewired(up(raw_metatable(tm[1]).__index, 1), map) f(tm[0], 1, 1, 2, 3)");
    // Layer 1's record with the map as owner writes layer 1 even though tm[0] is passed: cell (1,
    // 1) reads 2003 for tile x 2, tile y 3.
    EXPECT_EQ(map_->get_tile(1, 1, 1), 2003);
    other->dispose();
}

}  // namespace
