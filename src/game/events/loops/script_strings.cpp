// Loops that turn a list of lines or a parsed string into script values, one per pass: results
// of the running script function (the file and folder lists, parsed strings) or the items of a
// table argument that the caller opened (the level trees).
#include "game/frame/frames.h"
#include "objects/data_objects.h"

namespace {

// Element i + 1 of the newest parser of the list (the empty string without one).
const RuntimeString& parser_element(const InstanceList& parsers, int32_t i) {
    auto* parser = static_cast<StringParser*>(parsers.newest);
    return parser ? parser->get_element(i + 1) : empty_string;
}

void queue_line_result(const Frames& f, Loop loop) {
    auto* list = static_cast<ListObject*>(f.instances_levellist.newest);
    push_lua_result_string(list ? list->get_line(f.loops[int(loop)].index) : empty_string);
}

}  // namespace

void Frames::loop_dirlist() { queue_line_result(*this, Loop::dirlist); }
void Frames::loop_filelist() { queue_line_result(*this, Loop::filelist); }

void Frames::loop_mf_parsestring() {
    push_lua_result_string(parser_element(instances_String_Parser_comma, loop(Loop::mf_parsestring).index));
}
void Frames::loop_mf_parsestring2() {
    push_lua_result_string(parser_element(instances_String_Parser_equals, loop(Loop::mf_parsestring2).index));
}

void Frames::loop_storeleveltree() {
    push_lua_arg_string(parser_element(instances_String_Parser_comma, loop(Loop::storeleveltree).index));
}
void Frames::loop_storeleveltree_id() {
    push_lua_arg_string(parser_element(instances_String_Parser_comma, loop(Loop::storeleveltree_id).index));
}
