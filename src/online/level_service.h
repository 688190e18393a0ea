#pragma once
// What the worker does with each level request: the level-sharing service's endpoints under
// "/prod/", the reading of its answers, the files it downloads and writes, and the status word
// a failure leaves in the request.
//
// Status words: "timeout" (408), "usagelimit" (429), "invalid" (500, and requests the client
// refuses itself), "spriteerror" (512), "outdatedversion" (513), "networkerror" (anything else,
// no response, or no service host).
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/level_requests.h"

// The service's host (and ":port" when needed). The build option QUILLOW_LEVEL_SERVICE_HOST
// gives it; the environment variable of the same name overrides it. Empty: no service.
std::string level_service_host();

// Most bytes a downloaded level file may inflate to; a larger one fails as "invalid". A level
// file's download may hold what zlib could compress that much into.
extern uint64_t level_inflate_limit;
// Most entries one list page may hold; the rest are dropped.
inline constexpr uint32_t level_list_max_entries = 32;

// Bounds on what the service's answers can make the worker hold. A download that passes one
// fails; a file that fails is not written.
extern uint64_t level_request_max_bytes;    // every download of one request together
extern uint64_t level_answer_max_bytes;     // the service's own answer (entries, the new code)
extern uint64_t level_thumbnail_max_bytes;  // one thumbnail file
// A thumbnail must be a PNG whose header gives at most this many pixels (width times height),
// so that no thumbnail decodes to more than a few MiB.
inline constexpr uint64_t level_thumbnail_max_pixels = 1024 * 1024;

// The status word of a failed download with this HTTP status.
const char* level_status_word(int32_t status);

// A level code as the service issues it and players share it: 9 characters of A-Z, a-z, 0-9
// and "-" ("ABCD-EFGH"); nothing that could change the request path.
bool is_level_code(std::string_view code);

// Reads one entry line from at on into entry; returns where the text continues.
size_t parse_level_entry(std::string_view text, size_t at, LevelEntry& entry);

// Inflates a zlib stream; false (out emptied) when it is damaged or would exceed the limit.
bool inflate_level_file(const char* data, uint64_t size, uint64_t limit, std::string& out);

// True when the bytes are a PNG whose header gives at most level_thumbnail_max_pixels.
bool is_acceptable_thumbnail(const char* data, uint64_t size);

struct LevelFile {
    std::string url;
    RuntimeString path;
    bool inflate = false;
    void (*post_process)(char* data, uint64_t size) = nullptr;
    uint64_t max_bytes = 0;                                // most bytes of its download
    bool (*accept)(const char* data, uint64_t size) = nullptr;  // a body it refuses fails as "invalid"
    bool needs_earlier_files = false;  // written only when every file before it was written
};

// Fetches the files at once (at most 32) and writes each body, inflated, checked and
// post-processed as asked, to its path. The downloads take from the request's budget. Every
// file is tried. Returns null when every file was written, else the word of the first failure
// ("invalid" for a body that is empty, does not inflate or is refused, "networkerror" for a
// file that cannot be written or is not written for an earlier failure).
const char* download_and_save_files(const std::vector<LevelFile>& files, std::atomic<uint64_t>& budget);

// Performs the request by its kind and sets its state.
void run_level_request(LevelRequest* request);
