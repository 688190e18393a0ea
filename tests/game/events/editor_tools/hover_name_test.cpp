// The editor's name line: a hovered level icon, path or special object is shown, and the level's
// own name comes back once, in the form its map id and edition call for.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

// Fixture that reads back what the name line was asked to display.
class HoverName : public EditorToolTest {
protected:
    // Collects the text of each displaylevelname call in order, then empties h.calls, so every
    // check sees only the calls since the previous one.
    Strings shown() {
        Strings out;
        for (const RecordedCall& c : h.calls)
            if (c.name == "displaylevelname") out.push_back(c.text());
        h.calls.clear();
        return out;
    }
    // The recorded form of a displaylevelname call: the shown text and a second string, followed
    // by fixed trailing arguments.
    static std::string display(const std::string& text, const std::string& second) {
        return "displaylevelname(string " + text + ", string " + second + ", nil, string editorname, nil, nil, boolean true)";
    }
};

TEST_F(HoverName, AHoveredLevelIconIsShownUntilTheCursorLeavesIt) {
    set_str(f.instances_Data_general, 3, RuntimeString("Garden"));
    set_str(f.instances_Data_general, 2, RuntimeString("7level"));
    // The icon's number 4 holds its name and number 3 its id; the level itself is Garden with id
    // 7level.
    FrameObject* icon = place("level", 1, 1, 0);
    set_str(icon, 4, RuntimeString("Pond"));
    set_str(icon, 3, RuntimeString("3level"));
    cursor_at(1, 1);
    h.tick(2);
    // The name and id combine as "Pond (3level)"; the id is also passed alone. There is one
    // display per tick over the icon.
    EXPECT_EQ(shown(), (Strings{display("Pond (3level)", "3level"), display("Pond (3level)", "3level")}));
    cursor_at(2, 1);
    h.tick(2);
    // Two ticks away from the icon give a single restore.
    EXPECT_EQ(shown(), (Strings{display("Garden (7level)", "7level")})) << "restored once";
}

TEST_F(HoverName, TheLevelsNameComesBackInTheFormItsIdAndEditionCallFor) {
    // With an empty id only "Garden" is shown; with edition "n" the id is passed but not added to
    // the text; the tutorial and the flag being off show nothing.
    struct Case {
        const char* id;
        const char* edition;
        double tutorial;
        Strings expected;
        // Defaults to true, so only the last case sets it off.
        bool shown = true;  // the line shows a hovered object (flag 1)
    } cases[] = {
        {"", "release", 0, {display("Garden", "")}},
        {"7level", "n", 0, {display("Garden", "7level")}},
        {"7level", "release", 1, {}},
        {"7level", "n", 0, {}, false},
    };
    set_str(f.instances_Data_general, 3, RuntimeString("Garden"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.edition);
        set_str(f.instances_Data_general, 2, RuntimeString(c.id));
        set_str(f.instances_Data_general, 5, RuntimeString(c.edition));
        set_num(f.instances_Data_editor_4, 22, c.tutorial);
        set_flag(f.instances_Data_editor, 1, c.shown);
        h.tick();
        EXPECT_EQ(shown(), c.expected);
        // The flag is cleared after the tick in every case, even when nothing was shown.
        EXPECT_FALSE(flag(f.instances_Data_editor, 1));
    }
}

TEST_F(HoverName, AHoveredPathShowsItsDetailsFromTheScripts) {
    FrameObject* path = place("path", 1, 1, 0);
    // String 5 and numbers 12, 13 and 15 of the path reach getpathdetails in that order:
    // object003, 1, 2, 4.
    set_str(path, 5, RuntimeString("object003"));
    set_num(path, 12, 1);
    set_num(path, 13, 2);
    set_num(path, 15, 4);
    // getpathdetails answers 'gate 2', which becomes both strings of the display.
    h.answer("getpathdetails", {"'gate 2'"});
    cursor_at(1, 1);
    h.tick();
    EXPECT_EQ(calls_of({"getpathdetails"}), (Strings{"getpathdetails"}));
    EXPECT_EQ(args_of("getpathdetails"), (Strings{"string object003", "integer 1", "integer 2", "integer 4"}));
    EXPECT_EQ(shown(), (Strings{display("gate 2", "gate 2")}));
}

// A special object shows its name; like a path, it gives the line back to the level's name once
// the cursor leaves it.
TEST_F(HoverName, AHoveredSpecialObjectOrPathGivesTheLineBackWhenLeft) {
    set_str(f.instances_Data_general, 3, RuntimeString("Garden"));
    // With an empty id, the restored line is "Garden" with an empty second string.
    set_str(f.instances_Data_general, 2, RuntimeString(""));
    FrameObject* special = place("specialobject", 1, 1, 0);
    set_str(special, 5, RuntimeString("bell"));
    // The path stands at 3,1, so cells 2 and 4 hold nothing.
    place("path", 3, 1, 0);
    h.answer("getpathdetails", {"'gate 2'"});
    cursor_at(1, 1);
    h.tick();
    EXPECT_EQ(shown(), (Strings{display("bell", "bell")}));
    // Trace: x=2 leaves the bell and restores Garden once; x=3 shows gate 2 on both ticks; x=4
    // restores Garden once.
    for (int x : {2, 3, 4}) {
        cursor_at(x, 1);
        h.tick(2);
        EXPECT_EQ(shown(), x == 3 ? (Strings{display("gate 2", "gate 2"), display("gate 2", "gate 2")})
                                  : (Strings{display("Garden", "")})) << x;
    }
}

}  // namespace
