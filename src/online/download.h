#pragma once
// The one network operation the rest of the program uses: fetch a URL over HTTPS on the calling
// thread (kekihttp_download), or several at once on threads of their own (kekihttp_download_batch).
#include <atomic>
#include <cstdint>
#include <vector>

#include "online/http_connection.h"
#include "runtime/runtime_string.h"

struct DownloadResult {
    int32_t status = 0;     // the HTTP status, 408 after the time-out, 0 when no response was read
    char* data = nullptr;   // the body and a NUL; the caller frees it with free(), also when failed
    uint64_t size = 0;      // body bytes, without the NUL
    bool failed = true;
};

// The results of a batch, whose bodies are freed however their owner leaves.
struct DownloadResults {
    std::vector<DownloadResult> items;
    explicit DownloadResults(size_t count) : items(count) {}
    DownloadResults(const DownloadResults&) = delete;
    DownloadResults& operator=(const DownloadResults&) = delete;
    ~DownloadResults();
};

struct DownloadParams {
    RuntimeString content_type;
    RuntimeString body;           // not empty: the request is a POST
    RuntimeString extra_headers;  // complete header lines
};

extern uint32_t download_timeout_seconds;  // a download that is not complete by then gives 408
extern const char* const download_user_agent;
extern uint64_t download_max_body_size;    // a longer body fails the download

// Bounds a caller sets on what one download may hold. Several downloads (one request's) may
// share a budget: the bytes their body buffers may still take together. A download that would
// pass either bound fails; nothing is cut short and reported as complete.
struct DownloadLimits {
    uint64_t max_body_size = 0;                // 0: download_max_body_size
    std::atomic<uint64_t>* budget = nullptr;   // taken from as the buffer grows; never given back
};

// Gathers the body of one download.
class DownloadConnection : public HttpConnection {
public:
    void on_data(const char* bytes, uint32_t n) override;
    bool on_open() override;
    void on_request_done() override;

    char* data = nullptr;  // malloc'd; handed to the caller, never freed here
    uint64_t size = 0;
    uint64_t capacity = 0;
    bool done = false;
    bool failed = false;

    uint64_t max_body_size = download_max_body_size;
    std::atomic<uint64_t>* budget = nullptr;  // see DownloadLimits

private:
    bool reserve(uint64_t needed);
};

DownloadResult kekihttp_download(const char* url, const DownloadParams* params);
void kekihttp_download(const char* url, DownloadResult* result, const DownloadParams* params,
                       const DownloadLimits* limits = nullptr);

// Fetches count URLs on up to 16 threads; result i belongs to URL i (and params i and limits i,
// when given).
void kekihttp_download_batch(uint32_t count, const char* const* urls, DownloadResult* results,
                             const DownloadParams* params, const DownloadLimits* limits = nullptr);
void download_batch_worker(uint32_t count, std::atomic<uint8_t>* claims, const char* const* urls,
                           DownloadResult* results, const DownloadParams* params, const DownloadLimits* limits);
