#include "platform/log.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "runtime/numbers.h"

bool log_enabled = false;

namespace {

std::mutex log_mutex;
std::condition_variable log_signal;
std::condition_variable log_drained;
RuntimeString* shared_buffer;     // completed text not yet written (guarded by log_mutex)
uint64_t lines_queued, lines_written;  // guarded by log_mutex
std::once_flag writer_started;
thread_local RuntimeString thread_line;

void write_all(const RuntimeString& text) {
    const char* p = text.data();
    size_t left = text.size();
    std::fflush(stdout);
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0) break;
        p += n;
        left -= size_t(n);
    }
}

[[noreturn]] void writer_loop() {
    std::unique_lock lock(log_mutex);
    for (;;) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        log_signal.wait_until(lock, deadline, [] { return !shared_buffer->empty(); });
        RuntimeString taken = std::move(*shared_buffer);
        uint64_t upto = lines_queued;
        lock.unlock();
        if (!taken.empty()) write_all(taken);
        lock.lock();
        lines_written = upto;
        log_drained.notify_all();
    }
}

}  // namespace

void log_write(std::string_view text) {
    std::call_once(writer_started, [] {
        shared_buffer = new RuntimeString();  // lives as long as the detached writer
        std::thread(writer_loop).detach();
    });
    string_append(thread_line, text);
    if (text.find('\n') == std::string_view::npos) return;
    {
        std::lock_guard lock(log_mutex);
        string_append(*shared_buffer, thread_line.view());
        ++lines_queued;
    }
    log_signal.notify_one();
    string_resize(&thread_line, 0);
}

void log_flush() {
    if (!shared_buffer) return;
    std::unique_lock lock(log_mutex);
    uint64_t target = lines_queued;
    log_signal.notify_one();
    log_drained.wait_for(lock, std::chrono::seconds(2), [&] { return lines_written >= target; });
}

void log_cstr(int, const char* text) { if (log_enabled) log_write(text); }
void log_string(int, const RuntimeString& text) { if (log_enabled) log_write(text.view()); }
void log_char(int, char c) { if (log_enabled) log_write(std::string_view(&c, 1)); }
void log_int(int, int32_t v) { if (log_enabled) log_write(string_from_int(v).view()); }
void log_uint(int, uint32_t v) { if (log_enabled) log_write(string_from_int64(v).view()); }
void log_long(int, int32_t v) { if (log_enabled) log_write(string_from_int64(v).view()); }
void log_int64(int, int64_t v) { if (log_enabled) log_write(string_from_int64(v).view()); }
void log_ushort(int, uint16_t v) { if (log_enabled) log_write(string_from_int(v).view()); }
void log_double(int, double v) { if (log_enabled) log_write(double_to_shortest(v).view()); }
void log_bool(int, bool v) { if (log_enabled) log_write(v ? "true" : "false"); }
