#include "online/download.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include <mbedtls/ssl.h>

#include "online/tls_config.h"
#include "platform/log.h"

uint32_t download_timeout_seconds = 15;
const char* const download_user_agent = "brinhttp";
uint64_t download_max_body_size = 64ull * 1024 * 1024;

namespace {

constexpr uint32_t download_receive_buffer = 65536;
constexpr uint32_t batch_max_threads = 16;

// Takes n bytes from the budget when it still holds them.
bool take_from_budget(std::atomic<uint64_t>& budget, uint64_t n) {
    uint64_t left = budget.load();
    while (left >= n) {
        if (budget.compare_exchange_weak(left, left - n)) return true;
    }
    return false;
}

}  // namespace

DownloadResults::~DownloadResults() {
    for (DownloadResult& result : items) std::free(result.data);
}

bool DownloadConnection::reserve(uint64_t needed) {
    if (needed <= capacity) return true;
    uint64_t grown = std::min<uint64_t>(2 * needed, max_body_size + 1);
    grown = std::max(grown, needed);
    // The budget pays for what the buffer grows by; when it cannot pay for the doubling, the
    // buffer grows by only what is needed.
    if (budget && !take_from_budget(*budget, grown - capacity)) {
        grown = needed;
        if (!take_from_budget(*budget, grown - capacity)) {
            log_line("kekihttp_download: the request's download budget is spent");
            return false;
        }
    }
    auto* bigger = static_cast<char*>(std::realloc(data, grown));
    if (bigger == nullptr) {
        if (budget) budget->fetch_add(grown - capacity);
        return false;
    }
    data = bigger;
    capacity = grown;
    return true;
}

void DownloadConnection::on_data(const char* bytes, uint32_t n) {
    if (n == 0 || failed) return;
    if (size + n > max_body_size) {
        log_line("kekihttp_download: body larger than ", max_body_size, " bytes");
        failed = true;
        close();
        return;
    }
    if (!reserve(size + n)) {
        failed = true;
        close();
        return;
    }
    std::memcpy(data + size, bytes, n);
    size += n;
}

bool DownloadConnection::on_open() {
    if (tls) {
        uint32_t flags = mbedtls_ssl_get_verify_result(&tls->ssl);
        if (flags != 0) {  // all ones: no verification took place
            log_line("kekihttp_download: certificate refused, flags ", flags);
            return false;
        }
    }
    return HttpConnection::on_open();
}

void DownloadConnection::on_request_done() {
    done = true;
    // Callers read the body as text: it ends with a NUL, and a success always has a body
    // (an empty one is an empty text).
    if (!reserve(size + 1)) {
        failed = true;
        return;
    }
    data[size] = 0;
}

void kekihttp_download(const char* url, DownloadResult* result, const DownloadParams* params,
                       const DownloadLimits* limits) {
    *result = DownloadResult{};
    DownloadConnection connection;
    if (limits) {
        if (limits->max_body_size != 0) connection.max_body_size = limits->max_body_size;
        connection.budget = limits->budget;
    }
    connection.set_receive_buffer(download_receive_buffer);
    connection.non_blocking = false;
    connection.follow_redirects = false;
    connection.always_handle = true;
    connection.user_agent = download_user_agent;
    connection.keep_alive_seconds = 0;

    // Every download runs TLS, whatever the URL's scheme ("http://" only chooses port 80).
    TlsState tls;
    if (!tls.prepare()) return;
    connection.tls = &tls;

    // Connecting, the handshake and every read and write wait at most until the deadline.
    auto deadline = TcpConnection::Clock::now() + std::chrono::seconds(download_timeout_seconds);
    connection.deadline = deadline;

    PostData post;
    const PostData* post_data = nullptr;
    const char* extra_headers = nullptr;
    if (params) {
        if (!params->body.empty() || !params->content_type.empty()) {
            post = {params->content_type.view(), params->body.view()};
            post_data = &post;
        }
        if (!params->extra_headers.empty()) extra_headers = params->extra_headers.c_str();
    }
    connection.send_request(url, extra_headers, post_data);
    log_line("kekihttp_download: ", url);

    int32_t status = 0;
    for (;;) {
        if (connection.timed_out) {  // a read or write waited until the deadline
            status = 408;
            break;
        }
        // Complete, even when the server keeps the connection open against our request.
        if (connection.done && !connection.is_busy()) {
            status = connection.status;
            break;
        }
        if (!connection.is_open()) {
            // A response cut short cannot be completed any more: it ends now, as the time-out would.
            bool cut_short = connection.is_busy() && !connection.failed;
            status = cut_short ? 408 : connection.status;
            break;
        }
        if (TcpConnection::Clock::now() >= deadline) {
            connection.close();
            status = 408;
            break;
        }
        connection.update();
    }

    result->status = status;
    result->failed = !(status >= 200 && status <= 205 && connection.done && !connection.failed);
    result->data = connection.data;
    result->size = connection.size;
    connection.data = nullptr;
}

DownloadResult kekihttp_download(const char* url, const DownloadParams* params) {
    DownloadResult result;
    kekihttp_download(url, &result, params);
    return result;
}

void download_batch_worker(uint32_t count, std::atomic<uint8_t>* claims, const char* const* urls,
                           DownloadResult* results, const DownloadParams* params, const DownloadLimits* limits) {
    for (uint32_t i = 0; i < count; ++i) {
        if (claims[i].exchange(1) == 0)
            kekihttp_download(urls[i], &results[i], params ? &params[i] : nullptr, limits ? &limits[i] : nullptr);
    }
}

void kekihttp_download_batch(uint32_t count, const char* const* urls, DownloadResult* results,
                             const DownloadParams* params, const DownloadLimits* limits) {
    if (count == 0) return;
    if (count == 1) {
        kekihttp_download(urls[0], &results[0], params, limits);
        return;
    }
    auto claims = std::make_unique<std::atomic<uint8_t>[]>(count);
    for (uint32_t i = 0; i < count; ++i) claims[i].exchange(0);

    // Every worker walks the whole list, so any thread that starts fetches whatever is left;
    // when none can start, this thread does the work.
    uint32_t wanted = std::min(count, batch_max_threads);
    std::vector<std::thread> threads;
    threads.reserve(wanted);
    for (uint32_t i = 0; i < wanted; ++i) {
        try {
            threads.emplace_back(download_batch_worker, count, claims.get(), urls, results, params, limits);
        } catch (const std::system_error& error) {
            log_line("kekihttp_download_batch: could not start a thread: ", error.what());
            break;
        }
    }
    if (threads.empty()) download_batch_worker(count, claims.get(), urls, results, params, limits);
    for (std::thread& thread : threads) thread.join();
}
