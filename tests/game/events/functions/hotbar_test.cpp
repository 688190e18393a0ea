// Script functions of the editor's thumbnails and hotbar, called from scripts: the thumbnails
// they create, recolour, re-picture, show, hide and remove; the slots they fill, lock and empty.
#include <algorithm>

#include "audio/channels.h"
#include "game/events/script_function_test.h"

namespace {

// Fixture helpers that build the objects the hotbar functions search. A hotbar button and its
// pictures are paired by the slot in number 1 and by the held object's name in string 0.
class HotbarFunctions : public ScriptFunctionTest {
protected:
    // The four thumbnail kinds, in the order thumbnails() makes them. The last kind, the hotbar
    // picture, is the one MF_clearthumbnails('') leaves standing, so index 3 of a thumbnails()
    // result is always that picture.
    static constexpr const char* kinds[] = {"Editor_thumbnail_active", "Editor_thumbnail_level",
                                            "Editor_thumbnail_sprite", "Editor_thumbnail_hotbar"};
    // One thumbnail of each kind with the group and key.
    std::vector<FrameObject*> thumbnails(const char* group, const char* key, double owner = 0) {
        std::vector<FrameObject*> made;
        // Each kind gets the group in string 1, the key in string 2 and the owner in number 0, so
        // one script call can be checked against every kind at once.
        for (const char* kind : kinds) {
            FrameObject* t = make(kind);
            set_str(t, 1, RuntimeString(group));
            set_str(t, 2, RuntimeString(key));
            set_num(t, 0, owner);
            made.push_back(t);
        }
        return made;
    }
    // A hotbar slot: a button and its pictures.
    FrameObject* button(double slot, const char* name = "") {
        // Buttons are spaced by slot along x, so slot 2 sits at x 60 and y 400. A flair made for a
        // button can then be matched to that button by its x.
        FrameObject* b = make("Editor_hotbarbutton", int32_t(slot) * 30, 400);
        set_num(b, 1, slot);
        set_str(b, 0, RuntimeString(name));
        return b;
    }
    FrameObject* picture(double slot, const char* name = "") {
        FrameObject* p = make("Editor_thumbnail_hotbar");
        set_num(p, 1, slot);
        set_str(p, 0, RuntimeString(name));
        return p;
    }
    // Only the visible flag is read, and rgb keeps the low 24 bits, so the top byte of the colour
    // never affects a comparison.
    static bool visible(FrameObject* o) { return o->flags & object_visible; }
    static uint32_t rgb(FrameObject* o) { return o->colour & 0xFFFFFF; }
};

TEST_F(HotbarFunctions, AThumbnailShowsItsPictureInItsPaletteColour) {
    TestPalette palette(f);
    write_png("Data/Sprites/thumb.png", 3, 1, 0xFF0000FFu);
    // The arguments are folder, file, frame, x, y, layer, two palette coordinates, three numbers,
    // group and key. The single result is the new thumbnail's handle as "number ...", and
    // substr(7) drops that prefix.
    Strings r = h.results("MF_thumbnail('Sprites/', 'thumb', 0, 100, 50, 1, -3, 2.7, 7, 8, 'grp', 'key')");
    ASSERT_EQ(r.size(), 1u);
    FrameObject* t = f.instances_Editor_thumbnail_active.newest;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(object_from_fixed(std::stod(r[0].substr(7))), t);
    EXPECT_EQ(position_x(t), 100);
    EXPECT_EQ(position_y(t), 50);
    EXPECT_EQ(t->layer, &f.layers[1]);
    // The palette arguments -3 and 2.7 land on cell (0, 2), so they are brought into range and cut
    // to whole numbers.
    EXPECT_EQ(rgb(t), TestPalette::colour(0, 2));
    EXPECT_EQ(frame_width(t, 0, 0, 0), 3);
    // The layer argument 1 and the two numbers 7 and 8 fill numbers 0 to 2, and numbers 3 and 4
    // start at zero.
    const double numbers[] = {1, 7, 8, 0, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(num(t, k), numbers[k]) << k;
    EXPECT_EQ(str(t, 0), "thumb");
    EXPECT_EQ(str(t, 1), "grp");
    EXPECT_EQ(str(t, 2), "key");

    // Number 4 comes from the sixth argument. Traced here, 0 and 3 give 1, 1 gives 0, and 1.5
    // gives 0.5.
    const std::pair<double, double> owners[] = {{0, 1}, {3, 1}, {1, 0}, {1.5, 0.5}};
    for (const auto& [owner, expected] : owners) {
        h.run_script("MF_thumbnail('Sprites/', 'thumb', 0, 0, 0, " + lua_number(owner) + ", 0, 0, 0, 0, '', '')");
        EXPECT_EQ(num(f.instances_Editor_thumbnail_active.newest, 4), expected) << owner;
    }
    int count = f.instances_Editor_thumbnail_active.instance_count();
    // A folder that climbs out of the game folder is refused and logged, but the thumbnail is
    // still made, only without its picture.
    std::string log = logged([&] { h.run_script("MF_thumbnail('../../', 'thumb', 0, 0, 0, 1, 0, 0, 0, 0, '', '')"); });
    EXPECT_TRUE(has(log, "Refused the file name \"./Data\\../../thumb.png\": it would leave the game folder")) << log;
    EXPECT_EQ(f.instances_Editor_thumbnail_active.instance_count(), count + 1);  // made, without the picture
    // Leaving out the group and key fails with a type error before anything is made, which is why
    // the count stays at count + 1.
    EXPECT_NE(h.results("MF_thumbnail('Sprites/', 'thumb', 0, 0, 0, 1, 0, 0, 0, 0)")[0].find("string expected"),
              std::string::npos);
    EXPECT_EQ(f.instances_Editor_thumbnail_active.instance_count(), count + 1);  // nothing half made
}

TEST_F(HotbarFunctions, ThumbnailPicturesAndColoursChangeByKey) {
    TestPalette palette(f);
    std::vector<FrameObject*> keyed = thumbnails("g", "k"), other = thumbnails("g", "other");
    for (FrameObject* t : other) t->set_colour(0x123456);
    // Only thumbnails with key 'k' are recoloured, of all four kinds. The arguments 4.5 and 1 pick
    // palette cell (4, 1), while the 'other' key keeps its set colour.
    h.run_script("MF_thumbnail_updatecolour('k', 4.5, 1)");
    for (FrameObject* t : keyed) EXPECT_EQ(rgb(t), TestPalette::colour(4, 1)) << t->get_name()->view();
    for (FrameObject* t : other) EXPECT_EQ(rgb(t), 0x123456u);

    write_png("Data/Thumbs/new.png", 6, 1, 0xFF00FF00u);
    write_png("Data/Thumbs/turned.png", 2, 1, 0xFF00FF00u);
    // updatesprite reaches objects by key, while loadimage reaches one object by its handle and
    // also leaves that object's forced frame at 0.
    h.run_script("MF_thumbnail_updatesprite('k', 'Data/Thumbs/new.png')");
    EXPECT_EQ(frame_width(keyed[0], 0, 0, 0), 6);
    h.run_script("MF_thumbnail_loadimage(" + arg(other[0]) + ", 0, 0, 'Data/Thumbs/turned.png')");
    EXPECT_EQ(frame_width(other[0], 0, 0, 0), 2);
    EXPECT_EQ(static_cast<Active*>(other[0])->forced_frame, 0);
    // The image pointer is kept so the refused paths, a stale handle, handle 0 and an object of
    // another kind can be shown to leave the keyed picture untouched.
    Image* kept = frame_image(keyed[0], 0, 0, 0);
    std::string log = logged([&] {
        h.run_script("MF_thumbnail_updatesprite('k', '../new.png')");
        h.run_script("MF_thumbnail_loadimage(" + arg(other[0]) + ", 0, 0, 'Data/../../new.png')");
        for (const std::string& value : {lua_number(stale_value()), std::string("0"), arg(f.instances_Ini_save.newest)})
            h.run_script("MF_thumbnail_loadimage(" + value + ", 0, 0, 'Data/Thumbs/new.png')");
    });
    EXPECT_EQ(frame_image(keyed[0], 0, 0, 0), kept);
    EXPECT_TRUE(has(log, "Refused the file name \"../new.png\"")) << log;
    EXPECT_TRUE(has(log, "Refused the file name \"Data/../../new.png\"")) << log;
}

TEST_F(HotbarFunctions, TheOldestThumbnailEndsInFront) {
    FrameObject* made[] = {make("Editor_thumbnail_active"), make("Editor_thumbnail_active"), make("Editor_thumbnail_active")};
    // Afterwards the first thumbnail made is last in its layer's list, and the three appear in
    // reverse order of making.
    h.run_script("MF_thumbnail_tofront_hack()");
    Layer* layer = made[0]->layer;
    EXPECT_EQ(layer->last(), made[0]);
    EXPECT_EQ(layer->last()->prev, made[1]);
    EXPECT_EQ(layer->last()->prev->prev, made[2]);
}

TEST_F(HotbarFunctions, ThumbnailsAreRemovedByOwnerAndByGroup) {
    std::vector<FrameObject*> owned = thumbnails("a", "", 5), others = thumbnails("a", "", 6);
    // Owners sit in number 0, and every kind with owner 5 goes, while owner 6 is kept.
    h.run_script("MF_clearthumbnail_withowner(5)");
    for (FrameObject* t : owned) EXPECT_TRUE(destroyed(t)) << t->get_name()->view();
    for (FrameObject* t : others) EXPECT_FALSE(destroyed(t)) << t->get_name()->view();

    std::vector<FrameObject*> tutorial = thumbnails("tutorial", ""), menu = thumbnails("menu", "");
    // The tutorial arrows are removed only by the 'tutorial' group, not by 'menu'.
    FrameObject* arrows[] = {make("Tutorial_arrow_base"), make("Tutorial_arrow_side")};
    h.run_script("MF_clearthumbnails('menu')");
    for (FrameObject* t : menu) EXPECT_TRUE(destroyed(t));
    for (FrameObject* t : tutorial) EXPECT_FALSE(destroyed(t));
    for (FrameObject* a : arrows) EXPECT_FALSE(destroyed(a));
    h.run_script("MF_clearthumbnails('tutorial')");
    for (FrameObject* t : tutorial) EXPECT_TRUE(destroyed(t));
    for (FrameObject* a : arrows) EXPECT_TRUE(destroyed(a));
    h.run_script("MF_clearthumbnails('')");  // every list thumbnail; the hotbar's pictures stay
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(destroyed(others[k]));
    EXPECT_FALSE(destroyed(others[3]));
}

TEST_F(HotbarFunctions, ThumbnailsAreShownAndHiddenByGroup) {
    std::vector<FrameObject*> a = thumbnails("a", ""), b = thumbnails("b", "");
    struct Case {
        const char* call;
        bool a_visible, b_visible;
    };
    // The cases run in order, so each one starts from the state the last one left. The empty group
    // reaches both groups. A value of 2 changes nothing, as b stays shown, while 0 hides and 1
    // shows.
    const Case cases[] = {
        {"MF_visible_thumbnail('a', 0)", false, true}, {"MF_visible_thumbnail('', 2)", false, true},
        {"MF_visible_thumbnail('', 0)", false, false}, {"MF_visible_thumbnail('b', 1)", false, true},
        {"MF_visible_thumbnail('a', 0.5)", false, true}, {"MF_visible_thumbnail('', 1)", true, true},
    };
    for (const Case& c : cases) {
        h.run_script(c.call);
        for (FrameObject* t : a) EXPECT_EQ(visible(t), c.a_visible) << c.call;
        for (FrameObject* t : b) EXPECT_EQ(visible(t), c.b_visible) << c.call;
    }
}

TEST_F(HotbarFunctions, SlotsAreFilledUnlessLockedAndEmptied) {
    FrameObject* one = button(1);
    FrameObject* pictures[] = {picture(1), picture(1)};
    FrameObject* locked = button(2, "keke");
    FrameObject* locked_picture = picture(2, "keke");
    // Flag 15 locks a slot, so adding to slot 2 must leave its button and picture alone.
    set_flag(locked, 15, true);
    FrameObject* bare = button(3, "rock");  // no picture

    // Slot 1 takes the name in string 0 and the third argument in number 2, and number 3 is set to
    // 0.
    h.run_script("MF_addquickbar(1, 'baba', 4)");
    EXPECT_EQ(str(one, 0), "baba");
    EXPECT_EQ(num(one, 2), 4);
    EXPECT_EQ(num(one, 3), 0);
    for (FrameObject* p : pictures) {
        EXPECT_EQ(str(p, 0), "baba");  // two pictures, one button: both take its name
        EXPECT_TRUE(visible(p));
    }
    ASSERT_EQ(h.calls.size(), 1u);
    // Exactly one script call follows, naming the object, the newest picture of the slot
    // (pictures[1]) and the slot as an integer.
    EXPECT_EQ(h.calls[0].text(), "hotbar_updatethumbnail(string baba, number " +
                                     h.results(arg(pictures[1]))[0].substr(7) + ", integer 1)");
    h.clear_records();
    // A locked slot, a slot with no picture and slot 9 with no button at all each change nothing
    // and make no script call.
    h.run_script("MF_addquickbar(2, 'wall', 1) MF_addquickbar(3, 'wall', 1) MF_addquickbar(9, 'wall', 1)");
    EXPECT_TRUE(h.calls.empty());
    EXPECT_EQ(str(locked, 0), "keke");
    EXPECT_EQ(str(locked_picture, 0), "keke");
    EXPECT_EQ(str(bare, 0), "rock");

    // Slot 7 has no button. Neither call may touch slot 3's button.
    h.run_script("MF_hotbar_empty(3) MF_hotbar_empty(7)");
    EXPECT_EQ(str(bare, 0), "rock");  // no picture: left alone
    // Emptying clears the name, sets numbers 3 and 4 to -1 and hides every picture of the slot.
    h.run_script("MF_hotbar_empty(1)");
    EXPECT_EQ(str(one, 0), "");
    EXPECT_EQ(num(one, 3), -1);
    EXPECT_EQ(num(one, 4), -1);
    for (FrameObject* p : pictures) {
        EXPECT_EQ(str(p, 0), "");
        EXPECT_FALSE(visible(p));
    }
}

TEST_F(HotbarFunctions, RemovingAnObjectEmptiesEverySlotThatHoldsIt) {
    FrameObject* a = button(1, "baba");
    FrameObject* a_picture = picture(1, "baba");
    FrameObject* b = button(2, "baba");
    FrameObject* b_picture = picture(2, "baba");
    FrameObject* c = button(3, "keke");
    FrameObject* c_picture = picture(3, "keke");
    FrameObject* d = button(4, "baba");  // no picture
    set_num(a, 2, 5);
    set_num(d, 2, 5);
    for (FrameObject* o : {a, b}) {
        set_num(o, 3, 6);
        set_num(o, 4, 7);
    }
    // Only slots whose button has a picture are emptied, and emptying also zeroes number 2. Slot 4
    // has no picture, so it keeps both its name and its 5.
    h.run_script("MF_removequickbar('baba')");
    for (FrameObject* emptied : {a, b}) {
        EXPECT_EQ(str(emptied, 0), "");
        EXPECT_EQ(num(emptied, 3), -1);
        EXPECT_EQ(num(emptied, 4), -1);
        EXPECT_EQ(num(emptied, 2), 0);
    }
    for (FrameObject* p : {a_picture, b_picture}) {
        EXPECT_FALSE(visible(p));
        EXPECT_EQ(str(p, 0), "");
    }
    EXPECT_EQ(str(c, 0), "keke");
    EXPECT_TRUE(visible(c_picture));
    EXPECT_EQ(str(d, 0), "baba");
    EXPECT_EQ(num(d, 2), 5);
}

TEST_F(HotbarFunctions, LockingASlotFlashesItsButtonsAndClicks) {
    FrameObject* buttons[] = {button(2), button(2)};
    button(3);
    // Channel 2 is cleared first so that the sound the lock plays there can be read afterwards.
    game_channels[2] = GameChannel{};
    h.run_script("MF_hotbar_lock(2, 1)");
    // Both buttons of slot 2 get number 2 set to 1, and each gets its own flair, which makes two
    // flairs.
    for (FrameObject* b : buttons) EXPECT_EQ(num(b, 2), 1);
    ASSERT_EQ(f.instances_Editor_flair.instance_count(), 2);
    // The newest button's flair is made first, and moves to layer 2.
    FrameObject* first = f.instances_Editor_flair.slots[1].instance;
    FrameObject* second = f.instances_Editor_flair.slots[2].instance;
    EXPECT_EQ(first->layer, &f.layers[2]);
    EXPECT_EQ(position_x(first), position_x(buttons[1]));
    EXPECT_EQ(second->layer, buttons[0]->layer);
    std::vector<int32_t> locks;
    for (const char* name : {"editor_lock1", "editor_lock2", "editor_lock3", "editor_lock4"})
        locks.push_back(lookup_sound(RuntimeString(name)).id);
    // The click is any one of the four editor_lock sounds, so the test only asks that the sound
    // played is among them.
    EXPECT_NE(std::find(locks.begin(), locks.end(), game_channels[2].sound_id), locks.end());
    game_channels[2] = GameChannel{};
    h.run_script("MF_hotbar_lock(8, 1)");  // no such slot: nothing, not even the click
    EXPECT_EQ(game_channels[2].sound_id, 0);
    EXPECT_EQ(f.instances_Editor_flair.instance_count(), 2);
}

TEST_F(HotbarFunctions, PickingAnObjectUpdatesTheHotbarAndTheCursor) {
    // The editor group is switched on so the cursor's preview loop is reached, and the records are
    // cleared so only this pick's calls are counted.
    f.group_editor = 1;
    FrameObject* preview = make("Editor_preview_icon");
    h.clear_records();
    h.run_script("MF_pickobject('baba')");
    // Picking sets number 7 of the editor data to 10 and gives the level placer the object's name.
    EXPECT_EQ(num(f.instances_Data_editor, 7), 10);
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), "baba");
    // The hotbar queue carries the picked object (its slots are elsewhere).
    EXPECT_EQ(str(f.instances_Data_editor_4, 0), "baba");
    // The cursor's loop shows the picked object in its preview.
    ASSERT_EQ(h.call_names(), std::vector<std::string>{"updatecursorthumbnail"});
    EXPECT_EQ(h.calls[0].args[0], "string baba");
    // The second argument is the handle of the preview icon made above.
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[0].args[1].substr(7))), preview);
}

}  // namespace
