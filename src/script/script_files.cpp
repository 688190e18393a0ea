#include "script/script_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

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

// The first file of the path's templates ("a/?.lua;b/?.lua", '?' standing for the name) that
// opens through lua_file_open; nothing when none does, with a "no file" line for each tried.
std::optional<std::string> search_path(std::string_view name, std::string_view templates, std::string& tried) {
    while (!templates.empty()) {
        size_t end = templates.find(';');
        std::string_view item = templates.substr(0, end);
        templates = end == std::string_view::npos ? std::string_view() : templates.substr(end + 1);
        if (item.empty()) continue;
        std::string file;
        for (char c : item) {
            if (c == '?') file += name;
            else file += c;
        }
        if (FILE* f = lua_file_open(file.c_str(), "r")) {
            std::fclose(f);
            return file;
        }
        tried += "\n\tno file '" + file + "'";
    }
    return std::nullopt;
}

// package.searchpath (name, path [, sep [, rep]]) as the library has it, its probes made through
// lua_file_open, so that no name outside the game folder is even tried.
int script_searchpath(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    const char* path = luaL_checkstring(L, 2);
    const std::string sep = luaL_optstring(L, 3, ".");
    const char* rep = luaL_optstring(L, 4, "/");
    if (!sep.empty())
        for (size_t at = name.find(sep); at != std::string::npos; at = name.find(sep, at + std::strlen(rep)))
            name.replace(at, sep.size(), rep);
    std::string tried;
    if (std::optional<std::string> file = search_path(name, path, tried)) {
        lua_pushlstring(L, file->data(), file->size());
        return 1;
    }
    lua_pushnil(L);
    lua_pushlstring(L, tried.data(), tried.size());
    return 2;
}

}  // namespace

int lua_file_searcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path) return luaL_error(L, "'package.path' must be a string");
    std::string module(name);
    for (char& c : module)
        if (c == '.') c = '/';
    std::string tried;
    std::optional<std::string> file = search_path(module, path, tried);
    if (!file) {
        lua_pushlstring(L, tried.data(), tried.size());
        return 1;
    }
    if (load_script_file(L, file->c_str(), nullptr) != LUA_OK)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file->c_str(),
                          lua_tostring(L, -1));
    lua_pushlstring(L, file->data(), file->size());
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
