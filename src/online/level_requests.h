#pragma once
// The level-sharing client: requests queued by the game thread, performed one at a time by a
// worker thread, and reported back once per frame update as the current request.
//
// The client is process-wide; the extension object (KekiObject) drives it and holds none of
// its state: the constructor calls start_level_client, the destructor stop_level_client (after
// taking its collision shape out of the grid), and the per-tick update, which runs before the
// tick events, calls poll_level_requests and then raises the text-drawing tick counter and
// latches the text input.
#include <atomic>
#include <cstdint>
#include <vector>

#include "runtime/runtime_string.h"

struct LevelEntry {
    RuntimeString id;
    RuntimeString name;
    RuntimeString author;
    RuntimeString difficulty;
    RuntimeString desc;
    RuntimeString thumbnail;  // local path of the downloaded thumbnail (list requests only)
};

enum LevelRequestKind : int32_t { get_level_kind = 0, upload_level_kind = 1, level_list_kind = 2, report_level_kind = 3 };
enum LevelRequestState : int32_t { request_pending = 0, request_succeeded = 1, request_failed = 2 };

class LevelRequest {
public:
    explicit LevelRequest(int32_t kind) : kind(kind) {}
    virtual ~LevelRequest() = default;
    LevelRequest(const LevelRequest&) = delete;
    LevelRequest& operator=(const LevelRequest&) = delete;

    // Worker thread: ends the run. The results are written before the state, and the state is
    // the run's last write.
    void fail(const char* word);
    void succeed();

    const int32_t kind;
    bool cancelled = false;  // game thread only
    std::atomic<int32_t> state{request_pending};
    RuntimeString status;    // the status word of a failed request
};

class GetLevelRequest : public LevelRequest {
public:
    GetLevelRequest() : LevelRequest(get_level_kind) {}
    RuntimeString code;
    RuntimeString map_path;
    RuntimeString level_data_path;
    RuntimeString thumbnail_path;
    LevelEntry level;
};

class UploadLevelRequest : public LevelRequest {
public:
    UploadLevelRequest() : LevelRequest(upload_level_kind) {}
    RuntimeString map_path;
    RuntimeString level_data_path;
    RuntimeString name;
    RuntimeString author;
    RuntimeString difficulty;
    RuntimeString result;  // the code of the new level
};

class LevelListRequest : public LevelRequest {
public:
    LevelListRequest() : LevelRequest(level_list_kind) {}
    int32_t page = 0;
    RuntimeString category;
    RuntimeString folder;  // where thumbnails go, without a trailing separator
    int32_t page_count = 0;
    std::vector<LevelEntry> entries;
};

class ReportLevelRequest : public LevelRequest {
public:
    ReportLevelRequest() : LevelRequest(report_level_kind) {}
    RuntimeString code;
};

// Game thread. Takes ownership of the request and queues it for the worker; a request that is
// already finished (refused by the client) goes straight to the reporting, in its turn.
void enqueue_level_request(LevelRequest* request);
// Game thread. Marks every open request cancelled: it still runs but is never reported.
void cancel_level_requests();
// Game thread. Starts a worker; a worker started earlier ends at its next look at the queue,
// so only one takes requests. Throws std::system_error when no thread can be started.
void start_level_client();
// Game thread. Cancels every open request and tells the worker to end: at once when it waits,
// after the request it runs.
void stop_level_client();
// Game thread, once per frame update: deletes the previous current request, makes the oldest
// finished request current (deleting cancelled ones on the way; a finished request waits
// behind an older unfinished one), and drops the cached INI contents and images of the files
// written since the last poll.
void poll_level_requests();

// The request reported in this frame update, or null. Game thread.
LevelRequest* current_level_request();

// Worker thread: records a file a download wrote, for the next poll.
void add_written_level_file(const RuntimeString& path);
// The files written since the last call, in the order of writing (the poll takes them).
std::vector<RuntimeString> take_written_level_files();

// What the worker does with a request: run_level_request, unless a test put a stand-in here.
extern void (*level_request_runner)(LevelRequest* request);

// Workers still running (a stopped worker counts until it has left its loop).
uint32_t running_level_workers();

// The waits of all workers so far: how many began, and how many a wake-up (a request, a start or
// a stop) ended before their 100 ms ran out.
struct LevelWorkerWaits {
    uint32_t begun, woken;
};
LevelWorkerWaits level_worker_waits();
