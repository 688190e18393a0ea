// Skipping the intro: the first press shows the hint and starts the hold counter, letting go
// resets it, and at 120 held ticks the intro jumps to state 7 with the scene cleared and the
// volumes read from the settings; the first intro of a new game also writes the first-run keys of
// the shared save file and opens slot 0. The touch-style edition opens its first tutorial.
#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"
#include "objects/ini.h"

namespace {

class IntroSkip : public SequenceTest {
protected:
    double hold() { return num(f.instances_Data_general_4, 16); }
    void SetUp() override {
        SequenceTest::SetUp();
        set_num(ending(), 4, 3);  // an intro under way
        set_num(ending(), 1, 10);
        h.answer("langtext", {"'Hold to skip'"});
    }
    // One tick with the skip control as given (the binding events set both every tick).
    void tick_with(double pressed, double held) {
        set_num(f.instances_Data_controls, 5, pressed);
        set_num(f.instances_Data_controls, 20, held);
        h.tick();
    }
};

TEST_F(IntroSkip, APressShowsTheHintOnceAndLettingGoStartsAgain) {
    tick_with(0, 1);  // held from before the intro, never pressed in it
    EXPECT_EQ(hold(), 0);
    h.clear_records();
    tick_with(1, 1);
    EXPECT_EQ(calls_of({"langtext", "timedmessage"}),
              (Strings{"langtext(string intro_hold)", "timedmessage(string Hold to skip)"}));
    EXPECT_EQ(hold(), 2) << "started and held in the same tick";
    for (int i = 0; i < 116; ++i) tick_with(0, 1);
    EXPECT_EQ(hold(), 118);
    tick_with(1, 0);  // a press that finds the counter running neither hints nor restarts it
    EXPECT_TRUE(calls_of({"langtext", "timedmessage"}).empty());
    EXPECT_EQ(hold(), 118);
    tick_with(0, 0);
    EXPECT_EQ(hold(), 0);
    EXPECT_EQ(num(ending(), 4), 3) << "no skip";
    // A hint the language file lacks is not shown, but the hold starts.
    h.answer("langtext", {"'not found'"});
    tick_with(1, 0);
    EXPECT_EQ(calls_of({"langtext", "timedmessage"}), Strings{"langtext(string intro_hold)"});
    EXPECT_EQ(hold(), 1);
    // Outside an intro the counter is left where it is.
    set_num(ending(), 4, 0);
    tick_with(0, 1);
    tick_with(0, 0);
    EXPECT_EQ(hold(), 1);
}

TEST_F(IntroSkip, HoldingOnSkipsToTheLastStateWithTheSceneCleared) {
    ini_set_value(f.instances_Ini_settings, str_settings, str_music, 40);
    ini_set_value(f.instances_Ini_settings, str_settings, str_sound, 55);
    FrameObject* soot = make(f.instances_object003, 100, 100);
    FrameObject* help = make(f.instances_object003, 100, 100);
    FrameObject* unit = make(f.instances_object004, 100, 100);
    set_str(help, 2, str_movehelp);
    for (FrameObject* o : {soot, help}) {
        set_num(o, 10, 3);
        set_num(o, 9, 0.1);
        o->set_visible(false);
    }
    set_num(unit, 8, 7);
    FrameObject* particle = make(f.instances_Level_particle);
    FrameObject* petal = make(f.instances_Flower_petal);
    FrameObject* centre = make(f.instances_Flower_center);
    set_num(f.instances_Data_general, 18, 1);
    tick_with(1, 1);
    for (int i = 0; i < 117; ++i) tick_with(0, 1);
    EXPECT_EQ(hold(), 119);
    EXPECT_FALSE(destroyed(particle));
    h.clear_records();
    tick_with(0, 1);
    EXPECT_EQ(hold(), 0);
    EXPECT_EQ(num(ending(), 4), 7);
    EXPECT_EQ(num(ending(), 1), 0);
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);
    EXPECT_EQ(num(f.instances_Data_general_3, 4), 40);
    EXPECT_EQ(num(f.instances_Data_general_3, 5), 55);
    EXPECT_EQ(calls_of({"updateallcolours"}).size(), 1u);
    EXPECT_TRUE(destroyed(particle) && destroyed(petal) && destroyed(centre));
    EXPECT_TRUE(is_shown(soot));
    EXPECT_EQ(num(soot, 10), 0);
    EXPECT_EQ(num(soot, 9), 0);
    EXPECT_FALSE(is_shown(help)) << "the move hints stay as they are";
    EXPECT_EQ(num(help, 10), 3);
    EXPECT_EQ(num(unit, 8), 0);
}

TEST_F(IntroSkip, SkippingTheFirstIntroWritesTheFirstRunKeysAndOpensSlotZero) {
    set_str(f.instances_Data_general, 8, RuntimeString("main"));
    for (bool first : {false, true}) {
        SCOPED_TRACE(first);
        set_num(ending(), 4, 3);
        set_num(ending(), 9, first ? 1 : 0);
        set_num(f.instances_Data_general_4, 16, 119);
        tick_with(0, 1);
        auto* save = static_cast<INI*>(f.instances_Ini_save.newest);
        const std::string shared = save_folder_path() + "/ke.ki";
        EXPECT_EQ(ini_on_disk(shared, "main", "firsttime"), first ? "1" : "<missing>");
        EXPECT_EQ(ini_on_disk(shared, "main", "0level"), first ? "3" : "<missing>");
        EXPECT_EQ(save->path.str().ends_with("0ke.ki"), first);
        EXPECT_EQ(num(ending(), 9), 0);
    }
}

TEST_F(IntroSkip, TheTouchEditionOpensItsFirstTutorialAtOneTwenty) {
    for (const RuntimeString* edition : {&str_m, &str_release}) {
        set_str(f.instances_Data_general, 5, *edition);
        set_num(ending(), 4, 7);
        set_num(ending(), 1, 120);
        set_num(f.instances_Data_editor_2, 24, 0);
        h.clear_records();
        h.tick();
        const bool touch = edition == &str_m;
        EXPECT_EQ(calls_of({"submenu"}), touch ? Strings{"submenu(string mobile_tuto1)"} : Strings{});
        // The menu slides in from the frame's width: later in the same tick it has eased 35 % of
        // the way already.
        EXPECT_DOUBLE_EQ(num(f.instances_Data_editor_2, 24), touch ? 854 * 0.65 : 0);
    }
}

}  // namespace
