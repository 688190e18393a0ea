// Creating the object types by table slot and by name, and what each new instance starts with.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/objects/object_create_functions.h"
#include "game/objects/object_types.h"
#include "objects/active.h"
#include "game/objects/create_by_name.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/ini.h"
#include "objects/keki_object.h"
#include "objects/random.h"
#include "objects/tile_map.h"
#include "render/bitmap_font.h"
#include "render/image_bank.h"
#include "runtime/fixed_value.h"
#include "frame/frame_object.h"
#include "app/main_loop.h"
#include "support/temp_folder.h"

// This test program's allocation functions: while `allocations_fail` is set, every allocation
// through operator new fails, so a test can make a step of a create function throw.
namespace {
// Checked on every allocation by allocate. A test sets it around one call and clears it before its
// checks, since the test framework allocates as well.
std::atomic<bool> allocations_fail{false};

void* allocate(std::size_t size) {
    if (allocations_fail.load(std::memory_order_relaxed)) throw std::bad_alloc();
    // A zero-byte request still asks malloc for one byte, so operator new does not return null for
    // size 0.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms go through the same allocate and turn its exception into null, so they also
// fail while the flag is set.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
// Every replaced delete form frees with free, which pairs it with the malloc in allocate.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Disposer {
    // Instances are ended with dispose rather than delete. The failing-construction test sees a
    // disposed Active's storage come back as the head of active_pool.
    void operator()(FrameObject* instance) const { instance->dispose(); }
};
using Instance = std::unique_ptr<FrameObject, Disposer>;

Instance create(int type_id, int32_t x = 10, int32_t y = 20) {
    // The table is indexed from first_object_type_id, and a null entry gives an empty Instance
    // instead of a call.
    ObjectCreateFunc create = object_create_table[type_id - first_object_type_id];
    return Instance(create ? create(x, y) : nullptr);
}

// The create function is found through the name lookup, and the instance is placed at 0, 0.
Instance create_by_name(const char* name) {
    ObjectCreateFunc create = lookup_create_function(RuntimeString(name));
    return Instance(create ? create(0, 0) : nullptr);
}

bool is_on_base(FrameObject* instance, ObjectBase base) {
    switch (base) {
    // Each case casts to the base's class, and a null result converts to false. A value outside
    // the listed enumerators also gives false.
    case ObjectBase::Active: return dynamic_cast<Active*>(instance);
    case ObjectBase::TileMap: return dynamic_cast<TileMap*>(instance);
    case ObjectBase::WindowControl: return dynamic_cast<WindowControl*>(instance);
    case ObjectBase::ListObject: return dynamic_cast<ListObject*>(instance);
    case ObjectBase::StringParser: return dynamic_cast<StringParser*>(instance);
    case ObjectBase::INI: return dynamic_cast<INI*>(instance);
    case ObjectBase::EditObject: return dynamic_cast<EditObject*>(instance);
    case ObjectBase::Text: return dynamic_cast<Text*>(instance);
    case ObjectBase::SurfaceObject: return dynamic_cast<SurfaceObject*>(instance);
    case ObjectBase::ArrayObject: return dynamic_cast<ArrayObject*>(instance);
    case ObjectBase::SteamObject: return dynamic_cast<SteamObject*>(instance);
    case ObjectBase::KekiObject: return dynamic_cast<KekiObject*>(instance);
    }
    return false;
}

// The frame-image slot of a class's record (animation, direction, frame).
Image*& frame_slot(int type_id, int animation, int direction, int frame) {
    // Returns a reference into the type's shared animation table, not into an instance. Writing
    // through it changes that frame for every instance of the type.
    return object_type(type_id).animations->animations[animation]->directions[direction]->frames[frame];
}

class ObjectCreation : public ::testing::Test {
protected:
    // Every test starts from reset_globals, the same call the sprite-slot test uses as a restart
    // to bind its placeholder images again.
    void SetUp() override { reset_globals(); }
};

TEST_F(ObjectCreation, EveryTypeComesFromItsSlotAndItsNameWithTheTablesStartingState) {
    for (int id = first_object_type_id; id <= last_object_type_id; ++id) {
        const ObjectType& t = object_type(id);
        std::string name = object_name_constant(id).str();
        SCOPED_TRACE(name);
        std::string upper = name;
        // Lookup must ignore case: the upper-cased name has to find the same table entry as the
        // name itself.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        ObjectCreateFunc by_slot = object_create_table[id - first_object_type_id];
        EXPECT_EQ(lookup_create_function(RuntimeString(name)), by_slot);
        EXPECT_EQ(lookup_create_function(RuntimeString(upper)), by_slot);
        ASSERT_NE(by_slot, nullptr);
        if (id == 310) continue;  // "Keki Extension" starts the level client: its own test below
        Instance instance = create(id, 10, 20);
        ASSERT_NE(instance, nullptr);
        EXPECT_TRUE(is_on_base(instance.get(), t.base));
        EXPECT_EQ(instance->type_id, id);
        EXPECT_EQ(instance->get_name(), &object_name_constant(id));
        EXPECT_EQ(instance->x, 10);
        EXPECT_EQ(instance->y, 20);
        // An instance starts visible unless its type is hidden. It follows the field unless its
        // type keeps its place.
        EXPECT_EQ(bool(instance->flags & object_visible), !(t.settings & type_hidden));
        EXPECT_EQ(bool(instance->flags & object_follows_field), !(t.settings & type_keeps_place));
        EXPECT_EQ(instance->colour, t.colour);
        if (t.base == ObjectBase::Active) {
            auto* sprite = dynamic_cast<Active*>(instance.get());
            ASSERT_NE(sprite, nullptr);
            // Creating an Active binds each frame slot of its type to the image that the slot's id
            // names.
            for (uint32_t f = 0; f < t.frame_count; ++f) ASSERT_EQ(t.frame_images[f], get_image(t.image_ids[f]));
            EXPECT_EQ(sprite->animations, t.animations);
            EXPECT_TRUE(sprite->active_flags & active_transparent);
            // A type flagged to start in animation 3 both shows and forces animation 3. Other
            // types show 0 with no forced animation (-1), and the chosen animation is 0 either
            // way.
            bool starts_in_3 = t.settings & type_starts_in_animation_3;
            EXPECT_EQ(sprite->chosen_animation, 0);
            EXPECT_EQ(sprite->current_animation, starts_in_3 ? 3 : 0);
            EXPECT_EQ(sprite->forced_animation, starts_in_3 ? 3 : -1);
            EXPECT_EQ(bool(sprite->shape.flags & shape_box_only), bool(t.settings & type_box_collision));
            ASSERT_NE(sprite->direction_record, nullptr);
            // The first image shown is frame 0 of the direction record picked at creation.
            EXPECT_EQ(sprite->frame_image, sprite->direction_record->frames[0]);
        }
        ASSERT_EQ(instance->variables != nullptr, bool(t.settings & type_variables));
        if (!instance->variables) continue;
        // Counting non-zero values checks both that each listed setting was applied and that no
        // other value was set. For Data_general, its 8 listed numbers must give exactly 8 non-zero
        // values.
        int numbers_set = 0, strings_set = 0;
        for (double v : instance->variables->values) numbers_set += v != 0;
        for (const RuntimeString& s : instance->variables->strings) strings_set += s.size() != 0;
        EXPECT_EQ(numbers_set, t.number_count);
        EXPECT_EQ(strings_set, t.string_count);
        // Each listed setting must land at its own index with its own value.
        for (const NumberSetting& n : std::span(t.numbers, t.number_count))
            EXPECT_EQ(instance->variables->values[n.index], n.value);
        for (const StringSetting& s : std::span(t.strings, t.string_count))
            EXPECT_EQ(instance->variables->strings[s.index], *s.text);

    }
}

TEST_F(ObjectCreation, ByNameFindsWholeNamesOnly) {
    Instance slot = create_by_name("object143");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->type_id, 302);
    // Each temporary Instance is disposed at the end of its statement.
    EXPECT_EQ(create_by_name("object000")->type_id, 5);
    EXPECT_EQ(create_by_name("object155")->type_id, 351);
    // Only whole names match. A prefix, a longer name, an empty name or a doubled space inside all
    // find nothing.
    for (const char* name : {"", "obj", "object", "object1430", "object14", "Tile  Map", "nothing at all"})
        EXPECT_EQ(lookup_create_function(RuntimeString(name)), nullptr) << '"' << name << '"';
}

// A picture file for replace_frame.
RuntimeString write_picture(const TempFolder& folder) {
    // This is a 2x2 picture with 4 bytes per pixel, so each row is 2 × 4 = 8 bytes, the stride
    // passed below.
    std::string file = folder.path() + "/unit.png";
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    EXPECT_NE(stbi_write_png(file.c_str(), 2, 2, 4, pixels, 8), 0);
    return RuntimeString(file);
}

TEST_F(ObjectCreation, ASpriteSlotFetchesItsImagesOncePerRestartAndKeepsReplacedFrames) {
    const int object042 = 138, object043 = 170;
    TempFolder folder;
    RuntimeString picture = write_picture(folder);
    Instance first = create(object042);
    Instance other = create(object043);
    // Before any replacement, the slot types show the placeholder images in their frames.
    EXPECT_EQ(frame_slot(object042, 0, 5, 1), get_image(349));
    EXPECT_EQ(frame_slot(object042, 1, 31, 2), get_image(351));
    static_cast<Active*>(first.get())->replace_frame(picture, 0, 5, 1, 0, 0, 0, 0, 0);
    Image* replaced = frame_slot(object042, 0, 5, 1);
    EXPECT_NE(replaced, get_image(349));
    // The replacement touches only object042's table, so object043, another slot type, still shows
    // its placeholder.
    EXPECT_EQ(frame_slot(object043, 0, 5, 1), get_image(349));  // another slot type keeps its frames

    Instance second = create(object042);
    // Creating a second object042 does not fetch the images again, so the replaced frame stays.
    EXPECT_EQ(frame_slot(object042, 0, 5, 1), replaced);  // no second fetch
    auto* turned = static_cast<Active*>(second.get());
    // Turning to direction 5 and forcing frame 1 reaches the replaced slot, so this instance shows
    // the new image.
    turned->set_direction(5, false);
    turned->force_frame(1);
    EXPECT_EQ(turned->frame_image, replaced);

    reset_globals();  // a restart binds the placeholders again
    Instance after = create(object042);
    // After the restart, the placeholder is fetched again over the replaced frame.
    EXPECT_EQ(frame_slot(object042, 0, 5, 1), get_image(349));
}

TEST_F(ObjectCreation, ASpriteSlotCyclesItsPlaceholdersAndATitleIntroPlaysAnimation3Once) {
    auto* slot = static_cast<Active*>(create_object000(0, 0));
    Instance slot_owner(slot);
    std::vector<Image*> shown{slot->frame_image};
    // Only changes of image are recorded, which gives the order the placeholders cycle in. By the
    // 100/speed rule used below, speed 12 holds each frame about 8.3 ticks, so 40 updates show
    // four changes.
    for (int tick = 0; tick < 40; ++tick) {
        slot->update();
        if (slot->frame_image != shown.back()) shown.push_back(slot->frame_image);
    }
    EXPECT_EQ(shown, (std::vector<Image*>{get_image(350), get_image(349), get_image(351), get_image(350),
                                          get_image(349)}));

    auto* intro = static_cast<Active*>(create_Intro_gamejam(0, 0));
    Instance intro_owner(intro);
    int ticks_in_3 = 0;
    // Updates until animation 3 ends. The cap of 200 ticks makes an animation that never ends fail
    // the check below instead of hanging.
    for (int tick = 0; tick < 200 && intro->current_animation == 3; ++tick, ++ticks_in_3) intro->update();
    EXPECT_EQ(intro->current_animation, 0);
    EXPECT_EQ(intro->forced_animation, -1);
    EXPECT_GE(ticks_in_3, 8 * 100 / 20 - 2);  // 8 frames at speed 20
}

TEST_F(ObjectCreation, ASpriteWhoseConstructionFailsLeavesNoInstanceBehind) {
    const int data_general = 3;  // an Active type with a variables block
    // The temporary is disposed when the statement ends, which leaves its storage at the head of
    // the pool.
    create(data_general);        // made and given back: the next one takes the same storage
    void* storage = active_pool.free_head;
    ASSERT_NE(storage, nullptr);
    // Emptying the variables pool's free list makes the variables block need new storage, and that
    // allocation is the step made to throw.
    object_variables_pool.free_head = nullptr;  // the variables block needs new storage, which fails
    allocations_fail = true;
    bool threw = false;
    try {
        create(data_general);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    // Cleared before the checks, because the checks and the next create both allocate.
    allocations_fail = false;
    EXPECT_TRUE(threw);
    // The throw must give the Active's storage back to its pool and must not leave it counted as a
    // live instance.
    EXPECT_EQ(active_pool.free_head, storage) << "the storage went back to the pool";
    EXPECT_FALSE(is_live_instance(static_cast<FrameObject*>(storage)));
    Instance again = create(data_general);
    // The next create reuses exactly that storage, and this time it gets its variables block.
    EXPECT_EQ(again.get(), storage);
    EXPECT_NE(again->variables, nullptr);
}

TEST_F(ObjectCreation, SpriteSlotsStartWithTheTemplateValues) {
    Instance slot = create_by_name("object042");
    ASSERT_NE(slot, nullptr);
    const ObjectVariables& v = *slot->variables;
    // These are the index and value pairs the slot template sets.
    const std::pair<int, double> numbers[] = {{2, -1}, {5, 4}, {12, -1}, {14, 10}, {18, 4}, {20, -1}};
    for (auto [k, value] : numbers) EXPECT_EQ(v.values[k], value) << k;
    // Strings 0 to 2 start as "undefined" and string 3 is empty. No variable flags are set.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(v.strings[k], "undefined");
    EXPECT_EQ(v.strings[3].size(), 0u);
    EXPECT_EQ(v.flags, 0u);
    EXPECT_TRUE(slot->flags & object_visible);
    EXPECT_EQ(slot->colour, 0xFFFFFFFFu);
}

TEST_F(ObjectCreation, StartDirectionsAndTheRandomPick) {
    // Types with a set starting direction face it, while Data_general faces 0.
    EXPECT_EQ(create(246)->get_direction(), 31);  // "ControlIcon"
    EXPECT_EQ(create(341)->get_direction(), 31);  // "Signpost"
    EXPECT_EQ(create(3)->get_direction(), 0);

    // "effect_music" faces 0 or 1 by one draw of the shared generator: draw 38 picks 0.
    shared_random_state = 0;
    EXPECT_EQ(create(284)->get_direction(), 0);
    // One draw advances the state by one generator step: 0 × 214013 + 2531011 = 2531011.
    EXPECT_EQ(shared_random_state, 2531011u);
    shared_random_state = 0;
    // Creating Prize draws nothing, so the state stays 0.
    Instance unrelated = create(203);  // other types leave the generator alone
    EXPECT_EQ(shared_random_state, 0u);
    // 1 when the draw is 16384 or more: find a state that gives one.
    uint32_t state = 1;
    // Searches upward from 1 for a state whose next draw, bits 16 to 30 of the stepped state, is
    // 16384 or more. That state makes effect_music face 1.
    for (;; ++state)
        if ((((state * 214013u + 2531011u) >> 16) & 0x7FFF) >= 16384) break;
    shared_random_state = state;
    EXPECT_EQ(create(284)->get_direction(), 1);
}

TEST_F(ObjectCreation, NamedCreateFunctionsAreTheTablesEntries) {
    // The named create functions are the table's own entries, compared by address.
    EXPECT_EQ(create_Data_general, object_create_table[3 - first_object_type_id]);
    EXPECT_EQ(create_object143, object_create_table[302 - first_object_type_id]);
    Instance pause(create_Pausemenu_background(0, 0));
    // Pausemenu_background starts hidden, with the colour and first variable its type's settings
    // give.
    EXPECT_FALSE(pause->flags & object_visible);
    EXPECT_EQ(pause->colour, 0xC5FFFFFFu);
    EXPECT_EQ(pause->variables->values[0], 58);
    Instance debug(create_Debug_symbol(0, 0));
    // Debug_symbol keeps its place instead of following the field, yet it stays visible.
    EXPECT_FALSE(debug->flags & object_follows_field);
    EXPECT_TRUE(debug->flags & object_visible);
}

TEST_F(ObjectCreation, DataObjectsGetTheirBasesSettings) {
    Instance map = create_by_name("Tile Map");
    ASSERT_NE(dynamic_cast<TileMap*>(map.get()), nullptr);
    EXPECT_EQ(map->type_id, 2);
    EXPECT_NE(map->variables, nullptr);

    Instance levels = create(31);  // "levellist"
    auto* list = dynamic_cast<ListObject*>(levels.get());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->flags & object_visible);
    // levellist starts hidden and empty, indexed from 0.
    EXPECT_EQ(list->get_count(), 0);
    EXPECT_EQ(list->index_base, 0);

    Instance log = create(116);  // "Ini_log"
    auto* ini = dynamic_cast<INI*>(log.get());
    ASSERT_NE(ini, nullptr);
    // The INI object has no variables block. It starts with an empty contents table, saves
    // automatically and is not shared.
    EXPECT_EQ(ini->variables, nullptr);
    EXPECT_TRUE(ini->auto_save);
    EXPECT_FALSE(ini->shared);
    ASSERT_NE(ini->contents, nullptr);
    EXPECT_TRUE(ini->contents->empty());

    Instance parser = create(342);  // "String Parser - equals"
    ASSERT_NE(dynamic_cast<StringParser*>(parser.get()), nullptr);
    EXPECT_EQ(parser->variables, nullptr);

    Instance bindings = create(249);  // "Array": text cells 4 x 26 x 1 from index 0
    auto* array = dynamic_cast<ArrayObject*>(bindings.get());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->variables, nullptr);
    // Only the product is checked, so the cells must number 4 × 26 = 104.
    EXPECT_EQ(array->x_size * array->y_size * array->z_size, 4 * 26);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 26; ++y) EXPECT_EQ(array->get(x, y, 0).size(), 0u);
    EXPECT_EQ(array->current_x + array->current_y + array->current_z, 0);
}

TEST_F(ObjectCreation, DisplayObjectsGetTheirTypesSettings) {
    // The version text takes the font closest to size 18 in style 1 (none in the game).
    Font plain_18, styled_16;
    plain_18.size = 18;
    styled_16.size = 16, styled_16.style = 1;
    // The two fonts are installed only for this create. The list is cleared right after, because
    // both fonts live on this test's stack.
    font_list() = {&plain_18, &styled_16};
    Instance version = create(124);
    font_list().clear();
    auto* text = dynamic_cast<Text*>(version.get());
    ASSERT_NE(text, nullptr);
    // The style-1 font of size 16 is picked over the plain font that has exactly the asked size of
    // 18.
    EXPECT_EQ(text->font, &styled_16);
    EXPECT_EQ(text->alignment, 17u);
    EXPECT_EQ(text->text, "481d");
    EXPECT_EQ(text->colour, 0xFF000000u);
    EXPECT_FALSE(text->flags & object_follows_field);
    EXPECT_EQ(text->width, 179);
    EXPECT_EQ(text->height, 41);
    EXPECT_NE(text->variables, nullptr);

    Instance thumbnail = create(198);
    auto* surface = dynamic_cast<SurfaceObject*>(thumbnail.get());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->slots.size(), 1u);
    // There is one surface slot with no image yet. Selected and shown are both 0, and the size is
    // 24 by 24.
    EXPECT_EQ(surface->slots[0].image, nullptr);
    EXPECT_EQ(surface->selected, 0);
    EXPECT_EQ(surface->shown, 0);
    EXPECT_EQ(surface->width, 24);
    EXPECT_EQ(surface->height, 24);

    Instance naming = create(83);
    ASSERT_NE(dynamic_cast<EditObject*>(naming.get()), nullptr);
    EXPECT_EQ(naming->width, 200);
    EXPECT_EQ(naming->height, 23);

    // The temporary is disposed right after the cast is checked.
    EXPECT_NE(dynamic_cast<WindowControl*>(create(4).get()), nullptr);
    Instance steam = create(270);
    ASSERT_NE(dynamic_cast<SteamObject*>(steam.get()), nullptr);
    EXPECT_EQ(steam->variables, nullptr);
}

TEST_F(ObjectCreation, TheExtensionObjectComesFromItsName) {
    // Keki Extension is skipped in the loop over all types, so here it is made only by name.
    Instance extension = create_by_name("Keki Extension");
    ASSERT_NE(dynamic_cast<KekiObject*>(extension.get()), nullptr);
    EXPECT_EQ(extension->type_id, 310);
    EXPECT_EQ(extension->get_name(), &object_name_Keki_Extension);
    EXPECT_TRUE(extension->flags & object_visible);
    EXPECT_EQ(extension->variables, nullptr);
}

}  // namespace
