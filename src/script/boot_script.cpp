// The embedded boot script: runs the game's script files and defines the few globals that
// belong to the program rather than to them.
#include "script/lua_host.h"

namespace {

// The six empty lines at the head are part of the text: they keep its line numbers in errors.
constexpr char boot_script[] = R"lua(





local script_files = {
    "Data/load.lua",
    "Data/syntax.lua",
    "Data/clears.lua",
    "Data/map.lua",
    "Data/movement.lua",
    "Data/blocks.lua",
    "Data/rules.lua",
    "Data/tools.lua",
    "Data/features.lua",
    "Data/undo.lua",
    "Data/values.lua",
    "Data/constants.lua",
    "Data/effects.lua",
    "Data/convert.lua",
    "Data/dynamictiling.lua",
    "Data/conditions.lua",
    "Data/changes.lua",
    "Data/colours.lua",
    "Data/metadata.lua",
    "Data/menu.lua",
    "Data/update.lua",
    "Data/ending.lua",
    "Data/mapcursor.lua",
    "Data/letterunits.lua",
    "Data/vision.lua",
    "Data/utf_decoder.lua",
    "Data/modsupport.lua",
    "Data/Editor/editor.lua",
    "Data/Editor/editor_constants.lua",
    "Data/Editor/editor_menudata.lua",
    "Data/Editor/editor_objectlist.lua",
    "Data/Editor/editor_objectlist_func.lua",
    "Data/Editor/editor_undo.lua",
    "Data/Editor/editor_tutorial.lua",
    "Data/Editor/Tutorials/tutodata.lua",
    "Data/debug.lua",
}

local function run_script_files()
    for _, path in ipairs(script_files) do
        dofile(path)
    end
end

run_script_files()

sanitylist = {}
for _, name in ipairs(editor_objlist_order) do
    sanitylist[name] = 1
end

function refreshfiles()
    print("Refreshing files...")
    run_script_files()
    modsinuse = false
    MF_initagain()
    clearobjlist()
    formatobjlist()
end

local excluded_words = { text_text = true, text_all = true, text_level = true, text_empty = true }

-- Whether a level may be shared: 0 when it passes, -1 when it does not.
function sanitycheck()
    local name = MF_read("level", "general", "name")
    local total = tonumber(MF_read("level", "general", "currobjlist_total")) or 0
    local paths = tonumber(MF_read("level", "general", "paths")) or 0
    local levels = tonumber(MF_read("level", "general", "levels")) or 0
    local changed = MF_parsestring(MF_read("level", "tiles", "changed"))

    local objects, words = {}, {}
    for _, entry in ipairs(editor_currobjlist) do
        local unittype = getactualdata_objlist(entry.object, "type")
        if unittype == nil then
            MF_alert("Type is nil for " .. tostring(entry.name))
            return -1
        end
        local entryname = entry.name
        if unittype == 0 and string.sub(entryname, 1, 10) ~= "text_group" and not excluded_words[entryname] then
            if string.sub(entryname, 1, 5) == "text_" then
                words[entryname] = true
            else
                objects[entryname] = true
            end
        end
    end

    for object in pairs(objects) do
        if not words["text_" .. object] then
            MF_alert("Couldn't find " .. "text_" .. object .. ", " .. object)
            return -1
        end
    end
    for word in pairs(words) do
        local object = string.sub(word, 6)
        if not objects[object] then
            MF_alert("Couldn't find " .. object .. ", " .. word)
            return -1
        end
    end

    if name == "" or total == 0 or total > 154 or paths > 0 or levels > 0 then
        return -1
    end

    for _, v in ipairs(changed) do
        local tilename = MF_read("level", "tiles", v .. "_name")
        local unittype = MF_read("level", "tiles", v .. "_unittype")
        if tilename ~= "" then
            if sanitylist[tilename] == nil then
                MF_alert(tilename)
                return -1
            end
            if tilename == "cursor" or tilename == "text_cursor" then
                return -1
            end
        end
        if unittype ~= "" and unittype ~= "text" and unittype ~= "object" then
            return -1
        end
    end

    return 0
end
)lua";

}  // namespace

// Loads and runs the boot script on the shared state. Every failure is reported rather than
// raised, and the stack ends at the height it started from.
void run_boot_script() {
    lua_State* L = script_state;
    int height = lua_gettop(L);
    // The length leaves out the array's terminating zero. "Main" is the chunk name that error
    // messages give for this text.
    int status = luaL_loadbufferx(L, boot_script, sizeof boot_script - 1, "Main", nullptr);
    if (status != LUA_OK) {
        // report_lua_error pops the load error, so this return already leaves the stack at its
        // starting height.
        report_lua_error(status);
        return;
    }
    // report_lua_error does nothing on LUA_OK and pops the error value otherwise. On success,
    // whatever the script returned is still on the stack at this point.
    report_lua_error(lua_pcall(L, 0, LUA_MULTRET, 0));
    // Drops the script's return values, which LUA_MULTRET kept in full.
    lua_settop(L, height);
}
