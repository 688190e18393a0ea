#include "script/script_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/outside_name.h"
#include "platform/paths.h"
#include "script/lua_host.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

struct ChunkReader {
    std::unique_ptr<FILE, FileCloser> file;
    size_t pending = 0;  // bytes already in buffer, handed to the parser first
    char buffer[BUFSIZ];
};

const char* read_chunk(lua_State*, void* data, size_t* size) {
    auto* reader = static_cast<ChunkReader*>(data);
    if (reader->pending > 0) {
        *size = reader->pending;
        reader->pending = 0;
    } else {
        if (std::feof(reader->file.get())) return nullptr;
        *size = std::fread(reader->buffer, 1, sizeof reader->buffer, reader->file.get());
    }
    return reader->buffer;
}

// A UTF-8 byte-order mark is skipped; bytes of a partial match go to the parser.
int skip_bom(ChunkReader& reader) {
    static const unsigned char bom[] = {0xEF, 0xBB, 0xBF};
    reader.pending = 0;
    for (unsigned char expected : bom) {
        int c = std::getc(reader.file.get());
        if (c == EOF || c != expected) return c;
        reader.buffer[reader.pending++] = char(c);
    }
    reader.pending = 0;
    return std::getc(reader.file.get());
}

// A first line starting with '#' is skipped; returns whether there was one.
bool skip_comment(ChunkReader& reader, int& c) {
    c = skip_bom(reader);
    if (c != '#') return false;
    do c = std::getc(reader.file.get());
    while (c != EOF && c != '\n');
    c = std::getc(reader.file.get());
    return true;
}

int file_error(lua_State* L, const char* what, int name_index) {
    const char* error = std::strerror(errno);
    const char* name = lua_tostring(L, name_index) + 1;
    lua_pushfstring(L, "cannot %s %s: %s", what, name, error);
    lua_remove(L, name_index);
    return LUA_ERRFILE;
}

// Chunks load as text only: a crafted binary chunk can break the interpreter, and the game's
// scripts are all text. A mode that allows text becomes "t"; one that does not allows nothing.
const char* text_only(const char* mode) { return !mode || std::strchr(mode, 't') ? "t" : ""; }

// Ends a load as the library does: the chunk, its first upvalue set to env when one is given
// (env: a stack index, 0 for none), or nil and the message.
int finish_load(lua_State* L, int status, int env) {
    if (status != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (env != 0) {
        lua_pushvalue(L, env);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

// Holds the string a reader function gave last, so that the parser can go on reading it.
constexpr int reader_slot = 5;

const char* read_from_function(lua_State* L, void*, size_t* size) {
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, reader_slot);
    return lua_tolstring(L, reader_slot, size);
}

// load (chunk [, chunkname [, mode [, env]]]) as the base library has it, text only. It holds
// no other loader: a script that reaches it by any route (the debug library's upvalue access
// included) finds nothing that takes a binary chunk.
int script_load(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const char* mode = text_only(luaL_optstring(L, 3, nullptr));
    int env = !lua_isnone(L, 4) ? 4 : 0;
    int status;
    if (text) {
        status = luaL_loadbufferx(L, text, length, luaL_optstring(L, 2, text), mode);
    } else {
        const char* name = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        lua_settop(L, reader_slot);
        status = lua_load(L, read_from_function, nullptr, name, mode);
    }
    return finish_load(L, status, env);
}

int finish_dofile(lua_State* L, int, lua_KContext) { return lua_gettop(L) - 1; }

int script_dofile(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    if (load_script_file(L, path, nullptr) != LUA_OK) return lua_error(L);
    lua_callk(L, 0, LUA_MULTRET, 0, finish_dofile);
    return finish_dofile(L, 0, 0);
}

int script_loadfile(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    const char* mode = luaL_optstring(L, 2, nullptr);
    int env = !lua_isnone(L, 3) ? 3 : 0;
    return finish_load(L, load_script_file(L, path, mode), env);
}

}  // namespace

FILE* lua_file_open(const char* path, const char* mode) {
    RuntimeString inside = game_path(path, "Script file outside the game folder refused: ");
    if (inside.empty()) {
        errno = EACCES;
        return nullptr;
    }
    RuntimeString runtime_path = normalize_path(inside.view());
    log_line("fopen nx: ", runtime_path);
    return with_os_path(
        runtime_path.view(), [mode](const std::string& os_path) { return std::fopen(os_path.c_str(), mode); },
        [](FILE* f) { return f == nullptr; });
}

int load_script_file(lua_State* L, const char* path, const char* mode) {
    mode = text_only(mode);
    if (!path) return luaL_loadfilex(L, nullptr, mode);  // standard input, as the library does
    int name_index = lua_gettop(L) + 1;
    lua_pushfstring(L, "@%s", path);
    ChunkReader reader;
    reader.file.reset(lua_file_open(path, "r"));
    if (!reader.file) return file_error(L, "open", name_index);
    int c;
    if (skip_comment(reader, c)) reader.buffer[reader.pending++] = '\n';  // keeps line numbers
    if (c != EOF) reader.buffer[reader.pending++] = char(c);
    int status = lua_load(L, read_chunk, &reader, lua_tostring(L, -1), mode);
    if (std::ferror(reader.file.get())) {
        lua_settop(L, name_index);
        return file_error(L, "read", name_index);
    }
    lua_remove(L, name_index);
    return status;
}

namespace {

// The next template of a path ("a/?.lua;b/?.lua"), pushed; null when none is left.
const char* push_next_template(lua_State* L, const char* path) {
    while (*path == ';') ++path;
    if (*path == '\0') return nullptr;
    const char* end = std::strchr(path, ';');
    if (!end) end = path + std::strlen(path);
    lua_pushlstring(L, path, size_t(end - path));
    return end;
}

// Pushes the text with every `from` in it (not empty) replaced by `to`, made in the state as the
// library's luaL_gsub makes it, in one pass over the text.
const char* push_replaced(lua_State* L, std::string_view text, std::string_view from, std::string_view to) {
    luaL_Buffer replaced;
    luaL_buffinit(L, &replaced);
    for (size_t at; (at = text.find(from)) != std::string_view::npos; text.remove_prefix(at + from.size())) {
        luaL_addlstring(&replaced, text.data(), at);
        luaL_addlstring(&replaced, to.data(), to.size());
    }
    luaL_addlstring(&replaced, text.data(), text.size());
    luaL_pushresult(&replaced);
    return lua_tostring(L, -1);
}

bool readable(const char* file) {
    FILE* f = lua_file_open(file, "r");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The first file of the path's templates ('?' standing for the name, each sep in it replaced by
// rep) that opens through lua_file_open, pushed; else null, with a "no file" line for each tried
// pushed. Every name and line is made in the state, as the library makes them: a name repeated by
// many templates, or a sep replaced by a long rep, meets the scripts' memory limit, and takes time
// in proportion to what it makes.
const char* search_path(lua_State* L, const char* name, const char* path, const char* sep, const char* rep) {
    luaL_Buffer tried;
    luaL_buffinit(L, &tried);
    if (*sep != '\0') name = push_replaced(L, name, sep, rep);
    while ((path = push_next_template(L, path))) {
        const char* file = push_replaced(L, lua_tostring(L, -1), "?", name);
        lua_remove(L, -2);
        if (readable(file)) return file;
        lua_pushfstring(L, "\n\tno file '%s'", file);
        lua_remove(L, -2);
        luaL_addvalue(&tried);
    }
    luaL_pushresult(&tried);
    return nullptr;
}

// package.searchpath (name, path [, sep [, rep]]) as the library has it, its probes made through
// lua_file_open, so that no name outside the game folder is even tried.
int script_searchpath(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    const char* path = luaL_checkstring(L, 2);
    const char* sep = luaL_optstring(L, 3, ".");
    const char* rep = luaL_optstring(L, 4, "/");
    if (search_path(L, name, path, sep, rep)) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

}  // namespace

int lua_file_searcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path) return luaL_error(L, "'package.path' must be a string");
    const char* file = search_path(L, name, path, ".", "/");
    if (!file) return 1;
    if (load_script_file(L, file, nullptr) != LUA_OK)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file, lua_tostring(L, -1));
    lua_pushstring(L, file);
    return 2;
}

void route_script_file_loading(lua_State* L) {
    lua_register(L, "dofile", script_dofile);
    lua_register(L, "loadfile", script_loadfile);
    lua_register(L, "load", script_load);
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushcfunction(L, script_searchpath);
    lua_setfield(L, -2, "searchpath");
    lua_pop(L, 1);
}
