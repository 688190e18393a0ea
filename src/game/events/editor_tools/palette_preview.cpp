// The palette menu's preview: while the player points at a palette, the colour selectors show its
// image. The choice is in the comma parser: element 1 the palette file, element 2 its root ("1"
// the game's palettes, "0" the world's), the folder the scripts' "getpath" names.
#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_files.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

void show_palette_preview(const RuntimeString& root_text, int32_t root) {
    if (!frames.group_editor) return;
    StringParser* parser = comma_parser();
    if (!parser || !string_equals(&parser->get_element(2), &root_text)) return;
    const RuntimeString name = parser->get_element(1);
    each_instance(frames.instances_Editor_colourselector, [&](FrameObject* o) {
        set_str(o, 0, name);
        const RuntimeString path = palette_image_path(root, name);
        Active* selector = sprite_of(o);
        if (selector && !path.empty()) replace_frame_centred(selector, path, 0, 0);
        o->set_visible(true);
    });
}

}  // namespace

// A choice whose root is neither "1" nor "0" leaves the selectors hidden.
void Frames::loop_palettepreview() {
    if (!group_editor) return;
    every_set_visible(instances_Editor_colourselector, false);
    palettepreview_root_1();
    palettepreview_root_0();
}

void Frames::palettepreview_root_1() { show_palette_preview(str_1, 1); }
void Frames::palettepreview_root_0() { show_palette_preview(str_0, 0); }
