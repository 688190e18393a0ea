// The level name at the map cursor (asked for, and the old one removed once per renewal) and the
// effects of completed map objects and texts, set once and again after the level view.
#include <string_view>

#include "game/events/ingame/map_test.h"
#include "game/events/test_palette.h"

namespace {

class MapNames : public MapTest {
protected:
    FrameObject* marked(const char* type, int k, const char* mark) {
        FrameObject* o = make(type);
        set_str(o, k, RuntimeString(mark));
        return o;
    }
};

TEST_F(MapNames, TheNameIsAskedForAndTheOldOneRemovedOnce) {
    // The unlock tests mark slot 9 of Data_editor_2 as the cursor standing on something. With it
    // set, the first tick is expected to ask for the name exactly once.
    set_num(f.instances_Data_editor_2, 9, 1);
    EXPECT_EQ(tick_calls_to("mapcursor_displayname"), Strings{"mapcursor_displayname()"});
    // Two letters are made after the asking tick. On the next tick only the one marked
    // "editorname" may go, and a letter with any other mark must stay.
    FrameObject* letter = marked("Letter", 0, "editorname");
    FrameObject* other_letter = marked("Letter", 0, "InGame");
    h.tick();
    EXPECT_TRUE(destroyed(letter));
    EXPECT_FALSE(destroyed(other_letter));
    // After the renewal, slot 15 of Data_editor reads 1. While it stays 1, no further name call
    // comes. Clearing it to 0 is what starts the next renewal.
    EXPECT_EQ(num(f.instances_Data_editor, 15), 1);
    EXPECT_TRUE(tick_calls_to("mapcursor_displayname").empty()) << "until the name is to be renewed again";

    // The name drawn as one text instead.
    FrameObject* text = marked("Hud_customtext", 1, "editorname");
    // A tick with slot 15 still at 1 leaves the custom text alone. Only the reset below removes it
    // and sets the slot back to 1.
    h.tick();
    EXPECT_FALSE(destroyed(text));
    set_num(f.instances_Data_editor, 15, 0);
    h.tick();
    EXPECT_TRUE(destroyed(text));
    EXPECT_EQ(num(f.instances_Data_editor, 15), 1);
}

TEST_F(MapNames, NothingChangesInTheLoadTickOrWithTheRestartConfirmationOpen) {
    set_num(f.instances_Data_editor_2, 9, 1);
    FrameObject* letter = marked("Letter", 0, "editorname");
    // Each blocker is set to 2 and then put back to 0 before the next one. That way each case
    // shows one condition holding back both the name call and the removal.
    for (auto [list, k] : {std::pair{&f.instances_Data_general, 11}, {&f.instances_Data_general_2, 6}}) {
        set_num(*list, k, 2);
        EXPECT_TRUE(tick_calls_to("mapcursor_displayname").empty());
        EXPECT_FALSE(destroyed(letter));
        set_num(*list, k, 0);
    }
}

// The map object keeps its kind in string slot 1, its level in string slot 3 and its state in
// number slot 11. The glow test varies these to pick which objects glow.
class MapGlow : public MapTest {
protected:
    FrameObject* map_object(const char* kind, const char* level, double state) {
        FrameObject* o = make("object001");
        set_str(o, 1, RuntimeString(kind));
        set_str(o, 3, RuntimeString(level));
        set_num(o, 11, state);
        return o;
    }
    // The parameters set in this order make the same block as the instance's. (An unused entry's
    // value is whatever the recycled block held before.)
    static void expect_parameters(FrameObject* o, std::initializer_list<std::pair<std::string_view, double>> set) {
        ASSERT_NE(o->effect_parameters, nullptr);
        // A fresh block filled by the same set() calls gives the expected layout. The test need
        // not restate how set() places each name.
        EffectParameters* expected = alloc_effect_parameters();
        for (auto [name, value] : set) expected->set(name.data(), uint32_t(name.size()), value);
        // Keys are compared in all 32 entries, so the names and their order must match exactly.
        // Values are compared only where the key is not -1.
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(o->effect_parameters->entries[i].key, expected->entries[i].key) << i;
            if (expected->entries[i].key != -1) {
                EXPECT_EQ(o->effect_parameters->entries[i].value, expected->entries[i].value) << i;
            }
        }
        free_effect_parameters(expected);
    }
};

TEST_F(MapGlow, CompletedObjectsAndTextsGlowOnceAndAgainAfterTheLevelView) {
    TestPalette palette(f);
    // Object and text are both in state 3 with a level, so both are expected to glow. The nameless
    // one has an empty level and the open one is in state 2, and neither gets an effect.
    FrameObject* object = map_object("object", "5level", 3);
    FrameObject* text = map_object("text", "6level", 3);
    FrameObject* nameless = map_object("object", "", 3);
    FrameObject* open = map_object("object", "7level", 2);
    h.tick();
    for (FrameObject* o : {object, text}) {
        EXPECT_EQ(o->effect, 74);
        EXPECT_TRUE(flag(o, 13));
        expect_parameters(o, {{"iRadius", 0}, {"oRadius", 1}, {"oExponent", 10},
                              {"oColor", double(TestPalette::colour(4, 2))}, {"oAlpha", 2}});
    }
    EXPECT_EQ(nameless->effect, 0);
    EXPECT_EQ(open->effect, 0);

    // Setting slot 16 of Data_sprite to 1 puts the map in the level view. Setting it back to 0
    // must bring back effect 74 and flag 13.
    set_num(f.instances_Data_sprite, 16, 1);
    object->set_effect(0);  // what the level view shows instead
    h.tick();
    // Flag 13 is false while the level view hides the glow and true again once the glow returns.
    // The test uses it to see whether the glow is currently set.
    EXPECT_FALSE(flag(object, 13));
    EXPECT_EQ(object->effect, 0) << "no glow in the level view";
    set_num(f.instances_Data_sprite, 16, 0);
    h.tick();
    EXPECT_EQ(object->effect, 74);
    EXPECT_TRUE(flag(object, 13));
}

// A text with flag 24 set gets effect 86 with the single parameter "off" at 0.06. This happens
// even in state 0 with an empty level, where no glow would apply.
TEST_F(MapGlow, MarkedTextsAreDimmedWhateverTheirState) {
    FrameObject* text = map_object("text", "", 0);
    set_flag(text, 24, true);
    h.tick();
    EXPECT_EQ(text->effect, 86);
    expect_parameters(text, {{"off", 0.06}});
    set_num(f.instances_Data_sprite, 16, 1);
    h.tick();
    // Unlike the glow in the previous test, flag 13 stays true here after the level view is turned
    // on.
    EXPECT_TRUE(flag(text, 13)) << "the level view leaves the dim mark";
}

}  // namespace
