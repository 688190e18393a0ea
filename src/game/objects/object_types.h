#pragma once
// The object types of the game, type ids 2 to 366, as one table of descriptions (generated from
// data/ by tools/generate_game_code.py) read by one shared constructor. Each type is created by
// object_create_table[type id - 2], by its create_<class name> (generated
// object_create_functions.h) or by its name (lookup_create_function, game/objects/create_by_name.h).
#include <cstdint>

#include "objects/animation_table.h"
#include "frame/object_create.h"
#include "runtime/runtime_string.h"

// The runtime class a type stands on.
enum class ObjectBase : uint8_t {
    Active, TileMap, WindowControl, ListObject, StringParser, INI,
    EditObject, Text, SurfaceObject, ArrayObject, SteamObject, KekiObject,
};

// ObjectType::settings
enum : uint16_t {
    type_hidden = 0x01,                // the constructor hides the instance
    type_keeps_place = 0x02,           // stays put on the screen when the camera moves
    type_starts_in_animation_3 = 0x04, // plays animation 3 once (forced), then animation 0
    type_box_collision = 0x08,         // collides by its box instead of its image mask
    type_variables = 0x10,             // gets an ObjectVariables block
};

struct NumberSetting {
    uint8_t index;  // number variable 0 to 25
    double value;
};

struct StringSetting {
    uint8_t index;  // string variable 0 to 9
    const RuntimeString* text;
};

struct ObjectType {
    const RuntimeString* name;  // the object-name constant every instance points to
    ObjectBase base;
    uint16_t settings;
    uint32_t colour;            // the colour word the constructor sets (0xFFFFFFFF: left alone)
    int8_t direction;           // start direction, -1 none
    uint8_t direction_choice_count;  // when not 0: the start direction is drawn by pick_random
    const int32_t* direction_choices;
    // Active types only (the others: -1, null, 0).
    int16_t images_loaded_index;  // the class's flag in images_loaded
    AnimationTable* animations;
    Image** frame_images;         // the handles of every frame of the class's own records, in
    const uint16_t* image_ids;    // record order, and the bank image each is fetched from
    uint32_t frame_count;
    const NumberSetting* numbers;  // set after the variables block is made, in this order
    uint8_t number_count;
    const StringSetting* strings;
    uint8_t string_count;
};

extern const ObjectType object_types[object_type_count];

inline const ObjectType& object_type(int32_t type_id) { return object_types[type_id - first_object_type_id]; }

// Builds a new instance of the type at (x, y), taken from its base class's pool; not yet in
// the frame.
FrameObject* create_object_of_type(int32_t type_id, int32_t x, int32_t y);

// The create function of one type (an ObjectCreateFunc).
template <int TypeId>
FrameObject* create_type(int32_t x, int32_t y) {
    return create_object_of_type(TypeId, x, y);
}
