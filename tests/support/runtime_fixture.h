#pragma once
// Hand-made object classes and a frame for tests of the frame and object model.
#include <string>
#include <vector>

#include "frame/frame.h"
#include "app/main_loop.h"

// An instance with a box shape, from its own pool, as the generated classes will be.
class TestObject : public FrameObject {
public:
    BoxShape shape{this};
    TestObject(int32_t x, int32_t y, int32_t type_id, int32_t w = 10, int32_t h = 10, bool with_shape = true)
        : FrameObject(x, y, type_id) {
        width = w;
        height = h;
        if (with_shape) collision = &shape;
    }
    void dispose() override;
    static TestObject* create(int32_t x, int32_t y, int32_t type_id, int32_t w = 10, int32_t h = 10,
                              bool with_shape = true);
};

inline ObjectPool test_object_pool{sizeof(TestObject)};

inline void TestObject::dispose() {
    this->~TestObject();
    test_object_pool.give(this);
}

inline TestObject* TestObject::create(int32_t x, int32_t y, int32_t type_id, int32_t w, int32_t h, bool with_shape) {
    return pool_new<TestObject>(test_object_pool, x, y, type_id, w, h, with_shape);
}

// A frame with no content of its own; tests give it layers and instances directly.
class TestFrame : public Frame {
public:
    std::vector<int32_t> loaded;
    FrameData* data = nullptr;

    TestFrame() {
        width = virtual_width = 854;
        height = virtual_height = 480;
    }
    ~TestFrame() {
        clear();
        if (current_frame == this) current_frame = nullptr;
    }
    void load_frame(int32_t n) override {
        loaded.push_back(n);
        frame_index = n;
        frame_data = data;
    }
    // Makes this the current frame and gives it n layers.
    void with_layers(int n) {
        current_frame = this;
        for (int i = 0; i < n; ++i) new_layer()->init(i, 1.0, 1.0, true);
    }
    TestObject* add(int32_t x, int32_t y, int32_t type_id = 2, int32_t layer = 0, int32_t w = 10, int32_t h = 10) {
        return static_cast<TestObject*>(add_instance(TestObject::create(x, y, type_id, w, h), layer));
    }
};
