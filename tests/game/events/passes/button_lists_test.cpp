// The list passes that script functions run, as far as the functions' own tests do not reach
// them: a counter removed with its digits, and the selector's second pass, which only reloads
// the comma parser.
#include "game/events/script_function_test.h"

namespace {

class ButtonListPasses : public ScriptFunctionTest {};

TEST_F(ButtonListPasses, ACounterGoesWithItsDigits) {
    FrameObject* counter = make("Hud_clearcount");
    FrameObject* other = make("Hud_clearcount");
    FrameObject* digits[] = {make("Hud_counter"), make("Hud_counter")};
    for (FrameObject* d : digits) set_num(d, 0, fixed_value(counter));
    FrameObject* foreign = make("Hud_counter");
    set_num(foreign, 0, fixed_value(other));
    select_only(f.instances_Hud_clearcount, counter);
    run_pass(f.instances_Hud_clearcount, f.remove_counter_digits_slot, &Frames::remove_counter_digits);
    EXPECT_TRUE(destroyed(counter));
    for (FrameObject* d : digits) EXPECT_TRUE(destroyed(d));
    EXPECT_FALSE(destroyed(other));
    EXPECT_FALSE(destroyed(foreign));
}

TEST_F(ButtonListPasses, AnUnfoundNameLeavesTheParserWithTheLastEntryVisited) {
    set_str(f.instances_Data_editor, 2, RuntimeString("currobjlist"));
    FrameObject* oldest = make("Editor_objlistbutton");
    set_str(oldest, 0, RuntimeString("1,baba"));
    set_str(make("Editor_objlistbutton"), 0, RuntimeString("2,keke"));
    set_str(f.instances_Data_editor_4, 2, RuntimeString("rock"));
    h.run_script("MF_positioncurrobjselector()");
    auto* parser = static_cast<StringParser*>(f.instances_String_Parser_comma.newest);
    EXPECT_EQ(parser->source, "1,baba, rock");
    EXPECT_EQ(str(f.instances_Data_editor_4, 2), "rock");
}

}  // namespace
