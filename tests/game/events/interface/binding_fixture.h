#pragma once
// Shared by the binding tests: the cells of the controls array and a probe of an object's number
// variables as they stood when the dispatcher reached a row.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "objects/data_objects.h"
#include "support/frame_harness.h"

// Runs an action each time the dispatcher is about to call the named row.
class RowHook {
public:
    RowHook(const char* row, std::function<void()> action) : action_(std::move(action)) {
        for (int32_t i = 0; i < frame_event_row_count; ++i)
            if (std::string(frame_event_rows[i].name) == row) row_ = i;
        EXPECT_GE(row_, 0) << row;
        hooks().push_back(this);
        frame_row_hook = [](int32_t r) {
            current_harness()->rows.push_back(r);
            for (RowHook* hook : hooks())
                if (hook->row_ == r) hook->action_();
        };
    }
    ~RowHook() { std::erase(hooks(), this); }
    RowHook(const RowHook&) = delete;
    RowHook& operator=(const RowHook&) = delete;

private:
    static std::vector<RowHook*>& hooks() {
        static std::vector<RowHook*> all;
        return all;
    }
    std::function<void()> action_;
    int32_t row_ = -1;
};

// Number variables of the newest instance of a list, as they stood just before the dispatcher
// called the named row in the last tick that reached it.
class RowProbe {
public:
    RowProbe(const char* row, InstanceList& list)
        : hook_(row, [this, &list] {
              for (int k = 0; k < 26; ++k) values[size_t(k)] = num(list, k);
          }) {}
    double operator[](int k) const { return values[size_t(k)]; }
    std::array<double, 26> values{};

private:
    RowHook hook_;
};

class BindingTest : public ::testing::Test {
protected:
    FrameHarness h;
    Frames& f = h.frame();

    void SetUp() override {
        h.tick();
        // No screen: the title's and the game's events would act on the actions the tests give.
        f.group_title = f.group_ingame = f.group_editor = 0;
        set_num(f.instances_Data_general, 2, -1);
        h.clear_records();
    }

    void cell(int column, int row, const char* text) {
        static_cast<ArrayObject*>(f.instances_Array.newest)->set(RuntimeString(text), column, row, 0);
    }
    void clear_column(int column) {
        for (int row = 0; row < 26; ++row) cell(column, row, "");
    }
    void tick(int n = 1) { h.tick(n); }
    // The variables of `ks` that are not 0, as "k" (value 1) or "k=value".
    static std::set<std::string> set_values(const std::array<double, 26>& values, std::initializer_list<int> ks) {
        std::set<std::string> out;
        for (int k : ks) {
            double v = values[size_t(k)];
            if (v == 1) out.insert(std::to_string(k));
            else if (v != 0) out.insert(std::to_string(k) + "=" + std::to_string(int(v)));
        }
        return out;
    }
    static std::array<double, 26> values_of(InstanceList& list) {
        std::array<double, 26> out{};
        for (int k = 0; k < 26; ++k) out[size_t(k)] = num(list, k);
        return out;
    }
};

// The controller-mask button (as the harness presses it) of a gamepad control id.
inline int pad_button_of(int id) {
    switch (id) {
        case 0: return 1;   // a
        case 1: return 2;   // b
        case 2: return 3;   // x
        case 3: return 4;   // y
        case 4: return 8;   // left stick
        case 5: return 9;   // right stick
        case 6: return 10;  // left shoulder
        case 7: return 11;  // right shoulder
        case 8: return 7;   // start
        case 9: return 5;   // back
        case 144: return 12;
        case 145: return 15;
        case 146: return 13;
        case 147: return 14;
        default: return 0;
    }
}
