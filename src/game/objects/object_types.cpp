// The one constructor of the generated object classes: it reads the type's description and runs
// the class recipe (name, visibility, once-per-class frame images, animation state, colour,
// start direction, variables).
#include "game/objects/object_types.h"

#include <span>
#include <utility>

#include "game/constants/string_constants.h"
#include "game/objects/pick_random.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/ini.h"
#include "objects/keki_object.h"
#include "objects/tile_map.h"
#include "render/bitmap_font.h"
#include "render/image_bank.h"
#include "frame/frame_object.h"
#include "frame/frame.h"

namespace {

// The first construction of a class since the last reset_globals fetches its frame images;
// later ones leave the slots alone, so frames replaced at run time stay in force.
void load_frame_images(const ObjectType& t) {
    bool& loaded = images_loaded[t.images_loaded_index];
    if (loaded) return;
    loaded = true;
    for (uint32_t i = 0; i < t.frame_count; ++i) t.frame_images[i] = get_image(t.image_ids[i]);
}

// Holds a new instance while its create function fills it: when a step throws, the instance is
// destroyed and its storage goes back to the pool before the error goes on.
class UnfinishedInstance {
public:
    explicit UnfinishedInstance(FrameObject* instance) : instance_(instance) {}
    UnfinishedInstance(const UnfinishedInstance&) = delete;
    UnfinishedInstance& operator=(const UnfinishedInstance&) = delete;
    ~UnfinishedInstance() {
        if (instance_) instance_->dispose();
    }
    FrameObject* finish() { return std::exchange(instance_, nullptr); }

private:
    FrameObject* instance_;
};

// Ends every create function: the variables block with the type's initial values.
FrameObject* with_variables(FrameObject* instance, const ObjectType& t) {
    if (!(t.settings & type_variables)) return instance;
    UnfinishedInstance unfinished(instance);
    instance->create_variables();
    for (const NumberSetting& n : std::span(t.numbers, t.number_count)) instance->variables->values[n.index] = n.value;
    for (const StringSetting& s : std::span(t.strings, t.string_count)) instance->variables->strings[s.index] = *s.text;
    return unfinished.finish();
}

// The base constructor with the type id, then the name and the visibility settings.
template <typename Class>
Class* construct(ObjectPool& pool, const ObjectType& t, int32_t type_id, int32_t x, int32_t y) {
    Class* instance = pool_new<Class>(pool, x, y, type_id);
    instance->name = t.name;
    if (t.settings & type_hidden) instance->set_visible(false);
    if (t.settings & type_keeps_place) instance->flags &= ~uint32_t(object_follows_field);
    return instance;
}

// The sprite types, all on Active.
FrameObject* create_sprite(const ObjectType& t, int32_t type_id, int32_t x, int32_t y) {
    Active* instance = construct<Active>(active_pool, t, type_id, x, y);
    UnfinishedInstance unfinished(instance);
    instance->animations = t.animations;
    load_frame_images(t);
    instance->active_flags |= active_transparent;
    instance->chosen_animation = 0;
    if (t.settings & type_starts_in_animation_3) {
        instance->forced_animation = 3;  // plays once, then the chosen animation 0
        instance->current_animation = 3;
    } else {
        instance->current_animation = 0;
    }
    instance->init_animation(t.settings & type_box_collision);
    instance->colour = t.colour;
    if (t.direction_choice_count)
        instance->set_direction(pick_random(std::span(t.direction_choices, t.direction_choice_count)), true);
    else if (t.direction >= 0)
        instance->set_direction(t.direction, true);
    return with_variables(unfinished.finish(), t);
}

FrameObject* create_list(const ObjectType& t, int32_t type_id, int32_t x, int32_t y) {
    ListObject* list = construct<ListObject>(list_object_pool, t, type_id, x, y);
    list->index_base = 0;
    return with_variables(list, t);
}

FrameObject* create_array(const ObjectType& t, int32_t type_id, int32_t x, int32_t y) {
    ArrayObject* array = construct<ArrayObject>(array_object_pool, t, type_id, x, y);
    array->init(false, 0, 4, 26, 1);  // text cells, index base 0
    return with_variables(array, t);
}

FrameObject* create_edit_box(const ObjectType& t, int32_t type_id, int32_t x, int32_t y) {
    EditObject* edit = construct<EditObject>(edit_object_pool, t, type_id, x, y);
    edit->width = 200;
    edit->height = 23;
    return with_variables(edit, t);
}

// "VersionString": the version text in opaque black at the top left of its box.
FrameObject* create_text(const ObjectType& t, int32_t type_id, int32_t x, int32_t y) {
    Text* text = construct<Text>(text_pool, t, type_id, x, y);  // keeps its place on the screen
    text->width = 179;
    text->height = 41;
    text->colour = t.colour;
    text->font = pick_font(18, 1);
    text->alignment = 17;  // neither centred nor right or bottom: drawn from the top left
    text->add_paragraph(str_481d.c_str());
    return with_variables(text, t);
}

// "Editor_thumbnail": one blank 24 x 24 image, edited and shown.
FrameObject* create_surface(const ObjectType& t, int32_t type_id, int32_t x, int32_t y) {
    SurfaceObject* surface = construct<SurfaceObject>(surface_object_pool, t, type_id, x, y);
    surface->width = surface->height = 24;
    surface->slots.resize(1);
    surface->init_slot(surface->slots[0], 24, 24);
    surface->select_slot(0, true);
    return with_variables(surface, t);
}

}  // namespace

FrameObject* create_object_of_type(int32_t type_id, int32_t x, int32_t y) {
    const ObjectType& t = object_type(type_id);
    switch (t.base) {
    case ObjectBase::Active:
        return create_sprite(t, type_id, x, y);
    case ObjectBase::TileMap:
        return with_variables(construct<TileMap>(tile_map_pool, t, type_id, x, y), t);
    case ObjectBase::ListObject:
        return create_list(t, type_id, x, y);
    case ObjectBase::StringParser:
        return with_variables(construct<StringParser>(string_parser_pool, t, type_id, x, y), t);
    case ObjectBase::INI:
        return with_variables(create_ini(x, y, type_id, t.name), t);  // auto-save, its own contents
    case ObjectBase::ArrayObject:
        return create_array(t, type_id, x, y);
    case ObjectBase::WindowControl:
        return with_variables(construct<WindowControl>(window_control_pool, t, type_id, x, y), t);
    case ObjectBase::SteamObject:
        return with_variables(construct<SteamObject>(steam_object_pool, t, type_id, x, y), t);
    case ObjectBase::EditObject:
        return create_edit_box(t, type_id, x, y);
    case ObjectBase::Text:
        return create_text(t, type_id, x, y);
    case ObjectBase::SurfaceObject:
        return create_surface(t, type_id, x, y);
    case ObjectBase::KekiObject:
        return with_variables(construct<KekiObject>(keki_object_pool, t, type_id, x, y), t);
    }
    return nullptr;  // every base is handled above
}
