#include "online/level_requests.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "objects/keki_object.h"
#include "online/level_service.h"
#include "online/tls_config.h"
#include "platform/files.h"

namespace {

// Made on first use and never freed: a detached worker may still use it while the program
// ends, after every static object is gone.
struct LevelClient {
    std::atomic<bool> stop{false};
    // Raised by every start; a worker whose generation is behind leaves its loop, so a restart
    // never leaves two workers taking requests.
    std::atomic<uint32_t> generation{0};
    std::atomic<uint32_t> running_workers{0};
    // The workers' waits: how many began, and how many a wake-up ended before their time ran out.
    std::atomic<uint32_t> waits_begun{0};
    std::atomic<uint32_t> waits_woken{0};

    std::mutex queue_lock;
    std::condition_variable wake;
    std::deque<LevelRequest*> work_queue;                    // not yet taken, oldest first
    std::deque<std::unique_ptr<LevelRequest>> open_list;     // queued and not yet reported

    // Held while a request runs, so the last run of an old worker and the first of a new one
    // never overlap.
    std::mutex run_lock;

    std::unique_ptr<LevelRequest> current;  // game thread only

    std::mutex written_lock;
    std::vector<RuntimeString> written_files;
};

LevelClient& client() {
    static LevelClient* state = new LevelClient;
    return *state;
}

bool worker_should_run(const LevelClient& c, uint32_t generation) {
    return !c.stop.load() && c.generation.load() == generation;
}

void level_server_worker(uint32_t generation) {
    LevelClient& c = client();
    init_network();
    while (worker_should_run(c, generation)) {
        std::unique_lock lock(c.queue_lock);
        // Every pass begins with a wait, also when requests are already queued.
        c.waits_begun.fetch_add(1);
        if (c.wake.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)) ==
            std::cv_status::no_timeout)
            c.waits_woken.fetch_add(1);
        if (!worker_should_run(c, generation)) break;
        if (c.work_queue.empty()) continue;
        LevelRequest* request = c.work_queue.front();
        c.work_queue.pop_front();
        lock.unlock();

        // Cancelled requests run too: only their reporting is suppressed.
        std::lock_guard running(c.run_lock);
        level_request_runner(request);
    }
    release_network();
    c.running_workers.fetch_sub(1);
}

}  // namespace

void (*level_request_runner)(LevelRequest* request) = run_level_request;

void LevelRequest::fail(const char* word) {
    status = word;
    state.exchange(request_failed);
}

void LevelRequest::succeed() { state.exchange(request_succeeded); }

void enqueue_level_request(LevelRequest* request) {
    LevelClient& c = client();
    // A request the client refused itself is already finished: it is only reported, in its turn.
    bool refused = request->state.load() != request_pending;
    {
        std::lock_guard lock(c.queue_lock);
        if (!refused) c.work_queue.push_back(request);
        c.open_list.emplace_back(request);
    }
    if (!refused) c.wake.notify_all();
}

void cancel_level_requests() {
    // No lock: only the game thread changes the open list and the cancelled flags.
    for (auto& request : client().open_list) request->cancelled = true;
}

void start_level_client() {
    LevelClient& c = client();
    uint32_t generation;
    {
        std::lock_guard lock(c.queue_lock);
        generation = c.generation.fetch_add(1) + 1;
        c.stop.store(false);
    }
    c.wake.notify_all();  // an older worker that waits sees the new generation and ends
    c.running_workers.fetch_add(1);
    try {
        std::thread(level_server_worker, generation).detach();
    } catch (...) {
        c.running_workers.fetch_sub(1);
        throw;
    }
}

void stop_level_client() {
    LevelClient& c = client();
    cancel_level_requests();
    {
        std::lock_guard lock(c.queue_lock);
        c.stop.store(true);
    }
    c.wake.notify_all();
}

void poll_level_requests() {
    LevelClient& c = client();
    c.current.reset();
    {
        std::lock_guard lock(c.queue_lock);
        while (!c.open_list.empty()) {
            LevelRequest* oldest = c.open_list.front().get();
            int32_t state = oldest->state.load();
            if (state != request_succeeded && state != request_failed) break;
            std::unique_ptr<LevelRequest> finished = std::move(c.open_list.front());
            c.open_list.pop_front();
            if (!finished->cancelled) {
                c.current = std::move(finished);
                break;
            }
        }
    }

    // The caches are dropped outside the lock.
    for (const RuntimeString& path : take_written_level_files()) report_file_change(path, false);
}

LevelRequest* current_level_request() { return client().current.get(); }

void add_written_level_file(const RuntimeString& path) {
    LevelClient& c = client();
    std::lock_guard lock(c.written_lock);
    c.written_files.push_back(path);
}

std::vector<RuntimeString> take_written_level_files() {
    LevelClient& c = client();
    std::vector<RuntimeString> written;
    std::lock_guard lock(c.written_lock);
    written.swap(c.written_files);
    return written;
}

uint32_t running_level_workers() { return client().running_workers.load(); }

LevelWorkerWaits level_worker_waits() { return {client().waits_begun.load(), client().waits_woken.load()}; }

// The game's KekiObject starts this client when it is made, polls it once per tick and stops it
// when it goes.
[[maybe_unused]] static const bool drives_keki_object =
    (set_keki_level_client({start_level_client, poll_level_requests, stop_level_client}), true);
