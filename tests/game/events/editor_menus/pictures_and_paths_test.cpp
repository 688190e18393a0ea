// Kept in step every tick in the editor: sprite thumbnails on their buttons, the icon chooser's
// level numbers shown, paths facing their stored direction, and the hotbar reloaded on request
// when the level saved one.
#include <fstream>

#include "game/events/editor_tools/editor_tools_test.h"
#include "support/temp_folder.h"

namespace {

class PicturesAndPaths : public EditorToolTest {
protected:
    // A counter gives each written file a new name (level0.ld, level1.ld and so on).
    TempFolder dir;
    int files = 0;
    // The level data as a new file holding the text (a file already read is cached), loaded into
    // Ini_levels.
    void level_data(const std::string& text) {
        std::string path = dir.path() + "/level" + std::to_string(files++) + ".ld";
        std::ofstream(path) << text;
        ini_load(f.instances_Ini_levels, RuntimeString(path));
    }
    // The button and its thumbnail both carry the slot in number 1, the pair the reload works on.
    FrameObject* hotbar_slot(double slot) {
        FrameObject* button = make("Editor_hotbarbutton");
        set_num(button, 1, slot);
        set_num(make("Editor_thumbnail_hotbar"), 1, slot);
        return button;
    }
};

// A thumbnail's number 0 holds the fixed value of its button; the orphan holds a value that
// matches no live object.
TEST_F(PicturesAndPaths, SpriteThumbnailsSitOnTheirButtonsInTheSpriteChooser) {
    FrameObject* button = make("Editor_spritebutton", 40, 60);
    FrameObject* owned = make("Editor_thumbnail_sprite", 0, 0);
    set_num(owned, 0, fixed_value(button));
    FrameObject* orphan = make("Editor_thumbnail_sprite", 5, 5);
    set_num(orphan, 0, stale_value());
    h.tick();
    EXPECT_EQ(position_x(owned), 0) << "only in the sprite chooser";

    menu(str_spriteselect);
    h.tick();
    EXPECT_EQ(position_x(owned), 40);
    EXPECT_EQ(position_y(owned), 60);
    EXPECT_EQ(position_x(orphan), 5) << "a thumbnail whose button is gone stays";
}

TEST_F(PicturesAndPaths, TheIconChooserShowsItsLevelNumbersOnly) {
    FrameObject* chosen = make("Editor_levelnum");
    // Flag 1 marks the level number the chooser shows.
    set_flag(chosen, 1, true);
    FrameObject* other = make("Editor_levelnum");
    for (FrameObject* o : {chosen, other}) o->set_visible(false);
    h.tick();
    EXPECT_FALSE(chosen->flags & object_visible);
    menu(str_iconselect);
    h.tick();
    EXPECT_TRUE(chosen->flags & object_visible);
    EXPECT_FALSE(other->flags & object_visible);
}

TEST_F(PicturesAndPaths, PathsFaceTheirStoredDirection) {
    struct Case {
        double stored;
        int32_t direction;
    };
    // The expected directions are the stored number modulo 8: -1 gives 7 and 33 gives 1.
    for (const Case& c : {Case{5, 5}, Case{0, 0}, Case{-1, 7}, Case{33, 1}}) {
        FrameObject* path = make("path");
        path->set_direction(7, true);
        set_num(path, 13, c.stored);
        h.tick();
        EXPECT_EQ(path->get_direction(), c.direction) << c.stored;
        // Each path is destroyed before the next case, so every tick sees only one path.
        path->destroy();
    }
}

TEST_F(PicturesAndPaths, ARequestReloadsTheTenHotbarSlotsOnlyWhenTheLevelSavedThem) {
    hotbar_slot(0);
    hotbar_slot(9);
    // With saved=0 the request is dropped: no thumbnail is updated, yet the request is still
    // cleared.
    level_data("[hotbar]\nsaved=0\n");
    set_num(f.instances_Data_editor_4, 7, 1);
    h.tick();
    EXPECT_EQ(h.call_count("hotbar_updatethumbnail"), 0);
    EXPECT_EQ(num(f.instances_Data_editor_4, 7), 0) << "the request lasts one tick";

    level_data("[hotbar]\nsaved=1\n0target=rock\n9target=keke\n");
    set_num(f.instances_Data_editor_4, 7, 1);
    // Two ticks but only two updates, one per slot with a button, show that a request reloads
    // once.
    h.tick(2);
    ASSERT_EQ(h.call_count("hotbar_updatethumbnail"), 2) << "slots 0 and 9 have buttons, once";
    EXPECT_EQ(calls_of({"hotbar_updatethumbnail"}).size(), 2u);
    Strings slots;
    // Each call's first argument is the target and its last the slot, which gives pairs such as
    // "rock" with 0.
    for (const RecordedCall& c : h.calls)
        if (c.name == "hotbar_updatethumbnail") slots.push_back(c.args.front() + " " + c.args.back());
    EXPECT_EQ(slots, (Strings{"string rock integer 0", "string keke integer 9"}));
    EXPECT_EQ(num(f.instances_Data_editor_4, 7), 0);
}

}  // namespace
