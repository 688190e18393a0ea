#include "platform/log.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "runtime/numbers.h"

bool log_enabled = false;

namespace {

// What the printers share with the writer. Made on the first print and never destroyed: the
// detached writer may still be waiting on it while the process runs its exit handlers.
struct LogShared {
    std::mutex mutex;
    std::condition_variable signal;   // a line was completed (or a flush asks for a pass)
    std::condition_variable drained;  // the writer finished a pass
    RuntimeString buffer;             // completed text not yet written
    uint64_t lines_queued = 0;
    uint64_t lines_written = 0;
};

LogShared* shared;
std::once_flag writer_started;
thread_local RuntimeString thread_line;

void write_to_stdout(const RuntimeString& text) {
    const char* p = text.data();
    size_t left = text.size();
    // Under the C stream's lock, which every print through it holds while it writes (a long line
    // in several writes): the text goes after what was printed, never inside it.
    flockfile(stdout);
    std::fflush(stdout);
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= size_t(n);
    }
    funlockfile(stdout);
}

[[noreturn]] void writer_loop() {
    RuntimeString taken;  // swapped with the shared buffer, so both keep their storage
    std::unique_lock lock(shared->mutex);
    for (;;) {
        // Wakes on a completed line, else 100 ms (monotonic) after the wait began.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        shared->signal.wait_until(lock, deadline, [] { return !shared->buffer.empty(); });
        std::swap(taken, shared->buffer);
        uint64_t upto = shared->lines_queued;
        lock.unlock();
        if (!taken.empty()) write_to_stdout(taken);
        string_resize(&taken, 0);
        lock.lock();
        shared->lines_written = upto;
        shared->drained.notify_all();
    }
}

void start_writer() {
    shared = new LogShared();
    std::thread(writer_loop).detach();
    // Lines completed just before the process ends (exit from anywhere) are still written.
    std::atexit(log_flush);
}

}  // namespace

void log_write(std::string_view text) {
    if (!log_enabled) return;
    std::call_once(writer_started, start_writer);
    string_append(thread_line, text);
    if (text.find('\n') == std::string_view::npos) return;
    {
        std::lock_guard lock(shared->mutex);
        string_append(shared->buffer, thread_line.view());
        ++shared->lines_queued;
    }
    shared->signal.notify_one();
    string_resize(&thread_line, 0);
}

void log_flush() {
    if (!shared) return;
    std::unique_lock lock(shared->mutex);
    uint64_t target = shared->lines_queued;
    shared->signal.notify_one();
    // Bounded, so a stuck standard output cannot hold the process at exit.
    shared->drained.wait_for(lock, std::chrono::seconds(2), [&] { return shared->lines_written >= target; });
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
