// The level title card: its lines are queued every tick behind their switches, it closes on
// confirm or at 200, and its letters leave (all at once on closing, or each by its own delay),
// shrink and go. The art texts are written again, once per tick, when their text changes.
#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"
#include "game/events/test_palette.h"
#include "objects/active.h"
#include "objects/keki_object.h"
#include "objects/keki_text.h"

namespace {

// Every test here starts on the level intro with all four strings of the card filled in, so a case
// only has to turn switches on and off to choose its lines.
class TitleCard : public SequenceTest {
protected:
    void SetUp() override {
        // The text commands are cleared here and again in TearDown because text_service is not
        // part of the fixture, so its queue would otherwise carry over from one test into the
        // next.
        SequenceTest::SetUp();
        text_service.commands.clear();
        set_str(f.instances_Data_general, 6, RuntimeString("World"));
        set_str(f.instances_Data_general, 3, RuntimeString("Level"));
        set_str(f.instances_Data_general_4, 0, RuntimeString("Own"));
        set_str(f.instances_Data_editor_2, 5, RuntimeString("Shared"));
        set_str(f.instances_Data_editor, 2, str_levelintro);
        // Number 14 is a cooldown that each tick counts down, so the first tick cannot close the
        // card even if confirm is pressed.
        set_num(f.instances_Data_general, 14, 1);  // no closing yet
    }
    void TearDown() override { text_service.commands.clear(); }
    // The texts queued in the last tick, as "text@size:x,y" with the colour's cell when known.
    static Strings queued() {
        // Clearing the queue after reading it means each call returns only what was queued since
        // the previous call. For example, "Level@32:427,240" is the text Level at size 32, drawn
        // at x 427 and y 240.
        Strings out;
        for (const TextCommand& c : text_service.commands)
            out.push_back(std::string(c.text.view()) + "@" + std::to_string(c.size) + ":" + std::to_string(c.x) + "," +
                          std::to_string(c.y));
        text_service.commands.clear();
        return out;
    }
    void switches(double all, double first, double second, double third) {
        // Number 22 of Data_general_4 turns on all three lines at once, and numbers 0 to 2 of
        // Data_general_5 turn on one line each. For example, the case 0, 1, 0, 1 gives the first
        // and third lines only.
        set_num(f.instances_Data_general_4, 22, all);
        set_num(f.instances_Data_general_5, 0, first);
        set_num(f.instances_Data_general_5, 1, second);
        set_num(f.instances_Data_general_5, 2, third);
    }
};

TEST_F(TitleCard, EachLineIsQueuedWhileItsSwitchIsOn) {
    TestPalette palette(f);
    struct Case {
        double all, first, second, third, context;
        Strings lines;
    };
    // (The level-name events empty the first line while a shared level plays.)
    const Case cases[] = {
        {1, 0, 0, 0, 0, {"World@22:427,192", "Level@32:427,240", "Own@22:427,288"}},
        {0, 0, 1, 0, 0, {"Level@32:427,240"}},
        {0, 0, 0, 1, 2, {"Shared@22:427,288"}},
        {0, 1, 0, 1, 0, {"World@22:427,192", "Own@22:427,288"}},
        {0, 0, 0, 0, 0, {}},
    };
    // Context 2 swaps the own third line for the shared one. World is written again before every
    // tick because in that context the level-name events empty it.
    for (const Case& c : cases) {
        switches(c.all, c.first, c.second, c.third);
        set_num(f.instances_Data_editor, 14, c.context);
        set_str(f.instances_Data_general, 6, RuntimeString("World"));
        h.tick();
        EXPECT_EQ(queued(), c.lines) << c.all << c.first << c.second << c.third << " " << c.context;
    }
    switches(1, 0, 0, 0);
    h.tick();
    // The colour is packed with red in the low byte, then green, then blue, and each line is
    // matched in queue order against its palette cell: the first line against 4, 2, the second
    // against 0, 3 and the third against 1, 3.
    const int cells[][2] = {{4, 2}, {0, 3}, {1, 3}};
    ASSERT_EQ(text_service.commands.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TextCommand& c = text_service.commands[size_t(i)];
        EXPECT_EQ(uint32_t(c.red | c.green << 8 | c.blue << 16), TestPalette::colour(cells[i][0], cells[i][1]));
    }
    EXPECT_EQ(text_service.effect_kind, 0) << "later text is plain";
    // While the card is up, the extension sits on layer 2. Once the card closes it moves to layer
    // 1.
    EXPECT_EQ(f.instances_Keki_Extension.newest->layer, &f.layers[2]);
    // An empty third line draws nothing.
    set_str(f.instances_Data_general_4, 0, empty_string);
    // This drops the commands left from the previous tick, so the next tick's output is compared
    // on its own.
    queued();
    h.tick();
    EXPECT_EQ(queued(), (Strings{"World@22:427,192", "Level@32:427,240"}));
}

TEST_F(TitleCard, ClosingSendsTheLettersOffAndHoldsTheControlsBack) {
    auto* letter = static_cast<Active*>(make(f.instances_Level_introtext, 300, 200));
    set_num(letter, 0, 1);
    set_num(letter, 3, 10);
    set_num(letter, 12, 60);
    h.tick();
    EXPECT_DOUBLE_EQ(num(letter, 1), 1) << "pulled a fiftieth of the way";
    set_num(f.instances_Data_general, 14, 1);  // the cooldown counts down in every tick
    set_num(f.instances_Data_controls, 8, 1);
    h.clear_records();
    h.tick();
    EXPECT_TRUE(calls_of({"closemenu"}).empty()) << "not during the cooldown";
    // With the cooldown at 0 and confirm pressed, this tick closes the card. The same tick also
    // sends the letter off, sets number 3 of Data_general to -5 and sets countdowns 9 to 12 to 5,
    // which are already lowered once to 4.
    set_num(f.instances_Data_general, 14, 0);
    set_num(f.instances_Data_controls, 8, 1);  // a press lasts its tick
    h.tick();
    EXPECT_EQ(calls_of({"closemenu"}).size(), 1u);
    EXPECT_EQ(num(letter, 6), 2);
    EXPECT_EQ(num(letter, 0), 2);
    EXPECT_FLOAT_EQ(letter->x_scale, 0.96f) << "already shrinking in the closing tick";
    EXPECT_EQ(num(f.instances_Data_general, 3), -5);
    for (int k : {9, 10, 11, 12}) EXPECT_EQ(num(f.instances_Data_general_3, k), 4) << k << ": 5, and counted once";
    EXPECT_EQ(f.instances_Keki_Extension.newest->layer, &f.layers[1]);
    set_str(f.instances_Data_editor, 2, str_ingame);  // as "closemenu" leaves it
    // The letter survives the closing tick and 47 more ticks, and is destroyed in the tick after
    // those.
    h.tick(47);
    EXPECT_FALSE(destroyed(letter));
    h.tick();
    EXPECT_TRUE(destroyed(letter)) << "gone at 50";

    // The card closes by itself only in a tick in which number 8 of Data_general_3 is 200.
    set_str(f.instances_Data_editor, 2, str_levelintro);
    // The controls are released so that only the counter can close the card. calls_of reports only
    // the latest tick, which is why the earlier closemenu no longer shows.
    set_num(f.instances_Data_controls, 8, 0);
    set_num(f.instances_Data_general_3, 8, 199);
    h.tick();
    EXPECT_TRUE(calls_of({"closemenu"}).empty());
    set_num(f.instances_Data_general_3, 8, 200);
    h.tick();
    EXPECT_EQ(calls_of({"closemenu"}).size(), 1u);
}

TEST_F(TitleCard, ALetterLeavesByItsOwnDelay) {
    FrameObject* late = make(f.instances_Level_introtext);
    FrameObject* stuck = make(f.instances_Level_introtext);
    // The delay in number 8 drops by one each tick. The letter sets off in the tick where the
    // delay goes from 2 to 1. A letter that starts at 1 only drops to 0 and stays where it is.
    set_num(late, 8, 3);
    set_num(stuck, 8, 1);
    h.tick();
    EXPECT_EQ(num(late, 6), 0);
    h.tick();
    EXPECT_EQ(num(late, 8), 1);
    EXPECT_EQ(num(late, 6), 1) << "leaves in the tick its delay goes from 2 to 1";
    h.tick();
    EXPECT_EQ(num(late, 6), 2);
    EXPECT_EQ(num(late, 0), 2);
    EXPECT_EQ(num(stuck, 8), 0);
    EXPECT_EQ(num(stuck, 6), 0) << "a delay of 1 at the start never sends it off";
}

TEST_F(TitleCard, ChangedArtTextIsWrittenOncePerTick) {
    set_num(f.instances_Data_general, 9, 30);
    FrameObject* older = make(f.instances_Secret_art);
    FrameObject* newer = make(f.instances_Secret_art);
    FrameObject* same = make(f.instances_Secret_art);
    // Number 0 holds the text and number 1 the text last written. "same" already matches, so it is
    // not written.
    set_str(older, 0, RuntimeString("old"));
    set_str(newer, 0, RuntimeString("new"));
    set_str(same, 0, RuntimeString("same"));
    set_str(same, 1, RuntimeString("same"));
    h.clear_records();
    h.tick();
    // Only one writetext runs per tick, and it takes the newer object's text. The older object's
    // number 1 still takes its own text, so the next tick has nothing to write.
    EXPECT_EQ(calls_of({"clearletters", "writetext"}),
              (Strings{"clearletters(string arttext)", "writetext(string new, integer 0, integer 15, integer 15, "
                                                       "string arttext, boolean false, integer 3)"}));
    EXPECT_EQ(str(older, 1).str(), "old");
    h.tick();
    EXPECT_TRUE(calls_of({"clearletters", "writetext"}).empty());
}

}  // namespace
