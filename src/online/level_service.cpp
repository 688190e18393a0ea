/*
 * Runs each level request against the level-sharing service: run_level_request picks a handler by
 * the request's kind, the handler builds a path, and ask_service fetches the service's text
 * answer, whose lines are parsed into LevelEntry values. Files named by that answer are then
 * fetched together by download_and_save_files, which inflates, checks, post-processes and writes
 * each one. One byte budget, made per request, is shared by every download of that request. A
 * failure leaves a status word in the request through fail; success calls succeed.
 */
#include "online/level_service.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "online/download.h"
#include "online/http_connection.h"
#include "online/level_upload.h"
#include "online/word_filter.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/outside_name.h"

#ifndef QUILLOW_LEVEL_SERVICE_HOST
// Empty by default, which level_service_host reads as no service unless the environment gives a
// host.
#define QUILLOW_LEVEL_SERVICE_HOST ""
#endif

// 16 MiB of inflated level data, 40 MiB for all downloads of one request, 1 MiB for an answer and
// 512 KiB for one thumbnail.
uint64_t level_inflate_limit = 16ull * 1024 * 1024;
uint64_t level_request_max_bytes = 40ull * 1024 * 1024;
uint64_t level_answer_max_bytes = 1024 * 1024;
uint64_t level_thumbnail_max_bytes = 512 * 1024;

namespace {

constexpr const char* word_invalid = "invalid";
constexpr const char* word_network_error = "networkerror";

// What zlib could compress a level file of the largest inflated size into.
uint64_t level_file_max_bytes() { return compressBound(uLong(level_inflate_limit)); }

// Frees a download's body however the caller leaves.
struct Download {
    // Copying is deleted so that no two values free the same body.
    DownloadResult result;
    Download() = default;
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;
    ~Download() { std::free(result.data); }
    // The body as the text it is meant to be: up to its first NUL.
    std::string_view text() const {
        // strnlen bounds the scan by the download's size, so a body with no NUL yields all its
        // bytes and a null body yields an empty view.
        return result.data ? std::string_view(result.data, strnlen(result.data, size_t(result.size))) : std::string_view();
    }
};

// GET or POST of https://<host><path>. On a failure (no host configured, or the download's own
// failure) the request fails with its status word and the result is false.
bool ask_service(LevelRequest& request, const std::string& path, Download& download, std::atomic<uint64_t>& budget,
                 const DownloadParams* params = nullptr) {
    std::string host = level_service_host();
    if (host.empty()) {
        request.fail(word_network_error);
        return false;
    }
    std::string url = "https://" + host + path;
    // The answer is capped at level_answer_max_bytes on its own and also draws from the request's
    // shared budget.
    DownloadLimits limits{level_answer_max_bytes, &budget};
    kekihttp_download(url.c_str(), &download.result, params, &limits);
    if (download.result.failed) {
        // Example: a 429 gives "usagelimit"; any status not listed gives "networkerror".
        const char* word = level_status_word(download.result.status);
        log_line("Level service: ", std::string_view(path), " failed with ", download.result.status, " (",
                 word, ")");
        request.fail(word);
        return false;
    }
    return true;
}

// Level codes reach the service only in the form it issues them.
bool check_level_code(LevelRequest& request, const RuntimeString& code) {
    // Checked before the code goes into a path, so a refused code costs no network request.
    if (is_level_code(code.view())) return true;
    request.fail(word_invalid);
    return false;
}

// Cuts the line starting at at; at moves past its line feed (or to the end).
std::string_view take_line(std::string_view text, size_t& at) {
    // Example: with text "a\nb" and at 0 this returns "a" and leaves at 2; a second call returns
    // "b" and leaves at 3, the text's size, which callers read as the end.
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end < text.size() ? end + 1 : end;
    return line;
}

// The answer's first line is the base URL of this level's files and the rest is one entry; the .l,
// .ld and .png files are then fetched from that base URL plus the encoded code.
void run_get_level(GetLevelRequest& request, std::atomic<uint64_t>& budget) {
    if (!check_level_code(request, request.code)) return;
    std::string code = url_encode(request.code.view());
    Download answer;
    if (!ask_service(request, "/prod/get_level?ver=2&level=" + code, answer, budget)) return;
    std::string_view text = answer.text();
    size_t at = 0;
    std::string base_url(take_line(text, at));
    // An answer of only the base line leaves request.level as it was, and the emptiness check
    // below decides.
    if (at < text.size()) parse_level_entry(text, at, request.level);

    LevelEntry& level = request.level;
    // Filtered first, so the check below tests the filtered text.
    level.name = word_filter(level.name);
    level.author = word_filter(level.author);
    level.difficulty = word_filter(level.difficulty);
    level.desc = word_filter(level.desc);
    if (level.name.empty() || level.author.empty()) {
        request.fail(word_invalid);
        return;
    }

    // The thumbnail shows the level: it is not written when the level's files were not.
    std::vector<LevelFile> files = {
        {base_url + code + ".l", request.map_path, true, nullptr, level_file_max_bytes(), nullptr, false},
        {base_url + code + ".ld", request.level_data_path, true, filter_level_data_text, level_file_max_bytes(),
         nullptr, false},
        {base_url + code + ".png", request.thumbnail_path, false, nullptr, level_thumbnail_max_bytes,
         is_acceptable_thumbnail, true},
    };
    // The two level files come before the thumbnail because its needs_earlier_files flag skips it
    // once any earlier file has failed.
    if (const char* word = download_and_save_files(files, budget))
        request.fail(word);
    else
        request.succeed();
}

// The answer is a base URL line, a page-count line, then one entry per line; each accepted entry
// adds one thumbnail download into request.folder.
void run_level_list(LevelListRequest& request, std::atomic<uint64_t>& budget) {
    Download answer;
    std::string path = "/prod/list_levels2?ver=2&category=" + url_encode(request.category.view()) +
                       "&page=" + std::to_string(request.page);
    if (!ask_service(request, path, answer, budget)) return;
    std::string_view text = answer.text();
    size_t at = 0;
    std::string base_url(take_line(text, at));
    // Read as atoi reads it, but a number out of range is clamped instead of undefined.
    long pages = std::strtol(std::string(take_line(text, at)).c_str(), nullptr, 10);
    // Example: "12" gives 12, "99999999999" is clamped to 2147483647, and a line with no digits
    // gives 0.
    request.page_count = int32_t(std::clamp<long>(pages, INT32_MIN, INT32_MAX));

    std::vector<LevelFile> thumbnails;
    constexpr std::string_view refused = "Level list: entry skipped, id refused as a file name: ";
    while (at < text.size()) {
        LevelEntry entry;
        at = parse_level_entry(text, at, entry);
        // Checked after parsing, so the first entry past the 32nd is read and discarded before the
        // loop stops.
        if (request.entries.size() == level_list_max_entries) {
            log_line("Level list: more than ", level_list_max_entries, " entries, the rest dropped");
            break;
        }
        // The id names a file of the request's folder: one that would leave it is not taken.
        if (entry.id.empty()) {
            log_line(refused, entry.id);
            continue;
        }
        // folder_path gets the message to log and gives an empty path for an id it refuses, which
        // skips the entry; an empty id never reaches it.
        RuntimeString path = folder_path(request.folder.view(), std::string(entry.id.view()) + ".png", refused);
        if (path.empty()) continue;
        entry.thumbnail = std::string(request.folder.view()) + "/" + std::string(entry.id.view()) + ".png";
        // The URL uses the encoded id while the file name uses the id as given;
        // needs_earlier_files is false, so one thumbnail's failure does not hold back the rest.
        thumbnails.push_back({base_url + url_encode(entry.id.view()) + ".png", path, false, nullptr,
                              level_thumbnail_max_bytes, is_acceptable_thumbnail, false});
        request.entries.push_back(std::move(entry));
    }
    // A thumbnail that fails (or is refused) is not written and leaves the list successful.
    download_and_save_files(thumbnails, budget);
    request.succeed();
}

void run_upload_level(UploadLevelRequest& request, std::atomic<uint64_t>& budget) {
    DownloadParams params;
    if (!build_upload_body(request, params)) {
        request.fail(word_invalid);
        return;
    }
    Download answer;
    if (!ask_service(request, "/prod/upload_level?ver=2", answer, budget, &params)) return;
    // The answer text up to its first NUL, stored without parsing.
    request.result = answer.text();
    request.succeed();
}

void run_report_level(ReportLevelRequest& request, std::atomic<uint64_t>& budget) {
    if (!check_level_code(request, request.code)) return;
    Download answer;
    // Only the request's success comes from the answer; its body is not read.
    if (ask_service(request, "/prod/report_level?ver=2&level=" + url_encode(request.code.view()), answer, budget))
        request.succeed();
}

bool write_level_file(const RuntimeString& path, const char* data, uint64_t size) {
    File file(path.view(), "w");
    if (!file.is_open()) return false;
    // True only when the write reports all size bytes written.
    bool written = file.write(data, size_t(size)) == size;
    file.close();
    return written;
}

}  // namespace

std::string level_service_host() {
    // Any value of the variable, even an empty one, takes precedence over the build option.
    if (const char* host = std::getenv("QUILLOW_LEVEL_SERVICE_HOST")) return host;
    return QUILLOW_LEVEL_SERVICE_HOST;
}

const char* level_status_word(int32_t status) {
    switch (status) {
    case 408: return "timeout";
    case 429: return "usagelimit";
    case 500: return "invalid";
    case 512: return "spriteerror";
    case 513: return "outdatedversion";
    default: return "networkerror";
    }
}

bool is_level_code(std::string_view code) {
    // Example: "ABCD-EFGH" passes, "ABCD/EFGH" fails on the slash, and an 8-character code fails
    // on its length.
    if (code.size() != 9) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

// An entry alternates key and value fields, each ended by a 0x01 byte, a line feed or the text's
// end. Example: "id\x01ab\x01name\x01Foo\nnext" sets id to "ab" and name to "Foo" and returns the
// index of the 'n' of "next". Unknown keys are read and skipped.
size_t parse_level_entry(std::string_view text, size_t at, LevelEntry& entry) {
    auto field_end = [&](size_t from) {
        size_t end = from;
        while (end < text.size() && text[end] != '\x01' && text[end] != '\n') ++end;
        return end;
    };
    auto field_of = [&](std::string_view key) -> RuntimeString* {
        if (key == "id") return &entry.id;
        if (key == "name") return &entry.name;
        if (key == "author") return &entry.author;
        if (key == "desc") return &entry.desc;
        if (key == "difficulty") return &entry.difficulty;
        return nullptr;
    };
    for (;;) {
        size_t key_end = field_end(at);
        RuntimeString* field = field_of(text.substr(at, key_end - at));
        // A key at the very end of the text, with no value after it, clears the field it names.
        if (key_end == text.size()) {
            if (field) *field = "";
            return key_end;
        }
        size_t value_start = key_end + 1;
        size_t value_end = field_end(value_start);
        if (field) *field = text.substr(value_start, value_end - value_start);
        if (value_end == text.size()) return value_end;
        // A line feed after a value ends the entry; one past it is where the next entry starts.
        if (text[value_end] == '\n') return value_end + 1;
        at = value_end + 1;
    }
}

// Inflates through a 64 KiB stack chunk, appending each chunk's output to out, and succeeds only
// when zlib reports the stream's end.
bool inflate_level_file(const char* data, uint64_t size, uint64_t limit, std::string& out) {
    out.clear();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    uint64_t input_left = size;
    char chunk[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.avail_in == 0) {
            // avail_in is a 32-bit count, so larger input is fed in slices of at most 1 GiB.
            stream.avail_in = uInt(std::min<uint64_t>(input_left, 1u << 30));
            input_left -= stream.avail_in;
        }
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        // With no input left and no progress possible, the stream was cut short; the result stays
        // Z_BUF_ERROR and the call fails.
        if (result == Z_BUF_ERROR && stream.avail_in == 0 && input_left == 0) break;  // cut short
        if (result != Z_OK && result != Z_STREAM_END) break;
        size_t produced = sizeof chunk - stream.avail_out;
        // Checked before appending, so out never passes limit. Example: with a 16 MiB limit and
        // out 100 bytes short of it, a full 65536-byte chunk fails the call.
        if (out.size() + produced > limit) {
            log_line("Level file inflates to more than ", limit, " bytes");
            result = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

bool is_acceptable_thumbnail(const char* data, uint64_t size) {
    // The signature, then the first chunk, IHDR: its length, its type, then width and height
    // as big-endian 32-bit numbers.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature, the chunk length and type at 8 and 12, and width and height at
    // 16 and 20, so every read below stays inside the data.
    if (data == nullptr || size < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    auto number_at = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(data + at);
        return uint64_t(b[0]) << 24 | uint64_t(b[1]) << 16 | uint64_t(b[2]) << 8 | uint64_t(b[3]);
    };
    uint64_t width = number_at(16);
    uint64_t height = number_at(20);
    // Each side is below 2^32, so the product fits in 64 bits. Example: 1024 by 1024 is exactly
    // the limit and passes; 1025 by 1024 is refused, as is a zero side.
    return width > 0 && height > 0 && width * height <= level_thumbnail_max_pixels;
}

const char* download_and_save_files(const std::vector<LevelFile>& files, std::atomic<uint64_t>& budget) {
    // Files past the 32nd are neither downloaded nor written; an empty list returns null.
    uint32_t count = uint32_t(std::min<size_t>(files.size(), level_list_max_entries));
    if (count == 0) return nullptr;
    std::vector<const char*> urls(count);
    std::vector<DownloadLimits> limits(count);
    for (uint32_t i = 0; i < count; ++i) {
        urls[i] = files[i].url.c_str();
        limits[i] = {files[i].max_bytes, &budget};
    }
    DownloadResults results(count);
    // All downloads run as one batch, each with its own byte cap and all drawing on the same
    // budget.
    kekihttp_download_batch(count, urls.data(), results.items.data(), nullptr, limits.data());

    const char* first_failure = nullptr;
    // Keeps the first failure's word; later files are still processed but do not change it.
    auto failed = [&](const char* word) {
        if (!first_failure) first_failure = word;
    };
    for (uint32_t i = 0; i < count; ++i) {
        const LevelFile& file = files[i];
        const DownloadResult& result = results.items[i];
        // A skipped file records no word of its own; the returned word stays that of the earlier
        // failure.
        if (file.needs_earlier_files && first_failure) {
            log_line("Level file not written after an earlier failure: ", file.path);
            continue;
        }
        if (result.failed) {
            failed(level_status_word(result.status));
            continue;
        }
        std::string inflated;
        char* data = result.data;
        uint64_t size = result.size;
        if (file.inflate) {
            if (!inflate_level_file(data, size, level_inflate_limit, inflated)) {
                log_line("Level file does not inflate: ", std::string_view(file.url));
                failed(word_invalid);
                continue;
            }
            // From here data points into inflated, which lives until the end of this iteration,
            // past the write.
            data = inflated.data();
            size = inflated.size();
        }
        // Checked after inflation, so a body that inflates to nothing also fails as "invalid".
        if (data == nullptr || size == 0) {
            failed(word_invalid);
            continue;
        }
        if (file.accept && !file.accept(data, size)) {
            log_line("Level file refused: ", std::string_view(file.url));
            failed(word_invalid);
            continue;
        }
        // Runs after accept, on the bytes about to be written.
        if (file.post_process) file.post_process(data, size);
        if (!write_level_file(file.path, data, size)) {
            log_line("Level file could not be written: ", file.path);
            failed(word_network_error);
            continue;
        }
        add_written_level_file(file.path);
    }
    return first_failure;
}

void run_level_request(LevelRequest* request) {
    // What all the downloads of this request may hold together.
    std::atomic<uint64_t> budget{level_request_max_bytes};
    switch (request->kind) {
    case get_level_kind: run_get_level(static_cast<GetLevelRequest&>(*request), budget); break;
    case upload_level_kind: run_upload_level(static_cast<UploadLevelRequest&>(*request), budget); break;
    case level_list_kind: run_level_list(static_cast<LevelListRequest&>(*request), budget); break;
    case report_level_kind: run_report_level(static_cast<ReportLevelRequest&>(*request), budget); break;
    // An unknown kind fails as "invalid" without any network request.
    default: request->fail(word_invalid); break;
    }
}
