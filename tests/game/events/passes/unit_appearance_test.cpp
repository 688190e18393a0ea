// The passes that turn a unit's look kept in its variables into its tint and effect parameters,
// and hand single units to the scripts' hooks.
#include <cstring>
#include <sstream>

#include "game/events/script_function_test.h"
#include "render/draw_state.h"

namespace {

// Fixture for the appearance passes, with helpers that read an effect parameter, format a number
// like the recorded script arguments, and run one pass on one object.
class UnitAppearance : public PaletteTest {
protected:
    static double parameter(FrameObject* o, const char* name) {
        // Entries are keyed by the hash of the name and its length; -1 tells a parameter that was
        // never set apart from one set to 0.
        const int32_t key = hash_effect_parameter_name(name, uint32_t(std::strlen(name)));
        for (const EffectParameters::Entry& e : o->effect_parameters->entries)
            if (e.key == key) return e.value;
        return -1;  // never set
    }
    // A number as the recording script shows it.
    static std::string recorded(double value) {
        std::ostringstream text;
        // 17 significant digits print any double exactly, so the text matches the recorded
        // argument even for values like the fixed value below.
        text.precision(17);
        text << "number " << value;
        return text.str();
    }
    template <class Pass>
    void run_on(FrameObject* o, FrameObject*& slot, Pass pass) {
        // The instance list is taken from the object's type_id, and only this object is selected
        // in it.
        select_only(f.instance_lists[o->type_id], o);
        run_pass(f.instance_lists[o->type_id], slot, pass);
    }
};

TEST_F(UnitAppearance, EffectParametersComeFromTheRecordAndMissingFieldsReadZero) {
    FrameObject* unit = make("object001");
    set_str(unit, 5, RuntimeString("1,2,3"));
    run_on(unit, f.foreach_effect_params_slot, &Frames::foreach_effect_params);
    ASSERT_NE(unit->effect_parameters, nullptr);
    const char* names[] = {"w1", "w2", "h1", "h2", "wc1", "wc2", "hc1", "hc2"};
    // The record "1,2,3" fills w1, w2 and h1 in that order; the five fields it lacks read 0.
    const double values[] = {1, 2, 3, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(parameter(unit, names[k]), values[k]) << names[k];

    FrameObject* outside = make("object001");
    f.group_ingame = 0;
    run_on(outside, f.foreach_effect_params_slot, &Frames::foreach_effect_params);
    // With group_ingame at 0 no effect parameters are created.
    EXPECT_EQ(outside->effect_parameters, nullptr) << "only in play";
}

TEST_F(UnitAppearance, TheDepthTintDarkensEachByteButTheFollowedUnitKeepsItsTint) {
    FrameObject* unit = make("object001");
    FrameObject* followed = make("object001");
    // Both use palette entry (2, 3) darkened by 40; the followed unit is the one whose number 20
    // equals Data_sprite number 17 (5), and it keeps its own 0x123456.
    for (FrameObject* o : {unit, followed}) set_str(o, 8, RuntimeString("2,3,40"));
    set_num(unit, 20, 1);
    set_num(followed, 20, 5);
    set_num(f.instances_Data_sprite, 17, 5);
    followed->set_colour(0x123456);
    const uint32_t c = TestPalette::colour(2, 3);
    uint32_t expected = 0;
    // Each byte loses 40 and stops at 0; bytes 0x21, 0x32 and 0x80 give 0x0D, 0x1E and 0x58.
    for (int shift : {0, 8, 16}) {
        const int byte = int((c >> shift) & 0xFF) - 40;
        expected |= uint32_t(byte > 0 ? byte : 0) << shift;
    }
    for (FrameObject* o : {unit, followed}) run_on(o, f.foreach_palette_colour_slot, &Frames::foreach_palette_colour);
    EXPECT_EQ(tint(unit), expected);
    EXPECT_EQ(tint(followed), 0x123456u);

    // Raised by 200, (0x21, 0x32, 0x80) keeps the low 8 bits of each byte.
    set_str(unit, 8, RuntimeString("2,3,-200"));
    run_on(unit, f.foreach_palette_colour_slot, &Frames::foreach_palette_colour);
    EXPECT_EQ(tint(unit), 0x48FAE9u);
    set_str(unit, 8, RuntimeString("2,3,0"));
    // Out of play the pass leaves the tint as the last pass set it.
    f.group_ingame = 0;
    run_on(unit, f.foreach_palette_colour_slot, &Frames::foreach_palette_colour);
    EXPECT_EQ(tint(unit), 0x48FAE9u) << "only in play";
}

// Particles and level objects take the palette colour of their record "x,y" in string 9 as it is.
TEST_F(UnitAppearance, ParticleAndLevelColoursComeFromTheirColourRecord) {
    FrameObject* o = make("object001");
    set_str(o, 8, RuntimeString("1,1,0"));
    set_str(o, 9, RuntimeString("2,3"));
    const std::pair<FrameObject* Frames::*, void (Frames::*)()> passes[] = {
        {&Frames::foreach_particle_colour_slot, &Frames::foreach_particle_colour},
        {&Frames::foreach_level_colour_slot, &Frames::foreach_level_colour}};
    for (const auto& [slot, pass] : passes) {
        o->set_colour(0x123456);
        run_on(o, f.*slot, pass);
        // The record in string 8 and the earlier 0x123456 have no effect: both passes give palette
        // entry (2, 3), 0x803221.
        EXPECT_EQ(tint(o), 0x803221u);
    }
}

TEST_F(UnitAppearance, TheScriptHooksHearOfTheUnitsTheyAdjust) {
    FrameObject* unit = make("object001");
    // The colour update request calls updateunitcolour with true as its last argument, and the
    // vision wall pass calls setupvision_wall once.
    run_on(unit, f.request_unit_colour_update_slot, &Frames::request_unit_colour_update);
    run_on(unit, f.foreach_vision_wall_slot, &Frames::foreach_vision_wall);
    EXPECT_EQ(h.call_count("setupvision_wall"), 1);
    set_num(unit, 0, 4);  // an object of the vision view is no wall
    run_on(unit, f.foreach_vision_wall_slot, &Frames::foreach_vision_wall);
    // The second vision wall pass, with number 0 at 4, adds no call.
    EXPECT_EQ(h.call_names(), (Strings{"updateunitcolour", "setupvision_wall"}));
    EXPECT_EQ(h.calls[0].args.back(), "boolean true");

    struct Case {
        double mode;
        bool removed;
        bool called;
    };
    // These two numbers reach poscorrect as its second and third arguments, the integers 2 and 1.
    set_num(f.instances_Data_general_2, 3, 2);
    set_num(f.instances_Data_general_2, 12, 1);
    // Number 10 at 0 or 1 calls poscorrect; number 10 at 2 or flag 15 on does not.
    for (const Case& c : {Case{0, false, true}, Case{1, false, true}, Case{2, false, false}, Case{0, true, false}}) {
        h.clear_records();
        set_num(unit, 10, c.mode);
        set_flag(unit, 15, c.removed);
        run_on(unit, f.foreach_position_correct_slot, &Frames::foreach_position_correct);
        ASSERT_EQ(h.call_count("poscorrect"), c.called ? 1 : 0) << c.mode << " " << c.removed;
        if (!c.called) continue;
        // The first argument is the unit's fixed value as a number, printed like the recording.
        EXPECT_EQ(h.calls[0].args[0], recorded(fixed_value(unit)));
        EXPECT_EQ(h.calls[0].args[1], "integer 2");
        EXPECT_EQ(h.calls[0].args[2], "integer 1");
        EXPECT_EQ(h.calls[0].args[3].rfind("number ", 0), 0u) << "a floating-point swing: " << h.calls[0].args[3];
        if (c.mode == 0) {
            EXPECT_EQ(h.calls[0].args[3], "number 0") << "a float, not the integer 0";
        }
    }
    // The swing at 1.8 seconds: half way through its turn, at its lowest.
    set_num(unit, 10, 1);
    set_flag(unit, 15, false);
    f.time = 1.8;
    h.clear_records();
    run_on(unit, f.foreach_position_correct_slot, &Frames::foreach_position_correct);
    ASSERT_EQ(h.call_count("poscorrect"), 1);
    EXPECT_EQ(h.calls[0].args[3], "number -4");

    // Number 0 back at 0 makes the unit a wall again, so only group_ingame at 0 stops the calls.
    set_num(unit, 0, 0);
    f.group_ingame = 0;
    h.clear_records();
    run_on(unit, f.foreach_vision_wall_slot, &Frames::foreach_vision_wall);
    run_on(unit, f.foreach_position_correct_slot, &Frames::foreach_position_correct);
    EXPECT_TRUE(h.calls.empty()) << "only in play";
}

}  // namespace
