#pragma once
// What the worker does with each level request: the level-sharing service's endpoints under
// "/prod/", the reading of its answers, the files it downloads and writes, and the status word
// a failure leaves in the request.
//
// Status words: "timeout" (408), "usagelimit" (429), "invalid" (500, and requests the client
// refuses itself), "spriteerror" (512), "outdatedversion" (513), "networkerror" (anything else,
// no response, or no service host).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/level_requests.h"

// The service's host (and ":port" when needed). The build option QUILLOW_LEVEL_SERVICE_HOST
// gives it; the environment variable of the same name overrides it. Empty: no service.
std::string level_service_host();

// Most bytes a downloaded level file may inflate to; a larger one fails as "invalid".
extern uint64_t level_inflate_limit;
// Most entries one list page may hold; the rest are dropped.
inline constexpr uint32_t level_list_max_entries = 32;

// The status word of a failed download with this HTTP status.
const char* level_status_word(int32_t status);

// A level code as the service issues it: 9 characters of A-Z, a-z, 0-9.
bool is_level_code(std::string_view code);

// Reads one entry line from at on into entry; returns where the text continues.
size_t parse_level_entry(std::string_view text, size_t at, LevelEntry& entry);

// Inflates a zlib stream; false (out emptied) when it is damaged or would exceed the limit.
bool inflate_level_file(const char* data, uint64_t size, uint64_t limit, std::string& out);

struct LevelFile {
    std::string url;
    RuntimeString path;
    bool inflate = false;
    void (*post_process)(char* data, uint64_t size) = nullptr;
};

// Fetches the files at once (at most 32) and writes each body, inflated and post-processed as
// asked, to its path. Every file is tried. Returns null when every file was written, else the
// word of the first failure ("invalid" for a body that is empty or does not inflate,
// "networkerror" for a file that cannot be written).
const char* download_and_save_files(const std::vector<LevelFile>& files);

// Performs the request by its kind and sets its state.
void run_level_request(LevelRequest* request);
