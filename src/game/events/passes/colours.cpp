// For-each passes that tint interface elements from the palette: by a named interface colour
// that the script function "getuicolour" resolves to a palette cell, or by a palette cell "x,y"
// written in the element's string variable 3.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/data_objects.h"

// A title or intro object named by its string variables 0 and 1 is coloured once; flag 1 marks it.
void Frames::ui_colour_by_name() {
    FrameObject* o = ui_colour_by_name_slot;
    call_script(str_getuicolour, str(o, 0), str(o, 1));
    o->set_colour(palette_colour(script_int(1), script_int(2)));
    set_flag(o, 1, true);
}

// An interface element by its colour text (string variable 3): empty, the colour "editorui"; one
// element, the interface colour of that name; two or more, the palette cell. An editor toggle
// button that is on takes the colour "toggle_on" whatever its colour text.
void Frames::ui_colour_by_spec() {
    FrameObject* o = ui_colour_by_spec_slot;
    const RuntimeString& colour_text = str(o, 3);
    StringParser* parser = comma_parser();
    if (parser) parser->set_source(colour_text);
    if (!parser || parser->get_element_count() < 2)
        o->set_colour(ui_colour(colour_text.empty() ? str_editorui : colour_text));
    else
        o->set_colour(palette_colour(read_palette_cell(colour_text)));
    if (o->type_id == int32_t(&instances_Editor_editorbutton - instance_lists) && num(o, 16) == 1)
        o->set_colour(ui_colour(str_toggle_on));
}

void Frames::button_colour_restore() {
    FrameObject* o = button_colour_restore_slot;
    o->set_colour(palette_colour(read_palette_cell(str(o, 3))));
}

void Frames::objlist_button_colours() {
    if (!group_editor) return;
    FrameObject* o = objlist_button_colours_slot;
    set_num(o, 12, 0);
    o->set_colour(palette_colour(read_palette_cell(str(o, 3))));
}
