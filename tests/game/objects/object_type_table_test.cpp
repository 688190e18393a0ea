// The generated object-type table: the totals the game's type tables state, the direction fill
// rule, the frame-image layout the once-per-class loading relies on, and the images the tables
// name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/objects/object_types.h"
#include "app/main_loop.h"

namespace {

const Direction* record_at(int type_id, int animation, int direction) {
    const AnimationTable* table = object_type(type_id).animations;
    // Gives null when the type has no animation table, or when the animation is past the count or
    // empty. The direction index is used as given.
    if (!table || animation >= table->count || !table->animations[animation]) return nullptr;
    return table->animations[animation]->directions[direction];
}

// The distinct records of a type, in frame-image order.
std::vector<const Direction*> own_records(const ObjectType& t) {
    // Several directions may point at one record, so the set drops repeats. Sorting by each
    // record's frame pointer then gives the order the records sit in the class's frame-image
    // slots.
    std::set<const Direction*> seen;
    for (int64_t a = 0; t.animations && a < t.animations->count; ++a)
        if (const Animation* animation = t.animations->animations[a])
            for (const Direction* d : animation->directions)
                if (d) seen.insert(d);
    std::vector<const Direction*> out(seen.begin(), seen.end());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->frames < b->frames; });
    return out;
}

std::vector<int> images_of(int type_id, int animation, int direction) {
    const ObjectType& t = object_type(type_id);
    const Direction* d = record_at(type_id, animation, direction);
    std::vector<int> out;
    // d->frames - t.frame_images is the record's first slot in the class. Each frame's image id is
    // read from image_ids at that slot plus the frame number, and no record gives an empty list.
    for (int f = 0; d && f < d->frame_count; ++f) out.push_back(t.image_ids[d->frames + f - t.frame_images]);
    return out;
}

TEST(ObjectTypeTable, HoldsTheTotalsTheTypeTablesState) {
    std::map<ObjectBase, int> bases;
    int box = 0, fine = 0, animations = 0, records = 0, standard_loops = 0;
    // Counts the base of every type; the rest of the loop runs for Active types only.
    for (const ObjectType& t : object_types) {
        ++bases[t.base];
        if (t.base != ObjectBase::Active) continue;
        (t.settings & type_box_collision ? box : fine) += 1;
        for (int64_t a = 0; a < t.animations->count; ++a) animations += t.animations->animations[a] != nullptr;
        for (const Direction* d : own_records(t)) {
            ++records;
            // A standard loop is a 3-frame record at speed 12 to 12 that goes back to frame 0 and
            // repeats endlessly (repeat -1).
            standard_loops += d->min_speed == 12 && d->max_speed == 12 && d->back_to == 0 && d->repeat == -1 &&
                              d->frame_count == 3;
        }
    }
    // 345 Active + 6 INI + 3 ListObject + 3 StringParser + 8 single-type bases make 365 types. Box
    // 284 + fine 61 also gives 345, so there is one collision kind per Active type.
    EXPECT_EQ(bases[ObjectBase::Active], 345);
    EXPECT_EQ(bases[ObjectBase::INI], 6);
    EXPECT_EQ(bases[ObjectBase::ListObject], 3);
    EXPECT_EQ(bases[ObjectBase::StringParser], 3);
    for (ObjectBase b : {ObjectBase::TileMap, ObjectBase::WindowControl, ObjectBase::EditObject, ObjectBase::Text,
                         ObjectBase::SurfaceObject, ObjectBase::ArrayObject, ObjectBase::SteamObject,
                         ObjectBase::KekiObject})
        EXPECT_EQ(bases[b], 1);
    EXPECT_EQ(box, 284);
    EXPECT_EQ(fine, 61);
    EXPECT_EQ(animations, 577);
    EXPECT_EQ(records, 11058);
    EXPECT_EQ(standard_loops, 10668);
}

TEST(ObjectTypeTable, EveryTypeHasItsNameAndEveryActiveClassItsOwnFrameSlots) {
    std::set<int> flags;
    std::set<Image**> slots;
    for (int id = first_object_type_id; id <= last_object_type_id; ++id) {
        const ObjectType& t = object_type(id);
        EXPECT_EQ(t.name, &object_name_constant(id)) << id;
        if (t.base != ObjectBase::Active) {
            EXPECT_EQ(t.animations, nullptr) << id;
            continue;
        }
        // Each class has its own images-loaded index, and each index is below
        // generated_class_count.
        EXPECT_TRUE(flags.insert(t.images_loaded_index).second) << id;
        EXPECT_LT(t.images_loaded_index, generated_class_count);
        // The records' frame arrays tile the class's slots: loading them in order fills each once.
        Image** next = t.frame_images;
        for (const Direction* d : own_records(t)) {
            EXPECT_EQ(d->frames, next) << id;
            next += d->frame_count;
        }
        EXPECT_EQ(next, t.frame_images + t.frame_count) << id;
        // No frame slot is shared between classes, so replacing a frame in one class leaves the
        // frames of every other class alone.
        for (uint32_t f = 0; f < t.frame_count; ++f) EXPECT_TRUE(slots.insert(t.frame_images + f).second) << id;
        for (uint32_t f = 0; f < t.frame_count; ++f) EXPECT_LT(t.image_ids[f], 3202) << id;
    }
}

// A direction without its own record takes the nearest one, counting round the 32 directions. When
// two records are equally near, the slot stays empty. For Level_decor, with records at 0, 8, 16
// and 24, direction 5 is 3 from 8 and takes it. Directions 4 and 28 are each 4 from two records,
// so they stay empty.
TEST(ObjectTypeTable, FillsEachDirectionWithTheNearestOwnRecord) {
    // type id, animation, direction asked, direction of the record found (-1: the slot is empty)
    const struct {
        int type_id, animation, direction, found;
    } cases[] = {
        {3, 0, 16, -1},   {3, 0, 15, 0},   {3, 0, 17, 0},                      // "Data_general": direction 0 only
        {81, 0, 8, -1},   {81, 0, 24, -1}, {81, 0, 9, 16}, {81, 1, 24, -1},    // "level": 0 and 16, then 8
        {71, 1, 19, 7},   {71, 1, 20, 0},                                      // "edge" animation 1: 0 to 7
        {203, 0, 13, 3},  {203, 0, 14, 24}, {203, 0, 27, 24}, {203, 0, 28, 31}, // "Prize": no slot empty
        {204, 0, 17, -1}, {204, 0, 16, 2},                                     // "Hud_prize": 0 to 2
        {320, 0, 4, -1},  {320, 0, 5, 8},  {320, 0, 28, -1},                   // "Level_decor": 0, 8, 16, 24
        {330, 0, 16, 2},  {330, 0, 17, 31},                                    // "Editor_number": 0-2, 31
        {334, 0, 18, 6},  {334, 0, 19, 31},                                    // "Hud_completionicon": 0-6, 31
        {246, 1, 20, 13}, {246, 1, 22, -1}, {246, 1, 23, 31},                  // "ControlIcon" animation 1
        {215, 9, 11, -1}, {215, 1, 25, -1},                                    // "customsprite"
        {5, 1, 31, 31},   {351, 0, 17, 17},                                    // sprite slots: all own
    };
    for (const auto& c : cases) {
        const Direction* d = record_at(c.type_id, c.animation, c.direction);
        // A found value of -1 expects no record at all. Otherwise the record found must carry the
        // given direction index.
        if (c.found < 0) {
            EXPECT_EQ(d, nullptr) << c.type_id << " " << c.animation << ":" << c.direction;
        } else {
            ASSERT_NE(d, nullptr) << c.type_id << " " << c.animation << ":" << c.direction;
            EXPECT_EQ(d->index, c.found) << c.type_id << " " << c.animation << ":" << c.direction;
        }
    }
}

TEST(ObjectTypeTable, KeepsTheRecordValuesAndImagesTheTablesGive) {
    // Type 223's record 0:1 has 13 frames, goes back to frame 10 and repeats endlessly. Type 258's
    // record 12:0 goes back to 6 with repeat 1.
    const Direction* victory = record_at(223, 0, 1);
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->frame_count, 13);
    EXPECT_EQ(victory->back_to, 10);
    EXPECT_EQ(victory->repeat, -1);
    const Direction* petal = record_at(258, 12, 0);
    ASSERT_NE(petal, nullptr);
    EXPECT_EQ(petal->back_to, 6);
    EXPECT_EQ(petal->repeat, 1);
    // A maximum speed of 0 is kept as given.
    EXPECT_EQ(record_at(246, 5, 0)->max_speed, 0);

    EXPECT_EQ(images_of(3, 0, 0), std::vector<int>{14});
    EXPECT_EQ(images_of(202, 0, 0), (std::vector<int>{1336, 1355, 1357}));
    EXPECT_EQ(images_of(256, 5, 0), (std::vector<int>{969, 1074, 1075, 1076, 1077, 1078, 1079, 1080}));
    // Image lists keep the order the tables give, unsorted.
    EXPECT_EQ(images_of(122, 5, 0), (std::vector<int>{666, 1103, 1107, 1106, 1105, 1108, 1109}));
    EXPECT_EQ(images_of(246, 1, 20), std::vector<int>{958});
    EXPECT_EQ(images_of(246, 11, 4), (std::vector<int>{723, 725, 726}));
    // customsprite 5:4 shows the same images as ControlIcon 11:4.
    EXPECT_EQ(images_of(215, 5, 4), images_of(246, 11, 4));
    EXPECT_EQ(images_of(215, 0, 8), (std::vector<int>{350, 349, 351}));

    std::vector<int> letter = images_of(46, 0, 0);
    ASSERT_EQ(letter.size(), 252u);
    // Repeated images are kept frame by frame: among the 252 frames, frame 181 shows the same
    // image as frame 2.
    EXPECT_EQ(letter[181], letter[2]);
    EXPECT_EQ(letter[251], letter[149]);

    std::vector<int> requirement = images_of(264, 0, 0), prizes = images_of(205, 0, 0);
    ASSERT_EQ(requirement.size(), 101u);
    // The last requirement image is also a prize image, and its first ten are those of type 277.
    EXPECT_EQ(requirement[100], prizes[151]);
    EXPECT_EQ(std::vector<int>(requirement.begin(), requirement.begin() + 10), images_of(277, 0, 0));

    std::vector<int> thumbnail = images_of(313, 0, 0);
    EXPECT_EQ(thumbnail[0], 3115);
    // The thumbnail starts with image 3115, and image 3114 then appears 319 times.
    EXPECT_EQ(std::count(thumbnail.begin(), thumbnail.end(), 3114), 319);

    const ObjectType& slot = object_type(302);  // "object143"
    ASSERT_EQ(slot.frame_count, 192u);
    const int placeholders[] = {350, 349, 351};
    // object143's 192 frames cycle the three placeholders by f % 3; frame 4, for example, is 349.
    for (uint32_t f = 0; f < slot.frame_count; ++f) EXPECT_EQ(slot.image_ids[f], placeholders[f % 3]);
}

TEST(ObjectTypeTable, CarriesEachTypesStartingSettings) {
    const ObjectType& data = object_type(3);  // "Data_general"
    ASSERT_EQ(data.number_count, 8);
    EXPECT_EQ(data.numbers[1].index, 3);
    // Each number setting holds a variable index and a value. Data_general's second one sets
    // variable 3 to -30.
    EXPECT_EQ(data.numbers[1].value, -30);
    ASSERT_EQ(data.string_count, 5);
    EXPECT_EQ(data.strings[0].text->size(), 69u);
    // The string is kept byte for byte: the last of its 69 bytes is compared as a raw byte value.
    EXPECT_EQ(uint8_t(data.strings[0].text->data()[68]), 0xFA);

    EXPECT_EQ(object_type(120).colour, 0xC5FFFFFFu);  // "Pausemenu_background"
    EXPECT_TRUE(object_type(120).settings & type_hidden);
    EXPECT_TRUE(object_type(152).settings & type_keeps_place);  // "Debug_symbol"
    EXPECT_TRUE(object_type(175).settings & type_starts_in_animation_3);
    // ControlIcon's starting direction 31 is the one its instances face at creation.
    EXPECT_EQ(object_type(246).direction, 31);
    // effect_music has two directions to choose from, and creation picks one with a single random
    // draw.
    ASSERT_EQ(object_type(284).direction_choice_count, 2);  // "effect_music"
    EXPECT_EQ(object_type(103).strings[1].text->view(), "l");  // "Title_l"
    EXPECT_FALSE(object_type(32).settings & type_variables);   // "String Parser - comma"
    EXPECT_TRUE(object_type(11).settings & type_hidden);       // "Debug_list"
}

}  // namespace
