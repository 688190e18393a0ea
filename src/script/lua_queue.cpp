// The two typed queues between the game and the scripts: values wait in fixed arrays
// (strings as heap copies) until a call or the end of a callback pushes them onto the stack.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/log.h"
#include "script/lua_host.h"

// Two separate queues: lua_args collects values for a call into the scripts, lua_results collects
// values a callback hands back; both are drained by building a TakenLuaItems from them.
lua_arg_queue lua_args;
lua_arg_queue lua_results;

namespace {

// The next free item, or null when the queue is full (the value is dropped).
LuaQueueItem* next_item(lua_arg_queue& queue, int32_t type) {
    // Items are never overwritten: once count reaches lua_queue_capacity, every further value,
    // table markers included, is logged and dropped.
    if (queue.count >= lua_queue_capacity) {
        log_line("Lua queue full: value dropped");
        return nullptr;
    }
    LuaQueueItem* item = &queue.items[queue.count++];
    item->type = type;
    item->length = 0;
    return item;
}

void queue_string(lua_arg_queue& queue, const RuntimeString& value) {
    LuaQueueItem* item = next_item(queue, LuaQueueItem::string);
    if (!item) return;
    // An empty string keeps bytes null; push_item passes "" in its place so lua_pushlstring still
    // gets a valid pointer.
    item->length = value.size();
    item->bytes = nullptr;
    if (item->length) {
        item->bytes = static_cast<char*>(std::malloc(item->length));
        std::memcpy(item->bytes, value.data(), item->length);
    }
}

void queue_int(lua_arg_queue& queue, int32_t value) {
    if (LuaQueueItem* item = next_item(queue, LuaQueueItem::integer)) item->int_value = value;
}

void queue_double(lua_arg_queue& queue, double value) {
    if (LuaQueueItem* item = next_item(queue, LuaQueueItem::number)) item->number_value = value;
}

// Whole values travel as integers: 3.0 is queued as integer 3, while 2.5 stays a number.
void queue_number(lua_arg_queue& queue, double value) {
    if (is_int32_value(value))
        queue_int(queue, int32_t(value));
    else
        queue_double(queue, value);
}

// Returns the normalised truth (7 gives 1) even when the queue was full and the value dropped.
int queue_bool(lua_arg_queue& queue, int value) {
    uint8_t truth = value != 0;
    if (LuaQueueItem* item = next_item(queue, LuaQueueItem::boolean)) item->bool_value = truth;
    return truth;
}

// Nil and table markers carry only their type; next_item has already zeroed length.
void queue_marker(lua_arg_queue& queue, int32_t type) { next_item(queue, type); }

// A string item owns its bytes until pushed: they are freed right after the push, so the
// destructor's later free_strings finds null and frees nothing twice.
void push_item(lua_State* L, LuaQueueItem& item) {
    switch (item.type) {
    case LuaQueueItem::string:
        lua_pushlstring(L, item.bytes ? item.bytes : "", item.length);
        std::free(item.bytes);
        item.bytes = nullptr;
        item.length = 0;
        break;
    case LuaQueueItem::integer: lua_pushinteger(L, item.int_value); break;
    case LuaQueueItem::number: lua_pushnumber(L, item.number_value); break;
    case LuaQueueItem::boolean: lua_pushboolean(L, item.bool_value); break;
    case LuaQueueItem::open_table: lua_newtable(L); break;
    default: lua_pushnil(L); break;
    }
}

// Frees the strings of items in [from, count) only; the other item types own no memory.
void free_strings(LuaQueueItem* items, uint32_t from, uint32_t count) {
    for (uint32_t i = from; i < count; ++i)
        if (items[i].type == LuaQueueItem::string) {
            std::free(items[i].bytes);
            items[i].bytes = nullptr;
            items[i].length = 0;
        }
}

}  // namespace

void push_lua_arg_string(const RuntimeString& value) { queue_string(lua_args, value); }
void push_lua_arg_int(int32_t value) { queue_int(lua_args, value); }
void push_lua_arg_number(double value) { queue_number(lua_args, value); }
void push_lua_arg_double(double value) { queue_double(lua_args, value); }
void push_lua_arg_bool(int value) { queue_bool(lua_args, value); }
void push_lua_arg_nil() { queue_marker(lua_args, LuaQueueItem::nil); }
void begin_lua_arg_table() { queue_marker(lua_args, LuaQueueItem::open_table); }
void end_lua_arg_table() { queue_marker(lua_args, LuaQueueItem::close_table); }

void push_lua_result_string(const RuntimeString& value) { queue_string(lua_results, value); }
void push_lua_result_int(int32_t value) { queue_int(lua_results, value); }
void push_lua_result_number(double value) { queue_number(lua_results, value); }
int push_lua_result_bool(int value) { return queue_bool(lua_results, value); }
void push_lua_result_nil() { queue_marker(lua_results, LuaQueueItem::nil); }
void begin_lua_result_table() { queue_marker(lua_results, LuaQueueItem::open_table); }
void end_lua_result_table() { queue_marker(lua_results, LuaQueueItem::close_table); }

// Drops every item from index keep on, freeing their strings; a keep at or beyond count changes
// nothing.
void truncate_lua_queue(lua_arg_queue& queue, uint32_t keep) {
    if (keep >= queue.count) return;
    free_strings(queue.items, keep, queue.count);
    queue.count = keep;
}

// The items, string pointers included, move here and the queue is emptied, so it can be refilled
// while these are pushed. The fixed inline array is used when the count fits, otherwise a heap
// array.
TakenLuaItems::TakenLuaItems(lua_arg_queue& queue) : count_(queue.count) {
    items_ = count_ <= std::size(inline_items_) ? inline_items_ : new LuaQueueItem[count_];
    std::copy_n(queue.items, count_, items_);
    queue.count = 0;
}

TakenLuaItems::~TakenLuaItems() {
    // Only items from next_ on still own their strings; those before were freed by push_item.
    free_strings(items_, next_, count_);
    if (items_ != inline_items_) delete[] items_;
}

// Returns the number of top-level values. For [open, 5, 6, close, true]: the table gets t[1]=5 and
// t[2]=6, closing it counts it at level 0, then true makes 2.
int TakenLuaItems::push() {
    if (next_ >= count_) return 0;
    lua_State* L = script_state;
    // One counter per open table; level 0 counts the top-level values.
    int32_t inline_counts[16];
    std::unique_ptr<int32_t[]> heap_counts;
    int32_t* level_counts = inline_counts;
    // Nesting depth never exceeds count_, so count_+1 counters suffice; 16 inline ones cover any
    // count_ below 16.
    if (count_ >= std::size(inline_counts)) {
        heap_counts.reset(new int32_t[count_ + 1]);
        level_counts = heap_counts.get();
    }
    uint32_t level = 0;
    level_counts[0] = 0;
    for (; next_ < count_; ++next_) {
        LuaQueueItem& item = items_[next_];
        if (item.type == LuaQueueItem::close_table) {
            if (level == 0) continue;  // a close without its open (the open was dropped)
            --level;
        } else {
            // The stack holds the top-level values plus every open table: make room first
            // instead of writing past it.
            if (!lua_checkstack(L, 1)) {
                log_line("Lua error: script arguments nested too deeply, the rest dropped");
                // next_ stays on the refused item, so the destructor frees the strings left
                // unpushed.
                break;
            }
            push_item(L, item);
            if (item.type == LuaQueueItem::open_table) {
                level_counts[++level] = 0;
                continue;
            }
        }
        ++level_counts[level];
        // lua_rawseti pops the value just pushed, or the table just closed, into the enclosing
        // table at the next 1-based index.
        if (level > 0) lua_rawseti(L, -2, level_counts[level]);
    }
    // Tables still open (their close was dropped or refused) end here.
    while (level > 0) {
        --level;
        ++level_counts[level];
        if (level > 0) lua_rawseti(L, -2, level_counts[level]);
    }
    return level_counts[0];
}

int flush_lua_args(lua_arg_queue& queue) {
    // An empty queue returns 0 without touching the script state.
    if (queue.count == 0) return 0;
    TakenLuaItems items(queue);
    return items.push();
}
